// Achievements: the running counts and their stored keys, the conditions, unlocking once,
// erasing all progress, and the list the game ships.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/AchievementPrefab.h"
#include "config/Counters.h"
#include "platform/AssetJson.h"
#include "platform/EngineContext.h"
#include "platform/Graphics.h"
#include "platform/Log.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "progress/AchievementManager.h"

namespace {

// Gives each test a store in memory and a manager with two counts and one achievement. Members are
// destroyed in reverse order, so the world goes first, while the engine context and the store it
// uses are still there.
struct AchievementTest : testing::Test {
    MemoryStore store;
    EngineContext engine{{.store = &store}};
    std::unique_ptr<World> world = std::make_unique<World>();

    // As a scene sets it up: the lists are in place before the creation hook runs.
    AchievementManager& Make(int killTarget = 100,
                             ActivationMode mode = ActivationMode::GreaterThan) {
        GameObject& o = world->CreateObject("AchievementManager");
        // An inactive object keeps the creation hook from running when the component is added,
        // which leaves time to fill the lists.
        o.SetActive(false);
        auto& m = o.AddComponent<AchievementManager>();
        m.listProps = {Property(PropertyType::NumberKillArcher),
                       Property(PropertyType::NumberKillEnemy)};
        Achievement a;
        a.type = AchievementType::Kill100Archer;
        a.bonus = 100;
        a.conditions = {{PropertyType::NumberKillArcher, mode, killTarget}};
        m.listAchievements.push_back(a);
        // Activation runs the hook, which reads the saved counts and unlocks into the lists. Lists
        // filled after this point would miss them.
        o.SetActive(true);
        return m;
    }
};

// SetValue keeps the larger number, so 7 followed by 5 stays 7. AddValue moves the count either
// way, and -2 brings it to 5. Both write the result to the store.
TEST_F(AchievementTest, CountsOnlyGrowThroughSetButAddMovesThemAndStores) {
    AchievementManager& m = Make();
    m.SetValue(PropertyType::NumberKillArcher, 7);
    m.SetValue(PropertyType::NumberKillArcher, 5);
    EXPECT_EQ(m.GetProperty(PropertyType::NumberKillArcher)->value, 7);
    EXPECT_EQ(store.GetInt("property_NumberKillArcher"), 7);
    m.AddValue(PropertyType::NumberKillArcher, -2);
    EXPECT_EQ(m.GetProperty(PropertyType::NumberKillArcher)->value, 5);
    EXPECT_EQ(store.GetInt("property_NumberKillArcher"), 5);
    // A kind without a count changes nothing and is no crash.
    m.AddValue(PropertyType::PlaySeconds, 3);
    EXPECT_EQ(m.GetProperty(PropertyType::PlaySeconds), nullptr);
    EXPECT_FALSE(store.HasKey("property_PlaySeconds"));
}

// A count the save holds at the top of the range (an edited save, or years of play) takes
// another kill without wrapping round to a negative count.
TEST_F(AchievementTest, ACountAtTheTopTakesAnotherKillWithoutWrapping) {
    // Tries the largest int, where a plain addition of 1 would overflow, and the counters' own
    // upper limit.
    for (int stored : {INT_MAX, Counters::kMax}) {
        SCOPED_TRACE(stored);
        store.SetInt("property_NumberKillArcher", stored);
        AchievementManager& m = Make();
        m.AddValue(PropertyType::NumberKillArcher, 1);
        // Only a lower bound is checked, so it is left open whether a stored value above the limit
        // is kept or cut down to it.
        EXPECT_GE(m.GetProperty(PropertyType::NumberKillArcher)->value, Counters::kMax);
        EXPECT_GE(store.GetInt("property_NumberKillArcher"), Counters::kMax);
        // A new world drops the manager, so the next round's Make builds one that reads its own
        // stored value.
        world = std::make_unique<World>();
    }
}

TEST_F(AchievementTest, ConditionsCompareStrictlyOrExactly) {
    struct Case {
        ActivationMode mode;
        int value;
        bool holds;
    };
    const Case cases[] = {
        {ActivationMode::GreaterThan, 100, false}, {ActivationMode::GreaterThan, 101, true},
        {ActivationMode::Equals, 99, false},       {ActivationMode::Equals, 100, true},
        {ActivationMode::Equals, 101, false},      {ActivationMode::LessThan, 100, false},
        {ActivationMode::LessThan, 99, true},
    };
    AchievementManager& m = Make();
    for (const Case& c : cases) {
        // Written directly into the count, because SetValue never lowers one and the cases go from
        // 101 back to 99.
        m.GetProperty(PropertyType::NumberKillArcher)->value = c.value;
        Condition condition{PropertyType::NumberKillArcher, c.mode, 100};
        // The condition is not given the manager and looks the count up by itself, so Make must
        // have run before this.
        EXPECT_EQ(condition.IsActive(), c.holds) << EnumName(c.mode) << " 100 at " << c.value;
    }
    // No count of that kind: the condition does not hold.
    EXPECT_FALSE((Condition{PropertyType::PlaySeconds, ActivationMode::LessThan, 5}.IsActive()));
}

TEST_F(AchievementTest, UnlocksOnceAndStaysUnlockedAcrossLaunches) {
    // The comparison is strict: with a target of 99, 99 kills are not enough and the hundredth
    // unlocks.
    AchievementManager& m = Make(99);
    std::vector<std::string> raised;
    // The listener writes into a local vector, and the event is reached without any manager
    // object. It therefore has to be removed before the test ends, or a later unlock would write
    // to a vector that is gone.
    const int id = AchievementManager::onUnlockAchievement->AddListener(
        [&](Achievement& a) { raised.push_back(a.ToString()); });
    for (int i = 0; i < 99; ++i) m.CountKill(PropertyType::NumberKillArcher);
    EXPECT_TRUE(m.CheckAchievements().empty());
    m.CountKill(PropertyType::NumberKillArcher);
    auto first = m.CheckAchievements();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->ToString(), "Kill100Archer");
    // A second check returns nothing, since only achievements newly unlocked by the call are
    // reported.
    EXPECT_TRUE(m.CheckAchievements().empty());
    EXPECT_EQ(raised, std::vector<std::string>{"Kill100Archer"});
    EXPECT_EQ(store.GetInt("achievement_Kill100Archer"), 1);
    // CountKill adds to the total as well as to the kind, so 100 archer kills also make 100
    // enemies.
    EXPECT_EQ(store.GetInt("property_NumberKillEnemy"), 100);
    AchievementManager::onUnlockAchievement->RemoveListener(id);

