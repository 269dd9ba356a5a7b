// What the single-player thrower and the duel's throwers share: the spear taken in the hand,
// the hold that turns it special, the drag that aims it, the drag line and its markers, the
// dotted arc, the launch, effects that run out, the apple and the helmets, and the fall into a
// heap at death. Where the finger comes from and what a fall or a death means is each one's own.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "characters/CharacterBase.h"

class Animator;
class Item;
class LineRenderer;
class ObjectPool;
class SpriteRenderer;

class ThrowerBase : public CharacterBase {
  public:
    static inline const std::string txtAnimShoot = "shoot";

    Transform* posInitArrow = nullptr;  // the hand point holding the spear
    GameObject* body1 = nullptr;        // the upper body that turns with the aim
    float speedRot = 50;
    SpriteRenderer* shawls = nullptr;
    GameObject* effectRecovery = nullptr;
    GameObject* positionArmor = nullptr;
    LineRenderer* lineRender = nullptr;       // the drag line from the press to the finger
    std::vector<GameObject*> lineObjectList;  // the 60 preview points

    // Read by tests, the bots and the overlay.
    TouchState stateTouch = TouchState::TouchUp;
    Vec3 mTouchPos{}, mVelocity{}, mAngle{}, mFingerVector{}, mPrevFingerVector{}, mStartPos{};
    Quat mTmpRot{1, 0, 0, 0};
    float mTimeHold = 0;
    bool mIsCanShot = true;
    bool mIsHaveArrow = false;
    bool mIsSetSpearType = false;
    TYPE_ARROW mSpearType = TYPE_ARROW::Default;
    // The spear taken in the hand, also while it flies after the throw, until it goes home.
    Ref<ArrowControl> mArrow;
    ArrowControl* SpearInHand() const { return mArrow.get(); }

    void OnUpdate() override;
    void Reset() override;
    void AddHealth() override;
    void SetArrowType(TYPE_ARROW type) override { mSpearType = type; }

    virtual void ReInitAnimationDefault() = 0;
    virtual void SetSkin() = 0;
    void PlayAnimShot();
    void DrawProjectileMotion();
    void HideProjectileMotion();
    // Where the throw is after `space` units along its direction: rightwards or leftwards.
    Vec3 CalculatePoint(float space) const;
    // The launch velocity of the ballistic arc through both points that peaks `lob` above the
    // higher one, so the spear comes down on its target from above, over a raised arm or bow.
    static Vec2 LobVelocity(const Vec3& from, const Vec3& to, float lob);
    // A throw leaves at kSpeedPerDrag times the drag's length (world units), up to a drag of
    // kLongestDrag; DragFor is the drag that throws at a speed.
    static constexpr float kSpeedPerDrag = 5, kLongestDrag = 5;
    static float SpeedForDrag(float length) {
        return kSpeedPerDrag * std::min(length, kLongestDrag);
    }
    static float DragFor(float speed) { return std::min(speed / kSpeedPerDrag, kLongestDrag); }

  protected:
    // The slope of the drag, in radians, as a turn about z for a thrower facing right.
    static float DragSlope(const Vec3& fingerVector);

    // The press and finger markers of the drag line.
    virtual std::array<GameObject*, 2> DragMarkers() const = 0;
    virtual void CheckFall() = 0;
    // Each frame while shown, alive and not frozen: follow the finger (or the computer).
    virtual void Aim() = 0;

    void GatherAimParts();
    // Standing to throw: the joints that would let the body sag are off, the clips play.
    void StandReady();
    // From standing to a ragdoll: clips off, the death cry, every joint loose.
    void Collapse();
    // At death: the items fall off, the arrows stuck in the body go back.
    void DropCarried();
    // Spawns `prefab` in the hand, held still, unless a spear is held already.
    ArrowControl* TakeSpearInHand(const char* prefab);
    // A special kind goes on the held spear after the hold time.
    void HoldForSpecialSpear();
    // The throw's speed for how far the finger has pulled from the press.
    float DragSpeed() const;
    // Eases the upper body towards mTmpRot at `rate` per second.
    void EaseUpperBody(float rate);
    void BeginDrag(const Vec3& point);
    void FollowFinger(int marker);
    void ShowDragMarkers(bool on);
    void PlayThrowSound();
    // Lets the held spear go from the hand at mVelocity.
    void LaunchSpear(ArrowControl& spear);
    void AddApple(ObjectPool& pool);
    // Puts a helmet from the pool on the head, at the armour point.
    Item* PutOnHelmet(ObjectPool& pool, ItemType type);

    Animator *mAnimator = nullptr, *mAnimatorLeftLeg = nullptr, *mAnimatorRightLeg = nullptr;

  private:
    float HandX() const;  // where the arc starts
    // The arc's point `space` units along from its start (the hand's x, the body's y).
    Vec3 PointFrom(const Vec2& start, float space) const;
    void TickEffect(CHAR_STATE& slot, float& timer, bool isSub);
};
