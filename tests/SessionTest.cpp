// The single-player session: the spawning clock, difficulty, coins, revive and game over.
#include <gtest/gtest.h>

#include "app/AutoPlayer.h"
#include "app/Scenes.h"
#include "config/GameConfig.h"
#include "platform/Ads.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "player/Lancor.h"
#include "progress/LevelManager.h"
#include "progress/Profile.h"
#include "session/GameManager.h"
#include "ui/UIManager.h"

namespace {

// The real single-player scene, headless, on a fresh save and a scripted ad service.
struct SessionTest : testing::Test {
    MemoryStore store;
    KeyValueStore* previousStore = nullptr;
    ScriptedAds ads{false};
    AdsProvider* previousAds = nullptr;
    std::unique_ptr<World> world;
    GameManager* gm = nullptr;

    void SetUp() override {
        previousStore = &Prefs::Get();
        Prefs::Install(&store);
        previousAds = Ads::Install(&ads);
        Singleton<Profile>::ResetForNewGame();
        Random::Seed(3);
        Input::Reset();
        RegisterGameContent();
    }
    void TearDown() override {
        world.reset();
        Singleton<Profile>::ResetForNewGame();
        Ads::Install(previousAds);
        Prefs::Install(previousStore);
    }
    void Start() {
        world = std::make_unique<World>();
        world->LoadScene("SinglePlayer");
        world->Step();
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
    }
    int Alive() const {
        int n = 0;
        for (auto& e : gm->lstEnemy)
            if (e && e->IsAlive()) ++n;
        return n;
    }
};

TEST_F(SessionTest, FirstLaunchStoresTheDefaultsAndWaitsInTheMenu) {
    Start();
    EXPECT_EQ(store.GetInt("Login"), 1);
    EXPECT_EQ(store.GetInt("Level"), 1);
    EXPECT_EQ(store.GetInt("Default"), 1);
    EXPECT_EQ(store.GetInt("Char1"), 1);
    EXPECT_EQ(store.GetInt("Arrow1"), 5);
    EXPECT_EQ(store.GetInt("Arrow2"), 5);
    EXPECT_EQ(store.GetInt("Sound"), 1);
    EXPECT_EQ(gm->gameState, GAME_STATE::IDLE);
    EXPECT_EQ(UIManager::Instance()->screen(), "menu");
    ASSERT_NE(gm->spear, nullptr);
    EXPECT_TRUE(gm->spear->mIsHaveArrow);
    EXPECT_EQ(gm->spear->lifeCur, 4);
}

TEST_F(SessionTest, OneEnemyAtATimeUntilTheScoreReachesSix) {
    Start();
    gm->Play();
    world->StepSeconds(20);
    EXPECT_EQ(Alive(), 1);
    EXPECT_EQ(gm->numberEnemy(), 1);
    gm->AddScore(6);
    EXPECT_EQ(gm->numberEnemy(), 2);
    EXPECT_EQ(gm->maxTimeSpawnEnemy(), 4.0f);
    world->StepSeconds(20);
    EXPECT_EQ(Alive(), 2);
}

TEST_F(SessionTest, DifficultyFollowsTheScore) {
    Start();
    struct Case {
        int score;
        float maxSpawn, shoot, percent;
    } cases[] = {{5, 5.0f, 2.0f, 10}, {6, 4.0f, 2.0f, 10}, {21, 3.5f, 1.5f, 20},
                 {31, 2.5f, 1.0f, 30}, {41, 2.5f, 1.0f, 40}};
    for (auto c : cases) {
        gm->MainMenuState();
        gm->Play();
        gm->AddScore(c.score);
        EXPECT_EQ(gm->maxTimeSpawnEnemy(), c.maxSpawn) << c.score;
        EXPECT_EQ(gm->timeShoot(), c.shoot) << c.score;
        EXPECT_EQ(gm->perentTarget(), c.percent) << c.score;
    }
}

TEST_F(SessionTest, SpendingCoinsLowersTheRoundsCoinsToo) {
    Start();
    gm->Play();
    gm->AddCoin(10);
    gm->AddCoin(-4);
    EXPECT_EQ(gm->coin, 6);
    EXPECT_EQ(gm->coinInRound, 6);
    EXPECT_EQ(store.GetInt("Coin"), 6);
}

TEST_F(SessionTest, GameOversShowThreeInterstitialsThenAVideo) {
    ads.SetReady(true);
    Start();
    for (int i = 0; i < 5; ++i) {
        gm->Play();
        gm->GameOver();
    }
    EXPECT_EQ(ads.interstitialsShown(), 4);  // 1, 2, 3, then the video, then 1 again
    EXPECT_EQ(ads.videosShown(), 1);
    EXPECT_EQ(gm->gameState, GAME_STATE::LOSE);
}

TEST_F(SessionTest, ARunIsRevivedAtMostOnce) {
    ads.SetReady(true);
    Start();
    gm->Play();
    gm->AddScore(3);
    gm->ShowPanelRevive();
    EXPECT_EQ(gm->gameState, GAME_STATE::PAUSE);
    EXPECT_EQ(UIManager::Instance()->screen(), "revive");
    gm->Rivive();
    EXPECT_EQ(gm->gameState, GAME_STATE::PLAYING);
    EXPECT_EQ(gm->spear->lifeCur, 4);
    EXPECT_EQ(gm->score, 3);
    gm->ShowPanelRevive();  // the second fall of the run goes to the result
    EXPECT_EQ(gm->gameState, GAME_STATE::LOSE);
    EXPECT_EQ(UIManager::Instance()->screen(), "result");
    EXPECT_EQ(store.GetInt("BestScore"), 3);
}

TEST_F(SessionTest, WithoutAVideoTheFallEndsTheRun) {
    Start();
    gm->Play();
    gm->ShowPanelRevive();
    EXPECT_EQ(gm->gameState, GAME_STATE::LOSE);
}

}  // namespace

