// The duel's display: both scores, both health bars, and the notice line that slides in to
// announce a special spear or a helmet, stays 2 seconds and slides out.
#pragma once

#include <string>

#include "config/Enums.h"
#include "platform/Component.h"

class GameObject;
class UISlider;
class UIText;

class InGameTwoPlayer : public Component {
  public:
    UIText* txtScorePlayer1 = nullptr;
    UIText* txtScorePlayer2 = nullptr;
    UIText* txtReward = nullptr;         // the notice line
    GameObject* noticeHidden = nullptr;  // where the notice waits off screen
    GameObject* noticeShown = nullptr;   // where it is read
    UISlider* sliderPlayer1 = nullptr;
    UISlider* sliderPlayer2 = nullptr;
    std::string strScoreDefault = "0";

    InGameTwoPlayer();

    void Init();
    void Reset();
    void SetScore(int score, int playerNum);
    void SetHealth(int health, int playerNum);
    void ShowRewardItem(int indexPlayer, ItemType itemType);
    void ShowRewardArrowType(int indexPlayer, TYPE_ARROW arrowType);
    void ShowNoti();
    void CallBackShow();
    void FadeOutTextNoti();
    void CallBackFadeOut();

  private:
    void StartNotice(const std::string& text);
};
