/*
 * Shows the shield offer and passes on its answer. Yes registers the shield event with the ad
 * manager before asking for the reward video; cancel fades the panel out and then reports the
 * refusal to the game manager.
 */
#include "ui/PanelGetShield.h"

#include "platform/GameObject.h"
#include "services/VideoAdsManager.h"
#include "session/GameManager.h"
#include "ui/PanelFade.h"

void PanelGetShield::Init() {
    gameObject().SetActive(true);
    FadeIn();
}

void PanelGetShield::FadeIn() {
    mUIMove = PanelFadeIn(gameObject(), kPanelSelf | kPanelChildren);
}

void PanelGetShield::FadeOut() {
    mUIMove = PanelFadeOut(gameObject(), kPanelSelf | kPanelChildren);
}

void PanelGetShield::BtnYes() {
    VideoAdsManager& ads = VideoAdsManager::Instance();
    ads.AddGetShieldEvent();
    ads.ShowRewardVideo();
}

void PanelGetShield::BtnCancle() {
    FadeOut();
    if (GameManager* gm = GameManager::Instance()) gm->DeclineShield();
}
