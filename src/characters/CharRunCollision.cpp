#include "characters/CharRunCollision.h"

#include "characters/CharacterBase.h"
#include "config/GameConfig.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "player/ArrowControl.h"

void CharRunCollision::OnTriggerEnter(GameObject& other) {
    if (!character || !other.CompareTag(GameConfig::TEXT_TAG_ARROW)) return;
    character->typeCollision = type;
    other.transform().SetParent(&transform());
    ArrowControl* arrow = other.GetComponent<ArrowControl>();
    if (!arrow) return;
    arrow->SetCollider(transform(), false);

    using Hit = void (CharacterBase::*)(const Vec3&, ArrowControl*);
    Hit hit = nullptr;
    switch (type) {
        case TYPE_COLLISION::HEAD:
            hit = &CharacterBase::SetCollisionHead;
            break;
        case TYPE_COLLISION::LEFT_HAND:
            hit = &CharacterBase::SetCollisionHandLeft;
            break;
        case TYPE_COLLISION::RIGHT_HAND:
            hit = &CharacterBase::SetCollisionHandRight;
            break;
        case TYPE_COLLISION::BODY:
            hit = &CharacterBase::SetCollisionBody;
            break;
        case TYPE_COLLISION::RIGHT_LEG:
            hit = &CharacterBase::SetCollisionLegRight;
            break;
        case TYPE_COLLISION::LEFT_LEG:
            hit = &CharacterBase::SetCollisionLegLeft;
            break;
        default:
            return;  // upper arms, shins and feet only hold the projectile
    }
    Rigidbody2D* rig = other.GetComponent<Rigidbody2D>();
    const Vec2 v = rig ? rig->velocity() : Vec2{};
    (character->*hit)({v.x, v.y, 0}, arrow);
}
