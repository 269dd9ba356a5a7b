#include "hits/SpearControl.h"

#include "config/GameConfig.h"
#include "config/Run.h"
#include "platform/Effects.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/World.h"

void SpearControl::Init(GameObject* bowObject, CHAR_TYPE charType, TYPE_ARROW type,
                        Combatant* ownerCharacter) {
    if (trail) {
        trail->SetEnabled(true);
        trail->Clear();
    }
    SetSpearType(type);
    PrepareInHand(bowObject, charType, ownerCharacter);
    // Every spear leaves the hand with the plain picture, whatever its kind.
    if (spriteRender)
        if (const Sprite* s = SpearSprite(0)) spriteRender->sprite = s;
    isCollision = false;
    isReleaseBow = false;
}

void SpearControl::SetSpearType(TYPE_ARROW type) {
    mType = type;
    const bool session = Run::Current() != nullptr;
    GameObject* effect = nullptr;
    bool picture = false;
    switch (type) {
        case TYPE_ARROW::Freeze:
            effect = effectFreeze, picture = true;
            break;
        case TYPE_ARROW::Fire:
            effect = effectFire, picture = session;
            break;
        case TYPE_ARROW::Explosion:
            picture = true;
            break;
        case TYPE_ARROW::Posion:
            effect = particlePosion, picture = session;
            break;
        default:
            return;
    }
    if (picture && spriteRender)
        if (const Sprite* s = SpearSprite(size_t(type) + 1)) spriteRender->sprite = s;
    if (effect) effect->SetActive(true);
}

void SpearControl::OnUpdate() {
    TurnAlongVelocity(false);
    if (IsOutOfScreen()) Reset();
}

void SpearControl::SetCollider(Transform& part, bool isCollisionTrap) {
    ArrowControl::SetCollider(part, isCollisionTrap);
}

void SpearControl::OnStopMove() {
    Run* run = Run::Current();
    if (!run || !spriteRender) return;
    size_t kind = size_t(mSubType != TYPE_ARROW::Default ? mSubType : mType) + 1;
    if (kind < run->arrSpriteSpearCol.size()) spriteRender->sprite = run->arrSpriteSpearCol[kind];
}

void SpearControl::Reset() {
    ClearFlagsAndEffects();
    if (!gameObject().activeInHierarchy()) return;
    if (ObjectPool* pool = world().FindPool(GameConfig::TextPool)) pool->Despawn(gameObject());
    gameObject().SetActive(false);
}
