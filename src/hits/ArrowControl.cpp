/*
 * Carries a pooled projectile through one life: Init readies it in a hand, OnUpdate turns it in
 * flight, SetCollider begins its stop after a hit, and Reset strips it and hands it back to the
 * pool. CharacterCollider and Item read isCollision and isReleaseBow to decide whether it may
 * still strike. SetSubType has to follow Init, which puts the second kind back to Default.
 */
#include "hits/ArrowControl.h"

#include <cmath>

#include "config/Art.h"
#include "config/Field.h"
#include "config/GameConfig.h"
#include "hits/Combatant.h"
#include "platform/Effects.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/World.h"

namespace {
void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

ArrowControl::ArrowControl() {
    // SetCollider schedules the stop and ClearFlagsAndEffects cancels it by this name, so the
    // strings must match.
    DefineOperation("StopMove", [this] { StopMove(); });
}

void ArrowControl::OnCreate() {
    if (trail) trail->sortingOrder = 10;
    mIsRotation = true;
}

void ArrowControl::PrepareInHand(GameObject* bowObject, CHAR_TYPE charType,
                                 Combatant* ownerCharacter) {
    // The last hit switched turning off and StopMove took the body out of the simulation, so both
    // are restored for the new life.
    mIsRotation = true;
    mSubType = TYPE_ARROW::Default;
    bow = bowObject;
    if (rig) rig->SetSimulated(true);
    owner = ownerCharacter;
    mCharType = charType;
}

void ArrowControl::Init(GameObject* bowObject, CHAR_TYPE charType, TYPE_ARROW type,
                        Combatant* ownerCharacter) {
    if (trail) {
        trail->SetEnabled(true);
        // Drops the points of the last flight, or the trail would stretch from there to the new
        // hand.
        trail->Clear();
    }
    SetType(type);
    PrepareInHand(bowObject, charType, ownerCharacter);
    isCollision = false;
    isReleaseBow = false;
}

void ArrowControl::SetType(TYPE_ARROW type) {
    mType = type;
    switch (type) {
        case TYPE_ARROW::Freeze:
            Show(effectFreeze, true);
            break;
        case TYPE_ARROW::Fire:
            Show(effectFire, true);
            break;
        case TYPE_ARROW::Posion:
            Show(particlePosion, true);
            break;
        default:
            break;
    }
}

const Sprite* ArrowControl::SpearSprite(size_t index) const {
    return Art::Pick(Art::Of(world()).arrSpriteSpear, index);
}

void ArrowControl::SetSubType(TYPE_ARROW type) {
    mSubType = type;
    GameObject* effect = nullptr;
    switch (type) {
        case TYPE_ARROW::Freeze:
            effect = effectFreeze;
            break;
        case TYPE_ARROW::Fire:
            effect = effectFire;
            break;
        case TYPE_ARROW::Posion:
            effect = particlePosion;
            break;
        case TYPE_ARROW::Explosion:
            break;
        default:
            return;
    }
    // With no picture for the kind the present one stays. An explosion has no effect object, and
    // Show accepts the null.
    if (spriteRender)
        if (const Sprite* s = SpearSprite(size_t(type) + 1)) spriteRender->sprite = s;
    Show(effect, true);
}

void ArrowControl::TurnAlongVelocity(bool keepMirror) {
    if (!rig || !mIsRotation) return;
    Vec2 v = rig->velocity();
    // At rest there is no direction to follow, so the last angle stays.
    if (v.x == 0 && v.y == 0) return;
    float a = AngleOf(v);
    float y = keepMirror ? transform().eulerAngles().y : 0;
    transform().SetEulerAngles({0, y, a});
}

// Only the bottom and right edges count: with a size of (10, 5), x = 11 or y = -6 is out, but x =
// -11 is not.
bool ArrowControl::IsOutOfScreen() const {
    Vec3 p = transform().position();
    return p.y < -Field::screenSzie().y || p.x > Field::screenSzie().x;
}

void ArrowControl::OnUpdate() {
    TurnAlongVelocity(mCharType == CHAR_TYPE::PLAYER);
    if (isCollision) return;
    if (IsOutOfScreen()) Reset();
}

float ArrowControl::StopMoveDelay() const {
    return 0.01f * Random::Range(1, 3);
}

void ArrowControl::SetCollider(Transform& /*part*/, bool /*isCollisionTrap*/) {
    Show(particleBlood, true);
    mIsRotation = false;
    // The stop comes after a delay, so the body is still simulated when the caller reads its
    // velocity right after this call.
    Invoke("StopMove", StopMoveDelay());
    if (trail) trail->SetEnabled(false);
}

void ArrowControl::StopMove() {
    if (rig) rig->SetSimulated(false);
    OnStopMove();
}

void ArrowControl::ClearFlagsAndEffects() {
    // A projectile taken again from the pool must not stop dead from its last hit.
    CancelInvoke("StopMove");
    if (rig) rig->SetBodyType(BodyType::Dynamic);
    isCollision = false;
    isReleaseBow = false;
    Show(effectFire, false);
    Show(effectFreeze, false);
    Show(particlePosion, false);
    Show(particleBlood, false);  // else it bleeds again when next taken in hand
}

void ArrowControl::Reset() {
    ClearFlagsAndEffects();
    // An inactive projectile only has its flags and effects cleared, so a second Reset does not
    // despawn it again.
    if (!gameObject().activeInHierarchy()) return;
    if (ObjectPool* pool = world().FindPool(GameConfig::TextPool)) {
        // It may still hang from a struck body part, so it moves under the pool's root first.
        transform().SetParent(&pool->root().transform());
        pool->Despawn(gameObject());
    }
    gameObject().SetActive(false);
}

// The kind is drawn and returned even when there is no owner to receive it.
ItemType ArrowControl::RandomItem() {
    ItemType item = ItemType(Random::Range(1, 8));
    if (owner) owner->AddItem(item);
    return item;
}

TYPE_ARROW ArrowControl::RandomArrowType() {
    TYPE_ARROW type = TYPE_ARROW(Random::Range(0, 5));
    if (owner) owner->SetArrowType(type);
    return type;
}
