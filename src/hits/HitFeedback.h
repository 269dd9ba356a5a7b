// What a landed hit looks and feels like beyond the ragdoll's own tumble: the picture holds
// still for a few frames, the struck part flashes for a few steps and the phone gives a short
// buzz; a thrower's death gives a longer one. The buzz can be turned off in the settings. The flash
// is tuned in assets/config/feel.json.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Graphics.h"
#include "platform/Object.h"

class World;

class HitFeedback : public Component {
  public:
    // Stored 1 when the player turned the buzz off.
    static constexpr const char* KEY_VIBRATION_OFF = "VibrationOff";

    // A hit on this part (null when the part is not known): hit-stop and its flash.
    static void Hit(World& world, GameObject* part);
    static void ThrowerDown(World& world);
    // Buzzes asked for so far (each one reaches the device unless the player turned it off).
    int buzzes() const { return mBuzzes; }

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
    // Parts still showing their flash.
    size_t flashing() const { return mFlashes.size(); }

  private:
    struct Flash {
        Ref<SpriteRenderer> part;
        Color was;
        int stepsLeft;
    };
    static HitFeedback& In(World& world);
    void Begin(SpriteRenderer& part);
    void Buzz(int milliseconds);

    std::vector<Flash> mFlashes;
    int mSteps = 5;
    Color mColor{1, 0.45f, 0.4f, 1};
    int mHitMilliseconds = 25, mDeathMilliseconds = 300;
    float mStrength = 0.7f;
    int mBuzzes = 0;
};
