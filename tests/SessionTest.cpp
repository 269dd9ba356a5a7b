// The single-player session: the spawning clock, difficulty, coins, revive and game over.
#include <gtest/gtest.h>

#include <climits>

#include "SceneFixture.h"
#include "app/AutoPlayer.h"
#include "app/Scenes.h"
#include "config/Counters.h"
#include "config/GameConfig.h"
#include "config/Interstitials.h"
#include "hits/ArrowControl.h"
#include "platform/Ads.h"
#include "platform/AssetJson.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/Store.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "player/Lancor.h"
#include "progress/LevelManager.h"
#include "progress/Profile.h"
#include "session/GameManager.h"
#include "ui/PanelResult.h"
#include "ui/RateUsManager.h"
#include "ui/RivivePanel.h"
#include "ui/SingleMainMenu.h"
#include "ui/UIManager.h"
#include "world/HealthBar.h"

namespace {

// The real single-player scene, headless, on a fresh save and with no video to be had.
struct SessionTest : SceneFixture {
    GameManager* gm = nullptr;

    SessionTest() {
        seed = 3;
        ads.SetReady(false);
    }
    void Start() {
        Load("SinglePlayer");
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        // Past the first launch's how-to-throw card, as a player would be.
        UIManager* ui = UIManager::Instance();
        if (ui->panelTutorial->activeSelf()) ui->ButtonSkip();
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
    EXPECT_TRUE(UIManager::Instance()->panelMainMenu->gameObject().activeSelf());
    ASSERT_NE(gm->spear, nullptr);
    EXPECT_TRUE(gm->thrower()->mIsHaveArrow);
    EXPECT_EQ(gm->thrower()->lifeCur, 4);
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
    } cases[] = {{5, 5.0f, 2.0f, 10},
                 {6, 4.0f, 2.0f, 10},
                 {21, 3.5f, 1.5f, 20},
                 {31, 2.5f, 1.0f, 30},
                 {41, 2.5f, 1.0f, 40}};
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
    Interstitials::SetPacing({0, 0});  // the cadence alone, unpaced
    Start();
    // Two whole cycles, read after every game over: a video every third, fifth or second
    // game over gives another sequence, not only another total.
    std::string shown;
    for (int i = 0; i < 8; ++i) {
        const size_t before = ads.shownSequence().size();
        gm->Play();
        gm->GameOver();
        shown += ads.shownSequence().substr(before) + '|';
        EXPECT_EQ(gm->gameState, GAME_STATE::LOSE);
    }
    EXPECT_EQ(shown, "I|I|I|V|I|I|I|V|");
    Interstitials::SetPacing(Interstitials::Pacing{});
}

TEST_F(SessionTest, TheRatingPromptComesEveryThirdLostRunUntilAnswered) {
    Start();
    // LATER starts the count again, so the prompt comes back at the sixth lost run.
    std::string prompted;
    for (int run = 1; run <= 7; ++run) {
        gm->Play();
        gm->ShowPanelRevive();  // no video: the fall ends the run
        ASSERT_EQ(gm->gameState, GAME_STATE::LOSE) << run;
        const bool shown = UIManager::Instance()->rateUs->gameObject().activeSelf();
        prompted += shown ? 'P' : '.';
        if (shown) UIManager::Instance()->rateUs->OnClickedLater();
        world->StepSeconds(1);  // the prompt fades away
        gm->MainMenuState();
    }
    EXPECT_EQ(prompted, "..P..P.");
}

TEST_F(SessionTest, ARunIsRevivedAtMostOnce) {
    ads.SetReady(true);
    Start();
    gm->Play();
    gm->AddScore(3);
    gm->ShowPanelRevive();
    EXPECT_EQ(gm->gameState, GAME_STATE::PAUSE);
    EXPECT_TRUE(UIManager::Instance()->riviePanel->gameObject().activeSelf());
    gm->Rivive();
    EXPECT_EQ(gm->gameState, GAME_STATE::PLAYING);
    EXPECT_EQ(gm->thrower()->lifeCur, 4);
    EXPECT_EQ(gm->score, 3);
    gm->ShowPanelRevive();  // the second fall of the run goes to the result
    EXPECT_EQ(gm->gameState, GAME_STATE::LOSE);
    EXPECT_TRUE(UIManager::Instance()->panelResult->gameObject().activeSelf());
    EXPECT_EQ(store.GetInt("BestScore"), 3);
}

TEST_F(SessionTest, WithoutAVideoTheFallEndsTheRun) {
    Start();
    gm->Play();
    gm->ShowPanelRevive();
    EXPECT_EQ(gm->gameState, GAME_STATE::LOSE);
}

// What one run used up or changed is back for the next: its revive, its coins, its kill
// counters, its spear kind.
TEST_F(SessionTest, EveryRunStartsAfreshWhateverThePreviousOneUsed) {
    ads.SetReady(true);
    Start();
    LevelManager* lm = LevelManager::Instance();
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(testing::Message() << "run " << run);
        gm->Play();
        EXPECT_EQ(gm->coinInRound, 0);
        EXPECT_EQ(gm->score, 0);
        EXPECT_EQ(lm->GetProperty(PropertyType::NumberKillArcher)->value, 0);
        EXPECT_EQ(gm->thrower()->mSpearType, TYPE_ARROW::Default);
        EXPECT_EQ(gm->thrower()->lifeCur, 4);
        EXPECT_FALSE(gm->isHaveBoss());

        gm->AddCoin(5);
        gm->AddScore(2);
        lm->AddValue(PropertyType::NumberKillArcher, 2);
        gm->SetArrowType(TYPE_ARROW::Fire);
        gm->thrower()->lifeCur = 1;
        gm->ShowPanelRevive();  // a revive is offered in every run
        EXPECT_EQ(gm->gameState, GAME_STATE::PAUSE);
        EXPECT_TRUE(UIManager::Instance()->riviePanel->gameObject().activeSelf());
        gm->Rivive();
        EXPECT_EQ(gm->thrower()->lifeCur, 4);
        EXPECT_EQ(gm->coinInRound, 5);
        gm->ShowPanelRevive();  // and only once in it
        EXPECT_EQ(gm->gameState, GAME_STATE::LOSE);
        EXPECT_EQ(store.GetInt("Coin"), 5 * run);  // the coins themselves are kept
        gm->MainMenuState();
    }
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

// The next archer on the field that stands ready, after up to eight seconds of play.
CharacterBase* NextArcher(World& world, GameManager& gm) {
    for (int i = 0; i < 60 * 8; ++i) {
        for (auto& e : gm.lstEnemy)
            if (e && e->IsAlive() && gm.gameState == GAME_STATE::PLAYING) {
                world.StepFrames(20);  // it stands on its tile
                return e && e->IsAlive() ? e.get() : nullptr;
            }
        world.Step();
    }
    return nullptr;
}

// A throw computed to hit a point; true when the archer died of it.
bool ThrowAt(World& world, GameManager& gm, CharacterBase& archer, const Vec3& at) {
    Vec3 press, pull;
    if (!AutoPlayer::PlanThrow(*gm.thrower(), at, 0, 1, press, pull)) return false;
    Throw(world, press, pull);
    for (int i = 0; i < 240 && archer.IsAlive(); ++i) world.Step();
    return !archer.IsAlive();
}

bool Headshot(World& world, GameManager& gm, CharacterBase& archer) {
    // The top half of the head: the lob comes down on it past the raised bow.
    return ThrowAt(
        world, gm, archer,
        archer.ragdoll.part(RagdollPart::Head)->transform().TransformPoint({0, 0.28f, 0}));
}

bool ShowsText(World& world, const std::string& text) {
    bool found = false;
    world.ForEachActive<TextMesh>([&](const TextMesh& t) { found |= t.text == text; });
    world.ForEachActive<UIText>([&](const UIText& t) { found |= t.text == text; });
    return found;
}

TEST_F(SessionTest, HeadshotsClearALevelThroughItsBoss) {
    Start();
    gm->Play();
    CharacterBase* archer = NextArcher(*world, *gm);
    ASSERT_NE(archer, nullptr);
    ASSERT_TRUE(Headshot(*world, *gm, *archer));
    EXPECT_EQ(gm->score, 2);
    EXPECT_EQ(gm->coin, 2);
    EXPECT_TRUE(ShowsText(*world, "Headshot +2"));
    EXPECT_EQ(LevelManager::Instance()->GetProperty(PropertyType::NumberKillArcher)->value, 1);

    for (int kill = 2; kill <= 3; ++kill) {
        archer = NextArcher(*world, *gm);
        ASSERT_NE(archer, nullptr) << kill;
        ASSERT_TRUE(Headshot(*world, *gm, *archer)) << kill;
    }
    // Three archers were the goal: the boss is announced and comes at once.
    EXPECT_TRUE(gm->isHaveBoss());
    EXPECT_TRUE(ShowsText(*world, "BOSS"));
    EXPECT_EQ(LevelManager::Instance()->GetProperty(PropertyType::NumberKillArcher)->value, 0);
    CharacterBase* boss = NextArcher(*world, *gm);
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->mIsBoss);
    const int coins = gm->coin;
    // Its helmet turns spears away: the chest it is (a level-1 boss has one life).
    ASSERT_TRUE(
        ThrowAt(*world, *gm, *boss, boss->ragdoll.part(RagdollPart::Body)->transform().position()));
    for (int i = 0; i < 120 && store.GetInt("Level") == 1; ++i) world->Step();
    EXPECT_EQ(store.GetInt("Level"), 2);
    EXPECT_GE(gm->coin, coins + 2 + GameConfig::MinValueBonus);  // the kill and the reward
    EXPECT_EQ(store.GetInt("Coin"), gm->coin);
    EXPECT_FALSE(gm->isHaveBoss());
    EXPECT_EQ(gm->gameState, GAME_STATE::PLAYING);
}

