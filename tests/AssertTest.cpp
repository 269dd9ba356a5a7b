// The engine's invariant checks: they stop the builds the tests run at the first broken one,
// and the shipped game logs each broken place once and plays on.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "LogLines.h"
#include "platform/Assert.h"
#include "platform/Log.h"

namespace {

TEST(GameAssertDeathTest, ABrokenInvariantStopsTheTestBuildWithItsPlaceAndCondition) {
    ASSERT_TRUE(GameAssertsStop()) << "the tests must run with GAME_ASSERTS on";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(GAME_ASSERT(1 + 1 == 3), "AssertTest.cpp:[0-9]+: broken invariant: 1 \\+ 1 == 3");
    EXPECT_TRUE(GAME_ASSERT(1 + 1 == 2));
}

TEST(GameAssert, TheShippedGameLogsABrokenPlaceOnceAndGoesOn) {
    LogLines log;
    SetGameAssertsStop(false);
    int steppedAround = 0;
    for (int i = 0; i < 3; ++i)
        if (!GAME_ASSERT(i < 0)) ++steppedAround;
    const int brokenLine = __LINE__ - 1;
    SetGameAssertsStop(true);
    const std::vector<std::string> errors = log.At(LogLevel::Error);

    EXPECT_EQ(steppedAround, 3);  // the value lets the caller step around what is missing
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("AssertTest.cpp:" + std::to_string(brokenLine) +
                             ": broken invariant: i < 0"),
              std::string::npos)
        << errors[0];
}

TEST(GameAssert, OnlyTheThreadTheGameStartedOnIsTheMainThread) {
    EXPECT_TRUE(OnMainThread());
    bool workerIsMain = true;
    std::thread([&] { workerIsMain = OnMainThread(); }).join();
    EXPECT_FALSE(workerIsMain);
}

}  // namespace
