// The player's thrower: press, drag and release to throw; its body, health, helmets,
// freezing, death and the fall that ends a life.
#pragma once

#include <string>
#include <vector>

#include "characters/CharacterBase.h"

class Animator;
class Item;
class LineRenderer;
class SpriteRenderer;

class Lancor : public CharacterBase {
  public:
    static inline const std::string txtAnimShoot = "shoot";

    Transform* posInitArrow = nullptr;  // the hand point holding the spear
    GameObject* body1 = nullptr;        // the upper body that turns towards the aim
    float speedRot = 50;
    SpriteRenderer* helmet = nullptr;
    SpriteRenderer* shawls = nullptr;
    std::vector<Item*> lstItem;
    GameObject* effectRecovery = nullptr;
    GameObject* positionArmor = nullptr;
    GameObject* particleBlood = nullptr;
    Vec2 shieldOffset{0.3f, 0.2f};  // where a shield is held, from the torso's centre
    LineRenderer* lineRender = nullptr;
    std::vector<GameObject*> lineObjectList;  // the 60 preview points

    Lancor();
    void OnCreate() override;
    void OnUpdate() override;

    void Init(CHAR_TYPE type);
    void Reset() override;
    void Dead() override;
    void GetOrgValue() override;
    void Freeze(bool isSubState) override;
    void SetCanShoot() override;
    void ShootSpear() override;
    void AddHealth() override;
    void AddItem(ItemType type) override;
    void SetArrowType(TYPE_ARROW type) override;
    void ReInitAnimationDefault();
    void ResetListArrowItem();
    void SetSkin();
    // A shield held before the chest: it stops the hits its numberAttack allows, then breaks.
    // One at a time; it falls with the thrower.
    void AddShield();
    bool HasShield() const;
    int GetNumBeHit() const { return mNumBeHit; }

    void CreateSpear();
    void ResetTouch();
    void TouchDown();
    void TouchMove();
    void TouchUp();
    void PlayAnimShot();
    void DrawProjectileMotion();
    void HideProjectileMotion();
    Vec3 CalculatePoint(float space) const;

    // Read by tests, the bot and the overlay.
    TouchState stateTouch = TouchState::TouchUp;
    Vec3 mVelocity{};
    bool mIsCanShot = true;
    bool mIsHaveArrow = false;
    bool mIsSetSpearType = false;
    bool mIsCanUp = false;
    TYPE_ARROW mSpearType = TYPE_ARROW::Default;
    float mTimeHold = 0;
    GameObject* mArrow = nullptr;
    ArrowControl* mArrowControl = nullptr;

  private:
    void TickEffect(CHAR_STATE& slot, float& timer, bool isSub);
    void CheckFall();
    void HandleTouch();

    Vec3 mTouchPos{}, mAngle{}, mFingerVector{}, mPrevFingerVector{}, mStartPos{};
    Vec2 mPosInitSpear{};
    Quat mRotInitSpear{1, 0, 0, 0};
    Quat mTmpRot{1, 0, 0, 0};
    Rigidbody2D* mRigArrow = nullptr;
    bool mOnOwnLand = false;  // land is the tile this thrower took and still stands on
    Animator *mAnimator = nullptr, *mAnimatorLeftLeg = nullptr, *mAnimatorRightLeg = nullptr;
};
