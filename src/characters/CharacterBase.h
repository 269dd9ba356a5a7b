// The base of every ragdoll character (the player's thrower, archers, runners, casters and
// the duel throwers): the ragdoll (sixteen parts on eleven rigid bodies and nine hinges), and
// what the hit rules and the projectiles do to it (the Combatant it is to them): its life,
// its effects, its parts pushed and its projectiles held.
//
// While alive the bodies are static (posed by code and animation); on death they turn
// dynamic and the ragdoll collapses, or flies apart when the hinges are switched off.
#pragma once

#include <string>
#include <vector>

#include "characters/Ragdoll.h"
#include "config/Enums.h"
#include "hits/Combatant.h"
#include "platform/Component.h"
#include "platform/Graphics.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "world/Carried.h"

class ArrowControl;
class GameObject;
class HealthBar;
class Rigidbody2D;

class CharacterBase : public Combatant {
  public:
    Ragdoll ragdoll;  // the parts, their bodies and hinges, filled by the prefab
    HealthBar* health = nullptr;
    std::vector<const Sprite*> arraySpriteChar;         // frozen look, by part
    std::vector<const Sprite*> arraySpriteCharDefault;  // normal look, by part
    int playerNum = 0;
    int lifeCur = 0;
    int life = 0;
    TYPE_COLLISION typeCollision = TYPE_COLLISION::NULL_;
    CHAR_STATE state = CHAR_STATE::IDLE;
    GameObject *effectFire = nullptr, *effectExplosion = nullptr, *effectPosion = nullptr;
    Carried carried{*this, this};  // stuck projectiles, worn items, the tile stood on
    int mNumBeHit = 0;
    float mTimeEffect = 0;
    float mTimeSubEffect = 0;
    bool mAttackEffect = false;
    bool mIsBoss = false;
    CHAR_STATE subState = CHAR_STATE::IDLE;

    CharacterBase();
    bool IsAlive() const { return state != CHAR_STATE::DEAD; }
    bool IsFrozen() const { return state == CHAR_STATE::FREEZE || subState == CHAR_STATE::FREEZE; }

    virtual void Reset();
    virtual void Dead();
    // Keeps the pose the parts are in now as the one to stand in again.
    virtual void GetOrgValue();
    void Freeze(bool isSubState) override;
    virtual void SetBoss(bool /*isBoss*/) {}

    void DisableAllHinge();
    // A burning or poisoned character whose timer has run out shows the effect and dies;
    // true when it did.
    bool EffectRunsOut(float timer, GameObject* effect);
    // An enemy's kill: its pay (Kill::Pay) and the text of it floating over the body.
    // Once per death: the run pays and counts the kill towards this kind's goal (none for a
    // boss), and the character is dead for good.
    void PayForKill(PropertyType kind);
    void DeadAnimation();
    void Hold(ArrowControl& projectile, TYPE_COLLISION part) override;

    void Posion(bool isSubState);
    void Explostion(bool isDie) override;
    void AddForceToFall();

  protected:
    // How a kind of enemy cries out as its effects end: a poisoned death in the main and the
    // second effect slot, and whether a frozen body with no life left crashes as it shatters.
    struct EffectCries {
        SoundType poisoned = SoundType::Scream_Posion;
        SoundType poisonedSub = SoundType::Scream_Posion;
        bool shatterCrash = true;
    };
    // Counts both effect slots down: burning and poison kill when they run out, a freeze
    // thaws, and shatters a body with no life left. False: it died this step.
    bool TickEffects(float dt, const EffectCries& cries);
    // Each step of a freeze in the main slot, before it is counted down.
    virtual void WhileFrozen() {}
    // The main slot's freeze is over and the character lives on.
    virtual void Thawed() {}

    // A ground tile from the pool, placed here, to stand on (none without a pool).
    void StandOnNewTile(const Vec3& at);
    // The duel's health display for this character; nothing outside the duel shows one.
    virtual void ShowDuelHealth(int /*value*/) {}
    void SetdefaultSkin();
    // Paints a look (a picture for each part, by part; a null one leaves the part as it is).
    // The look has a place for every part (asserted); false, with nothing changed, if not.
    bool ApplySkin(const std::vector<const Sprite*>& sprites);

  private:
    // The health bar in single player, the duel's display in a duel.
    void ShowHealth(float percent);
    bool TickEffect(CHAR_STATE& slot, float& timer, float dt, SoundType poisoned, bool shatterCrash,
                    bool isMain);
    void Fire(bool isSubState);
    Vec3 RandomVelocity();
    static void AddForce(Rigidbody2D* rig, const Vec3& force);

    // What the hit rules do to this character.
    bool Alive() const override { return IsAlive(); }
    bool Frozen() const override { return IsFrozen(); }
    int LifeLeft() const override { return lifeCur; }
    void LoseLife() override { --lifeCur; }
    void Die() override { Dead(); }
    void BlowApart() override { Explostion(false); }
    void LetGoOfJoints() override { DisableAllHinge(); }
    void Burn(bool second) override { Fire(second); }
    void Poison(bool second) override { Posion(second); }
    void Shake() override;
    void Struck(TYPE_COLLISION part) override;
    void ShowWound(bool fatal) override;
    void Push(TYPE_COLLISION part, const Vec3& force) override;
};
