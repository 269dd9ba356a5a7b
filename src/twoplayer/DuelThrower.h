// What the duel's two throwers share: aiming, preview and throw from a finger that the
// match's touch area hands over, the body, helmets, freezing, death and the fall back into the
// match. LancorPlayer1 stands at the left facing right, LancorPlayer2 at the right facing left
// (its object is turned half round about the vertical axis, so its hand and its spear point
// left and its upper body turns through the mirrored angle).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "characters/CharacterBase.h"

class Animator;
class Item;
class LineRenderer;
class SpearTwoPlayer;
class SpriteRenderer;

class DuelThrower : public CharacterBase {
  public:
    static inline const std::string txtAnimDefault = "default";
    static inline const std::string txtAnimShoot = "shoot";

    SpriteRenderer* helmet = nullptr;
    SpriteRenderer* shawls = nullptr;
    Transform* posInitArrow = nullptr;  // the hand point holding the spear
    std::vector<Item*> lstItem;
    GameObject* effectRecovery = nullptr;
    GameObject* body1 = nullptr;  // the upper body that turns with the aim
    GameObject* positionArmor = nullptr;
    GameObject* landTwoPlayer = nullptr;  // the stand, moved under the thrower at every set-up
    float speedRot = 50;
    int skinIndex = 0;  // which of the controller's skins (and frozen twins) this one wears
    std::vector<GameObject*> lineObjectList;  // the 60 preview points

    float mTimeHold = 0;
    TouchState stateTouch = TouchState::TouchUp;
    Vec3 mLastPos{}, mTouchPos{}, mVelocity{}, mAngle{}, mFingerVector{}, mPrevFingerVector{},
        mStartPos{}, mOrgPos{};
    Quat mTmpRot{1, 0, 0, 0}, mOrgRot{1, 0, 0, 0};
    GameObject* mArrow = nullptr;
    Rigidbody2D* mRigArrow = nullptr;
    SpearTwoPlayer* mArrowControl = nullptr;
    bool mIsCanShot = true, mIsHaveArrow = false, mIsSetSpearType = false;
    TYPE_ARROW mSpearType = TYPE_ARROW::Default;
    LineRenderer* mLineRender = nullptr;
    int mPlayerNum = 0;

    DuelThrower();
    void OnCreate() override;
    void OnUpdate() override;

    virtual void Init(int playerNum);
    void Reset() override;
    void Dead() override;
    void GetOrgValue() override;
    void Freeze(bool isSubState) override;
    void SetCanShoot() override;
    void ShootSpear() override;
    void AddHealth() override;
    void AddItem(ItemType type) override;
    void SetArrowType(TYPE_ARROW type) override;
    int GetNumBeHit() const { return mNumBeHit; }

    // The finger that went down on this player's half, where it is now, and where it left
    // the glass: the match's touch area follows each finger by its id and hands it here.
    void TouchDown(const Vec3& point);
    void FingerAt(const Vec3& point);
    void TouchUp(const Vec3& point);
    bool FingerHeld() const { return mFingerHeld; }
    void TouchMove();

    void ReInitAnimationDefault();
    void ResetListArrowItem();
    void CreateSpear();
    void PlayAnimShot();
    void DrawProjectileMotion();
    void HideProjectileMotion();
    Vec3 CalculatePoint(float space) const;
    void SetSkin();
    bool FacesLeft() const { return playerNum == 2; }

  protected:
    void ShowDuelHealth(int value) override;
    // The launch at the throwing clip's release event, for a finger's throw and the
    // computer's alike.
    void Launch();
    virtual void StepAim();

  private:
    void TickEffect(CHAR_STATE& slot, float& timer, bool isSub);
    void CheckFall();
    void TurnUpperBody();
    void ShowDragMarkers(bool on);
    std::array<GameObject*, 2> Markers() const;

    bool mFingerHeld = false;
    Vec3 mFinger{};
    Animator *mAnimator = nullptr, *mAnimatorLeftLeg = nullptr, *mAnimatorRightLeg = nullptr;
};
