/*
 * Fills in and shows the duel's result panel from the controller's scores, and handles its buttons
 * for a new match, the title and the store page.
 */
#include "twoplayer/TwoPlayerResult.h"

#include "config/Pages.h"
#include "config/Settings.h"
#include "config/Sound.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "twoplayer/TwoPlayerManager.h"
#include "twoplayer/UIManagerTwoPlayer.h"

namespace {
void Click() {
    PlaySound(SoundType::Click);
}
}  // namespace

void TwoPlayerResult::Init() {
    TwoPlayerManager* tm = TwoPlayerManager::Instance();
    // Player 1 is named only with strictly more points.
    const bool first = tm && tm->scorePlayer1 > tm->scorePlayer2;
    // With 10 : 7 the first text is shown, with 7 : 10 the second, which also serves when there is
    // no controller.
    if (txtWiner) txtWiner->text = winTexts[first ? 0 : 1];
    if (txtFinalScore && tm)
        txtFinalScore->text =
            std::to_string(tm->scorePlayer1) + " : " + std::to_string(tm->scorePlayer2);
    FadeIn();
    // Shows the panel even without a UI manager, when FadeIn does nothing.
    gameObject().SetActive(true);
}

void TwoPlayerResult::FadeIn() {
    if (UIManagerTwoPlayer* ui = UIManagerTwoPlayer::Instance()) ui->FadeIn(gameObject());
}

void TwoPlayerResult::FadeOut() {
    if (UIManagerTwoPlayer* ui = UIManagerTwoPlayer::Instance()) ui->FadeOut(gameObject());
}

void TwoPlayerResult::Replay() {
    Click();
    // Resume would be ignored after a win; Init is what leaves that state and clears the scores.
    if (TwoPlayerManager* tm = TwoPlayerManager::Instance()) tm->Init();
    gameObject().SetActive(false);
}

void TwoPlayerResult::Reset() {
    gameObject().SetActive(false);
}

void TwoPlayerResult::Back() {
    Click();
    world().LoadScene("MainMenu");
}

void TwoPlayerResult::ButtonRate() {
    Click();
    OpenPage(Settings::StorePageAddress());
}
