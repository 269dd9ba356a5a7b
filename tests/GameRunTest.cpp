// The whole game as started from the command line, headless, on a save of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "LogLines.h"
#include "app/Game.h"
#include "platform/Ads.h"
#include "platform/Assets.h"
#include "platform/EngineContext.h"
#include "platform/Graphics.h"
#include "platform/ImageFile.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Store.h"
#include "platform/World.h"

namespace {

struct GameRunTest : testing::Test {
    std::string dir;
    void SetUp() override {
        std::string templ = testing::TempDir() + "gamerun-XXXXXX";
        dir = mkdtemp(templ.data());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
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
    std::unique_ptr<SqliteStore> SaveAfterRun() const {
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

// Two games in one process, as a test suite or a relaunch runs them: each starts from nothing
// the other registered, loaded or seeded, and each leaves the services and screen it found.
TEST_F(GameRunTest, TwoRunsInOneProcessPlayAlikeAndLeaveWhatWasInstalled) {
    MemoryStore mine;
    ScriptedAds myAds{true};
    EngineContext outer({.store = &mine, .ads = &myAds});
    Screen::width = 800;
    std::string lines[2];
    for (int run = 0; run < 2; ++run) {
        Options o = Headless(30);
        o.autoplay = true;
        o.dataDir = dir + "/run" + std::to_string(run);
        std::filesystem::create_directory(o.dataDir);
        testing::internal::CaptureStdout();
        ASSERT_EQ(RunGame(o), 0);
        lines[run] = testing::internal::GetCapturedStdout();
        lines[run].resize(std::min(lines[run].size(), lines[run].find(", wall seconds")));
        EXPECT_EQ(&Prefs::Get(), &mine) << "run " << run;
        EXPECT_EQ(&Ads::Get(), &myAds) << "run " << run;
        EXPECT_EQ(Screen::width, 800) << "run " << run;
        EXPECT_FALSE(World::HasScene("SinglePlayer")) << "run " << run;
    }
    EXPECT_NE(lines[0].find("kills"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_TRUE(mine.AllEntries().empty());
}

// The title's layout part by name, with its place summed over its parents (canvas units).
bool FindPart(const nlohmann::json& node, const std::string& name, Vec2 origin, Vec2& at,
              nlohmann::json& found) {
    if (node.contains("pos"))
        origin += Vec2(node["pos"][0].get<float>(), node["pos"][1].get<float>());
    if (node.value("name", "") == name) {
        at = origin;
        found = node;
        return true;
    }
    for (const auto& child : node.value("children", nlohmann::json::array()))
        if (FindPart(child, name, origin, at, found)) return true;
    return false;
}

TEST_F(GameRunTest, AHeadlessScreenshotShowsTheTitleAsLaidOut) {
    Options o;
    o.headless = true;
    o.dataDir = dir;
    o.screenshotAt = 1;
    o.screenshotFile = dir + "/shot.png";
    ASSERT_EQ(RunGame(o), 0);
    ImageFile shot;
    ASSERT_TRUE(shot.Read(o.screenshotFile));
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    EXPECT_GE(shot.DistinctColours(16), 12);  // sky, hills, figures, banner, buttons, text

    // Just inside the top edge of SINGLE PLAYER, above its label: the button's own green.
    std::ifstream in(std::string(GAME_ASSET_DIR) + "/ui/main_menu.json");
    const nlohmann::json layout = nlohmann::json::parse(in);
    Vec2 at;
    nlohmann::json button;
    ASSERT_TRUE(FindPart(layout, "BtnSinglePlayer", {0, 0}, at, button));
    const float top = at.y + button["size"][1].get<float>() * 0.4f;  // canvas units, y up
    const uint32_t pixel = shot.At(640 + int(at.x), 360 - int(top));
    const std::string fill = button["image"]["color"];
    const uint32_t want = uint32_t(std::stoul(fill.substr(1, 6), nullptr, 16));
    for (int shift : {16, 8, 0})
        EXPECT_NEAR(int((pixel >> (shift + 8)) & 0xff), int((want >> shift) & 0xff), 12)
            << std::hex << pixel;
}

TEST_F(GameRunTest, TheSaveFileAloneHoldsEverythingOnceTheGameHasClosed) {
    // A player who copies save.db after quitting, without the files SQLite keeps beside it,
    // has the whole save: the game folds its log into the file as it closes.
    Options o = Headless(120);
    o.autoplay = true;
    o.spread = 30;
    o.seed = 7;
    ASSERT_EQ(RunGame(o), 0);
    namespace fs = std::filesystem;
    const std::string alone = dir + "/alone";
    fs::create_directory(alone);
    fs::copy_file(dir + "/save.db", alone + "/save.db");
    const KeyValueStore::Entries whole = SqliteStore::Open(dir + "/save.db")->AllEntries();
    ASSERT_GT(whole.size(), 20u);
    auto copy = SqliteStore::Open(alone + "/save.db");
    EXPECT_EQ(copy->setAsidePath(), "");
    EXPECT_EQ(copy->AllEntries(), whole);
}

TEST_F(GameRunTest, SetOfAnUnknownKeyWarnsWithTheNearestKnownOneAndStillStoresIt) {
    Options o = Headless(0.1f);
    o.sets = {{"Levle", 7}};
    LogLines log;
    ASSERT_EQ(RunGame(o), 0);
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "--set Levle: the game never reads this key (nearest known: Level)"));
    auto save = SaveAfterRun();
    EXPECT_EQ(save->GetInt("Levle"), 7);
    EXPECT_EQ(save->GetInt("Level"), 1);
}

// A data folder named on the command line that the game cannot keep anything in ends the
// start with status 2 and what was expected, before anything is played or written.
TEST_F(GameRunTest, ADataFolderTheGameCannotUseIsRefusedAtStart) {
    const std::string file = dir + "/a-file";
    std::ofstream(file) << "not a folder";
    const std::vector<std::string> unusable = {
        file,        file + "/inside",
        "/proc",     "/proc/spear-ragdoll-data",
        "/dev/null", dir + "/" + std::string(300, 'd'),
    };
    for (const std::string& dataDir : unusable) {
        SCOPED_TRACE(dataDir.substr(0, 80));
        Options o = Headless(0.1f);
        o.dataDir = dataDir;
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunGame(o), 2);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("--data-dir takes a folder the game can write to"), std::string::npos)
            << err;
        EXPECT_NE(err.find(dataDir.substr(0, 80)), std::string::npos) << err;
    }
    EXPECT_EQ(std::filesystem::file_size(file), 12u);
    // A folder that does not exist yet is made.
    Options o = Headless(0.1f);
    o.dataDir = dir + "/new/data";
    EXPECT_EQ(RunGame(o), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir + "/new/data/save.db"));
}

// The settings name the save, log and analytics files; a name that is not a plain file name
// inside the data folder is refused with a log line, and the game's own name is used.
TEST_F(GameRunTest, TheSavesNameFromTheSettingsStaysInsideTheDataFolder) {
    namespace fs = std::filesystem;
    const std::string assets = dir + "/assets", data = dir + "/data";
    fs::create_directories(assets + "/config");
    for (const auto& entry : fs::directory_iterator(Assets::Dir()))
        if (entry.path().filename() != "config")
            fs::create_directory_symlink(entry.path(),
                                         assets + "/" + entry.path().filename().string());
    for (const auto& entry : fs::directory_iterator(Assets::Dir() + "/config"))
        if (entry.path().filename() != "settings.json")
            fs::create_symlink(entry.path(),
                               assets + "/config/" + entry.path().filename().string());
    std::ifstream in(Assets::Dir() + "/config/settings.json");
    const nlohmann::json shipped = nlohmann::json::parse(in);
    const std::string notes = dir + "/notes.txt";
    struct Case {
        const char* key;
        std::string name;
        const char* fallback;
    };
    const std::vector<Case> cases = {
        {"saveFile", "../notes.txt", "save.db"},
        {"saveFile", notes, "save.db"},
        {"saveFile", "saves/save.db", "save.db"},
        {"saveFile", "..", "save.db"},
        {"saveFile", "", "save.db"},
        {"logFile", "../notes.txt", "game.log"},
        {"analyticsFile", "../notes.txt", "analytics.jsonl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.name);
        fs::remove_all(data);
        std::ofstream(notes) << "my notes";
        nlohmann::json settings = shipped;
        settings[c.key] = c.name;
        std::ofstream(assets + "/config/settings.json") << settings.dump();
        EngineContext game({.assets = assets});
        LogLines log;
        Options o = Headless(0.5f);
        o.dataDir = data;
        const int status = RunGame(o);
        const std::vector<std::string> errors = log.At(LogLevel::Error);
        EXPECT_EQ(status, 0);
        std::ifstream kept(notes);
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(kept), {}) == "my notes")
            << "the file outside the data folder was changed";
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_EQ(entry.path().filename().string().find("notes.txt."), std::string::npos)
                << entry.path();
        EXPECT_TRUE(fs::is_regular_file(data + "/" + c.fallback));
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.find(c.key) != std::string::npos && e.find(c.fallback) != std::string::npos;
        })) << (errors.empty() ? "no error logged" : errors.front());
    }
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

