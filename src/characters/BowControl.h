// The archer's bow. On a timer it nocks an arrow from the pool, draws it over a few frames
// (bow, bow arm, head and drawing hand follow) and lets go: either an aimed shot, whose
// velocity is the ballistic solution towards the player, or a miss along the arrow's own
// facing with a random strength. Every second miss makes the next shot more likely aimed.
#pragma once

#include <vector>

#include "config/Enums.h"
#include "config/GameConfig.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

class ArrowControl;
class Character;
class GameObject;
class LineRenderer;
class Rigidbody2D;

class BowControl : public Component {
  public:
    static constexpr const char* OpSetDelayShoot = "SetDelayShoot";
    static constexpr float ReloadDelay = 1.0f;  // seconds from a release to the next arrow

    BowType bowType = BowType::Default;
    Character* character = nullptr;  // the archer holding the bow
    Rigidbody2D* rig = nullptr;      // static while held, dynamic once dropped
    LineRenderer* bowStringLinerenderer = nullptr;
    float timeAIShot = GameConfig::timeAIShoot;  // seconds from one release to the next
    float smoothSensity = 0;
    bool stringReleaseSoundPlayed = false, arrowSwooshSoundPlayed = false;
    std::vector<Vec3> bowStringPosition;  // top, middle and bottom of the string, bow space
    float arrowStartX = GameConfig::arrowStartX;
    float length = 0;  // how far the string is to be drawn, 0..0.5
    bool arrowShot = false;
    bool arrowPrepared = false;
    Vec3 stringPullout{};
    Vec3 stringRestPosition{-0.44f, -0.06f, 0};
    // The arrow on the string (or the one just let go, until it goes home).
    Ref<ArrowControl> arrowControl;

    BowControl();
    void OnUpdate() override;

    void Init(CHAR_TYPE charType);
    void AIShoot();
    void TouchDownAI();
    void LauchArrowAI();
    void TouchMoveAI() { LauchArrowAI(); }
    void TouchUpAI();
    void ShootAI(bool isShootTarget);
    void SetDelayShoot();
    void SetPercentTarget(float percent, float time);
    // The launch velocity of an arc from origin to target (x and y only) under the physics
    // gravity: over a target clearly above, the arc peaks at its height; at one clearly
    // below, a level launch falls onto it; about level, an arc a quarter as high as it is
    // long. Degenerate cases give a zero velocity, never an error.
    static Vec2 GetParableInitialVelocity(const Vec3& origin, const Vec3& target, float offsetY);
    void CreateArrow();
    void DrawBowString();
    void ReleaseBow();
    void SetArrowType(TYPE_ARROW type) { mTypeArrow = type; }

    // Read by tests, the archer and the overlay.
    float percentTarget() const { return mPercentTarget; }
    bool haveArrow() const { return mHaveArrow; }
    bool shootTarget() const { return mShootTarget; }
    float angleZAI() const { return mAngleZAI; }
    float angleAIStep() const { return mAngleAIStep; }
    float lengthAIStep() const { return mLengthAIStep; }
    int numberShot() const { return mNumberShot; }
    float shotClock() const { return mTime; }
    TYPE_ARROW arrowType() const { return mTypeArrow; }
    CHAR_TYPE charType() const { return mCharType; }

  private:
    // Where the player's thrower is.
    Vec3 TargetPosition() const;
    // Lets go of the arrow on the string: it leaves the bow for the pool and flies.
    void LetGo(ArrowControl& control);
    // A released arrow's hit box wakes once it has left its own archer behind.
    void ArmReleasedArrow();

    float mAngleZAI = 0;      // the bow angle this draw heads for, degrees
    float mAngleAIStep = 0;   // the bow angle now
    float mLengthAIStep = 0;  // the draw now
    bool mHaveArrow = false;  // an arrow is on the string, or the reload is not over yet
    bool mShootTarget = false;
    Quat mAngleZBow{1, 0, 0, 0};
    Quat mRotationArrow{1, 0, 0, 0};
    Vec3 mArrowPosition{};
    Vec3 mAIAngle{};
    CHAR_TYPE mCharType = CHAR_TYPE::ENEMY;
    float mTime = 0;           // since the last release
    float mPercentTarget = 0;  // chance in percent that the next arrow is aimed
    TYPE_ARROW mTypeArrow = TYPE_ARROW::Default;
    int mNumberShot = 0;         // misses since the last accuracy raise
    Ref<ArrowControl> mUnarmed;  // released, its hit box still asleep
};
