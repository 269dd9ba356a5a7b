#include "hits/HitRules.h"

#include "config/Sound.h"
#include "platform/Assert.h"

namespace {
// How hard a struck part is pushed, times the projectile's velocity.
constexpr float kPush = 20.f;

void Shatter(HitTarget& t) {
    t.BlowApart();
    t.LetGoOfJoints();
}

void ApplyKind(HitTarget& t, TYPE_ARROW kind, bool frozen) {
    switch (kind) {
        case TYPE_ARROW::Default:
            if (t.LifeLeft() <= 0 && frozen) Shatter(t);  // a frozen body shatters
            break;
        case TYPE_ARROW::Freeze:
            if (t.LifeLeft() <= 0 && frozen) {
                PlaySound(SoundType::IceCrash);
                t.LetGoOfJoints();
                t.BlowApart();
            }
            if (t.Alive()) {
                PlaySound(SoundType::Freeze);
                t.Freeze(false);
            }
            break;
        case TYPE_ARROW::Fire:
            if (t.Alive()) {
                PlaySound(SoundType::Fire);
                t.Burn(false);
            }
            break;
        case TYPE_ARROW::Explosion:
            if (t.Alive()) {
                t.LetGoOfJoints();
                t.BlowApart();
                PlaySound(SoundType::Explosion);
                t.Shake();
            }
            break;
        case TYPE_ARROW::Posion:
            if (t.Alive()) {
                PlaySound(SoundType::Poision);
                t.Poison(false);
            }
            break;
        case TYPE_ARROW::Null:
            break;
    }
}

// The second kind goes in the second effect slot, on a character the first left alive.
void ApplySecondKind(HitTarget& t, TYPE_ARROW kind, bool frozen) {
    switch (kind) {
        case TYPE_ARROW::Default:
            if (t.LifeLeft() <= 0 && frozen) Shatter(t);
            break;
        case TYPE_ARROW::Freeze:
            if (t.LifeLeft() <= 0 && frozen) {
                t.BlowApart();
                PlaySound(SoundType::IceCrash);
                t.LetGoOfJoints();
                if (!t.Alive()) return;
            }
            PlaySound(SoundType::Freeze);
            t.Freeze(true);
            break;
        case TYPE_ARROW::Fire:
            PlaySound(SoundType::Fire);
            t.Burn(true);
            break;
        case TYPE_ARROW::Explosion:
            PlaySound(SoundType::Explosion);
            t.Shake();
            Shatter(t);
            break;
        case TYPE_ARROW::Posion:
            PlaySound(SoundType::Poision);
            t.Poison(true);
            break;
        case TYPE_ARROW::Null:
            break;
    }
}

// Every hit costs a life; then the projectile's kinds take effect. "Frozen" means frozen
// before this projectile: a freezing spear that takes the last life freezes the character,
// and only a later hit shatters it.
void ApplyKinds(HitTarget& t, const Hit& hit) {
    const bool frozen = t.Frozen();
    t.LoseLife();
    ApplyKind(t, hit.kind, frozen);
    if (t.Alive()) ApplySecondKind(t, hit.second, frozen);
}

void StrikeHead(HitTarget& t, const Hit& hit) {
    t.Struck(hit.part);
    t.ShowWound(true);
    if (t.Alive()) t.Die();
    t.Push(hit.part, hit.velocity * kPush);
    ApplyKinds(t, hit);
}

// A live body is held still (static), so only a dead one is pushed.
void StrikeLimb(HitTarget& t, const Hit& hit) {
    t.Struck(hit.part);
    ApplyKinds(t, hit);
    t.ShowWound(false);
    const Vec3 force = hit.velocity * kPush;
    if (t.LifeLeft() > 0) {
        if (!t.Alive()) t.Push(hit.part, force);
        return;
    }
    if (t.Alive()) {
        const bool freezing = hit.kind == TYPE_ARROW::Freeze || hit.second == TYPE_ARROW::Freeze;
        if (!freezing) t.Die();
        if (!t.Alive()) t.Push(hit.part, force);
        return;
    }
    t.Push(hit.part, force);
}
}  // namespace

namespace HitRules {
bool Wounds(TYPE_COLLISION part) {
    switch (part) {
        case TYPE_COLLISION::HEAD:
        case TYPE_COLLISION::LEFT_HAND:
        case TYPE_COLLISION::RIGHT_HAND:
        case TYPE_COLLISION::BODY:
        case TYPE_COLLISION::RIGHT_LEG:
        case TYPE_COLLISION::LEFT_LEG:
            return true;
        default:
            return false;
    }
}

ArmourHit StrikeArmour(TYPE_ARROW kind, TYPE_ARROW second, int& taken, int lasts) {
    if (kind == TYPE_ARROW::Explosion || second == TYPE_ARROW::Explosion)
        return ArmourHit::BlastThrough;
    return ++taken == lasts ? ArmourHit::GivesWay : ArmourHit::Holds;
}

void Strike(HitTarget& target, const Hit& hit) {
    if (!GAME_ASSERT(Wounds(hit.part))) return;
    if (hit.part == TYPE_COLLISION::HEAD)
        StrikeHead(target, hit);
    else
        StrikeLimb(target, hit);
}
}  // namespace HitRules
