#include "ui/PanelQuestControl.h"

#include <vector>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "ui/PanelFade.h"
#include "ui/SoundManager.h"

void PanelQuestControl::Init(const std::string& description, CallBack action) {
    const bool question = bool(action);
    if (btnCancel) btnCancel->SetActive(question);
    PlaceOk(question);
    PanelFadeIn(gameObject(), kPanelSelf | kPanelFirstChildChildren | kPanelChildren);
    gameObject().SetActive(true);
    callBack = nullptr;
    if (txtDescription) txtDescription->text = description;
    callBack = std::move(action);
    mOpenedAt = world().time.time;
    mClosing = false;
    ArmOk(false);
}

void PanelQuestControl::OnUpdate() {
    if (!mClosing && world().time.time - mOpenedAt >= guardSeconds) ArmOk(true);
}

void PanelQuestControl::ArmOk(bool on) {
    if (auto* button = btnOk ? btnOk->GetComponent<UIButton>() : nullptr) button->interactable = on;
}

void PanelQuestControl::PlaceOk(bool besideCancel) {
    if (!btnOk) return;
    if (!mOkPlaced) {  // the layout's place is the one beside CANCEL
        mOkBesideCancelX = btnOk->transform().localPosition().x;
        mOkPlaced = true;
    }
    const float x = besideCancel ? mOkBesideCancelX : 0;
    const float dx = x - btnOk->transform().localPosition().x;
    if (dx == 0) return;
    std::vector<Transform*> moved{&btnOk->transform()};
    if (auto* move = btnOk->GetComponent<UIObjectMove>())
        for (GameObject* marker : {move->posDes, move->posSource})
            if (marker) moved.push_back(&marker->transform());
    for (Transform* t : moved) t->SetLocalPosition(t->localPosition() + Vec3(dx, 0, 0));
}

void PanelQuestControl::BtnClick() {
    // Answered once: the box fades away under the finger, so the second tap of a double tap
    // lands on its OK, now dead, not on what lies under it. An action may open it again.
    CallBack action = std::move(callBack);
    Close();
    if (action) action();
}

void PanelQuestControl::DeActive() {
    // A change of mind is final: OK, still there while the box fades away, answers nothing.
    Close();
    PlaySound(SoundType::Click);
}

void PanelQuestControl::Close() {
    mClosing = true;
    callBack = nullptr;
    ArmOk(false);
    if (auto* move = GetComponent<UIObjectMove>())
        move->FadeOut(true, {});
    else
        gameObject().SetActive(false);
    PanelFadeOut(gameObject(), kPanelFirstChildChildren | kPanelChildren);
}
