/*
 * Prepares a world for a match: mode and collision rules first, then the shared objects.
 */
#include "app/PlayField.h"

#include "app/SoundPrefab.h"
#include "app/WorldPrefabs.h"
#include "config/GameConfig.h"
#include "config/Mode.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/World.h"
#include "services/AnalyticsEvents.h"

void AddPlayField(World& world, GameMode mode) {
    Mode::State(world, mode);
    // The reset must come first, or it would undo the two exclusions below. Only body with body
    // and arrow with arrow are excluded; body against arrow stays as the reset leaves it.
    Physics2D::ResetLayerCollisions();
    Physics2D::IgnoreLayerCollision(GameConfig::LayerBody, GameConfig::LayerBody);
    Physics2D::IgnoreLayerCollision(GameConfig::LayerArrow, GameConfig::LayerArrow);
    AddScenery(world);
    world.CreateObject(GameConfig::TextPool).AddComponent<ObjectPool>();
    world.CreateObject(GameConfig::TextPoolText).AddComponent<ObjectPool>();
    AddSoundManager(world);
    world.CreateObject("AnalyticsEvents").AddComponent<AnalyticsEvents>();
}
