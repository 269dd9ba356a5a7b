// The duel screen's touch area. Each finger belongs to the half of the screen where it went
// down and stays with that player until it lifts, wherever it slides, so two players press,
// drag and release at once without taking over each other's throw. A mouse plays the half
// where its press began. On a desktop the right-hand player may aim with the arrow keys
// (up and down: the angle, left and right: the strength) and throw by holding and releasing
// the space bar. A press on a button is the button's, not a throw.
#pragma once

#include <array>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class DuelThrower;

class DuelTouchArea : public Component {
  public:
    std::array<DuelThrower*, 2> players{};      // left, right
    std::array<bool, 2> humanSide{true, true};  // false where the computer plays that side
    float keyAngleSpeed = 60;                   // degrees per second while an arrow is held
    float keyStrengthSpeed = 2.5f;              // drag units per second

    void OnUpdate() override;

    // Which player a press at this screen point belongs to: 0 (left), 1 (right) or -1 (on
    // the middle line, on a button, or on a computer's side).
    int SideOf(const Vec2& screen) const;
    // The keyboard's aim: throw elevation in degrees and drag length.
    float keyAngle = 35, keyStrength = 3;

  private:
    // What holds a side's throw: nothing, a finger (by its id), the mouse or the keys.
    struct Holder {
        enum Kind { None, Finger, Mouse, Keys } kind = None;
        int fingerId = 0;
        bool IsFinger(int id) const { return kind == Finger && fingerId == id; }
    };

    void FollowFingers();
    void FollowMouse();
    void FollowKeys();
    bool Holds(Holder::Kind kind) const;
    bool HoldsFinger(int id) const;
    void Press(int side, Holder holder, const Vec3& world);
    void Release(int side, const Vec3& world);
    Vec3 KeyFinger() const;

    std::array<Holder, 2> mHolder{};
    std::vector<int> mPassed;  // fingers down that took no half, until they lift
    Vec3 mKeyPress{};
};
