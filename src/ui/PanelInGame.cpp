/*
 * Fills the display of a run and hands its button presses to the game and UI managers. Init puts
 * the counters, spear buttons and texts at their starting values and only then switches the panel
 * on. An announcement is a chain of tweens: ShowNoti slides the label to the middle, CallBackShow
 * reports its arrival and starts the slide out, and CallBackFadeOut hides it.
 */
#include "ui/PanelInGame.h"

#include <string>

#include "config/GameConfig.h"
#include "platform/GameObject.h"
#include "platform/Store.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "progress/LevelManager.h"
#include "session/GameManager.h"
#include "shop/ArrowSelect.h"
#include "shop/SpearSlots.h"
#include "ui/CoinFlight.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

namespace {
// Times the slide in, the rest in the middle and the slide out alike: 1 + 1 + 1, so a notice is
// hidden about three seconds after it is asked for.
constexpr float kNotiSeconds = 1;
constexpr float kNotiFrom = -500, kNotiTo = 500;
}  // namespace

void PanelInGame::Init() {
    GameManager* gm = GameManager::Instance();
    SetCoin(gm ? gm->coinInRound : 0);
    if (txtScore) txtScore->text = "0";
    // Buttons left empty or run out take the kinds that wait; the plain one shows the bow's.
    SpearSlots::Refill();
    // The first button keeps the type it already has; the other two take theirs from the stored
    // selection.
    if (arrArrowButton[0]) arrArrowButton[0]->Init(arrArrowButton[0]->type);
    if (arrArrowButton[1])
        arrArrowButton[1]->Init(TYPE_ARROW(Prefs::GetInt(GameConfig::ArrowSelect1)));
    if (arrArrowButton[2])
        arrArrowButton[2]->Init(TYPE_ARROW(Prefs::GetInt(GameConfig::ArrowSelect2)));
    updateLevel();
    if (txtNotification) txtNotification->gameObject().SetActive(false);
    if (btnShield) btnShield->SetActive(true);
    gameObject().SetActive(true);
}

void PanelInGame::ShieldOffer() {
    GameManager* gm = GameManager::Instance();
    // A refused offer leaves the button in place and makes no sound; a granted one removes it
    // until the next Init.
    if (!gm || !gm->OfferShield()) return;
    PlaySound(SoundType::Click);
    if (btnShield) btnShield->SetActive(false);
    if (UIManager* ui = UIManager::Instance()) ui->SetActivePanelGetShield();
}

void PanelInGame::updateLevel() {
    if (txtLevel) txtLevel->text = "LEVEL " + std::to_string(Prefs::GetInt(GameConfig::TextLevel));
    if (!txtMission) return;
    if (LevelManager* lm = LevelManager::Instance()) txtMission->text = lm->getCurrentLevelDesc();
}

void PanelInGame::SetCoin(int coin) {
    if (coinFlight)
        coinFlight->Show(coin);
    else if (txtCoin)
        txtCoin->text = std::to_string(coin);
}

void PanelInGame::CoinsFrom(const Vec2& screen, int earned, int coin) {
    // Without the flight helper the counter jumps straight to the new total and `earned` is not
    // used.
    if (coinFlight)
        coinFlight->Fly(screen, earned, coin);
    else
        SetCoin(coin);
}

void PanelInGame::SetScore(int score) {
    if (txtScore) txtScore->text = std::to_string(score);
}

void PanelInGame::Pause() {
    if (GameManager* gm = GameManager::Instance()) {
        gm->PauseRun();
        gm->HoldField();
    }
    if (UIManager* ui = UIManager::Instance()) ui->Pause();
    PlaySound(SoundType::Click);
}

void PanelInGame::ShowNoti(const std::string& content) {
    if (!txtNotification) return;
    Transform& label = txtNotification->transform();
    txtNotification->gameObject().SetActive(true);
    label.SetPosition({kNotiFrom, 0, 0});
    txtNotification->text = content;
    // The callback holds a checked reference, since the panel can be gone when the tween ends.
    Ref<PanelInGame> self(this);
    Tweens::Move(label, {0, 0, 0}, kNotiSeconds)
        .SetEase(Ease::OutElastic)
        .SetSnapping(true)
        .OnComplete([self] {
            if (self) self->CallBackShow();
        });
}

// Needs txtNotification to be set; ShowNoti checks it before starting the chain that leads here.
void PanelInGame::CallBackShow() {
    Ref<PanelInGame> self(this);
    Tweens::Move(txtNotification->transform(), {kNotiTo, 0, 0}, kNotiSeconds)
        .SetEase(Ease::OutElastic)
        .SetSnapping(true)
        .SetDelay(kNotiSeconds)
        .OnComplete([self] {
            if (self) self->CallBackFadeOut();
        });
    // Told as the label reaches the middle, not when it leaves: the slide out has only been
    // queued.
    if (GameManager* gm = GameManager::Instance()) gm->NoticeArrived();
}

void PanelInGame::CallBackFadeOut() {
    txtNotification->transform().SetPosition({0, 0, 0});
    txtNotification->gameObject().SetActive(false);
}
