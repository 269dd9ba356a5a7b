#include "ui/AchievementToast.h"

#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/UI.h"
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
    mWaiting.push_back(&achievement);
    if (!mShowing) ShowNext();
}

void AchievementToast::ShowNext() {
    if (mWaiting.empty()) {
        mShowing = false;
        if (panel) panel->SetActive(false);
        return;
    }
    const Achievement& a = *mWaiting.front();
    mWaiting.pop_front();
    mShowing = true;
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
    if (auto* move = panel ? panel->GetComponent<UIObjectMove>() : nullptr)
        move->FadeOut(false, {});
    Invoke("ShowNext", 0.35f);
}
