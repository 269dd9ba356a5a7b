// A field for enemy tests: a save past its first launch at level 1, the world and enemy
// prefabs, and the collision layers of play. Fixtures add the pools and managers they need.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "app/EnemyPrefabs.h"
#include "app/WorldPrefabs.h"
#include "config/GameConfig.h"
#include "config/Run.h"
#include "platform/EngineContext.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Store.h"
#include "platform/World.h"

struct EnemyField : testing::Test {
    MemoryStore store;
    std::optional<EngineContext> engine;
    World world;

    void PrepareField(uint32_t seed) {
        engine.emplace(EngineContext::Setup{.store = &store, .seed = seed});
        Prefs::SetInt(GameConfig::TextFirstTime, 1);
        Prefs::SetInt(GameConfig::TextLevel, 1);
        RegisterWorldPrefabs();
        RegisterEnemyPrefabs();
        Physics2D::IgnoreLayerCollision(GameConfig::LayerBody, GameConfig::LayerBody);
        Physics2D::IgnoreLayerCollision(GameConfig::LayerArrow, GameConfig::LayerArrow);
    }
    void TearDown() override { engine.reset(); }
};
