// Replays: a run kept in the data folder plays back to the same end, step for step, and a
// file that was damaged, made by another build or changed in one press does not pass as it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Game.h"
#include "app/ReplayShelf.h"
#include "platform/BuildId.h"
#include "platform/Replay.h"
#include "platform/Store.h"

namespace {

class ReplayRun : public testing::Test {
  protected:
    std::string dir;
    KeyValueStore* previous = nullptr;
    void SetUp() override {
        std::string templ = testing::TempDir() + "replay-XXXXXX";
        dir = mkdtemp(templ.data());
        previous = &Prefs::Get();
    }
    void TearDown() override {
        Prefs::Install(previous);
        std::filesystem::remove_all(dir);
    }

    struct Result {
        int status;
        std::string out;
    };
    static Result Run(const Options& o) {
        testing::internal::CaptureStdout();
        const int status = RunGame(o);
        return {status, testing::internal::GetCapturedStdout()};
    }
    // The bot plays from a fresh save in `sub`; returns what it printed.
    Result Record(const std::string& sub, uint32_t seed, float seconds,
                  const std::string& scene = "", int duels = 0) {
        Options o;
        o.headless = true;
        o.autoplay = true;
        o.seed = seed;
        o.dataDir = dir + "/" + sub;
        o.duration = seconds;
        o.scene = scene;
        if (duels) {
            o.opponent = "hard";
            o.duels = duels;
        }
        return Run(o);
    }
    static Result Replay(const std::string& file, bool verify = false) {
        Options o;
        o.headless = true;
        o.replayFile = file;
        o.verify = verify;
        return Run(o);
    }
    std::string LastRun(const std::string& sub) const {
        return ReplayShelf(dir + "/" + sub).LastRun();
    }
};

// The printed lines, each without its wall time (the one figure no replay repeats).
std::string Figures(const std::string& out) {
    std::string lines, line;
    for (char c : out) {
        if (c != '\n') {
            line += c;
            continue;
        }
        if (size_t at = line.find(", wall seconds"); at != std::string::npos) line.resize(at);
        lines += line + "\n";
        line.clear();
    }
    return lines;
}

// What the run left in its save: the file's end must be the save's true end.
Replay::Keys SavedKeys(const std::string& dataDir) {
    auto store = SqliteStore::Open(dataDir + "/save.db");
    return store->AllEntries();
}

TEST_F(ReplayRun, ABotRunAndADuelMatchReplayToTheSameLineAndEnd) {
    struct Case {
        const char* name;
        uint32_t seed;
        float seconds;
        const char* scene;
        int duels;
    };
    for (const Case c : {Case{"single", 1, 600, "", 0}, Case{"duel", 4, -1, "TwoPlayer", 10}}) {
        SCOPED_TRACE(c.name);
        const Result played = Record(c.name, c.seed, c.seconds, c.scene, c.duels);
        ASSERT_EQ(played.status, 0) << played.out;
        const std::string file = LastRun(c.name);
        ASSERT_FALSE(file.empty());
        ::Replay kept;
        std::string why;
        ASSERT_TRUE(::Replay::Load(file, kept, why)) << why;
        EXPECT_EQ(kept.endKeys, ::Replay::Changed(kept.startKeys, SavedKeys(dir + "/" + c.name)));
        EXPECT_FALSE(kept.endKeys.empty());

        const Result replayed = Replay(file);
        EXPECT_EQ(replayed.status, 0) << replayed.out;
        EXPECT_EQ(Figures(replayed.out), Figures(played.out));
        if (c.duels) {
            EXPECT_NE(played.out.find("duels: 10 against hard"), std::string::npos);
        }
    }
}

TEST_F(ReplayRun, APressMovedByOneStepComesToAnotherEnd) {
    ASSERT_EQ(Record("moved", 3, 90).status, 0);
    ::Replay run;
    std::string why;
    ASSERT_TRUE(::Replay::Load(LastRun("moved"), run, why)) << why;
    const Result verified = Replay(LastRun("moved"), true);
    EXPECT_EQ(verified.status, 0);
    EXPECT_EQ(verified.out, "verified: score " + std::to_string(run.score) + ", kills " +
                                std::to_string(run.kills) + ", level " + std::to_string(run.level) +
                                "\n");
    // A throw's release (the end of a drag) halfway through, a step late.
    size_t release = run.events.size() / 2;
    while (release + 1 < run.events.size() &&
           !(run.events[release].input.kind == InputEvent::Kind::PointerUp &&
             run.events[release - 1].input.kind == InputEvent::Kind::PointerMove))
        ++release;
    ASSERT_LT(release + 1, run.events.size());
    ++run.events[release].step;
    ASSERT_GE(run.events[release + 1].step, run.events[release].step);
    const std::string moved = dir + "/moved.replay";
    ASSERT_TRUE(run.Save(moved));

    const Result replayed = Replay(moved);
    EXPECT_EQ(replayed.status, 1) << replayed.out;
    const Result refused = Replay(moved, true);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out.rfind("not verified: ", 0), 0u) << refused.out;
}

