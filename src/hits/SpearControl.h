// The player's spear: an ArrowControl that shows its kind in its picture and sticks with
// a "stuck" picture.
#pragma once

#include "hits/ArrowControl.h"

class SpearControl : public ArrowControl {
  public:
    void OnUpdate() override;
    void Init(GameObject* bowObject, CHAR_TYPE charType, TYPE_ARROW type,
              Combatant* ownerCharacter) override;
    void SetCollider(Transform& part, bool isCollisionTrap) override;
    void Reset() override;
    // The spear's own kind setter (picture and effect). It does not replace SetType:
    // callers holding an ArrowControl, and ArrowControl::Init, run that one.
    void SetSpearType(TYPE_ARROW type);

  protected:
    float StopMoveDelay() const override { return 0.01f; }
    void OnStopMove() override;
};
