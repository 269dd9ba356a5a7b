// The magic caster: a ragdoll in violet robes standing on a floating tile at one of a fixed
// set of stations, wand in hand. Every few seconds it plays its attack, whose event throws a
// magic ball (exploding, freezing or poisoning, by its type) along a curve at the player. A
// caster allowed to dodge raises a shield when a projectile comes near and, a moment later,
// teleports to another free station. It pays for its death once and frees its station.
#pragma once

#include <vector>

#include "characters/CharacterBase.h"

class Animator;
class Collider2D;
class Item;
class MagicBall;
class Rigidbody2D;

class MagicControl : public CharacterBase {
  public:
    Animator* animator = nullptr;
    GameObject* magicWand = nullptr;        // with its own body; dropped on death
    GameObject* finger = nullptr;           // the part that holds the wand
    Item* shield = nullptr;                 // the dodge shield
    TYPE_ARROW type = TYPE_ARROW::Default;  // ball kind: Default (explodes), Freeze, Posion
    int percentTeleport = 3;                // chance of being allowed to dodge, in tenths
    Collider2D* dodgeSensor = nullptr;      // the caster's own trigger: how near is too near
    // Looks: normal and boss, each with its frozen twin, by body index.
    std::vector<const Sprite*> skinNormal, skinNormalFrozen, skinBoss, skinBossFrozen;

    MagicControl();
    void OnCreate() override;
    void OnUpdate() override;
    void OnTriggerEnter(GameObject& other) override;

    // Stands the caster at a station (an object of the session's station lists).
    void Init(GameObject* spawnPoint);
    // Three in ten throw exploding balls, four freezing ones, three poison.
    void SetTypeRandom();
    void SetType(TYPE_ARROW t) { type = t; }
    void SetBoss(bool isBoss) override;
    void Dead() override;
    void Reset() override;

    // Targets of the caster's animation events.
    void ShootMagicBall();
    void ResetAnim();
    void SetTeleport();
    // Moves the caster to another free station.
    void TelePort();

    GameObject* station() const { return mPosition; }
    MagicBall* magicBall() const { return mMagicBall.get(); }
    float timeDelay() const { return mTimeDelay; }
    bool isCanTeleport() const { return mIsCanTeleport; }
    bool isTeleport() const { return mIsTeleport; }
    bool isHaveShield() const { return mIsHaveShield; }
    int numberTeleport() const { return mNumberTeleport; }

  private:
    bool IsOffScreen() const;
    void GoBackToPool();
    void WhileFrozen() override;
    void Thawed() override;
    void ArmDodge();
    // Init without the dodge: a new tile, full health and two lives at the station.
    void StandAt(GameObject* spawnPoint);

    float mTime = 0;
    float mTimeDelay = 0;
    float mTimeShield = 0;
    Ref<MagicBall> mMagicBall;  // the last one thrown, until it goes home
    GameObject* mPosition = nullptr;
    Vec3 mPosMagicWand{};
    Quat mRotMagicWand{1, 0, 0, 0};
    bool mIsTeleport = false;
    bool mIsHaveShield = false;
    bool mIsCanTeleport = false;
    float mTimeTeleport = 0;
    int mNumberTeleport = 0;
};
