#include "twoplayer/DuelTouchArea.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "twoplayer/DuelThrower.h"

namespace {
// Without a camera the result is the origin, which SideOf treats as the middle line, so no press
// starts.
Vec3 ToWorld(const Vec2& screen) {
    Camera* cam = Camera::main();
    Vec3 p = cam ? cam->ScreenToWorldPoint(screen) : Vec3(0);
    p.z = 0;
    return p;
}
}  // namespace

// A result of 0 or 1 also guarantees that the player pointer is set; Press and Release rely on
// that.
int DuelTouchArea::SideOf(const Vec2& screen) const {
    if (Input::IsOverUI(screen)) return -1;
    const float x = ToWorld(screen).x;
    const int side = x < 0 ? 0 : x > 0 ? 1 : -1;
    if (side < 0 || !humanSide[size_t(side)] || !players[size_t(side)]) return -1;
    return side;
}

void DuelTouchArea::OnUpdate() {
    FollowFingers();
    FollowMouse();
    FollowKeys();
}

// Checks both sides, since the single mouse may hold only one throw at a time.
bool DuelTouchArea::Holds(Holder::Kind kind) const {
    return mHolder[0].kind == kind || mHolder[1].kind == kind;
}

bool DuelTouchArea::HoldsFinger(int id) const {
    return mHolder[0].IsFinger(id) || mHolder[1].IsFinger(id);
}

void DuelTouchArea::Press(int side, Holder holder, const Vec3& at) {
    mHolder[size_t(side)] = holder;
    players[size_t(side)]->TouchDown(at);
}

void DuelTouchArea::Release(int side, const Vec3& at) {
    mHolder[size_t(side)] = {};
    players[size_t(side)]->TouchUp(at);
}

void DuelTouchArea::FollowFingers() {
    const auto& touches = Input::touches();
    // A finger is judged once, where it went down: one that took no half (a held one, the
    // middle line, a button) never takes one later, wherever it slides or lifts.
    std::erase_if(mPassed, [&touches](int id) {
        return std::none_of(touches.begin(), touches.end(),
                            [id](const Touch& t) { return t.fingerId == id; });
    });
    for (const Touch& t : touches) {
        if (HoldsFinger(t.fingerId)) continue;
        if (auto passed = std::find(mPassed.begin(), mPassed.end(), t.fingerId);
            passed != mPassed.end()) {
            if (t.phase == TouchPhase::Ended) mPassed.erase(passed);
            continue;
        }
        // A new finger on a half that nothing holds yet; a tap within one step goes down
        // and up at once. One already down when the duel came up is passed over too.
        const int side =
            t.phase == TouchPhase::Began || t.phase == TouchPhase::Ended ? SideOf(t.position) : -1;
        if (side < 0 || mHolder[size_t(side)].kind != Holder::None) {
            if (t.phase != TouchPhase::Ended) mPassed.push_back(t.fingerId);
            continue;
        }
        Press(side, {Holder::Finger, t.fingerId}, ToWorld(t.position));
        if (t.phase == TouchPhase::Ended) Release(side, ToWorld(t.position));
    }
    for (int side = 0; side < 2; ++side) {
        const Holder& h = mHolder[size_t(side)];
        if (h.kind != Holder::Finger) continue;
        auto it = std::find_if(touches.begin(), touches.end(),
                               [&h](const Touch& t) { return t.fingerId == h.fingerId; });
        if (it == touches.end()) {  // gone without a lift (the input was reset)
            Release(side, players[size_t(side)]->mTouchPos);
            continue;
        }
        if (it->phase == TouchPhase::Ended)
            Release(side, ToWorld(it->position));
        else
            players[size_t(side)]->FingerAt(ToWorld(it->position));
    }
}

void DuelTouchArea::FollowMouse() {
    const Vec2 at = Input::mousePosition();
    // The held press is updated or released before a new one is considered, so a side freed here
    // can be taken again below.
    for (int side = 0; side < 2; ++side) {
        if (mHolder[size_t(side)].kind != Holder::Mouse) continue;
        if (Input::GetMouseButton())
            players[size_t(side)]->FingerAt(ToWorld(at));
        else
            Release(side, ToWorld(at));
    }
    // The primary pointer of a touch screen is a finger, already followed above.
    if (!Input::GetMouseButtonDown() || Input::touchCount() > 0 || Holds(Holder::Mouse)) return;
    const int side = SideOf(at);
    if (side < 0 || mHolder[size_t(side)].kind != Holder::None) return;
    Press(side, {Holder::Mouse}, ToWorld(at));
    // The button can go down and up within one step; releasing here keeps the side from staying
    // held.
    if (!Input::GetMouseButton()) Release(side, ToWorld(at));
}

// The press point sits in front of the right-hand thrower; the "finger" is pulled back from
// it, away from the throw, by the strength, so the drag line shows the aim.
Vec3 DuelTouchArea::KeyFinger() const {
    const float a = keyAngle * kDegToRad;
    return mKeyPress + Vec3(std::cos(a), -std::sin(a), 0) * keyStrength;
}

// Angle and strength change even while Space is up and keep their values from throw to throw.
void DuelTouchArea::FollowKeys() {
    DuelThrower* right = players[1];
    if (!right || !humanSide[1]) return;
    const float dt = world().time.deltaTime;
    // Scaled by frame time: at 60 degrees per second, holding Up for half a second takes 35 to 65.
    if (Input::GetKey(Key::Up)) keyAngle += keyAngleSpeed * dt;
    if (Input::GetKey(Key::Down)) keyAngle -= keyAngleSpeed * dt;
    if (Input::GetKey(Key::Right)) keyStrength += keyStrengthSpeed * dt;
    if (Input::GetKey(Key::Left)) keyStrength -= keyStrengthSpeed * dt;
    keyAngle = std::clamp(keyAngle, -60.f, 85.f);
    // The lower limit of 0.3 stays above the 0.2 that DuelThrower::TouchMove requires, so the
    // weakest keyboard aim still counts as a drag.
    keyStrength = std::clamp(keyStrength, 0.3f, 5.f);
    if (Input::GetKeyDown(Key::Space) && mHolder[1].kind == Holder::None) {
        // Fixed at the moment of the press: if the thrower moves during the hold, the press point
        // stays where it was.
        mKeyPress = right->transform().position() + Vec3(-2.5f, 1.5f, 0);
        Press(1, {Holder::Keys}, mKeyPress);
    }
    // While a finger or the mouse holds this side, the arrows alter the stored aim but not the
    // current drag.
    if (mHolder[1].kind != Holder::Keys) return;
    // Also reached in the step of the press itself, so the drag has its full length from the
    // start.
    right->FingerAt(KeyFinger());
    if (!Input::GetKey(Key::Space)) Release(1, KeyFinger());
}
