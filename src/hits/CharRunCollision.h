// Sits on each of a runner's body parts: every projectile that touches the part is a hit.
// Unlike the archer's relay it does not take a projectile only once, so a spear that goes
// through two parts hits both.
#pragma once

#include "config/Enums.h"
#include "platform/Component.h"

class Combatant;

class CharRunCollision : public Component {
  public:
    Combatant* character = nullptr;
    TYPE_COLLISION type = TYPE_COLLISION::NULL_;

    void OnTriggerEnter(GameObject& other) override;
};
