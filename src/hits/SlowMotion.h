// How time and the camera answer a hit. The slow finish of a great kill (a headshot, the boss,
// the duel's winning point): time runs at a quarter of its pace for a moment while the camera
// leans in toward the hit and back; a tap ends it at once, and the player can turn it off in
// the settings. An explosion shakes the camera a little. The pace is the world's own step,
// counted in game time, so the same presses replayed slow down at the same steps. Every hit
// also asks for a few frames of hit-stop: the window's loop holds the picture still for them,
// which leaves the game's steps, and so every run and replay, as they are. Tuned in
// assets/config/feel.json.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

class Camera;
class World;

class SlowMotion : public Component {
  public:
    // Stored 1 when the player turned the slow finish off.
    static constexpr const char* KEY_OFF = "SlowMotionOff";

    // Starts the slow finish at this world point, or starts it again from there if one runs.
    static void Start(World& world, const Vec3& where);
    // Asks for the picture to hold still for a few frames.
    static void HitStop(World& world);
    // The frames of hit-stop asked for since the last call.
    static int TakeHitStop(World& world);
    static void Shake(World& world);
    // The slow finish under way in this world, if any.
    static SlowMotion* Running(World& world);

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
    bool finishing() const { return mFinishing; }
    bool shaking() const { return mShaking; }

  private:
    static SlowMotion& In(World& world);
    bool Busy() const { return mFinishing || mShaking; }
    // Keeps the world's step and the camera as they are before the first effect begins.
    void Hold();
    void Pose();
    void Release();

    struct Tuning {
        float scale = 0.25f, seconds = 0.22f, zoom = 0.8f, pull = 0.4f;
        int stopFrames = 3;
        float shakeSeconds = 0.3f, shakeAmplitude = 0.12f;
    } mTuning;

    bool mHeld = false;
    float mBaseStep = 0;  // the world's step before any effect changed it
    Ref<Camera> mCamera;
    Vec3 mCameraAt{};
    float mCameraSize = 0;

    bool mFinishing = false;
    float mElapsed = 0;  // game seconds into the slow finish
    Vec3 mHit{};
    int mStopFrames = 0;
    bool mShaking = false;
    float mShakeElapsed = 0;
};
