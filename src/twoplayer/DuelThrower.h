// What the duel's two throwers share: aiming, preview and throw from a finger that the
// match's touch area hands over, the body, helmets, freezing, death and the fall back into the
// match. LancorPlayer1 stands at the left facing right, LancorPlayer2 at the right facing left
// (its object is turned half round about the vertical axis, so its hand and its spear point
// left and its upper body turns through the mirrored angle).
#pragma once

#include <array>
#include <string>

#include "player/ThrowerBase.h"

class SpearTwoPlayer;

class DuelThrower : public ThrowerBase {
  public:
    static inline const std::string txtAnimDefault = "default";

    GameObject* landTwoPlayer = nullptr;  // the stand, moved under the thrower at every set-up
    int skinIndex = 0;  // which of the controller's skins (and frozen twins) this one wears

    Vec3 mLastPos{}, mOrgPos{};
    Quat mOrgRot{1, 0, 0, 0};
    int mPlayerNum = 0;

    DuelThrower();
    void OnCreate() override;
    // A paused match holds the thrower where it is: no effect runs out, no fall, no aim.
    void OnUpdate() override;

    virtual void Init(int playerNum);
    void Dead() override;
    void GetOrgValue() override;
    void Freeze(bool isSubState) override;
    void SetCanShoot() override;
    void ShootSpear() override;
    void AddItem(ItemType type) override;
    void SetArrowType(TYPE_ARROW type) override;
    void ReInitAnimationDefault() override;
    void SetSkin() override;
    int GetNumBeHit() const { return mNumBeHit; }

    // The finger that went down on this player's half, where it is now, and where it left
    // the glass: the match's touch area follows each finger by its id and hands it here.
    void TouchDown(const Vec3& point);
    void FingerAt(const Vec3& point);
    void TouchUp(const Vec3& point);
    bool FingerHeld() const { return mFingerHeld; }
    void TouchMove();
    // The aim in progress throws nothing: its preview and drag line go.
    void CancelAim();

    void CreateSpear();
    bool FacesLeft() const { return playerNum == 2; }

  protected:
    void ShowDuelHealth(int value) override;
    std::array<GameObject*, 2> DragMarkers() const override;
    void CheckFall() override;
    void Aim() override;
    // The launch at the throwing clip's release event, for a finger's throw and the
    // computer's alike.
    void Launch();
    virtual void StepAim();

    // Aims are taken while the match is being played; throws only once its opening is over.
    static bool MatchPlayed();
    static bool ThrowsAllowed();

  private:
    void TurnUpperBody();

    bool mFingerHeld = false;
    Vec3 mFinger{};
};
