// The whole game as started from the command line, headless, on a save of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Game.h"
#include "platform/Log.h"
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
    // A headless run of this many game seconds on this test's own save.
    Options Headless(float seconds) const {
        Options o;
        o.headless = true;
        o.dataDir = dir;
        o.seed = 1;
        o.duration = seconds;
        return o;
    }
    // The save as the game left it, once the game is done with it.
    std::unique_ptr<SqliteStore> SaveAfterRun() {
        Prefs::Install(previous);
        return SqliteStore::Open(dir + "/save.db");
    }
};

TEST_F(GameRunTest, SetOnAFreshSaveKeepsTheGivenValuesOverTheFirstLaunchDefaults) {
    Options o = Headless(0.5f);
    o.sets = {{"Level", 19}, {"Coin", 250}};
    ASSERT_EQ(RunGame(o), 0);
    auto save = SaveAfterRun();
    EXPECT_EQ(save->GetInt("Level"), 19);
    EXPECT_EQ(save->GetInt("Coin"), 250);
    EXPECT_EQ(save->GetInt("Login"), 1);  // the first launch still set itself up
    EXPECT_EQ(save->GetInt("Char1"), 1);
    EXPECT_EQ(save->GetInt("Sound"), 1);
}

TEST_F(GameRunTest, SetOfAnUnknownKeyWarnsWithTheNearestKnownOneAndStillStoresIt) {
    Options o = Headless(0.1f);
    o.sets = {{"Levle", 7}};
    std::string warnings;
    Log::SetListener([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings += std::string(line) + "\n";
    });
    ASSERT_EQ(RunGame(o), 0);
    Log::SetListener(nullptr);
    EXPECT_NE(warnings.find("--set Levle: the game never reads this key (nearest known: Level)"),
              std::string::npos)
        << warnings;
    auto save = SaveAfterRun();
    EXPECT_EQ(save->GetInt("Levle"), 7);
    EXPECT_EQ(save->GetInt("Level"), 1);
}

TEST_F(GameRunTest, ASizePastTheRenderersLargestTextureIsRefusedAtStart) {
    Options o = Headless(0.1f);
    o.width = 4097;  // the software renderer draws up to 4096 safely
    o.height = 64;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame(o), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("--size 4097x64 is past this renderer's largest texture, 4096x4096"),
              std::string::npos)
        << err;
    o.width = 4096;
    EXPECT_EQ(RunGame(o), 0);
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
