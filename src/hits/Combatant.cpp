/*
 * Packs the projectile's velocity and both kinds into one Hit.
 */
#include "hits/Combatant.h"

#include "hits/ArrowControl.h"

void Combatant::TakeHit(TYPE_COLLISION part, const Vec3& velocity, const ArrowControl& arrow) {
    HitRules::Strike(*this, {part, velocity, arrow.mType, arrow.mSubType});
}
