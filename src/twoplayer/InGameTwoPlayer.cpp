/*
 * Shows the duel's scores, health bars and reward notices. A notice runs as a chain: StartNotice
 * sets the text, ShowNoti slides it in, CallBackShow waits, FadeOutTextNoti slides it out and
 * CallBackFadeOut hides it. Each step starts the next, so a missing reference ends the chain
 * there. Scores and health are pushed in by callers, while the named halves are polled from the
 * match controller.
 */
#include "twoplayer/InGameTwoPlayer.h"

#include "config/GameConfig.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "twoplayer/TwoPlayerManager.h"

namespace {
const char* ItemWord(ItemType type) {
    switch (type) {
        case ItemType::Apple:
            return "recorver";
        case ItemType::ArmorHead1:
            return "helmet level 1";
        case ItemType::ArmorHead2:
            return "helmet level 2";
        case ItemType::ArmorHead3:
            return "helmet level 3";
        case ItemType::ArmorHead4:
            return "helmet level 4";
        case ItemType::ArmorHead5:
            return "helmet level 5";
        case ItemType::ArmorHead6:
            return "helmet level 6";
        default:
            return "";
    }
}

const char* SpearWord(TYPE_ARROW type) {
    switch (type) {
        case TYPE_ARROW::Freeze:
            return "Freeze";
        case TYPE_ARROW::Fire:
            return "Fire";
        case TYPE_ARROW::Explosion:
            return "Explosion";
        case TYPE_ARROW::Posion:
            return "Poison";
        default:
            return "";
    }
}
}  // namespace

InGameTwoPlayer::InGameTwoPlayer() {
    // CallBackShow invokes the slide out by this name, so the two strings must stay the same.
    DefineOperation("FadeOutTextNoti", [this] { FadeOutTextNoti(); });
}

void InGameTwoPlayer::OnUpdate() {
    TwoPlayerManager* tm = TwoPlayerManager::Instance();
    // Follows the match clock, which stands still in a pause, so pausing during the opening keeps
    // the halves up. With introSeconds at 0 they never appear.
    if (halves) halves->SetActive(tm && tm->InIntro());
}

void InGameTwoPlayer::Init() {
    if (txtScorePlayer1) txtScorePlayer1->text = strScoreDefault;
    if (txtScorePlayer2) txtScorePlayer2->text = strScoreDefault;
    for (UISlider* bar : {sliderPlayer1, sliderPlayer2}) {
        if (!bar) continue;
        // The bar's range is the full health, so SetHealth passes plain health points and no
        // fraction.
        bar->maxValue = float(GameConfig::health);
        bar->SetValue(float(GameConfig::health), false);
    }
    gameObject().SetActive(true);
}

void InGameTwoPlayer::Reset() {
    gameObject().SetActive(false);
}

void InGameTwoPlayer::SetScore(int score, int playerNum) {
    UIText* label = playerNum == 1 ? txtScorePlayer1 : txtScorePlayer2;
    if (label) label->text = std::to_string(score);
}

void InGameTwoPlayer::SetHealth(int health, int playerNum) {
    UISlider* bar = playerNum == 1 ? sliderPlayer1 : sliderPlayer2;
    if (bar) bar->SetValue(float(health), false);
}

void InGameTwoPlayer::ShowRewardItem(int indexPlayer, ItemType itemType) {
    StartNotice(NoticeName(indexPlayer) + " receive " + ItemWord(itemType));
}

void InGameTwoPlayer::ShowRewardArrowType(int indexPlayer, TYPE_ARROW arrowType) {
    StartNotice(NoticeName(indexPlayer) + " receive spear " + SpearWord(arrowType));
}

const std::string& InGameTwoPlayer::NoticeName(int indexPlayer) const {
    // Player numbers start at 1 and the array at 0. Any number but 1 reads the second name, so the
    // index stays in range.
    return noticeNames[indexPlayer == 1 ? 0 : 1];
}

void InGameTwoPlayer::StartNotice(const std::string& text) {
    if (!txtReward) return;
    // The previous notice ended by switching this object off, so it is switched on again before it
    // moves.
    txtReward->gameObject().SetActive(true);
    txtReward->text = text;
    ShowNoti();
}

void InGameTwoPlayer::ShowNoti() {
    if (!txtReward || !noticeShown) return;
    Tweens::Move(txtReward->transform(), noticeShown->transform().position(), 1).OnComplete([this] {
        CallBackShow();
    });
}

void InGameTwoPlayer::CallBackShow() {
    Invoke("FadeOutTextNoti", 2);
}

void InGameTwoPlayer::FadeOutTextNoti() {
    if (!txtReward || !noticeHidden) return;
    Vec3 to = noticeHidden->transform().position();
    // The marker gives only x and y; the line ends its slide at depth 0.
    to.z = 0;
    Tweens::Move(txtReward->transform(), to, 1).OnComplete([this] { CallBackFadeOut(); });
}

void InGameTwoPlayer::CallBackFadeOut() {
    if (txtReward) txtReward->gameObject().SetActive(false);
}
