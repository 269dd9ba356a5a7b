/*
 * Init fades the box in with its text and stores the action; BtnClick runs that action and hides
 * the box, while DeActive fades it out without running it.
 */
#include "ui/PanelQuestControl.h"

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "ui/PanelFade.h"
#include "ui/SoundManager.h"

void PanelQuestControl::Init(const std::string& description, CallBack action) {
    PanelFadeIn(gameObject(), kPanelSelf | kPanelFirstChildChildren | kPanelChildren);
    gameObject().SetActive(true);
    callBack = nullptr;
    if (txtDescription) txtDescription->text = description;
    callBack = std::move(action);
}

void PanelQuestControl::BtnClick() {
    // An empty action, as ShowMessage passes, makes confirm just close the box.
    if (callBack) callBack();
    gameObject().SetActive(false);
}

void PanelQuestControl::DeActive() {
    if (auto* move = GetComponent<UIObjectMove>()) move->FadeOut(true, {});
    PlaySound(SoundType::Click);
    PanelFadeOut(gameObject(), kPanelFirstChildChildren | kPanelChildren);
}
