/*
 * Opens and closes the pause pop-up and switches the duel's gameState to match. Pausing changes
 * only that state, not the clock. Showing and hiding fade through the UI manager, or switch the
 * object directly when there is none.
 */
#include "twoplayer/PanelPauseTwoPlayer.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "twoplayer/TwoPlayerManager.h"
#include "twoplayer/UIManagerTwoPlayer.h"

namespace {
void SetState(GAME_STATE state) {
    if (TwoPlayerManager* tm = TwoPlayerManager::Instance()) tm->gameState = state;
}
}  // namespace

void PanelPauseTwoPlayer::ShowPopup() {
    SetState(GAME_STATE::PAUSE);
    if (UIManagerTwoPlayer* ui = UIManagerTwoPlayer::Instance())
        ui->FadeIn(gameObject());
    else
        gameObject().SetActive(true);
}

void PanelPauseTwoPlayer::FadeOut() {
    if (UIManagerTwoPlayer* ui = UIManagerTwoPlayer::Instance())
        ui->FadeOut(gameObject());
    else
        gameObject().SetActive(false);
}

void PanelPauseTwoPlayer::ReSume() {
    SetState(GAME_STATE::PLAYING);
    FadeOut();
}

// Unlike ReSume, starts the match afresh: Init zeroes both scores and sets both throwers up again.
void PanelPauseTwoPlayer::RePlay() {
    SetState(GAME_STATE::PLAYING);
    if (TwoPlayerManager* tm = TwoPlayerManager::Instance()) tm->Init();
    FadeOut();
}

void PanelPauseTwoPlayer::Back() {
    world().LoadScene("MainMenu");
    gameObject().SetActive(false);
}
