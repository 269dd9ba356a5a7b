// The burst area a shot-down magic ball leaves for a moment: the first body part it reaches
// takes the ball's kind (freeze, explosion or poison).
#pragma once

#include "platform/Component.h"

class CharacterCollider;
class MagicBall;

class MagicBallSubCollider : public Component {
  public:
    MagicBall* ball = nullptr;

    void OnTriggerEnter(GameObject& other) override;

  private:
    CharacterCollider* mCharacter = nullptr;
};
