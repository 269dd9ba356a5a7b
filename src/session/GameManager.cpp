#include "session/GameManager.h"

#include "platform/GameObject.h"
#include "platform/World.h"

void GameManager::OnCreate() {
    colorZeroAlpha = {127, 127, 127, 0};
    colorActivated = {47, 47, 47, 255};
    // The camera fit runs first (its object is built before this one), so this agrees with it.
    if (Camera* cam = Camera::main())
        screenSzie = cam->ScreenToWorldPoint({float(Screen::width), 0});
    screenSzie.z = 0;
    if (!_instance)
        _instance = this;
    else
        world().Destroy(gameObject());
}

void GameManager::OnDestroy() {
    if (_instance.get() == this) _instance = nullptr;
}
