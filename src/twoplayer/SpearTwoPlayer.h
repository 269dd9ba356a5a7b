// The duel's spear: a projectile that knows which player threw it and leaves the field through the
// bottom, the right edge (a player-1 spear) or, once fallen below the field, a player-2 spear
// thrown off to the left.
#pragma once

#include "hits/ArrowControl.h"

class SpearTwoPlayer : public ArrowControl {
  public:
    int mPlayerNum = 1;

    void OnUpdate() override;
    void Init(GameObject* bowObject, CHAR_TYPE charType, TYPE_ARROW type,
              Combatant* ownerCharacter) override;
    void SetType(TYPE_ARROW type) override;
    void SetPlayerNum(int n) { mPlayerNum = n; }

    // A spear leaves from inside its thrower's hand: for this long after the release it
    // cannot strike its own thrower. After that it can, like any other (one thrown steeply
    // upwards may come down on its thrower's head).
    static constexpr float kOwnThrowerGrace = 0.35f;

  protected:
    float StopMoveDelay() const override { return 0.01f; }
    void OnStopMove() override;

  private:
    float mFlight = 0;  // seconds since the release
};
