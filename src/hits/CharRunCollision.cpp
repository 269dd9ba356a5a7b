/*
 * Turns a projectile's touch on a runner's body part into a hold and, on a part that wounds, a
 * hit.
 */
#include "hits/CharRunCollision.h"

#include "config/GameConfig.h"
#include "hits/ArrowControl.h"
#include "hits/Combatant.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"

void CharRunCollision::OnTriggerEnter(GameObject& other) {
    if (!character || !other.CompareTag(GameConfig::TEXT_TAG_ARROW)) return;
    ArrowControl* arrow = other.GetComponent<ArrowControl>();
    if (!arrow) return;
    other.transform().SetParent(&transform());
    arrow->SetCollider(transform(), false);
    // Holding comes before the wound test, so parts that do not wound keep the projectile too.
    character->Hold(*arrow, type);

    if (!HitRules::Wounds(type)) return;  // the projectile only sticks
    Rigidbody2D* rig = other.GetComponent<Rigidbody2D>();
    const Vec2 v = rig ? rig->velocity() : Vec2{};
    character->TakeHit(type, {v.x, v.y, 0}, *arrow);
}
