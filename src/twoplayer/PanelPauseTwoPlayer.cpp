/*
 * Buttons of the pause pop-up, which pass the match's state changes to TwoPlayerManager and the
 * fades to UIManagerTwoPlayer. Without the latter the panel is simply switched on or off.
 */
#include "twoplayer/PanelPauseTwoPlayer.h"

#include "platform/GameObject.h"
#include "platform/World.h"
#include "twoplayer/TwoPlayerManager.h"
#include "twoplayer/UIManagerTwoPlayer.h"

void PanelPauseTwoPlayer::ShowPopup() {
    if (TwoPlayerManager* tm = TwoPlayerManager::Instance()) tm->Pause();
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
    if (TwoPlayerManager* tm = TwoPlayerManager::Instance()) tm->Resume();
    FadeOut();
}

void PanelPauseTwoPlayer::RePlay() {
    // No Resume is needed first: Init itself releases the held field and sets the state to
    // playing.
    if (TwoPlayerManager* tm = TwoPlayerManager::Instance()) tm->Init();
    FadeOut();
}

void PanelPauseTwoPlayer::Back() {
    world().LoadScene("MainMenu");
    gameObject().SetActive(false);
}
