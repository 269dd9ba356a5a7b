#include "twoplayer/LancorPlayer2.h"

#include <cmath>

#include "config/GameConfig.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "twoplayer/LancorPlayer1.h"
#include "twoplayer/SpearTwoPlayer.h"
#include "twoplayer/TwoPlayerManager.h"

void LancorPlayer2::Init(int number) {
    DuelThrower::Init(number);
    mTimeHold = 0;
}

void LancorPlayer2::StepAim() {
    if (isComputer)
        TouchMoveAI();
    else
        TouchMove();
}

// The upper body faces player 1 along the straight line of sight: turned half round about
// the vertical axis and tilted by the elevation of player 1 as seen from here.
void LancorPlayer2::TouchDownAI() {
    stateTouch = TouchState::TouchMove;
    TwoPlayerManager* tm = TwoPlayerManager::Instance();
    const Vec3 target = tm && tm->player1 ? tm->player1->transform().position() : Vec3(0);
    mDirection = target - transform().position();
    const float elevation = std::atan2(mDirection.y, std::fabs(mDirection.x)) * kRadToDeg;
    mTmpRot = QuatFromEuler({0, -180, elevation});
    mRandomAngle = mTmpAngleZ;
    mTimeHoldSpear = Random::Range(0.4f, 3.0f);
    mTimeHold = 0;
}

void LancorPlayer2::TouchMoveAI() {
    if (stateTouch != TouchState::TouchMove) return;
    HoldForSpecialSpear();
    if (mTimeHold >= mTimeHoldSpear) Release();
    EaseUpperBody(10);
}

void LancorPlayer2::TouchUpAI() {
    Release();
}

void LancorPlayer2::Release() {
    mIsSetSpearType = false;
    mIsCanShot = false;
    stateTouch = TouchState::TouchUp;
    PlayAnimShot();
    mIsHaveArrow = false;
}
