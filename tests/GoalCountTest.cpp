// The level menu's goal line tells what the next run starts from, also after the game was
// closed part-way through a level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFixture.h"
#include "characters/Character.h"
#include "player/Lancor.h"
#include "ui/PanelInGame.h"
#include "ui/SingleMainMenu.h"

namespace {

struct GoalCount : SceneFixture {
    std::string MenuGoals() const { return ui().panelMainMenu->txtMission->PlainText(); }
    std::string RunGoals() const { return ui().panelInGame->txtMission->PlainText(); }
    void KillArchers(int n) {
        int killed = 0;
        for (int frame = 0; frame < 60 * 30 && killed < n; ++frame) {
            if (gm().thrower()->IsAlive()) gm().thrower()->lifeCur = gm().thrower()->life;
            Step();
            for (auto e : std::vector(gm().lstEnemy))
                if (killed < n && e && e->IsAlive() && dynamic_cast<Character*>(e.get())) {
                    e->Dead();  // as a spear through the head would
                    ++killed;
                }
        }
        ASSERT_EQ(killed, n);
    }
};

TEST_F(GoalCount, TheMenuShowsTheCountTheRunStartsFromAfterARelaunch) {
    Load("SinglePlayer");
    if (IsShown("BtnSkip")) TapAndSettle("BtnSkip");
    const std::string fresh = MenuGoals();
    ASSERT_NE(fresh.find("Kill archer 0/"), std::string::npos) << fresh;
    TapAndSettle("BtnPlay");
    KillArchers(2);
    Seconds(0.5f);
    ASSERT_NE(RunGoals().find("Kill archer 2/"), std::string::npos) << RunGoals();

    Relaunch("SinglePlayer");  // closed in the middle of the run
    Seconds(1);
    const std::string menu = MenuGoals();
    TapAndSettle("BtnPlay");
    EXPECT_EQ(menu, RunGoals()) << "the menu promised what the run does not have";
    EXPECT_EQ(menu, fresh);
}

}  // namespace
