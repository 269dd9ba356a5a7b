// The duel's display: both scores, both health bars, whose half is whose at the opening of a
// match, and the notice line that slides in to announce a special spear or a helmet, stays 2
// seconds and slides out.
#pragma once

#include <array>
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
    GameObject* halves = nullptr;  // each half named, while the match opens
    std::string strScoreDefault = "0";
    std::array<std::string, 2> noticeNames{"Player 1", "Player 2"};

    InGameTwoPlayer();
    void OnUpdate() override;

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
    const std::string& NoticeName(int indexPlayer) const;
    void StartNotice(const std::string& text);
};
