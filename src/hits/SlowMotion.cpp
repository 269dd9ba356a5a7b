/*
 * Each static entry point works on one component per world, and the first effect to begin saves
 * the world's step and the main camera's place and size through Hold. While that state is held,
 * OnUpdate advances the clocks of the effects and then either writes a new pose worked out from
 * the saved values or puts them back with Release. The finish and the shake share the one saved
 * state, so they can overlap and end in either order. Hit-stop stands apart: it is only a counter
 * that TakeHitStop hands over and clears.
 */
#include "hits/SlowMotion.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/AssetJson.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Store.h"
#include "platform/World.h"

namespace {
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}
}  // namespace

SlowMotion& SlowMotion::In(World& world) {
    if (SlowMotion* slow = world.FindFirstActive<SlowMotion>()) return *slow;
    return world.CreateObject("SlowMotion").AddComponent<SlowMotion>();
}

void SlowMotion::Start(World& world, const Vec3& where) {
    if (Prefs::GetInt(KEY_OFF) > 0) return;
    SlowMotion& slow = In(world);
    // Hold comes before Pose, which works from the saved values. On a restart it does nothing, so
    // the slowed step is never mistaken for the normal one.
    slow.Hold();
    slow.mFinishing = true;
    slow.mElapsed = 0;
    slow.mHit = where;
    slow.Pose();
}

void SlowMotion::HitStop(World& world) {
    SlowMotion& slow = In(world);
    // The larger request wins instead of adding up: two hits before the next take still give 3
    // frames, not 6.
    slow.mStopFrames = std::max(slow.mStopFrames, slow.mTuning.stopFrames);
}

int SlowMotion::TakeHitStop(World& world) {
    SlowMotion* slow = world.FindFirstActive<SlowMotion>();
    return slow ? std::exchange(slow->mStopFrames, 0) : 0;
}

void SlowMotion::Shake(World& world) {
    SlowMotion& slow = In(world);
    if (slow.mTuning.shakeSeconds <= 0) return;
    slow.Hold();
    slow.mShaking = true;
    slow.mShakeElapsed = 0;
    slow.Pose();
}

SlowMotion* SlowMotion::Running(World& world) {
    SlowMotion* slow = world.FindFirstActive<SlowMotion>();
    return slow && slow->mFinishing ? slow : nullptr;
}

void SlowMotion::OnCreate() {
    const AssetJson feel = AssetJson::Load("config/feel.json");
    const AssetJson slow = feel.value("slowMotion", AssetJson::object());
    const AssetJson stop = feel.value("hitStop", AssetJson::object());
    const AssetJson shake = feel.value("shake", AssetJson::object());
    Tuning& t = mTuning;
    // The floor above zero matters because the finish is timed by the slowed step itself: with a
    // scale of 0 its clock would stand still.
    t.scale = std::clamp(slow.value("timeScale", t.scale), 0.05f, 1.f);
    t.seconds = std::max(slow.value("gameSeconds", t.seconds), 0.f);
    t.zoom = std::clamp(slow.value("zoom", t.zoom), 0.3f, 1.f);
    t.pull = std::clamp(slow.value("pull", t.pull), 0.f, 1.f);
    t.stopFrames = std::clamp(stop.value("frames", t.stopFrames), 0, 30);
    t.shakeSeconds = std::max(shake.value("gameSeconds", t.shakeSeconds), 0.f);
    t.shakeAmplitude = std::max(shake.value("amplitude", t.shakeAmplitude), 0.f);
}

void SlowMotion::Hold() {
    if (mHeld) return;
    mHeld = true;
    mBaseStep = world().time.deltaTime;
    mCamera = Camera::main();
    if (Camera* camera = mCamera.get()) {
        mCameraAt = camera->transform().position();
        mCameraSize = camera->orthographicSize;
    }
}

void SlowMotion::OnUpdate() {
    if (!mHeld) return;
    // With a base step of 1/60 and a scale of 0.25, a slowed step adds only about 0.004 to the
    // clocks.
    const float step = world().time.deltaTime;  // the step just taken
    if (mFinishing) {
        mElapsed += step;
        if (mElapsed >= mTuning.seconds || Input::GetMouseButtonDown(0)) mFinishing = false;
    }
    if (mShaking && (mShakeElapsed += step) >= mTuning.shakeSeconds) mShaking = false;
    if (Busy())
        Pose();
    else
        Release();
}

void SlowMotion::OnDestroy() {
    Release();
}

// The finish: slow at once, back to full pace over its last third, the camera leaning in
// over its first quarter and out over its last half. The shake dies away as it goes.
void SlowMotion::Pose() {
    const Tuning& t = mTuning;
    float pace = 1, lean = 0;
    if (mFinishing) {
        const float progress = t.seconds > 0 ? mElapsed / t.seconds : 1.f;
        // Halfway through, pace is still 0.25 and lean is 1; at progress 0.75, pace is about 0.36
        // and lean is 0.5.
        pace = t.scale + (1 - t.scale) * Smooth(0.67f, 1.f, progress);
        lean = Smooth(0, 0.25f, progress) * (1 - Smooth(0.5f, 1.f, progress));
    }
    world().time.deltaTime = mBaseStep * pace;
    Camera* camera = mCamera.get();
    if (!camera) return;
    // During a shake alone lean is 0, so a hit point left from an earlier finish has no pull.
    Vec3 at = mCameraAt + (mHit - mCameraAt) * (t.pull * lean);
    at.z = mCameraAt.z;
    camera->viewOffset = {};
    if (mShaking) {
        // A fixed wobble, not a random one: the game's dice stay the run's own. Only the
        // picture shakes, so a finger aiming meanwhile aims where it did.
        const float fade = 1 - mShakeElapsed / t.shakeSeconds;
        // Squaring the fade makes the shake die quickly: at half time 0.12 has dropped to 0.03.
        const float a = t.shakeAmplitude * fade * fade, phase = mShakeElapsed * 60;
        camera->viewOffset = Vec3(std::sin(phase * 1.7f), std::cos(phase * 2.3f), 0) * a;
    }
    camera->transform().SetPosition(at);
    camera->orthographicSize = mCameraSize * (1 - (1 - t.zoom) * lean);
}

void SlowMotion::Release() {
    // Without this check, destroying a component that never held anything would set the world's
    // step to 0.
    if (!mHeld) return;
    mHeld = mFinishing = mShaking = false;
    world().time.deltaTime = mBaseStep;
    if (Camera* camera = mCamera.get()) {
        camera->transform().SetPosition(mCameraAt);
        camera->orthographicSize = mCameraSize;
        camera->viewOffset = {};
    }
    mCamera = nullptr;
}