TEST_F(ReplayRun, ADamagedOrForeignReplayIsRefusedWithStatus2) {
    ASSERT_EQ(Record("refused", 5, 20).status, 0);
    const std::string file = LastRun("refused");
    ::Replay run;
    std::string why;
    ASSERT_TRUE(::Replay::Load(file, run, why)) << why;
    const std::string bytes = run.Encode();

    std::string flipped = bytes;
    flipped[bytes.size() / 2] ^= 0x10;
    ::Replay foreign = run;
    foreign.build = std::string(BuildIdentity()) + "-other";
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {{"flipped", flipped, "damaged"},
                          {"cut", bytes.substr(0, bytes.size() - 3), "damaged"},
                          {"empty", "", "not a replay"},
                          {"foreign", foreign.Encode(), "another build"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name + ".replay";
        {
            std::FILE* f = std::fopen(path.c_str(), "wb");
            std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
            std::fclose(f);
        }
        testing::internal::CaptureStderr();
        const Result replayed = Replay(path);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(replayed.status, 2);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        const Result verified = Replay(path, true);
        EXPECT_EQ(verified.status, 2);
        EXPECT_NE(verified.out.find("not verified: "), std::string::npos) << verified.out;
    }
}

// Every cut of a file reads as damaged, never as a shorter run.
TEST(ReplayFile, EventsRoundTripAndNoCutReadsAsAReplay) {
    ::Replay r;
    r.build = BuildIdentity();
    r.seed = 77;
    r.scene = "TwoPlayer";
    r.startKeys = {{"Coin", 12}, {"Level", -3}};
    using K = InputEvent::Kind;
    r.events = {{0, ReplayEvent::Kind::Input, {K::TouchDown, 3, {10.5f, 700.25f}}},
                {0, ReplayEvent::Kind::Input, {K::PointerDown, 0, {10.5f, 700.25f}}},
                {5, ReplayEvent::Kind::Leave, {}},
                {9, ReplayEvent::Kind::Return, {}},
                {9, ReplayEvent::Kind::Input, {K::KeyDown, int(Key::Space), {}}},
                {300, ReplayEvent::Kind::Input, {K::TouchMove, -2, {-1.f, 1e6f}}}};
    r.endStep = 400;
    r.summary = "run: score 1";
    r.endKeys = {{"Coin", 13}};
    const std::string bytes = r.Encode();
    ::Replay back;
    std::string why;
    ASSERT_TRUE(::Replay::Decode(bytes, back, why)) << why;
    EXPECT_EQ(back.events, r.events);
    EXPECT_EQ(back.startKeys, r.startKeys);
    EXPECT_EQ(back.endKeys, r.endKeys);
    EXPECT_EQ(back.scene, r.scene);
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(::Replay::Decode(bytes.substr(0, n), back, why)) << n;
}

}  // namespace
