// The engine's invariant checks: on in the Debug build the sanitizer run uses, off in
// release builds, where the condition is not even evaluated.
#include <gtest/gtest.h>

#include "platform/Assert.h"

namespace {

TEST(GameAssertDeathTest, ABrokenInvariantStopsTheDebugBuildWithItsCondition) {
#ifdef NDEBUG
    int evaluated = 0;
    GAME_ASSERT(++evaluated == 0);
    EXPECT_EQ(evaluated, 0);
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(GAME_ASSERT(1 + 1 == 3), "broken invariant: 1 \\+ 1 == 3");
    GAME_ASSERT(1 + 1 == 2);  // a kept one costs nothing but the check
#endif
}

}  // namespace
