#include "ui/AchievementToast.h"

#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "progress/AchievementManager.h"
#include "ui/SoundManager.h"
#include "ui/UIObjectMove.h"

void AchievementToast::OnCreate() {
    DefineOperation("Hide", [this] { Hide(); });
    DefineOperation("ShowNext", [this] { ShowNext(); });
    // A world that goes away takes its objects without their destruction hooks: the handle
    // keeps a note of a gone scene from being shown.
    Ref<AchievementToast> self = this;
    mListener = AchievementManager::onUnlockAchievement->AddListener([self](Achievement& a) {
        if (self) self->Show(a);
    });
}

void AchievementToast::OnDestroy() {
    AchievementManager::onUnlockAchievement->RemoveListener(mListener);
}

void AchievementToast::Show(const Achievement& achievement) {
    // Only the address is kept, so the achievement must stay in place until its turn comes.
    mWaiting.push_back(&achievement);
    if (!mShowing) ShowNext();
}

// A card that asks something (the pause, the shield offer, a result) lies on a see-through dim
// over the whole screen, where the shop is an opaque screen of its own. The note waits while
// such a dim is up, so that neither covers the other's words.
bool AchievementToast::ScreenDimmed() const {
    bool dimmed = false;
    World::Current().ForEachActive<UIRect>([&](UIRect& rect) {
        if (!rect.fillCanvas) return;
        const UIImage* image = rect.gameObject().GetComponent<UIImage>();
        if (image && image->enabled() && image->color.a > 0 && image->color.a <= kDimAlpha)
            dimmed = true;
    });
    return dimmed;
}

void AchievementToast::OnUpdate() {
    // A card that comes up over a note sends the note back to wait until it is answered.
    if (!mShown || !ScreenDimmed()) return;
    CancelInvoke();
    mWaiting.push_front(mShown);
    mShown = nullptr;
    if (panel) panel->SetActive(false);
    Invoke("ShowNext", waitSeconds);
}

void AchievementToast::ShowNext() {
    if (mWaiting.empty()) {
        mShowing = false;
        if (panel) panel->SetActive(false);
        return;
    }
    mShowing = true;
    if (ScreenDimmed()) {
        Invoke("ShowNext", waitSeconds);
        return;
    }
    const Achievement& a = *mWaiting.front();
    mWaiting.pop_front();
    mShown = &a;
    if (picture) picture->sprite = a.avatar.empty() ? nullptr : a.avatar.front();
    if (txtName) txtName->text = a.name;
    if (panel) {
        panel->SetActive(true);
        if (auto* move = panel->GetComponent<UIObjectMove>()) move->FadeIn(false, {});
    }
    PlaySound(SoundType::Recovery);
    Invoke("Hide", showSeconds);
}

void AchievementToast::Hide() {
    mShown = nullptr;
    if (auto* move = panel ? panel->GetComponent<UIObjectMove>() : nullptr)
        move->FadeOut(false, {});
    Invoke("ShowNext", 0.35f);
}
