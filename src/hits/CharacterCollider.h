// Sits on each body part that can be struck: takes a projectile that touches the part,
// sticks it there and hands the hit to the character's hit model.
#pragma once

#include "config/Enums.h"
#include "platform/Component.h"

class Combatant;

class CharacterCollider : public Component {
  public:
    TYPE_COLLISION type = TYPE_COLLISION::NULL_;
    Combatant* character = nullptr;

    CharacterCollider();
    void OnTriggerEnter(GameObject& other) override;
    // Targets of the throwing animation's events.
    void SetCharacterCanShot();
    void CharacterShootSpear();
};
