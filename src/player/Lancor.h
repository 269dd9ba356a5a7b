// The player's thrower: press, drag and release to throw; its body, health, helmets,
// freezing, death and the fall that ends a life.
#pragma once

#include <array>

#include "player/ThrowerBase.h"

class Lancor : public ThrowerBase {
  public:
    GameObject* particleBlood = nullptr;
    Vec2 shieldOffset{0.3f, 0.2f};  // where a shield is held, from the torso's centre
    float cancelRadius = 0.5f;      // a release this close to the press throws nothing

    Lancor();
    void OnCreate() override;

    void Init();
    void Dead() override;
    void GetOrgValue() override;
    void Freeze(bool isSubState) override;
    void SetCanShoot() override;
    void ShootSpear() override;
    void AddItem(ItemType type) override;
    void ReInitAnimationDefault() override;
    void SetSkin() override;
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

    // Read by tests, the bot and the overlay.
    bool mIsCanUp = false;

  protected:
    std::array<GameObject*, 2> DragMarkers() const override;
    void CheckFall() override;
    void Aim() override;

  private:
    // Drops the aim without a throw: its dots and drag line go.
    void LetGoOfAim();
    bool InCancelCircle(const Vec3& finger) const;
    // The finger let go where it pressed: the spear stays in the hand, not thrown.
    void CancelThrow();

    Vec2 mPosInitSpear{};
    Quat mRotInitSpear{1, 0, 0, 0};
};