// Whatever the save holds (an edited file, a --set), coins, score and level stay within
// 0 … 2 000 000 000: a stored value outside is clamped once with a warning, and a kill at
// the top pays nothing more instead of wrapping round.
TEST_F(SessionTest, CountersStayWithinTheirRangeWhateverTheSaveHolds) {
    struct Case {
        int stored;
        int loaded;
    };
    for (const Case c : {Case{INT_MAX, Counters::kMax}, Case{INT_MIN, 0}, Case{-1, 0},
                         Case{Counters::kMax, Counters::kMax}}) {
        SCOPED_TRACE(c.stored);
        store.DeleteAll();
        store.SetInt("Login", 1);
        for (const char* key : {"Coin", "Level", "BestScore"}) store.SetInt(key, c.stored);
        std::vector<std::string> warnings;
        Log::SetListener([&](LogLevel level, std::string_view line) {
            if (level == LogLevel::Warning && line.find("Saved ") == 0) warnings.emplace_back(line);
        });
        Start();
        EXPECT_EQ(warnings.size(), c.stored == c.loaded ? 0u : 3u);
        for (const char* key : {"Coin", "Level", "BestScore"})
            EXPECT_EQ(store.GetInt(key), c.loaded) << key;
        EXPECT_EQ(gm->coin, c.loaded);
        EXPECT_EQ(gm->level, c.loaded);

        LevelManager::Instance()->UnLockLevel();
        EXPECT_EQ(store.GetInt("Level"), std::min(c.loaded + 1, Counters::kMax));
        EXPECT_LE(LevelManager::Instance()->getCurrentLevel().bonus, Counters::kMax);

        // A kill on level 1 (the top level's crowd soon kills the thrower), on the clamped
        // coins that were written back: no second warning.
        store.SetInt("Level", 1);
        warnings.clear();
        Relaunch("SinglePlayer");
        gm = GameManager::Instance();
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        gm->Play();
        const int before = gm->coin;  // the level reward came on top
        bool killed = false;          // a lob may miss: up to three archers are thrown at
        for (int tries = 0; tries < 3 && !killed; ++tries)
            if (CharacterBase* archer = NextArcher(*world, *gm))
                killed = Headshot(*world, *gm, *archer);
        ASSERT_TRUE(killed);
        ASSERT_GE(gm->score, 1);  // each point of the run's score paid a coin
        const int paid = std::min(before + gm->score, Counters::kMax);
        EXPECT_EQ(gm->coin, paid);
        EXPECT_EQ(store.GetInt("Coin"), paid);
        gm->AddScore(INT_MAX);
        EXPECT_EQ(gm->score, Counters::kMax);
        Log::SetListener(nullptr);
    }
}

}  // namespace

