/*
 * Holds the revive offer, with mIsRivive blocking a refusal from the moment BtnYes asks for a
 * video until VideoNotWatched or a new Init clears it.
 */
#include "ui/RivivePanel.h"

#include "platform/GameObject.h"
#include "services/VideoAdsManager.h"
#include "session/GameManager.h"
#include "ui/PanelFade.h"

void RivivePanel::Init() {
    gameObject().SetActive(true);
    mIsRivive = false;
    FadeIn();
}

void RivivePanel::FadeIn() {
    mUIMove = PanelFadeIn(gameObject(), kPanelSelf | kPanelChildren);
}

void RivivePanel::FadeOut() {
    mUIMove = PanelFadeOut(gameObject(), kPanelSelf | kPanelChildren);
}

void RivivePanel::BtnYes() {
    // Set before the request, so a failure reported during it can still clear the flag.
    mIsRivive = true;
    VideoAdsManager& ads = VideoAdsManager::Instance();
    ads.AddReviveEvent();
    ads.ShowRewardVideo();
}

void RivivePanel::BtnCancle() {
    if (mIsRivive) return;
    FadeOut();
    if (GameManager* gm = GameManager::Instance()) gm->GameOver();
}
