// One reward tile with its own claim button.
#pragma once

#include "config/Enums.h"
#include "platform/Component.h"

class GameObject;
class UIImage;
class UIText;
struct Sprite;

class RewardElement : public Component {
  public:
    // The pointers may be null; the methods test them before use.
    UIImage* reward = nullptr;
    UIImage* background = nullptr;
    UIText* txtValue = nullptr;
    // Together with value this decides what Claim pays; init overwrites both.
    LevelBonusType type = LevelBonusType::Gold;
    int value = 0;
    GameObject* btnClaim = nullptr;
    GameObject* glow = nullptr;

    // Call before Claim, or the defaults pay out 0 gold.
    void init(const Sprite* sprite, int amount, LevelBonusType kind);
    void setBackGround(float alpha);
    void showGlow();
    void Claim();
};