// A number of the bot's summary line by its name ("kills 51", "best 32").
int SummaryNumber(const std::string& summary, const std::string& name) {
    std::smatch m;
    if (!std::regex_search(summary, m, std::regex("\\b" + name + " (-?[0-9]+)"))) {
        ADD_FAILURE() << "no '" << name << "' in: " << summary;
        return -1;
    }
    return std::stoi(m[1]);
}

// The analytics events of the run, in order, with their score where they carry one.
std::vector<std::pair<std::string, int>> Events(const std::string& dir) {
    std::vector<std::pair<std::string, int>> events;
    std::ifstream in(dir + "/analytics.jsonl");
    std::string line;
    const std::regex event("\"event\":\"([A-Za-z]+)\""), score("\"score\":(-?[0-9]+)");
    while (std::getline(in, line)) {
        std::smatch m, s;
        if (!std::regex_search(line, m, event)) continue;
        events.push_back({m[1], std::regex_search(line, s, score) ? std::stoi(s[1]) : 0});
    }
    return events;
}

TEST_P(GameRunByAds, TheBotPlaysOnThroughItsDeathsAndTheSaveAgreesWithIt) {
    const std::string mode = GetParam();
    Options o;
    o.headless = true;
    o.autoplay = true;
    o.dataDir = dir;
    o.seed = 1;
    o.duration = 300;
    o.spread = 15;  // a careless thrower, so that he dies, is revived once and dies again
    o.sets = {{"Level", 10}};
    o.ads = mode;
    testing::internal::CaptureStdout();
    ASSERT_EQ(RunGame(o), 0);
    const std::string summary = testing::internal::GetCapturedStdout();
    SCOPED_TRACE(summary);
    auto save = SqliteStore::Open(dir + "/save.db");

    // Every number of the line against what happened.
    const int kills = SummaryNumber(summary, "kills");
    EXPECT_GT(kills, 0);
    EXPECT_EQ(SummaryNumber(summary, "archers") + SummaryNumber(summary, "runners") +
                  SummaryNumber(summary, "casters"),
              kills);
    EXPECT_LE(SummaryNumber(summary, "headshots"), kills);
    EXPECT_EQ(SummaryNumber(summary, "levels completed"), save->GetInt("Level") - 10);
    EXPECT_GE(save->GetInt("Level"), 11);
    EXPECT_EQ(SummaryNumber(summary, "coins"), save->GetInt("Coin"));
    // 300 game seconds; a slow finish (a quarter pace for 0.22 game seconds) adds up to 40
    // steps to a headshot or a boss.
    EXPECT_GE(SummaryNumber(summary, "frames"), 300 * 60);
    EXPECT_LE(SummaryNumber(summary, "frames"), 300 * 60 + 40 * kills);

    int gameOvers = 0, revives = 0, bestOfRuns = 0, scoreOfEndedRuns = 0;
    bool revivedThenDied = false, revivedLast = false;
    for (const auto& [name, score] : Events(dir)) {
        if (name == "WatchVideoAds" && mode == "ready") {
            ++revives;  // the bot asks for no other video, and a ready one always plays
            revivedLast = true;
        }
        if (name == "GameOver") {
            ++gameOvers;
            bestOfRuns = std::max(bestOfRuns, score);
            scoreOfEndedRuns += score;
            revivedThenDied |= revivedLast;
            revivedLast = false;
        }
    }
    EXPECT_GE(gameOvers, 1);
    // Each death is a revive or a game over, but for one the run may end on.
    const int deaths = SummaryNumber(summary, "player deaths");
    EXPECT_GE(deaths, gameOvers + revives);
    EXPECT_LE(deaths, gameOvers + revives + 1);
    if (mode == "ready") {
        EXPECT_TRUE(revivedThenDied) << "no run was revived and then lost";
    }
    // The best score is the best ended run; the score counts every run, and the one still going.
    EXPECT_EQ(SummaryNumber(summary, "best"), save->GetInt("BestScore"));
    EXPECT_EQ(save->GetInt("BestScore"), bestOfRuns);
    EXPECT_GE(SummaryNumber(summary, "score"), scoreOfEndedRuns);
}

