// The archer: a ragdoll on a floating ground tile ahead of the player, with a bow in its left
// arm (the bow does the aiming and shooting). This side of it sets a pooled archer up for a
// new life, dresses it (normal, boss and frozen looks), ticks its fire, poison and freeze,
// sends it back to the pool once it has left the screen, pays for its death once, carries
// its apple and helmet, and poses its arms and head for the bow's draw.
#pragma once

#include <vector>

#include "characters/CharacterBase.h"

class BowControl;
class Item;

class Character : public CharacterBase {
  public:
    GameObject* rightArmyNeo = nullptr;  // marker on the right arm
    GameObject* rightHandNeo = nullptr;  // where the right forearm rests
    GameObject* effectRecovery = nullptr;
    GameObject* positionArmor = nullptr;  // marker for a helmet's place
    BowControl* bowControl = nullptr;
    Vec3 bowPosOrg{};  // the bow's place in the left upper arm
    Vec3 posLegBotLeft{}, posLegBotRight{}, posRightHand{};
    Item* shield = nullptr;

    void OnCreate() override;
    void OnUpdate() override;

    void Init(CHAR_TYPE charType);
    void SetSkin(bool isBoss);
    void Freeze(bool isSubState) override;
    void Dead() override;
    void Reset() override;
    void AddHealth() override;
    void AddItem(ItemType type) override;
    void SetBoss(bool isBoss) override;
    // What is stuck in it and what it wears go home.
    void ResetListArrowItem() { carried.Clear(); }
    void AddShield();
    int GetNumBeHit() const { return mNumBeHit; }
    void RandomItemArmor();
    // The archer's arrows are its bow's.
    void SetArrowType(TYPE_ARROW type) override;
    void SetHardMode(float percent, float timeShoot);

    // Poses for the draw. Angles are as the shot shows on screen (0 = level at the player,
    // positive tilts down towards it).
    void RotationLeftHand(const Vec3& eurlerAngle);
    void RotationHead(const Vec3& eurlerAngle);
    // The drawing arm reaches for `position` (a point behind the arrow, whose turn is
    // `rotation`).
    void RotationRightHand(const Quat& rotation, const Vec3& position);

    int indexSkin() const { return mIndexSkin; }
    float horzLimit() const { return mHorzLimit; }
    float vertLimit() const { return mVertLimit; }

  private:
    // The world rotation that shows a part at this on-screen angle while it keeps the
    // figure's facing (a figure turned half round about y draws every angle mirrored).
    Quat ScreenTurn(float degrees) const;
    // The on-screen angle of a part, the inverse of ScreenTurn.
    static float ScreenAngle(const Quat& rotation);
    void GoBackToPool();
    // The drawing forearm goes to its resting point on the arm.
    void HandToMarker();

    float mSpeed = 20;  // how fast arms and hands follow their targets, per second
    float mHorzLimit = 0, mVertLimit = 0;
    int mIndexSkin = 0;
    Quat mRotationTmp{1, 0, 0, 0};
    Quat mBowRotOrg{1, 0, 0, 0};  // the bow's turn in the arm, as built
};
