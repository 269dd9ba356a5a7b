// The whole game as started from the command line, headless, on a save of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Game.h"
#include "platform/Store.h"

namespace {

struct GameRunTest : testing::Test {
    std::string dir;
    KeyValueStore* previous = nullptr;
    void SetUp() override {
        std::string templ = testing::TempDir() + "gamerun-XXXXXX";
        dir = mkdtemp(templ.data());
        previous = &Prefs::Get();
    }
    void TearDown() override {
        Prefs::Install(previous);
        std::filesystem::remove_all(dir);
    }
};

TEST_F(GameRunTest, SetOnAFreshSaveKeepsTheGivenValuesOverTheFirstLaunchDefaults) {
    Options o;
    o.headless = true;
    o.dataDir = dir;
    o.seed = 1;
    o.duration = 0.5f;
    o.sets = {{"Level", 19}, {"Coin", 250}};
    ASSERT_EQ(RunGame(o), 0);
    Prefs::Install(previous);
    auto save = SqliteStore::Open(dir + "/save.db");
    EXPECT_EQ(save->GetInt("Level"), 19);
    EXPECT_EQ(save->GetInt("Coin"), 250);
    EXPECT_EQ(save->GetInt("Login"), 1);  // the first launch still set itself up
    EXPECT_EQ(save->GetInt("Char1"), 1);
    EXPECT_EQ(save->GetInt("Sound"), 1);
}

// Whether videos play, never come or fail, the bot gets from the title through its deaths,
// the result panel and on through the levels by the buttons alone.
class GameRunByAds : public GameRunTest, public testing::WithParamInterface<const char*> {};

TEST_P(GameRunByAds, TheBotPlaysOnThroughItsDeathsAndTheSaveAgreesWithIt) {
    Options o;
    o.headless = true;
    o.autoplay = true;
    o.dataDir = dir;
    o.seed = 1;
    o.duration = 300;
    o.spread = 15;  // a careless thrower, so that he dies, is revived once and dies again
    o.sets = {{"Level", 10}};
    o.ads = GetParam();
    testing::internal::CaptureStdout();
    ASSERT_EQ(RunGame(o), 0);
    const std::string summary = testing::internal::GetCapturedStdout();
    Prefs::Install(previous);
    auto save = SqliteStore::Open(dir + "/save.db");
    const std::string levels =
        "levels completed " + std::to_string(save->GetInt("Level") - 10) + ",";
    EXPECT_NE(summary.find(levels), std::string::npos) << summary;
    EXPECT_NE(summary.find("coins " + std::to_string(save->GetInt("Coin")) + ","),
              std::string::npos)
        << summary;
    EXPECT_GE(save->GetInt("Level"), 11) << summary;
    // A run ended on the result panel (its best score was kept) and play went on after it.
    const int best = save->GetInt("BestScore");
    EXPECT_GT(best, 0) << summary;
    const size_t at = summary.find("score ");
    ASSERT_NE(at, std::string::npos);
    EXPECT_GT(std::stoi(summary.substr(at + 6)), best) << summary;
}

INSTANTIATE_TEST_SUITE_P(Videos, GameRunByAds, testing::Values("ready", "none", "fail"));

}  // namespace
