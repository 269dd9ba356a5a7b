#include "hits/Item.h"

#include "config/GameConfig.h"
#include "config/Mode.h"
#include "config/Run.h"
#include "config/Sound.h"
#include "hits/ArrowControl.h"
#include "hits/Combatant.h"
#include "hits/FloatingWords.h"
#include "hits/HitRules.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/World.h"

void Item::Init(const Vec3& position) {
    mNumBeHit = 0;
    const Transform* parent = transform().parent();
    transform().SetRotation(parent ? parent->rotation() : Quat(1, 0, 0, 0));
    transform().SetPosition(position);
    if (rig) rig->SetBodyType(BodyType::Static);
}

void Item::Release() {
    transform().SetParent(nullptr);
    if (rig) rig->SetBodyType(BodyType::Dynamic);
}

void Item::Reset() {
    ObjectPool* pool = world().FindPool(GameConfig::TextPool);
    // A shot apple or a broken shield is switched off where it was, but still out.
    const bool out = pool && pool->IsSpawned(gameObject());
    if (!gameObject().activeSelf() && !out) return;
    mCharacter = nullptr;  // back in the pool it belongs to no one: its last wearer lets go
    if (pool) {
        transform().SetParent(&pool->root().transform());
        pool->Despawn(gameObject());
    }
    gameObject().SetActive(false);
}

void Item::SetOwner(Combatant* character) {
    mCharacter = character;
}

void Item::OnUpdate() {
    if (transform().position().y < -Field::screenSzie().y) Reset();
}

void Item::OnTriggerEnter(GameObject& other) {
    if (other.layer != GameConfig::LayerArrow) return;
    ArrowControl* arrow = other.GetComponent<ArrowControl>();
    // Like a body part, an item cannot be struck by a projectile still on its bow or in a
    // hand, nor by one that already hit something.
    if (!arrow || arrow->isCollision || !arrow->isReleaseBow) return;

    if (type == ItemType::Apple) {
        // Whoever shot it, the apple feeds the player's thrower. In the duel there is no
        // single thrower: the one who owns the projectile gets the life back.
        if (Mode::IsDuel(world())) {
            if (arrow->owner) arrow->owner->AddHealth();
        } else if (Run* run = Run::Current()) {
            run->OnAppleShot();
        }
        arrow->Reset();
        ObjectPool* texts = world().FindPool(GameConfig::TextPoolText);
        if (texts && Prefabs::Find(GameConfig::TextRecovery))
            if (GameObject* text = texts->Spawn(GameConfig::TextRecovery)) {
                // It fades like the kill texts, with the words it was made with.
                if (auto* words = text->GetComponent<FloatingWords>())
                    words->Float(transform().position());
                else
                    text->transform().SetPosition(transform().position());
            }
        gameObject().SetActive(false);
        PlaySound(SoundType::Recovery);
        return;
    }
    if (type != ItemType::Shield && !IsHelmet(type)) return;
    // Worn things do not stop their wearer's own throws, which leave from under them.
    Combatant* wearer = mCharacter.get();
    if (wearer && arrow->bow && arrow->bow->transform().IsChildOf(&wearer->transform())) return;
    TakeHit(*arrow);
}

void Item::TakeHit(ArrowControl& arrow) {
    const HitRules::ArmourHit result =
        HitRules::StrikeArmour(arrow.mType, arrow.mSubType, mNumBeHit, numberAttack);
    if (result == HitRules::ArmourHit::BlastThrough) {
        if (Combatant* wearer = mCharacter.get()) wearer->Explostion(false);
        return;
    }
    if (result == HitRules::ArmourHit::GivesWay) {
        Combatant* wearer = mCharacter.get();
        const bool knockedOff =
            IsHelmet(type) || (wearer && wearer->GetCharType() == CHAR_TYPE::ENEMY);
        if (knockedOff) {
            Release();
            if (rig) rig->SetVelocity({float(Random::Range(-2, 2)), 5});
            if (type == ItemType::Shield && wearer) wearer->PlayAnimation(GameConfig::TextAnimRun);
        } else {
            gameObject().SetActive(false);  // a shield on the player's side just breaks
        }
    }
    // The projectile glances off and can no longer hurt anyone.
    if (arrow.rig) arrow.rig->SetVelocity(arrow.rig->velocity() * -0.1f);
    arrow.isCollision = true;
}
