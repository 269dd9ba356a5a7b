/*
 * Turns a bot's taps and throws into pointer events spread over several steps. A Tap is ended by a
 * later LiftTap; a StartThrow needs StepThrow called once per step until it releases.
 */
#include "app/BotFinger.h"

#include "platform/EngineContext.h"
#include "platform/Graphics.h"
#include "platform/Input.h"

namespace {
Vec2 ToScreen(const Vec3& world) {
    Camera* cam = Camera::main();
    return cam ? cam->WorldToScreenPoint(world) : Vec2{};
}
}  // namespace

namespace {
// The bots' own draws, kept by the run.
struct Dice {
    RandomStream stream;
};
}  // namespace

// Aim errors and tap points share this stream, so adding one draw shifts all later ones.
RandomStream& BotDice() {
    return EngineContext::Current().kept.Get<Dice>().stream;
}

bool BotFinger::LiftTap() {
    if (!mTapping) return false;
    Input::PointerUp(mTap);
    mTapping = false;
    return true;
}

void BotFinger::Tap(const Vec2& at) {
    mTap = at;
    Input::PointerDown(mTap);
    mTapping = true;
}

void BotFinger::StartThrow(const Vec3& press, const Vec3& pull) {
    // Both points are fixed on the screen here; camera movement during the drag does not shift
    // them.
    mPress = ToScreen(press);
    mDrag = ToScreen(pull);
    Input::PointerDown(mPress);
    mPhase = Phase::Pressed;
    mFrames = 0;
}

void BotFinger::StepThrow() {
    switch (mPhase) {
        case Phase::Idle:
            break;
        case Phase::Pressed:
            Input::PointerMove(mDrag);
            mPhase = Phase::Dragging;
            mFrames = 0;
            break;
        // Steps 1 to 13 wobble half a unit either way, and the 14th releases exactly at the drag
        // point.
        case Phase::Dragging:
            // A finger is never perfectly still: small moves keep the aim turning to the drag.
            if (++mFrames < 14) {
                Input::PointerMove(mDrag + Vec2(mFrames % 2 ? 0.5f : -0.5f, 0));
            } else {
                Input::PointerUp(mDrag);
                mPhase = Phase::Idle;
            }
            break;
    }
}
