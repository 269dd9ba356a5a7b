// Levels: generation from the number, kill counters in the store, the goal texts, the boss
// once every goal is met, and the unlock that pays the reward and moves to the next level.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "config/Counters.h"
#include "config/GameConfig.h"
#include "platform/Audio.h"
#include "platform/EngineContext.h"
#include "platform/Random.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "progress/LevelManager.h"
#include "session/GameManager.h"
#include "ui/SoundManager.h"

namespace {

// Short names for the three kinds with a kill counter; the kinds, keys and resets checked below
// are all spelled in terms of them.
constexpr PropertyType kArcher = PropertyType::NumberKillArcher;
constexpr PropertyType kRunner = PropertyType::NumberKillRunner;
constexpr PropertyType kMagic = PropertyType::NumberKillMagic;

// The runner kind pairs with the TANKER enemy, so the two enums can't be matched by name. Lookups
// use at(), which throws on a kind missing here, so a new goal kind needs an entry in this table
// and the next.
const std::map<PropertyType, TYPE_ENEMY> kEnemyOfKind{
    {kArcher, TYPE_ENEMY::ARCHER}, {kRunner, TYPE_ENEMY::TANKER}, {kMagic, TYPE_ENEMY::MAGIC}};
const std::map<PropertyType, std::string> kTextOfKind{
    {kArcher, "Kill archer"}, {kRunner, "Kill Tanker"}, {kMagic, "Kill Magic"}};

// Builds a goal by hand, so a test can fix its kind, target and mode instead of depending on the
// random draws of a generated level.
ConditionLevel Goal(PropertyType type, int target,
                    ActivationMode mode = ActivationMode::GreaterThan) {
    ConditionLevel goal;
    goal.type = type;
    goal.activationValue = target;
    goal.activationMode = mode;
    // The text depends on the kind, so it is taken after type is set.
    goal.txtDescription = goal.getDescription();
    return goal;
}

// Each test gets a fresh fixture and so an empty store. The engine holds a pointer to the store,
// so the store is declared first: it is built before the engine and destroyed after it. Worlds are
// locals of the tests and go before both.
struct LevelTest : testing::Test {
    MemoryStore store;
    EngineContext engine{{.store = &store, .seed = 20240611}};

