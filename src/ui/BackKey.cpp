#include "ui/BackKey.h"

#include "config/Settings.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "ui/UIObjectMove.h"

namespace {
bool TakesPresses(GameObject& o) {
    auto* image = o.GetComponent<UIImage>();
    return o.GetComponent<UIButton>() || o.GetComponent<UIToggle>() ||
           (image && image->raycastTarget);
}

// A screen is changing while a panel or a button of it is still sliding in or out.
bool ScreenChanging(World& world) {
    bool changing = false;
    world.ForEachActive<UIObjectMove>([&changing](UIObjectMove& move) {
        if (move.moving() && TakesPresses(move.gameObject())) changing = true;
    });
    return changing;
}
}  // namespace

void BackKey::OnStart() {
    mScreenShownAt = world().time.time;
    // The panels are on the canvas, most of them hidden for now.
    for (const std::string& name : buttons) {
        GameObject* button = gameObject().FindChild(name);
        mButtons.emplace_back(button ? button : world().FindObject(name));
    }
    mTopmost = TopmostShown();
}

void BackKey::OnUpdate() {
    if (GameObject* topmost = TopmostShown(); topmost != mTopmost.get()) {
        mTopmost = topmost;
        mScreenShownAt = world().time.time;
    }
    if (Input::GetKeyDown(Key::Back)) Press();
}

GameObject* BackKey::TopmostShown() const {
    for (const Ref<GameObject>& button : mButtons)
        if (GameObject* o = button.get(); o && o->activeInHierarchy()) return o;
    return nullptr;
}

bool BackKey::Press() {
    // The press was meant for the screen that is going; the one arriving is not seen yet.
    static const double settle = Settings::GetNumber("backKeySettleSeconds", 0.3, 0, 5);
    if (world().time.time - mScreenShownAt < settle || ScreenChanging(world())) return false;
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
