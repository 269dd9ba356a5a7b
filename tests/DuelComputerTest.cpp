// The computer on player 2 as a player meets it at each level: how it holds its throws and
// how hard it throws.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "DuelFixture.h"

namespace {

struct DuelComputerTest : DuelTest {};

const DuelDifficulty kLevels[] = {DuelDifficulty::Easy, DuelDifficulty::Normal,
                                  DuelDifficulty::Hard};

// Every level lets go within the routine's window, 0.4 to 3 seconds after its press.
TEST_F(DuelComputerTest, EveryLevelHoldsItsThrowsWithinTheRoutinesWindow) {
    for (DuelDifficulty level : kLevels) {
        SCOPED_TRACE(int(level));
        TearDown();
        SetUp();
        LoadDuel(true, level);
        std::vector<float> holds;
        int frames = 0;  // steps into the current hold
        for (int frame = 0; frame < 90 * 60 && !tm().Over(); ++frame) {
            Step();
            if (p2().stateTouch == TouchState::TouchMove) {
                ++frames;
            } else if (frames > 0) {
                holds.push_back(frames / 60.f);
                frames = 0;
            }
        }
        EXPECT_GE(holds.size(), 10u);
        int early = 0, late = 0;
        for (float h : holds) early += h<0.4f - 1.5f / 60, late += h> 3.f + 1.5f / 60;
        EXPECT_EQ(early, 0) << "of " << holds.size() << " releases";
        EXPECT_EQ(late, 0) << "of " << holds.size() << " releases";
    }
}

// However far the aim it picks, no level's spear leaves faster than the level's cap: with a
// cap that most throws of a match would pass, every launch stays at or under it.
TEST_F(DuelComputerTest, NoLevelThrowsHarderThanItsCap) {
    constexpr float kCap = 11;
    for (DuelDifficulty level : kLevels) {
        SCOPED_TRACE(int(level));
        TearDown();
        SetUp();
        LoadDuel(true, level);
        computer().skill.maxSpeed = kCap;
        int launches = 0, atCap = 0;
        float fastest = 0;
        SpearTwoPlayer* leaving = nullptr;
        for (int frame = 0; frame < 90 * 60 && !tm().Over(); ++frame) {
            if (p2().stateTouch == TouchState::TouchMove && !leaving) leaving = Held(p2());
            Step();
            if (!leaving || !leaving->isReleaseBow) continue;
            // Launched within this step: gravity has had at most one step on it.
            const float speed = glm::length(leaving->rig->velocity());
            fastest = std::max(fastest, speed);
            ++launches;
            atCap += speed > kCap - 0.3f;
            leaving = nullptr;
        }
        EXPECT_GE(launches, 10);
        EXPECT_GE(atCap, 3) << "the cap never held a throw back";
        EXPECT_LE(fastest, kCap + 0.2f);
    }
}

}  // namespace
