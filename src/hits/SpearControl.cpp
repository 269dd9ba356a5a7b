/*
 * A spear relies on ArrowControl for its set-up and changes the picture around it: plain from
 * Init, stuck from OnStopMove. Each update turns it along its velocity and resets it once it has
 * left the screen.
 */
#include "hits/SpearControl.h"

#include "config/Art.h"
#include "config/GameConfig.h"
#include "platform/Effects.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/World.h"

void SpearControl::Init(GameObject* bowObject, CHAR_TYPE charType, TYPE_ARROW type,
                        Combatant* ownerCharacter) {
    ArrowControl::Init(bowObject, charType, type, ownerCharacter);
    // Every spear leaves the hand with the plain picture, whatever its kind: the kind's
    // picture comes with the special kind applied while aiming.
    if (spriteRender)
        if (const Sprite* s = SpearSprite(0)) spriteRender->sprite = s;
}

void SpearControl::OnUpdate() {
    TurnAlongVelocity(false);
    if (IsOutOfScreen()) Reset();
}

void SpearControl::SetCollider(Transform& part, bool isCollisionTrap) {
    ArrowControl::SetCollider(part, isCollisionTrap);
}

void SpearControl::OnStopMove() {
    if (!spriteRender) return;
    // A special kind wins over the spear's own, and the picture index is the enumerator's value
    // plus one.
    const size_t kind = size_t(mSubType != TYPE_ARROW::Default ? mSubType : mType) + 1;
    if (const Sprite* s = Art::Pick(Art::Of(world()).arrSpriteSpearCol, kind))
        spriteRender->sprite = s;
}

void SpearControl::Reset() {
    ClearFlagsAndEffects();
    // The flags are cleared even on an inactive spear, but it is not despawned a second time.
    if (!gameObject().activeInHierarchy()) return;
    if (ObjectPool* pool = world().FindPool(GameConfig::TextPool)) pool->Despawn(gameObject());
    gameObject().SetActive(false);
}
