/*
 * Moves the star only while a duel is playing, and switches it off once it passes a side edge or a
 * projectile catches it. Init must place it and set its direction first.
 */
#include "world/StarControl.h"

#include "config/Duel.h"
#include "config/Enums.h"
#include "config/GameConfig.h"
#include "config/Run.h"
#include "hits/ArrowControl.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/World.h"

void StarControl::Init() {
    const int a = Random::Range(0, 2);
    const int b = Random::Range(-2, 5);
    transform().SetPosition({Field::screenSzie().x * float(2 * a - 1), float(b), 0});
    // With a at 0 the star starts at the left edge with speed -4 and moves right; with 1 it starts
    // at the right edge with speed 4 and moves left.
    speed = float(8 * a - 4);
    gameObject().SetActive(true);
}

void StarControl::OnUpdate() {
    if (const Duel* duel = Duel::Current(); !duel || !duel->Playing()) return;
    transform().Translate({-speed * world().time.deltaTime, 0, 0});
    const float x = transform().position().x;
    // Strict comparisons, so a star standing exactly on its starting edge stays on.
    if (x < -Field::screenSzie().x || x > Field::screenSzie().x) gameObject().SetActive(false);
}

void StarControl::OnTriggerEnter(GameObject& other) {
    if (!other.CompareTag(GameConfig::TEXT_TAG_ARROW)) return;
    other.SetActive(false);
    if (ObjectPool* pool = world().FindPool(GameConfig::TextPool);
        pool && Prefabs::Find(GameConfig::TextGetItem))
        if (GameObject* effect = pool->Spawn(GameConfig::TextGetItem))
            effect->transform().SetPosition(transform().position());
    gameObject().SetActive(false);
    if (ArrowControl* projectile = other.GetComponent<ArrowControl>())
        projectile->RandomArrowType();
}