// The duel bot plays player 1 against the computer and ends after the duels asked for, with a
// line for each that agrees with itself and a summary that adds them up.
TEST_F(GameRunTest, TheDuelBotPlaysTheComputerForTheDuelsAskedFor) {
    Options o;
    o.headless = true;
    o.autoplay = true;
    o.dataDir = dir;
    o.seed = 4;
    o.scene = "TwoPlayer";
    o.opponent = "hard";
    o.duels = 2;
    testing::internal::CaptureStdout();
    ASSERT_EQ(RunGame(o), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    std::istringstream lines(out);
    std::string line;
    int duels = 0, won1 = 0;
    while (std::getline(lines, line)) {
        int a = -1, b = -1, w = 0;
        if (std::sscanf(line.c_str(), "duel: player1 %d, player2 %d, winner player%d", &a, &b,
                        &w) != 3)
            continue;
        ++duels;
        EXPECT_EQ(std::max(a, b), 10) << line;
        EXPECT_EQ(w, a > b ? 1 : 2) << line;
        won1 += w == 1;
    }
    EXPECT_EQ(duels, 2) << out;
    EXPECT_NE(out.find("duels: 2 against hard, player1 won " + std::to_string(won1) +
                       ", player2 won " + std::to_string(2 - won1)),
              std::string::npos)
        << out;
    auto save = SqliteStore::Open(dir + "/save.db");
    EXPECT_EQ(save->GetInt("DuelVsComputer"), 1);
    EXPECT_EQ(save->GetInt("DuelDifficulty"), 2);
}

// The duels the bot plays against a level on a fresh save, as the game's own command runs them
// (--scene TwoPlayer --autoplay --opponent L --duels N --seed 1 --spread D --headless): the
// bot's and the computer's points summed over the duels, and the bot's wins.
struct DuelTally {
    int bot = 0, computer = 0, botWins = 0;
};
DuelTally BotDuels(const std::string& dir, const char* opponent, int duels, float spread) {
    Options o;
    o.headless = true;
    o.autoplay = true;
    o.dataDir = dir + "/" + opponent + std::to_string(int(spread));
    o.seed = 1;
    o.scene = "TwoPlayer";
    o.opponent = opponent;
    o.duels = duels;
    o.spread = spread;
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunGame(o), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    DuelTally t;
    std::istringstream lines(out);
    std::string line;
    int played = 0;
    while (std::getline(lines, line)) {
        int a = -1, b = -1;
        if (std::sscanf(line.c_str(), "duel: player1 %d, player2 %d", &a, &b) != 2) continue;
        ++played;
        t.bot += a, t.computer += b, t.botWins += a > b;
    }
    EXPECT_EQ(played, duels) << out;
    return t;
}

// The computer's levels are worth their names: the bot (a steady thrower) beats EASY in most
// duels and HARD beats the bot in most.
TEST_F(GameRunTest, TheBotBeatsEasyAndHardBeatsTheBot) {
    EXPECT_GT(BotDuels(dir, "easy", 12, 3).botWins, 6);
    EXPECT_LT(BotDuels(dir, "hard", 12, 3).botWins, 6);
}

// The levels are a ladder: against the same fair player (the bot off by up to 10 degrees
// either way) EASY loses clearly, NORMAL is close and HARD wins clearly.
TEST_F(GameRunTest, TheDuelLevelsClimbAgainstTheSamePlayer) {
    // Ten duels a level: three leave NORMAL's even match to a few lucky points.
    constexpr int kDuels = 10;
    const DuelTally easy = BotDuels(dir, "easy", kDuels, 10);
    const DuelTally normal = BotDuels(dir, "normal", kDuels, 10);
    const DuelTally hard = BotDuels(dir, "hard", kDuels, 10);
    // Points the computer wins by, a duel.
    auto margin = [](const DuelTally& t) { return float(t.computer - t.bot) / kDuels; };
    EXPECT_LT(margin(easy), -4) << "EASY " << easy.computer << " to the bot's " << easy.bot;
    EXPECT_GT(margin(normal), -3.3f) << "NORMAL " << normal.computer << " to " << normal.bot;
    EXPECT_LT(margin(normal), 3.3f) << "NORMAL " << normal.computer << " to " << normal.bot;
    EXPECT_GT(margin(hard), 2.7f) << "HARD " << hard.computer << " to the bot's " << hard.bot;
    EXPECT_LT(margin(easy), margin(normal));
    EXPECT_LT(margin(normal), margin(hard));
}

INSTANTIATE_TEST_SUITE_P(Videos, GameRunByAds, testing::Values("ready", "none", "fail"));

}  // namespace

