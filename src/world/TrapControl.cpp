/*
 * Handles a crate that arrows stick in. Each arrow entering its trigger is attached to the crate
 * and takes one off a random count, and the hits left pop up as text. The arrow that uses up the
 * count also gets the reward call, after which the crate lets go of its projectiles, hides, and
 * leaves an explosion and a sound. Init must run before each use, since it draws the count and
 * shows the object that Reset hid.
 */
#include "world/TrapControl.h"

#include <string>

#include "config/Art.h"
#include "config/GameConfig.h"
#include "config/Sound.h"
#include "hits/ArrowControl.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "world/TextDamage.h"

namespace {
// The world's crate pictures, once the scene has them.
void PutTrapPicture(World& world, SpriteRenderer* renderer, int k) {
    if (const Sprite* s = Art::Pick(Art::Of(world).arrSpriteTrap, size_t(k)); s && renderer)
        renderer->sprite = s;
}

// Returns null without a text pool or for an unknown prefab, so callers must check before using
// the result.
GameObject* SpawnAt(World& world, const char* prefab, const Vec3& position) {
    ObjectPool* pool = world.FindPool(GameConfig::TextPool);
    if (!pool || !Prefabs::Find(prefab)) return nullptr;
    GameObject* o = pool->Spawn(prefab);
    if (o) o->transform().SetPosition(position);
    return o;
}
}  // namespace

void TrapControl::Init() {
    gameObject().SetActive(true);
    mNumArrow = Random::Range(2, 8);
    const int k = Random::Range(0, 3);
    PutTrapPicture(world(), spriteRender, k);
}

void TrapControl::OnTriggerEnter(GameObject& other) {
    if (!other.CompareTag(GameConfig::TEXT_TAG_ARROW)) return;
    ArrowControl* hit = other.GetComponent<ArrowControl>();
    if (!hit) return;
    stuck.TakeProjectile(*hit);
    other.transform().SetParent(&transform());
    hit->SetCollider(transform(), true);
    if (hit->particleBlood) hit->particleBlood->SetActive(false);  // wood does not bleed

    // With a count of 2, the first hit shows "1" and returns, and the second breaks the crate.
    if (--mNumArrow > 0) {
        if (GameObject* text = SpawnAt(world(), GameConfig::TextKill, transform().position()))
            if (auto* label = text->GetComponent<TextDamage>())
                label->Init(transform().position(), std::to_string(mNumArrow));
        return;
    }
    // Broken: the thrower of the last projectile gets a special kind or an item, half and half.
    if (Random::Range(0, 2) == 0)
        hit->RandomArrowType();
    else
        hit->RandomItem();
    const Vec3 at = transform().position();
    Reset();
    SpawnAt(world(), "ExploisionEffectActive", at);
    PlaySound(SoundType::Explosion);
}

void TrapControl::Reset() {
    stuck.PullOutProjectiles();
    gameObject().SetActive(false);
}
