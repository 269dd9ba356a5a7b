#include "ui/UIManager.h"

#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/World.h"
#include "session/GameManager.h"
#include "session/Tutorial.h"
#include "shop/ArrowSelect.h"
#include "shop/ShopControl.h"
#include "shop/SpearSlots.h"
#include "ui/PanelDaily.h"
#include "ui/PanelGetShield.h"
#include "ui/PanelInGame.h"
#include "ui/PanelPause.h"
#include "ui/PanelQuestControl.h"
#include "ui/PanelResult.h"
#include "ui/PanelReward.h"
#include "ui/RateUsManager.h"
#include "ui/RivivePanel.h"
#include "ui/SingleMainMenu.h"
#include "ui/SoundManager.h"

void UIManager::OnCreate() {
    ClaimLatest();
    Screens::Plug(this);
}

void UIManager::ResetAll() {
    panelPause->gameObject().SetActive(false);
    panelResult->gameObject().SetActive(false);
    panelInGame->gameObject().SetActive(false);
    panelMainMenu->Hide();
    panelReward->gameObject().SetActive(false);
    if (panelShop) panelShop->gameObject().SetActive(false);
    if (panelDaily) panelDaily->gameObject().SetActive(false);
}

void UIManager::Daily() {
    PlaySound(SoundType::Click);
    if (panelDaily) panelDaily->Init();
}

void UIManager::MainMenu() {
    // Must come before Init: ResetAll starts the menu's fade-out, which would otherwise follow its
    // fade-in.
    ResetAll();
    panelMainMenu->Init();
    PlaySound(SoundType::Click);
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->StopMusic();
        sound->PlayMusic(SoundType::MainMenu, true);
    }
}

void UIManager::Play() {
    PlaySound(SoundType::Click);
    ResetAll();
    panelMainMenu->Hide();
    if (GameManager* gm = GameManager::Instance()) gm->Play();
}

void UIManager::InGame() {
    ResetAll();
    panelInGame->Init();
}

void UIManager::Pause() {
    panelPause->ShowPopup();
    if (SoundManager* sound = SoundManager::Instance()) sound->StopMusic();
}

void UIManager::Result() {
    ResetAll();
    if (panelGetShield) panelGetShield->gameObject().SetActive(false);  // the run is over
    panelResult->Init();
}

void UIManager::showReward() {
    panelReward->init();
}

void UIManager::Shop() {
    ResetAll();
    if (panelShop) panelShop->Init();
}

void UIManager::BackToMainMenu() {
    PlaySound(SoundType::Click);
    world().LoadScene("MainMenu");
}

void UIManager::RateUsCheck() {
    PlaySound(SoundType::Click);
    rateUs->CheckIfPromptRateDialogue();
}

void UIManager::Tutorial() {
    ResetAll();
    panelTutorial->SetActive(true);
}

void UIManager::ButtonSkip() {
    panelTutorial->SetActive(false);
    MainMenu();
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->gameState = GAME_STATE::IDLE;
    if (gm->tutorial) gm->tutorial->gameObject().SetActive(false);
}

void UIManager::SetActivePanelRivie() {
    // The thrower may fall while paused or while the shield is offered.
    panelPause->gameObject().SetActive(false);
    if (panelGetShield) panelGetShield->gameObject().SetActive(false);
    riviePanel->Init();
}

void UIManager::SetActivePanelGetShield() {
    panelGetShield->Init();
}

void UIManager::UpdateLevelInGame() {
    panelInGame->updateLevel();
}

void UIManager::ShowScore(int score) {
    // Without the panel the call is dropped, as in ShowCoins, ShowNotice and ShowMessage.
    if (panelInGame) panelInGame->SetScore(score);
}

void UIManager::ShowCoins(int coins) {
    if (panelInGame) panelInGame->SetCoin(coins);
}

void UIManager::CoinsEarnedAt(const Vec3& where, int earned, int coins) {
    if (!panelInGame) return;
    Camera* camera = Camera::main();
    const Vec2 from = camera ? camera->WorldToScreenPoint(where)
                             : Vec2(Screen::width / 2.f, Screen::height / 2.f);
    panelInGame->CoinsFrom(from, earned, coins);
}

void UIManager::ShowNotice(const std::string& text) {
    if (panelInGame) panelInGame->ShowNoti(text);
}

void UIManager::ShowMessage(const std::string& text) {
    if (panelQuest) panelQuest->Init(text);
}

void UIManager::VideoOutcome(VideoReward reward, bool watched) {
    GameManager* gm = GameManager::Instance();
    switch (reward) {
        case VideoReward::Revive:
            if (!riviePanel) return;
            // A revive that will not come gives the offer's choice back (else a failing
            // video service would hold the run paused for good).
            if (!watched) {
                riviePanel->VideoNotWatched();
                return;
            }
            riviePanel->FadeOut();
            if (gm) gm->Rivive();
            // Keeps the flag up after Rivive, so a press on the refusal while the panel fades out
            // cannot end the revived run; the next Init clears it.
            riviePanel->SetRivive();
            return;
        case VideoReward::Shield:
            if (!watched || !panelGetShield) return;
            panelGetShield->FadeOut();
            // Watched, the video pays: the thrower holds a shield for the rest of the run.
            if (gm) gm->GiveShield();
            return;
        case VideoReward::DoubleCoins:
            if (!watched || !gm || !panelResult) return;
            // Shows coinInRound as it stands; nothing is multiplied here, so the total must be up
            // to date before VideoOutcome runs.
            panelResult->SetCoin(gm->coinInRound);
            panelResult->DoubleCoinsTaken();
            return;
    }
}

void UIManager::SpearThrown(TYPE_ARROW kind) {
    if (!panelInGame) return;
    // The spear leaves the hand as the arm swings, after the finger let go: a button tapped
    // meanwhile chooses the next spear. A kind other than the bow's own came from its pack,
    // marked or not by now; the bow's own costs only when its pack's button was chosen.
    const bool fromPack = kind != SpearSlots::PlainKind();
    for (ArrowSelect* button : panelInGame->arrArrowButton)
        if (button && button->type == kind && (button->isSelected || fromPack)) {
            button->SpendOne();
            return;
        }
}

void UIManager::DeselectSpearButtons() {
    if (!panelInGame) return;
    for (ArrowSelect* button : panelInGame->arrArrowButton)
        if (button) button->Select(false);
}