    // The next launch reads it back and never raises it again.
    world = std::make_unique<World>();
    AchievementManager& again = Make(99);
    EXPECT_TRUE(again.listAchievements[0].unclocked);
    EXPECT_EQ(again.GetProperty(PropertyType::NumberKillArcher)->value, 100);
    EXPECT_TRUE(again.CheckAchievements().empty());
}

TEST_F(AchievementTest, AchievementWithoutConditionsUnlocksAtOnce) {
    AchievementManager& m = Make();
    m.listAchievements[0].conditions.clear();
    // With no condition to fail, the achievement counts as earned, although no kill was ever
    // counted.
    EXPECT_EQ(m.CheckAchievements().size(), 1u);
}

TEST_F(AchievementTest, SecondManagerRemovesItselfAndTheFirstSurvivesSceneLoads) {
    AchievementManager& first = Make();
    Ref<AchievementManager> second = &Make();
    // The second manager is gone after one step, and its Ref then reads as empty. A plain
    // reference to it would dangle here, which is why a Ref is used.
    world->Step();
    EXPECT_EQ(AchievementManager::Instance(), &first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(world->IsPersistent(first.gameObject()));
}

TEST_F(AchievementTest, ClearDataErasesEveryKeyAndTheCountsInMemory) {
    store.SetInt("Level", 12);
    store.SetInt("Coin", 900);
    store.SetInt("claim_Kill100Archer", 1);
    // With a target of 0 a single kill is enough, since 1 > 0. That puts an unlock in the store
    // and in memory for ClearData to erase.
    AchievementManager& m = Make(0);
    m.CountKill(PropertyType::NumberKillArcher);
    ASSERT_EQ(m.CheckAchievements().size(), 1u);
    m.ClearData();
    // Coins, level and claims do not belong to the counts, but the whole store is emptied. A
    // missing key reads as 0.
    for (const char* key : {"Level", "Coin", "claim_Kill100Archer", "achievement_Kill100Archer",
                            "property_NumberKillArcher", "property_NumberKillEnemy"})
        EXPECT_EQ(store.GetInt(key), 0) << key;
    EXPECT_FALSE(m.listAchievements[0].unclocked);
    // The count starts over: one more kill is one, not the old total plus one.
    m.CountKill(PropertyType::NumberKillArcher);
    EXPECT_EQ(store.GetInt("property_NumberKillArcher"), 1);
}

TEST(AchievementList, ShipsEveryKindWithPictureBonusAndCountedConditions) {
    MemoryStore store;
    EngineContext engine({.store = &store});
    {
        World world;
        AchievementManager& m = AddAchievementManager(world);
        world.Step();
        std::set<int> kinds;
        for (const Achievement& a : m.listAchievements) {
            kinds.insert(int(a.type));
            EXPECT_FALSE(a.name.empty()) << a.ToString();
            EXPECT_GT(a.bonus, 0) << a.ToString();
            ASSERT_EQ(a.avatar.size(), 1u) << a.ToString();
            // A width of 1 marks a picture that was not found in the listed art.
            EXPECT_NE(a.avatar[0]->size.x, 1.f) << a.ToString() << " has no listed picture";
            ASSERT_FALSE(a.conditions.empty()) << a.ToString();
            for (const Condition& c : a.conditions)
                EXPECT_NE(m.GetProperty(c.type), nullptr)
                    << a.ToString() << " tests an uncounted kind";
            EXPECT_FALSE(a.unclocked);
        }
        // As many different kinds as the enum has, in a list of the same length, means that each
        // kind is there exactly once.
        EXPECT_EQ(kinds.size(), size_t(AchievementType::Limit));
        EXPECT_EQ(m.listAchievements.size(), size_t(AchievementType::Limit));
    }
}

TEST_F(AchievementTest, BrokenEntriesOfTheListAreReportedAndLeftOut) {
    std::vector<std::string> errors;
    Log::SetListener([&](LogLevel level, std::string_view m) {
        if (level == LogLevel::Error) errors.emplace_back(m);
    });
    GameObject& o = world->CreateObject("AchievementManager");
    o.SetActive(false);
    auto& m = o.AddComponent<AchievementManager>();
    // Two of the three counts are bad: an unknown name and a bare number. Three of the four
    // achievements are bad too: a bonus that is text, the end marker Limit used as a kind, and an
    // unknown mode. That makes the five errors expected below.
    FillAchievements(m, AssetJson::Parse(R"({
      "properties": [{"type": "NumberKillArcher"}, {"type": "NoSuchCount"}, 7],
      "achievements": [
        {"type": "Kill100Archer", "name": "Hunter", "bonus": 100,
         "conditions": [{"type": "NumberKillArcher", "mode": "GreaterThan", "value": 99}]},
        {"type": "Kill1000Archer", "name": "Bane", "bonus": "lots", "conditions": []},
        {"type": "Limit", "name": "Count", "bonus": 1, "conditions": []},
        {"type": "Kill100Runner", "name": "Stopper", "bonus": 1,
         "conditions": [{"type": "NumberKillRunner", "mode": "AtLeast", "value": 1}]}
      ]})",
                                         "achievements.json"));
    // The listener holds a reference to the local errors, so it is taken off before any check can
    // leave the test early.
    Log::SetListener(nullptr);
    ASSERT_EQ(m.listProps.size(), 1u);
    ASSERT_EQ(m.listAchievements.size(), 1u);
    EXPECT_EQ(m.listAchievements[0].name, "Hunter");
    EXPECT_EQ(m.listAchievements[0].conditions[0].activationValue, 99);
    ASSERT_EQ(errors.size(), 5u);
    // The first two errors come from the counts, so index 2 is the achievement with the text
    // bonus. Its message must name both the source and the field.
    EXPECT_NE(errors[2].find("achievements.json"), std::string::npos) << errors[2];
    EXPECT_NE(errors[2].find("bonus"), std::string::npos) << errors[2];
}

}  // namespace
