/*
 * Turns an arrow's contact with one body part into a stuck projectile and, where that part can be
 * wounded, a hit on the character.
 */
#include "characters/CharRunCollision.h"

#include "characters/CharacterBase.h"
#include "config/GameConfig.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "player/ArrowControl.h"

void CharRunCollision::OnTriggerEnter(GameObject& other) {
    if (!character || !other.CompareTag(GameConfig::TEXT_TAG_ARROW)) return;
    // Recorded before the wound check; PayForKill later reads it to recognise a headshot.
    character->typeCollision = type;
    other.transform().SetParent(&transform());
    ArrowControl* arrow = other.GetComponent<ArrowControl>();
    if (!arrow) return;
    arrow->SetCollider(transform(), false);
    character->carried.TakeProjectile(*arrow);

    if (!HitRules::Wounds(type)) return;  // the projectile only sticks
    Rigidbody2D* rig = other.GetComponent<Rigidbody2D>();
    // An arrow without a rigid body hits with zero force.
    const Vec2 v = rig ? rig->velocity() : Vec2{};
    character->TakeHit(type, {v.x, v.y, 0}, *arrow);
}
