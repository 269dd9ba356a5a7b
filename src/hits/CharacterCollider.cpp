#include "hits/CharacterCollider.h"

#include "config/GameConfig.h"
#include "hits/ArrowControl.h"
#include "hits/Combatant.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"

CharacterCollider::CharacterCollider() {
    DefineOperation("SetCharacterCanShot", [this] { SetCharacterCanShot(); });
    DefineOperation("CharacterShootSpear", [this] { CharacterShootSpear(); });
}

void CharacterCollider::SetCharacterCanShot() {
    if (character) character->SetCanShoot();
}

void CharacterCollider::CharacterShootSpear() {
    if (character) character->ShootSpear();
}

void CharacterCollider::OnTriggerEnter(GameObject& other) {
    if (!character || !other.CompareTag(GameConfig::TEXT_TAG_ARROW)) return;
    ArrowControl* arrow = other.GetComponent<ArrowControl>();
    // A projectile still in a hand, or one that already struck something, cannot hit.
    if (!arrow || arrow->isCollision || !arrow->isReleaseBow) return;
    // Nor can it hit its own thrower, whose body it leaves from.
    if (arrow->bow && arrow->bow->transform().IsChildOf(&character->transform())) return;
    arrow->isCollision = true;
    other.transform().SetParent(&transform());
    arrow->SetCollider(transform(), false);
    character->Hold(*arrow, type);

    if (!HitRules::Wounds(type)) return;  // the projectile only sticks
    if (character->isImortal) {
        arrow->Reset();
        return;
    }
    Vec2 v = arrow->rig ? arrow->rig->velocity() : Vec2{};
    character->TakeHit(type, {v.x, v.y, 0}, *arrow);
}
