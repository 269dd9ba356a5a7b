// What a projectile does to the character it strikes, by the part it strikes and the kinds it
// carries. A hit on the head kills at once; a hit on the torso, a forearm or a thigh costs a
// life and kills when none is left, unless the spear freezes (the body freezes and a later
// hit shatters it). Every hit costs a life, and the spear's kind and its second kind add
// their effects: ice freezes, fire burns, poison poisons, an explosion blows the body apart.
// Upper arms, shins, feet and the rest only hold the projectile. Armour (a helmet, a shield)
// stops a number of hits and then gives way, except an explosion, which goes through it.
//
// The rules speak to the struck character through HitTarget, which the characters' base
// implements, so they sit below every kind of character and know none of them.
#pragma once

#include "config/Enums.h"
#include "platform/Math.h"

class HitTarget {
  public:
    virtual ~HitTarget() = default;

    virtual bool Alive() const = 0;
    // Frozen before this hit (in either effect slot).
    virtual bool Frozen() const = 0;
    virtual int LifeLeft() const = 0;

    virtual void LoseLife() = 0;
    virtual void Die() = 0;
    // The explosion: a player with life left only loses one more; anyone else dies with
    // every body kicked and every joint let go.
    virtual void BlowApart() = 0;
    virtual void LetGoOfJoints() = 0;
    // `second`: the effect goes in the second slot, beside what the first one holds.
    virtual void Freeze(bool second) = 0;
    virtual void Burn(bool second) = 0;
    virtual void Poison(bool second) = 0;
    virtual void Shake() = 0;

    // The part was struck: it flashes and is the one a kill counts as.
    virtual void Struck(TYPE_COLLISION part) = 0;
    // The life left on show; `fatal` for a hit that leaves none whatever the count.
    virtual void ShowWound(bool fatal) = 0;
    virtual void Push(TYPE_COLLISION part, const Vec3& force) = 0;
};

struct Hit {
    TYPE_COLLISION part = TYPE_COLLISION::NULL_;
    Vec3 velocity{};  // the projectile's at contact
    TYPE_ARROW kind = TYPE_ARROW::Default;
    TYPE_ARROW second = TYPE_ARROW::Null;
};

namespace HitRules {
// Whether a hit on this part wounds; the other parts only hold the projectile.
bool Wounds(TYPE_COLLISION part);
// One projectile on a part that wounds.
void Strike(HitTarget& target, const Hit& hit);

enum class ArmourHit {
    Holds,        // the projectile glances off
    GivesWay,     // this was the last hit it takes; the projectile glances off
    BlastThrough  // the wearer takes the explosion; the projectile flies on
};
// A projectile of these kinds on armour that has taken `taken` hits (counted here) of the
// `lasts` it takes.
ArmourHit StrikeArmour(TYPE_ARROW kind, TYPE_ARROW second, int& taken, int lasts);
}  // namespace HitRules
