// The single-player scene, headless, on a fresh save and with no ads, ready for casters and
// their balls: spawning a caster the way the session does, and shooting at it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "app/Scenes.h"
#include "characters/MagicControl.h"
#include "config/GameConfig.h"
#include "hits/ArrowControl.h"
#include "platform/Ads.h"
#include "platform/EngineContext.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "progress/Profile.h"
#include "session/GameManager.h"

struct CasterFieldTest : testing::Test {
    MemoryStore store;
    ScriptedAds ads{false};
    std::optional<EngineContext> engine;
    std::unique_ptr<World> world;
    GameManager* gm = nullptr;
    ObjectPool* pool = nullptr;

    void SetUp() override {
        engine.emplace(EngineContext::Setup{.store = &store, .ads = &ads, .seed = 11});
        RegisterGameContent();
        world = std::make_unique<World>();
        world->LoadScene("SinglePlayer");
        world->Step();
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        pool = world->FindPool(GameConfig::TextPool);
        gm->Play();
    }
    void TearDown() override {
        world.reset();
        engine.reset();
    }

    // As the session spawns one: a free station taken, then the caster set up on it.
    MagicControl& Spawn(TYPE_ARROW type, bool boss = false, size_t stationIndex = 0) {
        GameObject* station = gm->arrayPositionMagic.at(stationIndex);
        std::erase(gm->arrayPositionMagic, station);
        gm->arrPosMagicUse.push_back(station);
        GameObject* o = pool->Spawn(GameConfig::TextMagic);
        auto* caster = o->GetComponent<MagicControl>();
        caster->type = type;
        caster->Init(station);
        caster->SetBoss(boss);
        gm->lstEnemy.push_back(caster);
        return *caster;
    }

    // Draws the caster's watchfulness until it comes out as wanted.
    static void Watchful(MagicControl& c, bool may) {
        for (int i = 0; i < 200 && c.isCanTeleport() != may; ++i) c.SetTeleport();
        ASSERT_EQ(c.isCanTeleport(), may);
    }

    // A plain projectile flying straight (no gravity) from `from` towards `to`.
    ArrowControl& Shoot(Vec3 from, Vec3 to) {
        GameObject* o = pool->Spawn(GameConfig::TextArrow, from, Quat(1, 0, 0, 0));
        auto* spear = o->GetComponent<ArrowControl>();
        spear->Init(nullptr, CHAR_TYPE::PLAYER, TYPE_ARROW::Default, nullptr);
        spear->rig->SetBodyType(BodyType::Dynamic);
        spear->rig->SetGravityScale(0);
        const Vec3 d = glm::normalize(to - from);
        spear->rig->SetVelocity(Vec2(d.x, d.y) * 20.f);
        spear->isReleaseBow = true;
        return *spear;
    }

    static bool Holds(const std::vector<GameObject*>& list, const GameObject* o) {
        return std::find(list.begin(), list.end(), o) != list.end();
    }
};