namespace {
// An hour of the bot's play on a fresh save: the achievements' counts are the run's kills by
// kind as its summary line gives them, every achievement those counts reach is unlocked, and
// the bot claimed each of them on the achievements list between runs.
TEST_F(GameRunTest, AnHourOfAutoplayLeavesAchievementsThatAgreeWithTheRun) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an hour of play takes over ten minutes under the sanitizers; the plain "
                    "build plays it";
#endif
    Options o = Headless(3600);
    o.seed = 4;
    o.autoplay = true;
    testing::internal::CaptureStdout();
    ASSERT_EQ(RunGame(o), 0);
    const std::string summary = testing::internal::GetCapturedStdout();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        summary, m, std::regex(R"(kills (\d+) \(archers (\d+), runners (\d+), casters (\d+)\))")))
        << summary;
    const int kills = std::stoi(m[1]), archers = std::stoi(m[2]), runners = std::stoi(m[3]),
              casters = std::stoi(m[4]);
    auto save = SaveAfterRun();
    EXPECT_EQ(save->GetInt("property_NumberKillArcher"), archers);
    EXPECT_EQ(save->GetInt("property_NumberKillRunner"), runners);
    EXPECT_EQ(save->GetInt("property_NumberKillMagic"), casters);
    EXPECT_EQ(save->GetInt("property_NumberKillEnemy"), kills);
    const int played = save->GetInt("property_PlaySeconds");
    EXPECT_GT(played, 1800);  // most of the hour is play; menus and videos are not
    EXPECT_LE(played, 3600);
    const std::pair<const char*, bool> reached[] = {
        {"Play30Minutes", played >= 1800},    {"Kill100Archer", archers >= 100},
        {"Kill1000Archer", archers >= 1000},  {"Kill100Runner", runners >= 100},
        {"Kill1000Runner", runners >= 1000},  {"Kill100Magic", casters >= 100},
        {"Kill10000Magic", casters >= 10000}, {"Kill500Enemy", kills >= 500},
        {"Kill1000Enemy", kills >= 1000},     {"Kill5000Enemy", kills >= 5000}};
    int unlocked = 0;
    for (auto [name, due] : reached) {
        EXPECT_EQ(save->GetInt(std::string("achievement_") + name), due ? 1 : 0) << name;
        EXPECT_EQ(save->GetInt(std::string("claim_") + name), due ? 1 : 0) << name;
        unlocked += due;
    }
    EXPECT_GE(unlocked, 4) << summary;
}
}  // namespace
