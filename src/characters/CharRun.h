// The runner: a ragdoll that comes in at the right edge at the player's height and runs left
// on a sliding ground tile. Within reach of the player it strikes and the player dies at
// once, so it has to be brought down before it arrives. A boss runner wears a helmet and
// walks behind a shield until the shield is knocked away, then runs.
#pragma once

#include <string>
#include <vector>

#include "characters/CharacterBase.h"

class Animator;
class Item;

class CharRun : public CharacterBase {
  public:
    // How close (horizontally) the runner gets before it strikes.
    static constexpr float kReach = 1.5f;

    GameObject* shieldPos = nullptr;  // where a boss holds its shield
    Vec2 anchorBody{};
    float speed = 2;  // units per second
    Animator* animator = nullptr;
    // Looks by body index: the runner's and the boss's, each with its frozen twin. A boss
    // puts its own on; a new life starts with the runner's.
    std::vector<const Sprite*> skinRunner, skinRunnerFrozen, skinBoss, skinBossFrozen;

    void OnCreate() override;
    void OnUpdate() override;

    // A pooled runner starts a new life where the spawner placed it, running.
    void Init();
    void SetBoss(bool isBoss) override;
    void RandomShield();
    // A helmet (or another item) on the head.
    void AddItem(ItemType type) override;
    void RandomItemArmorHead();
    void PlayAnimation(const std::string& nameAnim) override;
    void Dead() override;
    void Reset() override;

    bool isRun() const { return mIsRun; }
    bool isAttack() const { return mIsAttack; }
    bool isAnimFreeze() const { return mIsAnimFreeze; }

  private:
    void WhileFrozen() override;
    void Thawed() override;
    void GoBackToPool();

    bool mIsRun = false;
    bool mIsAttack = false;
    bool mIsAnimFreeze = false;  // this life's first freeze has stopped the tile
};
