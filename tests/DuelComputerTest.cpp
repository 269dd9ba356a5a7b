// The computer on player 2 as a player meets it at each level: how it holds its throws, and
// the ladder from EASY to HARD against the same person.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "DuelFixture.h"
#include "app/Game.h"
#include "platform/Store.h"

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

// The duels the bot plays against a level, as the game's own command runs them
// (--scene TwoPlayer --autoplay --opponent L --duels N --seed S --spread D --headless):
// the bot's and the computer's points, summed over the duels.
struct Tally {
    int bot = 0, computer = 0;
};
Tally BotDuels(const std::string& dir, const char* opponent, int duels, float spread) {
    Options o;
    o.headless = true;
    o.autoplay = true;
    o.dataDir = dir + "/" + opponent;  // each on a fresh save
    o.seed = 1;
    o.scene = "TwoPlayer";
    o.opponent = opponent;
    o.duels = duels;
    o.spread = spread;
    KeyValueStore* save = &Prefs::Get();
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunGame(o), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    Prefs::Install(save);
    Tally t;
    const std::regex line("duel: player1 (\\d+), player2 (\\d+)");
    int played = 0;
    for (std::sregex_iterator m(out.begin(), out.end(), line), end; m != end; ++m, ++played) {
        t.bot += std::stoi((*m)[1]);
        t.computer += std::stoi((*m)[2]);
    }
    EXPECT_EQ(played, duels) << opponent;
    return t;
}

// The levels are a ladder: against the same fair player (the bot off by up to 10 degrees
// either way) EASY loses clearly, NORMAL is close and HARD wins clearly.
TEST(DuelLadder, EasyNormalAndHardClimbAgainstTheSamePlayer) {
    std::string templ = testing::TempDir() + "ladder-XXXXXX";
    const std::string dir = mkdtemp(templ.data());
    const Tally easy = BotDuels(dir, "easy", 3, 10);
    const Tally normal = BotDuels(dir, "normal", 3, 10);
    const Tally hard = BotDuels(dir, "hard", 3, 10);
    std::filesystem::remove_all(dir);
    auto margin = [](const Tally& t) { return t.computer - t.bot; };
    EXPECT_LT(margin(easy), -12) << "EASY " << easy.computer << " to the bot's " << easy.bot;
    EXPECT_GT(margin(normal), -10) << "NORMAL " << normal.computer << " to " << normal.bot;
    EXPECT_LT(margin(normal), 10) << "NORMAL " << normal.computer << " to " << normal.bot;
    EXPECT_GT(margin(hard), 8) << "HARD " << hard.computer << " to the bot's " << hard.bot;
    EXPECT_LT(margin(easy), margin(normal));
    EXPECT_LT(margin(normal), margin(hard));
}

}  // namespace
