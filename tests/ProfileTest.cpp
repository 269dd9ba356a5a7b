// A world's single managers and the best score.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogLines.h"
#include "platform/Assert.h"
#include "platform/EngineContext.h"
#include "platform/Store.h"
#include "progress/Profile.h"

namespace {

// Checks how a world finds, creates and replaces its single managers, and that the best score
// reaches the store. Each ProfileTest builds an engine on an in-memory store, opens a World and
// asks for Profile::Instance(), which looks in that world. The store is declared before the engine
// that holds its address, so it is built first and destroyed last. LogLines is opened just before
// the call under test, so setup messages stay out of the counts. The last test uses two small
// managers of its own to compare keeping the first copy with keeping the newest.
struct ProfileTest : testing::Test {
    MemoryStore store;
    EngineContext engine{{.store = &store}};
};

TEST_F(ProfileTest, FirstUseCreatesOneKeptObjectAndLaterUsesAreSilent) {
    World world;
    LogLines log;
    Profile* p = Profile::Instance();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->gameObject().name, "(singleton) Profile");
    EXPECT_TRUE(world.IsPersistent(p->gameObject()));
    ASSERT_EQ(log.All().size(), 1u);
    EXPECT_EQ(log.All()[0].first, LogLevel::Info);
    EXPECT_NE(log.All()[0].second.find("(singleton) Profile"), std::string::npos);
    log.Clear();
    // The second call must return the same object without logging, which is why the log was
    // cleared first.
    EXPECT_EQ(Profile::Instance(), p);
    EXPECT_TRUE(log.All().empty());
}

TEST_F(ProfileTest, InstanceInTheSceneIsUsed) {
    World world;
    Profile& placed = world.CreateObject("ProfileHolder").AddComponent<Profile>();
    LogLines log;
    EXPECT_EQ(Profile::Instance(), &placed);
    ASSERT_EQ(log.All().size(), 1u);
    EXPECT_EQ(log.All()[0].second, "[Singleton] Using instance already created: ProfileHolder");
}

TEST_F(ProfileTest, TwoPlacedInstancesAreABrokenInvariantTheShippedGameLogsAndPlaysPast) {
    World world;
    Profile& placed = world.CreateObject("ProfileHolder").AddComponent<Profile>();
    world.CreateObject("Second").AddComponent<Profile>();
    // This style starts the test program afresh for the dying child instead of only forking it,
    // which is sound even if threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expected text is a regular expression, so the two dots stand in for the parentheses of
    // size().
    EXPECT_DEATH(Profile::Instance(), "broken invariant: found.size.. <= 1");

    SetGameAssertsStop(false);
    LogLines log;
    EXPECT_EQ(Profile::Instance(), &placed);
    // The switch outlives this test, so it is put back before the checks that could leave the
    // function early.
    SetGameAssertsStop(true);
    ASSERT_EQ(log.All().size(), 2u);
    EXPECT_EQ(log.All()[0].first, LogLevel::Error);
    EXPECT_NE(log.All()[0].second.find("broken invariant: found.size() <= 1"), std::string::npos);
}

TEST_F(ProfileTest, AfterTheInstanceIsDestroyedNoneIsCreatedAgainUntilTheNextWorld) {
    {
        World world;
        Profile* p = Profile::Instance();
        // The step after this lets the destruction finish before the manager is asked for again.
        world.Destroy(p->gameObject());
        world.Step();
        LogLines log;
        EXPECT_EQ(Profile::Instance(), nullptr);
        ASSERT_EQ(log.All().size(), 1u);
        EXPECT_EQ(log.All()[0].first, LogLevel::Warning);
        EXPECT_EQ(log.All()[0].second,
                  "[Singleton] Instance 'Profile' already destroyed on application quit. Won't "
                  "create again - returning null.");
        // The refusal must also leave no new Profile in the world behind the null result.
        EXPECT_EQ(world.FindFirstActive<Profile>(), nullptr);
    }
    World next;  // a relaunch: nothing of the last world's managers is left to reset
    Profile* p = Profile::Instance();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(&p->world(), &next);
}

TEST_F(ProfileTest, BestScoreIsStoredUnderItsKey) {
    World world;
    // With nothing stored yet the best score reads as 0.
    EXPECT_EQ(Profile::Instance()->GetBestScore(), 0);
    Profile::Instance()->SaveBestScore(37);
    EXPECT_EQ(store.GetInt("BestScore"), 37);
    EXPECT_EQ(Profile::Instance()->GetBestScore(), 37);
}

// A manager whose first copy keeps the place (later ones go), and one whose newest wins.
struct FirstKept : Component, Singleton<FirstKept> {
    void OnCreate() override {
        // A copy that finds the place taken destroys its own object while it is still being
        // created, so second no longer exists right after AddComponent.
        if (!ClaimFirst()) world().Destroy(gameObject());
    }
};
struct LatestKept : Component, Singleton<LatestKept> {
    void OnCreate() override { ClaimLatest(); }
};

TEST(Singleton, EachWorldHoldsItsOwnManagersClaimedFirstOrLatest) {
    EXPECT_EQ(FirstKept::Instance(), nullptr);  // no world, no manager
    // The second round repeats everything in a fresh world, so a claim left over from the first
    // would fail the null check at its start.
    for (int launch = 0; launch < 2; ++launch) {
        World world;
        EXPECT_EQ(FirstKept::Instance(), nullptr);  // never made on demand, nor left from before
        GameObject& first = world.CreateObject("first");
        FirstKept& kept = first.AddComponent<FirstKept>();
        GameObject& second = world.CreateObject("second");
        second.AddComponent<FirstKept>();
        EXPECT_EQ(FirstKept::Instance(), &kept);
        EXPECT_FALSE(second.Exists());

        world.CreateObject("old").AddComponent<LatestKept>();
        LatestKept& newest = world.CreateObject("new").AddComponent<LatestKept>();
        EXPECT_EQ(LatestKept::Instance(), &newest);

        world.Destroy(first);
        world.Step();
        // Destroying the holder frees the place; the pointer must not go on naming a dead object.
        EXPECT_EQ(FirstKept::Instance(), nullptr);
    }
}

}  // namespace
