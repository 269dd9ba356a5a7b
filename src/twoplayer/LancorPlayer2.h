// The duel's right-hand thrower, facing left. It keeps its special spear kind through deaths
// and new matches, and it can be driven by the computer: TouchDownAI() turns the upper body
// towards player 1 and picks a hold time, TouchMoveAI() runs in place of the finger's drag
// update until the hold runs out and releases, and the release event launches the spear with
// the velocity its driver set.
#pragma once

#include "twoplayer/DuelThrower.h"

class LancorPlayer2 : public DuelThrower {
  public:
    float mTimeHoldSpear = 0;
    float mRandomAngle = 0;
    float mTmpAngleZ = 0;
    Vec3 mDirection{};
    bool isComputer = false;  // the computer aims and throws instead of a finger

    LancorPlayer2() { playerNum = 2; }
    void Init(int number) override;

    void TouchDownAI();
    void TouchMoveAI();
    void TouchUpAI();
    void ShootSpearAI() { Launch(); }
    void ShootSpear() override { ShootSpearAI(); }
    // The computer's launch velocity for the next release; a person's drag sets it otherwise.
    void SetVelocity(const Vec2& v) { mVelocity = {v.x, v.y, 0}; }

  protected:
    void StepAim() override;

  private:
    void Release();
};