namespace {

// Presses, drags and releases the way a finger does, one world step between events.
void Throw(World& world, const Vec3& pressAt, const Vec3& pullTo) {
    Camera* cam = Camera::main();
    const Vec2 press = cam->WorldToScreenPoint(pressAt), pull = cam->WorldToScreenPoint(pullTo);
    auto step = [&] {
        world.Step();
        Input::EndStep();
    };
    Input::PointerDown(press);
    step();
    for (int i = 0; i < 14; ++i) {
        Input::PointerMove(pull + Vec2(i % 2 ? 0.5f : -0.5f, 0));
        step();
    }
    Input::PointerUp(pull);
    step();
}

TEST_F(SessionTest, AHeadshotOnAnArcherPaysTwoAndCountsTowardsTheLevel) {
    Start();
    gm->Play();
    CharacterBase* archer = nullptr;
    for (int i = 0; i < 60 * 8 && !archer; ++i) {
        world->Step();
        for (auto& e : gm->lstEnemy)
            if (e && e->IsAlive()) archer = e.get();
    }
    ASSERT_NE(archer, nullptr);
    world->StepFrames(20);  // it stands on its tile
    // The top half of the head: the lob comes down on it past the raised bow.
    const Vec3 head = archer->head->transform().TransformPoint({0, 0.28f, 0});
    Vec3 press, pull;
    ASSERT_TRUE(AutoPlayer::PlanThrow(*gm->spear, head, 0, 1, press, pull));
    const int coins = gm->coin;
    Throw(*world, press, pull);
    for (int i = 0; i < 240 && archer->IsAlive(); ++i) world->Step();
    EXPECT_FALSE(archer->IsAlive());
    EXPECT_EQ(gm->score, 2);
    EXPECT_EQ(gm->coin, coins + 2);
    EXPECT_EQ(LevelManager::Instance()->GetProperty(PropertyType::NumberKillArcher)->value, 1);
}

}  // namespace
