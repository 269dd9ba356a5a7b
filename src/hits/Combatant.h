// A character as projectiles and worn things see it: the target the hit rules strike, the
// thrower a projectile came from (shooting a star, a crate or an apple rewards it) and the
// wearer of a helmet or shield. The characters' base is one, and each kind of character
// fills in what it does; the projectiles know no kind of character.
#pragma once

#include <string>

#include "config/Enums.h"
#include "hits/HitRules.h"
#include "platform/Component.h"
#include "platform/Math.h"

class ArrowControl;

class Combatant : public Component, public HitTarget {
  public:
    CHAR_TYPE mCharType = CHAR_TYPE::ENEMY;
    bool isImortal = false;  // projectiles stick but do not wound

    CHAR_TYPE GetCharType() const { return mCharType; }

    // A projectile on this part stays stuck in the body; the part is the last one struck.
    virtual void Hold(ArrowControl& projectile, TYPE_COLLISION part) = 0;
    // One projectile on a part that wounds (HitRules::Wounds); velocity is the projectile's
    // at contact.
    void TakeHit(TYPE_COLLISION part, const Vec3& velocity, const ArrowControl& arrow);
    // The explosion: `isDie` kills whatever the life left; without it a player with life
    // left only loses one more.
    virtual void Explostion(bool isDie) = 0;

    // Targets of the throwing animation's events, which the body parts pass on.
    virtual void SetCanShoot() {}
    virtual void ShootSpear() {}
    // What the thrower of a projectile gets for what it shot.
    virtual void AddHealth() {}
    virtual void AddItem(ItemType /*item*/) {}
    virtual void SetArrowType(TYPE_ARROW /*type*/) {}
    virtual void PlayAnimation(const std::string& /*nameAnim*/) {}
};
