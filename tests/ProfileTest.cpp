// The single-instance bases and the best score.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Store.h"
#include "progress/Profile.h"

namespace {

// Exercises two ways of keeping one shared component: a lookup that finds or creates its object on
// demand, and a base whose first placed component claims the place. The fixture swaps the
// preferences for an in-memory store and forgets the remembered Profile before and after a test,
// so nothing carries over. LogCapture records what is logged during its lifetime, which is how a
// test tells the path Instance() took. The World is a local of the test body, so it is gone before
// TearDown runs.
struct LogCapture {
    std::vector<std::pair<LogLevel, std::string>> lines;
    LogCapture() {
        Log::SetListener([this](LogLevel l, std::string_view m) { lines.emplace_back(l, m); });
    }
    ~LogCapture() { Log::SetListener(nullptr); }
};

struct ProfileTest : testing::Test {
    MemoryStore store;
    KeyValueStore* previous = nullptr;
    void SetUp() override {
        // The current store has to be read before the new one is installed, or TearDown would have
        // nothing to put back.
        previous = &Prefs::Get();
        Prefs::Install(&store);
        Singleton<Profile>::ResetForNewGame();
    }
    void TearDown() override {
        // By now the World of the test has ended, so a pointer kept by the singleton would dangle
        // into the next test.
        Singleton<Profile>::ResetForNewGame();
        Prefs::Install(previous);
    }
};

TEST_F(ProfileTest, FirstUseCreatesOneKeptObjectAndLaterUsesAreSilent) {
    World world;
    LogCapture log;
    Profile* p = Profile::Instance();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->gameObject().name, "(singleton) Profile");
    EXPECT_TRUE(world.IsPersistent(p->gameObject()));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, LogLevel::Info);
    EXPECT_NE(log.lines[0].second.find("(singleton) Profile"), std::string::npos);
    // Emptied so that the next check sees just what the second call logs.
    log.lines.clear();
    EXPECT_EQ(Profile::Instance(), p);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ProfileTest, InstanceInTheSceneIsUsedAndDuplicatesAreReported) {
    World world;
    Profile& placed = world.CreateObject("ProfileHolder").AddComponent<Profile>();
    {
        LogCapture log;
        EXPECT_EQ(Profile::Instance(), &placed);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].second, "[Singleton] Using instance already created: ProfileHolder");
    }
    // Forgetting the remembered instance makes the next call search the scene again, where it now
    // meets two candidates.
    Singleton<Profile>::ResetForNewGame();
    world.CreateObject("Second").AddComponent<Profile>();
    LogCapture log;
    EXPECT_EQ(Profile::Instance(), &placed);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, LogLevel::Error);
    EXPECT_EQ(log.lines[0].second,
              "[Singleton] Something went really wrong  - there should never be more than 1 "
              "singleton! Reopening the scene might fix it.");
}

TEST_F(ProfileTest, AfterTheInstanceIsDestroyedNoneIsCreatedAgain) {
    World world;
    Profile* p = Profile::Instance();
    world.Destroy(p->gameObject());
    world.Step();
    LogCapture log;
    EXPECT_EQ(Profile::Instance(), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, LogLevel::Warning);
    EXPECT_EQ(log.lines[0].second,
              "[Singleton] Instance 'Profile' already destroyed on application quit. Won't "
              "create again - returning null.");
    // The null answer is not enough by itself: the world must not have gained a fresh Profile
    // either.
    EXPECT_EQ(world.FindFirstActive<Profile>(), nullptr);
}

TEST_F(ProfileTest, BestScoreIsStoredUnderItsKey) {
    World world;
    EXPECT_EQ(Profile::Instance()->GetBestScore(), 0);
    Profile::Instance()->SaveBestScore(37);
    // Read from the store directly, which shows that the score reached the preferences and was not
    // just kept in the object.
    EXPECT_EQ(store.GetInt("BestScore"), 37);
    EXPECT_EQ(Profile::Instance()->GetBestScore(), 37);
}

struct Reporter : SingletonTemplate<Reporter> {};

TEST(SingletonTemplate, FirstPlacedInstanceWinsLaterOnesRemoveThemselves) {
    World world;
    EXPECT_EQ(Reporter::Instance(), nullptr);  // never created on demand
    GameObject& first = world.CreateObject("first");
    Reporter& r = first.AddComponent<Reporter>();
    GameObject& second = world.CreateObject("second");
    second.AddComponent<Reporter>();
    EXPECT_EQ(Reporter::Instance(), &r);
    EXPECT_TRUE(world.IsPersistent(first));
    // No step lies between adding the component and this check, so the duplicate object goes while
    // the component is being added.
    EXPECT_FALSE(second.Exists());
    world.Destroy(first);
    world.Step();
    EXPECT_EQ(Reporter::Instance(), nullptr);
}

}  // namespace