namespace {

// The hit model on the player's thrower, with real spears from the pool.
struct ThrowerHitTest : SessionTest {
    Lancor* thrower = nullptr;
    void SetUp() override {
        SessionTest::SetUp();
        Start();
        gm->Play();
        thrower = gm->thrower();
    }
    ArrowControl* Spear(TYPE_ARROW kind) {
        GameObject* o = world->FindPool(GameConfig::TextPool)->Spawn(GameConfig::TextSpear);
        auto* spear = o->GetComponent<ArrowControl>();
        spear->Init(nullptr, CHAR_TYPE::ENEMY, kind, nullptr);
        spear->isReleaseBow = true;
        return spear;
    }
};

TEST_F(ThrowerHitTest, ABodyHitCostsOneLifeAndAQuarterOfTheBar) {
    thrower->TakeHit(TYPE_COLLISION::BODY, {4, 0, 0}, *Spear(TYPE_ARROW::Default));
    EXPECT_EQ(thrower->lifeCur, 3);
    EXPECT_FLOAT_EQ(thrower->health->GetPercent(), 0.75f);
    EXPECT_TRUE(thrower->IsAlive());
    thrower->TakeHit(TYPE_COLLISION::HEAD, {4, 0, 0}, *Spear(TYPE_ARROW::Default));
    EXPECT_FALSE(thrower->IsAlive());
    EXPECT_EQ(thrower->health->GetPercent(), 0);
}

TEST_F(ThrowerHitTest, FireAndPoisonKillOneSecondLater) {
    for (TYPE_ARROW kind : {TYPE_ARROW::Fire, TYPE_ARROW::Posion}) {
        gm->MainMenuState();
        gm->Play();
        thrower->TakeHit(TYPE_COLLISION::LEFT_LEG, {4, 0, 0}, *Spear(kind));
        EXPECT_EQ(thrower->lifeCur, 3);
        world->StepSeconds(0.9f);
        EXPECT_TRUE(thrower->IsAlive()) << int(kind);
        world->StepSeconds(0.2f);
        EXPECT_FALSE(thrower->IsAlive()) << int(kind);
    }
}

TEST_F(ThrowerHitTest, AnExplodingSpearCostsThePlayerTwoLifePoints) {
    thrower->TakeHit(TYPE_COLLISION::BODY, {4, 0, 0}, *Spear(TYPE_ARROW::Explosion));
    EXPECT_EQ(thrower->lifeCur, 2);
    EXPECT_TRUE(thrower->IsAlive());
    thrower->TakeHit(TYPE_COLLISION::BODY, {4, 0, 0}, *Spear(TYPE_ARROW::Explosion));
    EXPECT_FALSE(thrower->IsAlive());  // the second one leaves none
}

TEST_F(ThrowerHitTest, AFrozenPlayerThawsAfterOneSecond) {
    thrower->TakeHit(TYPE_COLLISION::BODY, {4, 0, 0}, *Spear(TYPE_ARROW::Freeze));
    EXPECT_EQ(thrower->state, CHAR_STATE::FREEZE);
    world->StepSeconds(0.9f);
    EXPECT_EQ(thrower->state, CHAR_STATE::FREEZE);
    world->StepSeconds(0.2f);
    EXPECT_EQ(thrower->state, CHAR_STATE::IDLE);
    EXPECT_TRUE(thrower->IsAlive());
}

TEST_F(ThrowerHitTest, ResetRebuildsTornHingesAndLeavesTheOthers) {
    HingeJoint2D* intact = thrower->ragdoll.hinge(RagdollPart::Head).get();
    ASSERT_NE(intact, nullptr);
    ASSERT_TRUE(thrower->ragdoll.hinge(RagdollPart::LeftLegBot));
    world->Destroy(*thrower->ragdoll.hinge(RagdollPart::LeftLegBot).get());  // torn off by a hit
    world->Step();
    EXPECT_FALSE(thrower->ragdoll.hinge(RagdollPart::LeftLegBot));
    thrower->Reset();
    ASSERT_TRUE(thrower->ragdoll.hinge(RagdollPart::LeftLegBot));
    EXPECT_EQ(thrower->ragdoll.hinge(RagdollPart::LeftLegBot)->breakForce,
              float(GameConfig::HingeForceBreak));
    EXPECT_TRUE(thrower->ragdoll.hinge(RagdollPart::LeftLegBot)->useLimits);
    EXPECT_EQ(thrower->ragdoll.hinge(RagdollPart::Head).get(), intact);
}

// Every joint the engine tears off comes back as assets/prefabs/ragdoll_physics.json
// describes it: the same partner, and its limits or none.
TEST_F(ThrowerHitTest, TornHingesComeBackAsTheRagdollFileDescribesThem) {
    const AssetJson parts = AssetJson::Load("prefabs/ragdoll_physics.json")["parts"];
    Ragdoll& ragdoll = thrower->ragdoll;
    int hinges = 0;
    for (auto& [name, tuning] : parts.items())
        if (tuning.contains("hinge")) {
            const std::optional<RagdollPart> p = PartNamed(name);
            ASSERT_TRUE(p && ragdoll.hinge(*p)) << name;
            world->Destroy(*ragdoll.hinge(*p).get());
            ++hinges;
        }
    EXPECT_EQ(hinges, 9);
    world->Step();
    thrower->Reset();
    for (auto& [name, tuning] : parts.items()) {
        if (!tuning.contains("hinge")) continue;
        const HingeJoint2D* h = ragdoll.hinge(*PartNamed(name)).get();
        ASSERT_NE(h, nullptr) << name;
        const AssetJson& hinge = tuning["hinge"];
        EXPECT_EQ(h->connectedBody.get(), ragdoll.body(*PartNamed(hinge["to"].get<std::string>())))
            << name;
        EXPECT_EQ(h->useLimits, hinge.contains("limits")) << name;
        if (hinge.contains("limits")) {
            EXPECT_EQ(h->lowerAngle, hinge["limits"][0].get<float>()) << name;
            EXPECT_EQ(h->upperAngle, hinge["limits"][1].get<float>()) << name;
        }
    }
}

}  // namespace

namespace {

TEST_F(ThrowerHitTest, AFreezingSpearOnAnArchersLastLifeFreezesItThenKillsIt) {
    CharacterBase* archer = NextArcher(*world, *gm);
    ASSERT_NE(archer, nullptr);
    archer->lifeCur = 1;
    archer->TakeHit(TYPE_COLLISION::BODY, {4, 0, 0}, *Spear(TYPE_ARROW::Freeze));
    EXPECT_EQ(archer->state, CHAR_STATE::FREEZE);
    EXPECT_TRUE(archer->IsAlive());
    world->StepSeconds(2.9f);
    EXPECT_TRUE(archer->IsAlive());
    world->StepSeconds(0.2f);
    EXPECT_FALSE(archer->IsAlive());
    EXPECT_FALSE(archer->ragdoll.hinge(RagdollPart::Head)->enabled());  // it falls apart
}

}  // namespace
