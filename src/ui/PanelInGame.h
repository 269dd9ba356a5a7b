// What the player sees during a run: coins and score of the run, the level's goals, the
// spear-kind buttons, the pause button and the sliding announcement ("BOSS").
#pragma once

#include <array>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

class ArrowSelect;
class CoinFlight;
class GameObject;
class UIText;

class PanelInGame : public Component {
  public:
    UIText* txtCoin = nullptr;
    UIText* txtScore = nullptr;
    UIText* txtMission = nullptr;
    UIText* txtLevel = nullptr;  // "LEVEL n" over the goals
    UIText* txtNotification = nullptr;
    std::array<ArrowSelect*, 3> arrArrowButton{};
    GameObject* btnShield = nullptr;   // opens the shield offer, once per run
    CoinFlight* coinFlight = nullptr;  // coins on their way to txtCoin

    void Init();
    void updateLevel();
    void SetCoin(int coin);
    // `earned` coins fly from this screen point to the counter, which then reads `coin`.
    void CoinsFrom(const Vec2& screen, int earned, int coin);
    void SetScore(int score);
    void Pause();
    void ShieldOffer();
    void ShowNoti(const std::string& content);
    void CallBackShow();
    void CallBackFadeOut();
};
