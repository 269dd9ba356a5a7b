// The result of a lost run: score, best, coins, the level and its goals, and the buttons to
// play again, go back, rate, or double the coins by a video.
#pragma once

#include "platform/Component.h"

class GameObject;
class UIText;

class PanelResult : public Component {
  public:
    GameObject* btnAds = nullptr;
    UIText* txtScore = nullptr;
    UIText* txtBestScore = nullptr;
    UIText* txtCoin = nullptr;
    UIText* txtMission = nullptr;
    UIText* txtReward = nullptr;
    UIText* txtLevel = nullptr;

    void Init();
    void FadeIn();
    void FadeOut();
    void Play();
    void Back();
    void BtnRate();
    void BtnLeaderboard();
    void ShowAdsVideo();
    void SetCoin(int coin);
    // After a watched double-coins video: no second doubling until the scene is loaded again.
    void DoubleCoinsTaken();

  private:
    bool mDoubleTaken = false;
};
