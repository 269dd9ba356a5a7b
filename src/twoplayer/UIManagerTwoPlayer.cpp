/*
 * Routes a duel's panel changes. Entering the match or the result runs Reset over every panel
 * first and then the wanted panel's Init, so the order matters. Unset panels and ports are
 * skipped.
 */
#include "twoplayer/UIManagerTwoPlayer.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "twoplayer/InGameTwoPlayer.h"
#include "twoplayer/PanelPauseTwoPlayer.h"
#include "twoplayer/TwoPlayerResult.h"

void UIManagerTwoPlayer::OnCreate() {
    if (!ClaimFirst()) {
        world().Destroy(gameObject());
        return;
    }
}

void UIManagerTwoPlayer::Reset() {
    if (inGamePanel) inGamePanel->Reset();
    if (resultPanel) resultPanel->Reset();
    if (panelPause) panelPause->gameObject().SetActive(false);
}

void UIManagerTwoPlayer::InitUIMainGame() {
    Reset();
    if (inGamePanel) inGamePanel->Init();
}

void UIManagerTwoPlayer::SetResult() {
    Reset();
    if (resultPanel) resultPanel->Init();
}

void UIManagerTwoPlayer::Pause() {
    if (panelPause) panelPause->ShowPopup();
}

void UIManagerTwoPlayer::RateCheck() {
    if (ratePrompt) ratePrompt();
}

void UIManagerTwoPlayer::FadeIn(GameObject& panel) const {
    panel.SetActive(true);
    if (panelFadeIn) panelFadeIn(panel);
}

// With no port plugged in, the panel is switched off here at once; a plugged-in fade must do that
// itself when it ends.
void UIManagerTwoPlayer::FadeOut(GameObject& panel) const {
    if (panelFadeOut)
        panelFadeOut(panel);
    else
        panel.SetActive(false);
}
