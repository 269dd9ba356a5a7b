// The player's spear: an ArrowControl that leaves the hand with the plain spear's picture and
// sticks with a "stuck" picture.
#pragma once

#include "hits/ArrowControl.h"

class SpearControl : public ArrowControl {
  public:
    void OnUpdate() override;
    void Init(GameObject* bowObject, CHAR_TYPE charType, TYPE_ARROW type,
              Combatant* ownerCharacter) override;
    void SetCollider(Transform& part, bool isCollisionTrap) override;
    void Reset() override;

  protected:
    float StopMoveDelay() const override { return 0.01f; }
    void OnStopMove() override;
};
