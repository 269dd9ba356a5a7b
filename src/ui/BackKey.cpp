#include "ui/BackKey.h"

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "platform/World.h"

void BackKey::OnUpdate() {
    if (Input::GetKeyDown(Key::Back)) Press();
}

bool BackKey::Press() {
    for (const std::string& name : buttons) {
        GameObject* o = world().FindObject(name);
        UIButton* button = o && o->activeInHierarchy() ? o->GetComponent<UIButton>() : nullptr;
        if (!button || !button->enabled() || !button->interactable) continue;
        // Only what a finger could press now: a video or a panel over it takes the key too.
        auto* rect = o->GetComponent<UIRect>();
        if (rect && PressTargetAt(world(), rect->ScreenCenter()) != o) return true;
        button->onClick.Invoke();
        return true;
    }
    if (!onNothingShown) return false;
    onNothingShown();
    return true;
}