    // As the scene sets it up: the counters are in place before the creation hook runs.
    static LevelManager& MakeLevelManager(World& world, const char* name = "LevelManager") {
        GameObject& object = world.CreateObject(name);
        // Adding a component to an active object would run its creation hook at once, with
        // listProps still empty. The object stays inactive until the list is filled, and
        // SetActive(true) then lets the hook load the stored counts into it.
        object.SetActive(false);
        auto& lm = object.AddComponent<LevelManager>();
        // The caster counter has to stay last: GoalWithoutACounterIsNeverMet removes it with
        // pop_back.
        lm.listProps = {LevelProperty(kArcher, "archers killed"),
                        LevelProperty(kRunner, "runners killed"),
                        LevelProperty(kMagic, "casters killed")};
        object.SetActive(true);
        return lm;
    }
    static GameManager& MakeGameManager(World& world) {
        return world.CreateObject("GameManager").AddComponent<GameManager>();
    }
    // Reads the store directly, past any LevelProperty, so it shows what was really written. A key
    // that was never written reads as 0.
    int Counter(PropertyType type) const {
        return store.GetInt(std::string("level_property_") + std::string(EnumName(type)));
    }
};

// ---- generation ----

struct TableRow {
    int level;
    // The exact number of goals, not a limit: 1 in the rows below level 20 and 2 from there on.
    size_t goals;
    std::set<PropertyType> kinds;  // every kind a goal may have
    // The rows follow 3 + level / 10 in whole numbers: level 9 gives 3, level 19 gives 4, level 35
    // gives 6.
    int total;                     // kills asked for in all
    // One below 5 x level + 50, since that bound is exclusive: level 20 gives 150 - 1 = 149.
    int rewardMax;                 // the largest coin reward the level can give
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of TableRow. Failures
// then name the level instead of dumping the bytes of the row.
void PrintTo(const TableRow& row, std::ostream* os) {
    *os << "level " << row.level;
}

class LevelTableTest : public LevelTest, public testing::WithParamInterface<TableRow> {};

// Each seed builds one level and checks it against the limits of the row, while the sets and
// extremes collect what turned up. The checks after the loop then ask that the whole allowed range
// was reached, which no single level can show.
TEST_P(LevelTableTest, GoalsKindsTargetsRewardAndEnemiesOverManySeeds) {
    const TableRow row = GetParam();
    World world;
    LevelManager& lm = MakeLevelManager(world);
    // Both start outside the possible rewards, so the first level replaces them.
    int minBonus = 1 << 30, maxBonus = -1;
    std::set<PropertyType> seenKinds;
    std::set<int> seenFirstTargets, seenSums;
    bool bossWasLastEntry = false;

    // The seeds are fixed, so the outcome is the same at every run. The number has to stay large:
    // level 35 has 215 possible rewards, 10 to 224, and with few seeds one end could be missed and
    // fail the checks below.
    for (uint32_t seed = 0; seed < 2000; ++seed) {
        SCOPED_TRACE(testing::Message() << "level " << row.level << " seed " << seed);
        // Seeding right before the level is built ties its draws to this seed alone, so a seed
        // named in a failure can be replayed without the ones before it.
        Random::Seed(seed);
        auto level = std::make_unique<Level>(row.level);
        EXPECT_FALSE(level->unclocked);
        EXPECT_EQ(level->bonusType, LevelBonusType::Gold);
        EXPECT_GE(level->bonus, 10);
        EXPECT_LE(level->bonus, row.rewardMax);
        minBonus = std::min(minBonus, level->bonus);
        maxBonus = std::max(maxBonus, level->bonus);

        const auto& goals = level->conditions;
        ASSERT_EQ(goals.size(), row.goals);
        int sum = 0;
        std::set<PropertyType> kindsHere;
        for (const ConditionLevel& goal : goals) {
            EXPECT_TRUE(row.kinds.count(goal.type)) << int(goal.type);
            EXPECT_EQ(goal.activationMode, ActivationMode::GreaterThan);
            EXPECT_EQ(goal.txtDescription, kTextOfKind.at(goal.type));
            EXPECT_GE(goal.activationValue, 1);
            // With several kinds to choose from, a target stays below the total: at level 10 the
            // total is 4 and targets run from 1 to 3. With a single kind the target is the total
            // itself, which is checked after the loop.
            if (row.kinds.size() > 1) {
                EXPECT_LE(goal.activationValue, row.total - 1);
            }
            kindsHere.insert(goal.type);
            seenKinds.insert(goal.type);
            sum += goal.activationValue;
        }
        // The set drops duplicates, so equal sizes mean that every goal has a kind of its own.
        EXPECT_EQ(kindsHere.size(), goals.size()) << "two goals on one kind";
        if (row.kinds.size() == 1) {
            EXPECT_EQ(goals[0].activationValue, row.total);
        }
        EXPECT_LE(sum, row.total);
        seenFirstTargets.insert(goals[0].activationValue);
        seenSums.insert(sum);

        // Only ownership moves here. The Level stays where it is in memory, so the goals reference
        // taken above remains valid.
        lm.curLevel = std::move(level);
        // The enemy list has one entry per goal in the same order, which is what lets the loop
        // compare by index.
        const std::vector<TYPE_ENEMY> enemies = lm.GetListEnemyCurLevel();
        ASSERT_EQ(enemies.size(), goals.size());
        for (size_t i = 0; i < goals.size(); ++i)
            EXPECT_EQ(enemies[i], kEnemyOfKind.at(lm.curLevel->conditions[i].type));
        const TYPE_ENEMY boss = lm.GetBossCurrentLevel();
        EXPECT_NE(std::find(enemies.begin(), enemies.end(), boss), enemies.end());
        // Guards the upper end of the boss draw: a pick that stopped one short of the list would
        // still give a valid enemy each time, but the last entry would never come up. With one
        // goal this holds at once.
        if (boss == enemies.back()) bossWasLastEntry = true;
    }

    // The reward reaches both ends of [10, 5 x level + 50) and never the upper bound itself.
    EXPECT_EQ(minBonus, 10);
    EXPECT_EQ(maxBonus, row.rewardMax);
    EXPECT_EQ(seenKinds, row.kinds);
    EXPECT_TRUE(bossWasLastEntry);
    // A row with one kind has a fixed target, so there is no spread to look for. Otherwise each
    // value from 1 to total - 1 must have come up, for example 1 to 5 at level 35.
    if (row.kinds.size() > 1) {
        std::set<int> everyTarget;
        for (int t = 1; t < row.total; ++t) everyTarget.insert(t);
        EXPECT_EQ(seenFirstTargets, everyTarget);
    }
    // At level 20 the total is 5: draws of 4 and 4 would make 8, so the second goal becomes 1,
    // while draws of 1 and 2 stay at 3.
    if (row.goals == 2) {
        // Sometimes the draws overshoot and the second goal is cut down to fill the total,
        // sometimes they stay below it.
        EXPECT_TRUE(seenSums.count(row.total));
        // A std::set is ordered, so its first element is the smallest sum seen.
        EXPECT_LT(*seenSums.begin(), row.total);
    }
}

// The rows sit on both sides of each step: between 9 and 10 the runner kind joins and the total
// grows, between 19 and 20 the caster kind and a second goal arrive.
INSTANTIATE_TEST_SUITE_P(Levels, LevelTableTest,
                         testing::Values(TableRow{0, 1, {kArcher}, 3, 49},
                                         TableRow{1, 1, {kArcher}, 3, 54},
                                         TableRow{9, 1, {kArcher}, 3, 94},
                                         TableRow{10, 1, {kArcher, kRunner}, 4, 99},
                                         TableRow{19, 1, {kArcher, kRunner}, 4, 144},
                                         TableRow{20, 2, {kArcher, kRunner, kMagic}, 5, 149},
                                         TableRow{35, 2, {kArcher, kRunner, kMagic}, 6, 224}),
                         [](const testing::TestParamInfo<TableRow>& info) {
                             // The level becomes the test's name, and names within a suite must be
                             // unique, so two rows for the same level would clash.
                             return "Level" + std::to_string(info.param.level);
                         });

TEST_F(LevelTest, RewardStringsByBonusKind) {
    // The last row casts a number that is none of the kinds listed above it: an unknown kind gets
    // the same text as gold instead of an empty one.
    const std::vector<std::pair<LevelBonusType, std::string>> table{
        {LevelBonusType::Gold, "Finish all mission"},
        {LevelBonusType::Spear_Fire, "Spear Fire"},
        {LevelBonusType::Spear_Freeze, "Spear Freeze"},
        {LevelBonusType::Spear_Poision, "Spear Poision"},
        {LevelBonusType::Spear_Explosion, "Spear Exploision"},
        {LevelBonusType::Helmet_Level1, "Helmet Level 1"},
        {LevelBonusType::Helmet_Level2, "Helmet Level 2"},
        {LevelBonusType::Helmet_Level3, "Helmet Level 3"},
        {LevelBonusType::Helmet_Level4, "Helmet Level 4"},
        {LevelBonusType::Helmet_Level5, "Helmet Level 5"},
        {LevelBonusType::Helmet_Level6, "Helmet Level 6"},
        {LevelBonusType::Helmet_Level7, "Helmet Level 7"},
        {LevelBonusType(42), "Finish all mission"},
    };
    Level level(1);
    for (const auto& [type, text] : table) {
        level.bonusType = type;
        EXPECT_EQ(level.GetRewardString(), text) << int(type);
    }
}

// ---- counters ----

TEST_F(LevelTest, CounterKeysAndWriteThrough) {
    // The keys are written out rather than built with EnumName as Counter does. Renaming an
    // enumerator would change the key and lose the counts of existing saves, and this table makes
    // that fail.
    const std::vector<std::pair<PropertyType, std::string>> keys{
        {kArcher, "level_property_NumberKillArcher"},
        {kRunner, "level_property_NumberKillRunner"},
        {kMagic, "level_property_NumberKillMagic"}};
    for (const auto& [type, key] : keys) {
        LevelProperty prop(type);
        EXPECT_TRUE(prop.autoSave);
        EXPECT_EQ(prop.GetSaveString(), key);
        prop.SetValue(4);
        // With autoSave on, both calls reach the store: 4 is written, then 4 + 3 = 7.
        prop.AddValue(3);
        EXPECT_EQ(prop.value, 7);
        EXPECT_EQ(store.GetInt(key), 7);
        EXPECT_EQ(prop.GetValue(), 7);
    }

    // The store still holds 7 from the loop above. This property goes to 10 in memory without
    // touching it.
    LevelProperty quiet(kArcher);
    quiet.autoSave = false;
    quiet.SetValue(9);
    quiet.AddValue(1);
    EXPECT_EQ(quiet.value, 10);
    EXPECT_EQ(Counter(kArcher), 7) << "no write without autoSave";
    // An explicit save writes even though autoSave is off.
    quiet.SaveValue();
    EXPECT_EQ(Counter(kArcher), 10);
    // Changed behind the property's back, so the 5 can only come from LoadValue, which replaces
    // the 10 in memory.
    store.SetInt("level_property_NumberKillArcher", 5);
    quiet.LoadValue();
    EXPECT_EQ(quiet.value, 5);
}

TEST_F(LevelTest, ManagerAddValueSumsFromTheStoredCountNotTheOneInMemory) {
    World world;
    LevelManager& lm = MakeLevelManager(world);
    LevelProperty* runners = lm.GetProperty(kRunner);
    ASSERT_NE(runners, nullptr);
    EXPECT_EQ(runners->type, kRunner);
    // A kind without an entry in listProps gives null, so callers have to check the result.
    EXPECT_EQ(lm.GetProperty(PropertyType::Limit), nullptr);

    runners->value = 10;  // in memory only
    store.SetInt("level_property_NumberKillRunner", 2);
    // Memory says 10 and the store says 2. The result is 2 + 1 = 3 in both places, so a count that
    // was never saved is lost at the next kill.
    lm.AddValue(kRunner, 1);
    EXPECT_EQ(runners->value, 3);
    EXPECT_EQ(Counter(kRunner), 3);
    lm.SetValue(kRunner, 8);
    EXPECT_EQ(runners->value, 8);
    EXPECT_EQ(Counter(kRunner), 8);
    // Changing one kind leaves the counters of the others alone.
    EXPECT_EQ(Counter(kArcher), 0);
}

// A kill count the save holds at the top of the range stays at the top after another kill.
TEST_F(LevelTest, AKillCountAtTheTopStaysThere) {
    World world;
    LevelManager& lm = MakeLevelManager(world);
    // Adding 1 to INT_MAX would overflow a signed int, which is undefined behaviour, so the sum
    // must be held at the limit. A stored INT_MAX comes out as Counters::kMax too.
    for (int stored : {INT_MAX, Counters::kMax}) {
        SCOPED_TRACE(stored);
        store.SetInt("level_property_NumberKillRunner", stored);
        lm.AddValue(kRunner, 1);
        EXPECT_EQ(Counter(kRunner), Counters::kMax);
        EXPECT_EQ(lm.GetProperty(kRunner)->value, Counters::kMax);
    }
}

TEST_F(LevelTest, CreationLoadsCountersAndStoredLevelAndTheFirstInstanceStays) {
    // Stored before the manager is made, because its creation hook is what reads these values.
    store.SetInt(GameConfig::TextLevel, 20);
    store.SetInt("level_property_NumberKillMagic", 4);
    World world;
    LevelManager& lm = MakeLevelManager(world);
    EXPECT_EQ(LevelManager::Instance(), &lm);
    EXPECT_EQ(lm.GetProperty(kMagic)->value, 4);
    EXPECT_EQ(lm.GetProperty(kArcher)->value, 0);
    ASSERT_NE(lm.curLevel, nullptr);
    EXPECT_EQ(lm.curLevel->conditions.size(), 2u);  // built for level 20
    // Comparing addresses shows that the list is the level's own and not a copy; a change to the
    // conditions is seen through it.
    EXPECT_EQ(&lm.getListCurrentCondition(), &lm.curLevel->conditions);

    // A second manager does not take over: the first remains the instance and the newcomer's
    // object is destroyed.
    LevelManager& copy = MakeLevelManager(world, "Copy");
    EXPECT_EQ(LevelManager::Instance(), &lm);
    EXPECT_FALSE(copy.gameObject().Exists());

    // Without a level in hand, the current one is built from the stored number.
    store.SetInt(GameConfig::TextLevel, 3);
    // With no level in hand, getCurrentLevel builds one, keeps it in curLevel and returns a
    // reference to that same object. At level 3 archers are the only kind, so the target is
    // exactly 3.
    lm.curLevel.reset();
    const Level& rebuilt = lm.getCurrentLevel();
    EXPECT_EQ(lm.curLevel.get(), &rebuilt);
    ASSERT_EQ(rebuilt.conditions.size(), 1u);
    EXPECT_EQ(rebuilt.conditions[0].activationValue, 3);
    EXPECT_LT(rebuilt.bonus, 5 * 3 + 50);
}

TEST_F(LevelTest, ResetSetsAllThreeCountersToZero) {
    World world;
    LevelManager& lm = MakeLevelManager(world);
    for (PropertyType t : {kArcher, kRunner, kMagic}) lm.SetValue(t, 6);
    // The reset must reach memory and store alike. With only memory cleared, the next AddValue
    // would count on from the stored 6.
    lm.ResetAllPropertiesLevel();
    for (PropertyType t : {kArcher, kRunner, kMagic}) {
        EXPECT_EQ(lm.GetProperty(t)->value, 0);
        EXPECT_EQ(Counter(t), 0);
    }
}

TEST_F(LevelTest, ClearDataEmptiesTheStore) {
    World world;
    LevelManager& lm = MakeLevelManager(world);
    store.SetInt(GameConfig::TextLevel, 12);
    store.SetInt(GameConfig::TextCoin, 300);
    lm.AddValue(kArcher, 2);
    lm.ClearData();
    for (const char* key :
         {GameConfig::TextLevel, GameConfig::TextCoin, "level_property_NumberKillArcher"}) {
        // HasKey is asked as well because GetInt gives 0 both for a missing key and for a stored
        // zero. The level and the coins go too, not just the counters.
        EXPECT_FALSE(store.HasKey(key)) << key;
        EXPECT_EQ(store.GetInt(key), 0) << key;
    }
}

// ---- goals and their texts ----

TEST_F(LevelTest, GoalIsMetByMode) {
    struct Case {
        ActivationMode mode;
        int count;
        bool met;
    };
    // The counts lie one below, on and one above this target. GreaterThan is met from the target
    // upwards, Equals likewise still holds at 4, and LessThan excludes the target itself. A mode
    // outside the enum is not met.
    const int target = 3;
    const std::vector<Case> cases{
        {ActivationMode::GreaterThan, 2, false}, {ActivationMode::GreaterThan, 3, true},
        {ActivationMode::GreaterThan, 4, true},  {ActivationMode::Equals, 2, false},
        {ActivationMode::Equals, 3, true},       {ActivationMode::Equals, 4, true},
        {ActivationMode::LessThan, 2, true},     {ActivationMode::LessThan, 3, false},
        {ActivationMode(9), 3, false},
    };
    World world;
    LevelManager& lm = MakeLevelManager(world);
    for (const Case& c : cases) {
        lm.SetValue(kMagic, c.count);
        // The goal carries only its target and looks the count up through the manager, so it works
        // here without belonging to a level.
        EXPECT_EQ(Goal(kMagic, target, c.mode).IsActive(), c.met)
            << "mode " << int(c.mode) << " count " << c.count;
    }
}

TEST_F(LevelTest, GoalWithoutACounterIsNeverMet) {
    World world;
    LevelManager& lm = MakeLevelManager(world);
    lm.listProps.pop_back();  // no caster counter
    // With target 0 a count of zero would be enough, so this shows that a missing counter is not
    // treated as zero when the goal is judged, although the progress text below prints 0 for it.
    EXPECT_FALSE(Goal(kMagic, 0).IsActive());
    EXPECT_EQ(Goal(kMagic, 2).getProgressProp(),
              "<color=#00ff00ff>0</color>/<color=#ff0000ff>2</color>");
}

TEST_F(LevelTest, GoalDescriptionsByKind) {
    for (const auto& [type, text] : kTextOfKind) EXPECT_EQ(Goal(type, 1).getDescription(), text);
    // A kind with no text of its own falls back to a general one.
    EXPECT_EQ(Goal(PropertyType::Limit, 1).getDescription(), "Finish");
}

TEST_F(LevelTest, GoalTextAfterTwoArcherKillsAgainstThree) {
    World world;
    LevelManager& lm = MakeLevelManager(world);
    // The store has no level number here, so level 1 is put in place by hand. Its single goal is
    // three archers.
    lm.curLevel = std::make_unique<Level>(1);
    ASSERT_EQ(lm.curLevel->conditions.size(), 1u);
    lm.AddValue(kArcher, 1);
    lm.AddValue(kArcher, 1);
    EXPECT_EQ(lm.getCurrentLevelDesc(),
              "Kill archer <color=#00ff00ff>2</color>/<color=#ff0000ff>3</color>\n");
}

TEST_F(LevelTest, LevelTextJoinsEveryGoalInOrder) {
    World world;
    LevelManager& lm = MakeLevelManager(world);
    // Replacing the generated goals fixes the order of the lines. Each goal ends with a line
    // break, the last one included, and the count is not capped at the target: five kills against
    // one show as 5/1.
    lm.curLevel->conditions = {Goal(kRunner, 4), Goal(kMagic, 1)};
    lm.SetValue(kRunner, 1);
    lm.SetValue(kMagic, 5);
    EXPECT_EQ(lm.getCurrentLevelDesc(),
              "Kill Tanker <color=#00ff00ff>1</color>/<color=#ff0000ff>4</color>\n"
              "Kill Magic <color=#00ff00ff>5</color>/<color=#ff0000ff>1</color>\n");
    lm.curLevel->conditions.clear();
    EXPECT_EQ(lm.getCurrentLevelDesc(), "");
}

// ---- the boss once all goals are met ----

TEST_F(LevelTest, CheckLevel) {
    struct Case {
        const char* name;
        int archers, runners, casters;
        GAME_STATE state;
        bool unlocked;
        bool withGame;
        // Whether CheckLevel is expected to act on the goals. It is false for the unlocked level
        // even though its counts are high enough.
        bool goalsMet;
    };
    // In the second row the runners have no goal, yet their 3 kills are expected to be cleared
    // with the rest.
    const std::vector<Case> cases{
        {"all met while playing", 2, 0, 1, GAME_STATE::PLAYING, false, true, true},
        {"all met, more than asked", 5, 3, 4, GAME_STATE::PLAYING, false, true, true},
        {"all met after the run was lost", 2, 0, 1, GAME_STATE::LOSE, false, true, true},
        {"one goal short", 2, 0, 0, GAME_STATE::PLAYING, false, true, false},
        {"level already unlocked", 2, 0, 1, GAME_STATE::PLAYING, true, true, false},
        {"all met, no session controller", 2, 0, 1, GAME_STATE::PLAYING, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case: the first manager stays the instance while it lives, so a
        // second one in the same world would be destroyed. The store is shared by the cases, but
        // all three counters are overwritten before each check.
        World world;
        LevelManager& lm = MakeLevelManager(world);
        GameManager* game = c.withGame ? &MakeGameManager(world) : nullptr;
        if (game) game->gameState = c.state;
        lm.curLevel->conditions = {Goal(kArcher, 2), Goal(kMagic, 1)};
        lm.curLevel->unclocked = c.unlocked;
        lm.SetValue(kArcher, c.archers);
        lm.SetValue(kRunner, c.runners);
        lm.SetValue(kMagic, c.casters);

        lm.CheckLevel();

        // Meeting the goals zeroes every counter, so the same kills can't call the boss twice.
        // Otherwise the counts stay as they were.
        const std::vector<int> expected = c.goalsMet
                                              ? std::vector<int>{0, 0, 0}
                                              : std::vector<int>{c.archers, c.runners, c.casters};
        EXPECT_EQ((std::vector<int>{Counter(kArcher), Counter(kRunner), Counter(kMagic)}),
                  expected);
        EXPECT_EQ(lm.GetProperty(kArcher)->value, expected[0]);
        if (!game) continue;
        // The boss phase starts unless the run is lost; then the boss stays due.
        const bool bossStarted = c.goalsMet && c.state != GAME_STATE::LOSE;
        // Exactly one of the two flags is set once the goals are met: mIsHaveBoss when the boss
        // phase starts, which also pauses the game, or canInitBoss when the run is already lost.
        EXPECT_EQ(game->mIsHaveBoss, bossStarted);
        EXPECT_EQ(game->canInitBoss, c.goalsMet && !bossStarted);
        EXPECT_EQ(game->gameState, bossStarted ? GAME_STATE::PAUSE : c.state);
    }
}

// ---- unlocking ----

TEST_F(LevelTest, UnLockLevel) {
    struct Case {
        const char* name;
        LevelBonusType bonusType;
        bool withGame;
    };
    const std::vector<Case> cases{
        {"gold", LevelBonusType::Gold, true},
        {"a reward for the reward box", LevelBonusType::Helmet_Level3, true},
        {"gold, no session controller", LevelBonusType::Gold, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so the coins saved by an earlier case have to go before the
        // next one checks them.
        store.DeleteAll();
        store.SetInt(GameConfig::TextLevel, 9);
        World world;
        GameObject& soundObject = world.CreateObject("SoundManager");
        // Kept inactive until the clip is in place, for the same reason as the level manager.
        soundObject.SetActive(false);
        auto& sound = soundObject.AddComponent<SoundManager>();
        sound.mClips = {{SoundType::CoinDrop,
                         AudioClip::Load(std::string(GAME_ASSET_DIR) + "/sounds/coin_drop.ogg")}};
        soundObject.SetActive(true);
        LevelManager& lm = MakeLevelManager(world);
        GameManager* game = c.withGame ? &MakeGameManager(world) : nullptr;
        // All three flags are raised and the level is the old one, so the checks after the unlock
        // can tell a real change from a default value.
        if (game) {
            game->gameState = GAME_STATE::PLAYING;
            game->coin = 7;
            game->level = 9;
            game->canInitBoss = game->mIsHaveBoss = game->mIsFinishLevel = true;
        }
        lm.curLevel->bonusType = c.bonusType;
        // UnLockLevel replaces the level, so afterwards this pointer serves only for comparing
        // addresses. The reward is copied out beforehand.
        const Level* finished = lm.curLevel.get();
        const int bonus = finished->bonus;
        // The source counts every sound it has started, so only the difference belongs to this
        // unlock.
        const int soundsBefore = sound.mSfxSource.startedCount();

        int raised = 0;
        LevelManager::onUnlockAchievement->push_back([&](Level& level) {
            // Raised first: nothing of the unlock has happened yet.
            ++raised;
            EXPECT_EQ(&level, finished);
            EXPECT_EQ(store.GetInt(GameConfig::TextLevel), 9);
            if (game) {
                EXPECT_EQ(game->gameState, GAME_STATE::PLAYING);
            }
        });

        lm.UnLockLevel();

        EXPECT_EQ(raised, 1);
        const bool gold = c.bonusType == LevelBonusType::Gold;
        EXPECT_EQ(sound.mSfxSource.startedCount() - soundsBefore, gold ? 1 : 0);
        EXPECT_EQ(store.GetInt(GameConfig::TextLevel), 10);
        ASSERT_NE(lm.curLevel, nullptr);
        EXPECT_NE(lm.curLevel.get(), finished);
        EXPECT_FALSE(lm.curLevel->unclocked);
        EXPECT_LT(lm.curLevel->bonus, 5 * 10 + 50);
        ASSERT_EQ(lm.curLevel->conditions.size(), 1u);
        // Level 10 has a total of 4 and two kinds to choose from, so its one target is at most 3.
        EXPECT_LE(lm.curLevel->conditions[0].activationValue, 3);  // a level-10 goal
        if (!game) continue;
        EXPECT_EQ(game->coin, gold ? 7 + bonus : 7);
        // Coins are saved only when they are paid. For the other reward the 7 exists just in
        // memory, and the emptied store reads 0.
        EXPECT_EQ(store.GetInt(GameConfig::TextCoin), gold ? 7 + bonus : 0);
        // Gold is paid at once and play goes on; any other reward waits in the paused game.
        EXPECT_EQ(game->gameState, gold ? GAME_STATE::PLAYING : GAME_STATE::PAUSE);
        EXPECT_EQ(game->level, 10);
        // The session's enemy list must follow the new level, or the enemies needed for its goals
        // might not match.
        EXPECT_EQ(game->lstEnemyType, lm.GetListEnemyCurLevel());
        EXPECT_FALSE(game->canInitBoss);
        EXPECT_FALSE(game->mIsHaveBoss);
        EXPECT_FALSE(game->mIsFinishLevel);
        LevelManager::onUnlockAchievement->clear();
    }
}

TEST_F(LevelTest, UnlockedLevelsFollowOneAnother) {
    World world;
    LevelManager& lm = MakeLevelManager(world);
    GameManager& game = MakeGameManager(world);
    game.gameState = GAME_STATE::PLAYING;
    // The manager was made with no stored level, so the level in hand is the one for 0. Unlocking
    // counts on from the stored number, which is why the first unlock gives 2.
    store.SetInt(GameConfig::TextLevel, 1);
    int paid = 0;
    for (int next = 2; next <= 25; ++next) {
        // Read before the unlock, which pays this reward and puts the next level in its place.
        paid += lm.curLevel->bonus;
        lm.UnLockLevel();
        EXPECT_EQ(store.GetInt(GameConfig::TextLevel), next);
        EXPECT_EQ(lm.curLevel->conditions.size(), next >= 20 ? 2u : 1u) << next;
    }
    // Generated levels pay in gold, so every reward lands in the coins at once and the sum must
    // match to the coin.
    EXPECT_EQ(game.coin, paid);
}

}  // namespace
