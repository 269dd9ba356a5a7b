// Ground tiles, the camera fit, floating texts, timers and health bars.
#include <gtest/gtest.h>

#include "config/GameConfig.h"
#include "platform/EngineContext.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "session/GameManager.h"
#include "world/BackGround.h"
#include "world/HealthBar.h"
#include "world/LandControl.h"
#include "world/ResizeCamera.h"
#include "world/TextDamage.h"
#include "world/TimeToLive.h"

namespace {

// Checks small world components one at a time: each test builds its own World, wires the component
// by hand, steps simulated frames where time matters, then reads back positions, sprites, scales
// and active flags. Things that end their own life are spawned from a pool, so a test can tell
// going home from merely being switched off. Components that need their fields at creation sit on
// an inactive object until those fields are set. The random seed, the screen bounds and the
// registered prefabs are reached without a World, so they are not tied to the one a test builds.
ObjectPool& MakePool(World& world, const char* name) {
    return world.CreateObject(name).AddComponent<ObjectPool>();
}

TEST(LandControl, AHiddenTileLeavesOneSecondLaterNotAtOnce) {
    Prefabs::Register("TestLand", [](GameObject& o) {
        o.AddComponent<SpriteRenderer>();
        o.AddComponent<LandControl>();
    });
    World world;
    ObjectPool& pool = MakePool(world, GameConfig::TextPool);
    GameObject* tile = pool.Spawn("TestLand");
    auto* land = tile->GetComponent<LandControl>();
    land->Init({1, -2, 0}, false);
    EXPECT_FALSE(tile->GetComponent<SpriteRenderer>()->enabled());
    land->HideLand();
    world.Step();
    EXPECT_TRUE(tile->activeSelf());
    world.StepFrames(58);  // 59 frames: just under a second
    EXPECT_TRUE(tile->activeSelf());
    // The 60th frame completes the second and the 61st leaves a frame for rounding, so the delay
    // is pinned to within two frames.
    world.StepFrames(2);
    EXPECT_FALSE(tile->activeSelf());
    EXPECT_FALSE(pool.IsSpawned(*tile));
}

TEST(LandControl, SlidesOnlyWhilePlaying) {
    World world;
    GameManager& gm = world.CreateObject("GameManager").AddComponent<GameManager>();
    GameObject& tile = world.CreateObject("Land");
    auto& land = tile.AddComponent<LandControl>();
    land.speed = 3;
    land.Init({5, 0, 0}, true);
    land.Move();
    world.Step();  // the session's first frame puts it in the menu
    gm.gameState = GAME_STATE::PLAYING;
    world.StepSeconds(1);
    // From x = 5 at speed 3, one second ends at 5 - 3 = 2. The tolerance is just over one frame's
    // travel, 3 / 60 = 0.05.
    EXPECT_NEAR(tile.transform().position().x, 2, 0.06);
    gm.gameState = GAME_STATE::PAUSE;
    const float paused = tile.transform().position().x;
    world.StepSeconds(1);
    EXPECT_EQ(tile.transform().position().x, paused);
    gm.gameState = GAME_STATE::PLAYING;
    // The state is back to PLAYING first, so StopMove alone can be what holds the tile still.
    land.StopMove();
    world.StepSeconds(1);
    EXPECT_EQ(tile.transform().position().x, paused);
}

TEST(ResizeCamera, ATenUnitBackgroundOnATwoToOneScreenGivesTenByFive) {
    EngineContext engine({.screenWidth = 1000, .screenHeight = 500});
    World world;
    GameObject& bg = world.CreateObject("Background");
    auto& picture = bg.AddComponent<SpriteRenderer>();
    picture.sprite = Sprites::Make("world/bg_meadow", {24, 10}, {0.5f, 0.5f});
    GameObject& cam = world.CreateObject("Main Camera");
    cam.transform().SetPosition({3, 3, -10});
    // Adding ResizeCamera to an active object would run its creation hook before bgResize is set,
    // so the camera is switched on only once it is wired.
    cam.SetActive(false);
    cam.AddComponent<Camera>();
    cam.AddComponent<ResizeCamera>().bgResize = &picture;
    cam.SetActive(true);
    // The bounds are half extents: a picture 10 high gives 5 up, and the 1000 by 500 screen
    // doubles that to 10 across.
    EXPECT_EQ(GameManager::screenSzie(), Vec3(10, 5, 0));
    EXPECT_EQ(cam.GetComponent<Camera>()->orthographicSize, 5);
    // The camera is centred on x and y but keeps its z of -10.
    EXPECT_EQ(cam.transform().position(), Vec3(0, 0, -10));
    // The session controller, built after the camera, reads the same bounds back.
    world.CreateObject("GameManager").AddComponent<GameManager>();
    EXPECT_NEAR(GameManager::screenSzie().x, 10, 1e-4);
    EXPECT_NEAR(GameManager::screenSzie().y, 5, 1e-4);
}

TEST(BackGround, ShowsOneThemeOnAllThreePictures) {
    World world;
    GameObject& o = world.CreateObject("bg");
    // Kept off so that no creation hook picks a theme while the sprite lists are still empty.
    o.SetActive(false);
    auto& bg = o.AddComponent<BackGround>();
    const Sprite* sky[2] = {Sprites::Make("a", {1, 1}, {}), Sprites::Make("b", {1, 1}, {})};
    const Sprite* trees[2] = {Sprites::Make("c", {1, 1}, {}), Sprites::Make("d", {1, 1}, {})};
    const Sprite* lands[2] = {Sprites::Make("e", {1, 1}, {}), Sprites::Make("f", {1, 1}, {})};
    bg.arrSpriteBG = {sky[0], sky[1]};
    bg.arrSpriteTree = {trees[0], trees[1]};
    bg.arrSpriteLand = {lands[0], lands[1]};
    bg.background = &o.AddComponent<SpriteRenderer>();
    bg.tree = &world.CreateObject("t", &o.transform()).AddComponent<SpriteRenderer>();
    bg.land = &world.CreateObject("l", &o.transform()).AddComponent<SpriteRenderer>();
    bool seen[2] = {false, false};
    // Fixed seeds make each pick repeatable, and twenty of them must turn up both themes.
    for (uint32_t seed = 0; seed < 20; ++seed) {
        Random::Seed(seed);
        bg.Init();
        int t = bg.theme();
        // An assert, not an expect, because t indexes the two-entry arrays just below.
        ASSERT_TRUE(t == 0 || t == 1);
        seen[t] = true;
        EXPECT_EQ(bg.background->sprite, sky[t]);
        EXPECT_EQ(bg.tree->sprite, trees[t]);
        EXPECT_EQ(bg.land->sprite, lands[t]);
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST(TextDamage, FadesToHalfInAboutThreeQuartersOfASecondThenGoesHome) {
    Prefabs::Register("TestTextCoin", [](GameObject& o) {
        o.AddComponent<TextMesh>();
        o.AddComponent<TextDamage>();
    });
    World world;
    ObjectPool& pool = MakePool(world, GameConfig::TextPoolText);
    GameObject* t = pool.Spawn("TestTextCoin");
    t->GetComponent<TextDamage>()->Init({1, 2, 0}, "Headshot +2");
    auto* mesh = t->GetComponent<TextMesh>();
    EXPECT_EQ(mesh->text, "Headshot +2");
    EXPECT_EQ(mesh->sortingOrder, 10);
    EXPECT_EQ(t->transform().position(), Vec3(1, 2, 0));
    int frames = 0;
    // The cap of 200 frames turns a text that never goes home into a failure instead of an endless
    // loop.
    while (t->activeSelf() && frames < 200) {
        world.Step();
        ++frames;
    }
    EXPECT_EQ(frames, 46);  // 0.985^46 < 0.5 < 0.985^45: about 0.77 s at 60 frames a second
    EXPECT_FALSE(pool.IsSpawned(*t));
}

TEST(TimeToLive, WithACallbackItRepeatsWithoutOneItSwitchesOff) {
    World world;
    GameObject& o = world.CreateObject("timer");
    auto& ttl = o.AddComponent<TimeToLive>();
    ttl.time = 0.5f;
    int calls = 0;
    ttl.Init([&] { ++calls; });
    // Calls fall due at 0.5, 1.0 and 1.5 s; the extra 0.05 s absorbs frame rounding without
    // reaching a fourth.
    world.StepSeconds(1.55f);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(o.activeSelf());
    // A second Init replaces the callback, so the next expiry, 0.5 s on, switches the object off.
    ttl.Init(nullptr);
    world.StepSeconds(0.6f);
    EXPECT_FALSE(o.activeSelf());
}

TEST(HealthBar, KeepsTheValueButDrawsWithinEmptyAndFull) {
    World world;
    GameObject& bar = world.CreateObject("bar");
    GameObject& fill = world.CreateObject("fill", &bar.transform());
    fill.transform().SetLocalScale({1, 0.2f, 1});
    auto& hb = bar.AddComponent<HealthBar>();
    hb.percentHealth = &fill.transform();
    // Each row pairs the value set with the x scale drawn: 1.5 is kept as 1.5 but drawn as 1, and
    // -0.5 is kept but drawn as 0.
    struct {
        float set, shown;
    } cases[] = {{1.5f, 1}, {0.5f, 0.5f}, {-0.5f, 0}, {0, 0}};
    for (auto c : cases) {
        hb.SetCurrentPercent(c.set);
        EXPECT_EQ(hb.GetPercent(), c.set);
        EXPECT_EQ(fill.transform().localScale().x, c.shown);
        // Only x follows the health; the bar's thickness must survive every change.
        EXPECT_EQ(fill.transform().localScale().y, 0.2f);
    }
}

}  // namespace
