// Something a character carries that projectiles can strike: an apple floating over an archer
// that heals the player when shot, a helmet that takes a few hits before it is knocked off,
// or a shield that blocks them. Items are pooled under their kind's name ("Apple",
// "ArmorHead1" … "ArmorHead6", "Shield").
#pragma once

#include "config/Enums.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

class Combatant;
class Rigidbody2D;
class SpriteRenderer;

class Item : public Component {
  public:
    ItemType type = ItemType::Apple;
    Rigidbody2D* rig = nullptr;  // static while carried, dynamic when it drops
    int numberAttack = 1;        // hits a helmet or shield takes before it gives way
    SpriteRenderer* spriteRender = nullptr;

    void OnUpdate() override;
    void OnTriggerEnter(GameObject& other) override;

    // Placed at a world point, turned like its parent, held still; no hits taken yet.
    void Init(const Vec3& position);
    // Let go of its wearer: it drops.
    void Release();
    // Back to the pool "Pool" (only while it is out), or switched off if it is not pooled.
    void Reset();
    void SetOwner(Combatant* character);

    int numBeHit() const { return mNumBeHit; }
    Combatant* owner() const { return mCharacter.get(); }

  private:
    void TakeHit(class ArrowControl& arrow);

    int mNumBeHit = 0;
    Ref<Combatant> mCharacter;  // the wearer
};
