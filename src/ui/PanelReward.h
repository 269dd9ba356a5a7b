// The level reward box: it pops up, the first tap opens it and reveals the reward, the
// second tap claims it and closes the box, and play goes on. Taps are ignored while the box
// is still appearing or revealing.
#pragma once

#include <string>

#include "config/Enums.h"
#include "platform/Component.h"

class Animator;
class GameObject;
class UIText;

enum class Step : int32_t { Open_Box = 0, Claim_reward = 1, Finish = 2 };

// What claiming a reward gives: coins for gold, otherwise the owned flag of a bow or helmet.
void ClaimLevelReward(LevelBonusType type, int amount);
// The coin burst that celebrates a reward.
void ShowRewardParticles();

class PanelReward : public Component {
  public:
    Animator* animBox = nullptr;
    GameObject* animGlow = nullptr;
    GameObject* achievemen = nullptr;  // the revealed reward
    UIText* txtRewards = nullptr;
    std::string txtAnimOpenBox = "open_box";
    // The finished level's reward, copied when the box opens: the level itself is replaced by
    // the next one while the box is still up.
    LevelBonusType mBonusType = LevelBonusType::Gold;
    int mBonus = 0;
    std::string mRewardName;
    Step step = Step::Open_Box;
    bool canClick = false;

    void OnCreate() override;
    void init();
    void setActiveAnimator();
    void panelClick();
    void openBox();
    void activeParticle();
    void setCanClick() { canClick = true; }
    void Claim();
    void Back();
};
