// Replays: a run kept in the data folder plays back to the same end, step for step, and a
// file that was damaged, made by another build or changed in one press does not pass as it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "LocalHttpServer.h"
#include "app/AutoPlayer.h"
#include "app/Game.h"
#include "app/ReplayShelf.h"
#include "characters/CharacterBase.h"
#include "platform/Assets.h"
#include "platform/BuildId.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Physics.h"
#include "platform/Replay.h"
#include "platform/Store.h"
#include "platform/TestEvents.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "player/Lancor.h"
#include "services/Promotion.h"
#include "session/GameManager.h"

namespace {

// What a run printed, and its exit status.
struct Result {
    int status;
    std::string out;
};

class ReplayRun : public testing::Test {
  protected:
    std::string dir;
    void SetUp() override {
        std::string templ = testing::TempDir() + "replay-XXXXXX";
        dir = mkdtemp(templ.data());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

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
    ASSERT_EQ(Record("moved", 4, 90).status, 0);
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

// A screen resized during a run (a window dragged, a phone turned) is kept with its step: the
// replay takes the same sizes at the same steps and comes to the same end.
TEST_F(ReplayRun, AScreenResizedDuringARunReplaysToTheSameEnd) {
    Options o;
    o.headless = true;
    o.autoplay = true;
    o.seed = 6;
    o.dataDir = dir + "/resized";
    o.duration = 60;
    testing::internal::CaptureStdout();
    {
        GameSession game(o);
        ASSERT_EQ(game.Start(), 0);
        const struct {
            double at;
            int width, height;
        } sizes[] = {{8, 960, 720}, {20, 1680, 720}, {35, 1280, 720}};
        for (const auto& size : sizes) {
            while (game.world().time.time < size.at) ASSERT_TRUE(game.Frame());
            game.engine().Resize(size.width, size.height);
            EXPECT_EQ(Screen::width, size.width);
        }
        while (game.Frame()) {
        }
        EXPECT_EQ(game.Finish(), 0);
    }
    const std::string played = testing::internal::GetCapturedStdout();
    ::Replay kept;
    std::string why;
    ASSERT_TRUE(::Replay::Load(LastRun("resized"), kept, why)) << why;
    std::string resizes;
    for (const ReplayEvent& e : kept.events)
        if (e.kind == ReplayEvent::Kind::Resize)
            resizes += std::to_string(e.width) + "x" + std::to_string(e.height) + " ";
    EXPECT_EQ(resizes, "960x720 1680x720 1280x720 ");
    ::Replay decoded;
    ASSERT_TRUE(::Replay::Decode(kept.Encode(), decoded, why)) << why;
    EXPECT_EQ(decoded.events, kept.events);

    const Result replayed = Replay(LastRun("resized"));
    EXPECT_EQ(replayed.status, 0) << replayed.out;
    EXPECT_EQ(Figures(replayed.out), Figures(played));
}

// A person's game played a pass at a time, fingers going through the window's own events.
struct PlayedGame {
    GameSession game;
    explicit PlayedGame(const Options& o) : game(o) {}
    GameObject* Shown(const char* name) const {
        GameObject* o = game.world().FindObject(name);
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    // Passes until `done` holds, for at most `seconds` of game time; whether it came.
    template <class Done>
    bool Until(Done&& done, double seconds) {
        const double until = game.world().time.time + seconds;
        while (!done())
            if (game.world().time.time > until || !game.Frame()) return false;
        return true;
    }
    // A second of game time: panels coming in take no taps.
    void Settle() {
        Until([] { return false; }, 1);
    }
    void Finger(FingerAction action, const Vec2& at) {
        ASSERT_TRUE(TestEvents::PushFinger(action, 1, at));
        game.Frame();
    }
    void Tap(const char* name) {
        GameObject* part = Shown(name);
        ASSERT_NE(part, nullptr) << name << " is not on the screen";
        const Vec2 at = part->GetComponent<UIRect>()->ScreenCenter();
        Finger(FingerAction::Down, at);
        Finger(FingerAction::Up, at);
    }
    // From the title (or the level menu) a run on the field, played to its end: throws at
    // the enemies as they come, some a little off, pressed and pulled back through the
    // window's events, until the archers win; no to the offers on the way (the shield's
    // video, a revive).
    void PlayARun() {
        ASSERT_TRUE(Until(
            [&] {
                for (const char* on : {"BtnSkip", "BtnSinglePlayer"})
                    if (Shown(on)) {
                        Settle();
                        Tap(on);
                    }
                return Shown("BtnPlay") && !Shown("BtnSkip");
            },
            30));
        Settle();
        Tap("BtnPlay");
        GameManager& gm = *GameManager::Instance();
        ASSERT_EQ(gm.gameState, GAME_STATE::PLAYING);
        const double giveUp = game.world().time.time + 600;
        for (int i = 0; !Shown("BtnReplayLastRun"); ++i) {
            ASSERT_LT(game.world().time.time, giveUp) << "the run never ended";
            for (const char* no : {"BtnShieldNo", "BtnReviveNo"})
                if (Shown(no)) {
                    Settle();
                    Tap(no);
                }
            CharacterBase* enemy = nullptr;
            for (auto& e : gm.lstEnemy)
                if (e && e->IsAlive() && e->ragdoll.part(RagdollPart::Head)) enemy = e.get();
            ThrowerBase& thrower = *gm.thrower();
            Vec3 press, pull;
            const float off = float(i * 7 % 11 - 5) * 1.5f;
            if (!enemy || !thrower.mIsHaveArrow || gm.gameState != GAME_STATE::PLAYING ||
                !AutoPlayer::PlanThrow(
                    thrower, enemy->ragdoll.part(RagdollPart::Head)->transform().position(), off, 1,
                    press, pull)) {
                game.Frame();
                continue;
            }
            Camera* camera = Camera::main();
            Finger(FingerAction::Down, camera->WorldToScreenPoint(press));
            for (int k = 0; k < 12; ++k)
                Finger(FingerAction::Move, camera->WorldToScreenPoint(pull) + Vec2(k % 2, 0));
            Finger(FingerAction::Up, camera->WorldToScreenPoint(pull));
            Settle();
        }
    }
};

// A session that fetches MORE GAMES' catalogue from `catalogue` (as a build set up so would),
// played until it ends; its exit status and what it printed.
template <class Play>
Result PlayFetchingFrom(const Options& o, const std::string& catalogue, Play&& play) {
    testing::internal::CaptureStdout();
    PlayedGame p(o);
    int status = p.game.Start();
    if (status == 0) {
        Promotion::Instance()->url = catalogue;
        play(p);
        while (p.game.Frame()) {
        }
        status = p.game.Finish();
    }
    return {status, testing::internal::GetCapturedStdout()};
}

// MORE GAMES from the web: the catalogue and its picture come whenever the network has them,
// so the replay keeps each answer with the step it came on, and plays the run to the same end
// with the web gone.
TEST_F(ReplayRun, WebAnswersComeBackAtTheirStepsInTheReplay) {
    Options o;
    o.headless = true;
    o.seed = 12;
    o.dataDir = dir + "/web";
    std::string catalogueUrl;
    {
        LocalHttpServer server;
        const std::string picture = server.Url("/tower.png");
        const nlohmann::json games =
            nlohmann::json::array({{{"name", "Tower Tumble"},
                                    {"android_id", "com.spearstudio.towertumble"},
                                    {"ios_id", ""},
                                    {"image_landscape", picture},
                                    {"image_portrait", picture}},
                                   {{"name", "Sky Lancer"},
                                    {"android_id", "com.spearstudio.skylancer"},
                                    {"ios_id", ""},
                                    {"image_landscape", picture},
                                    {"image_portrait", picture}}});
        const std::string catalogue = nlohmann::json{{"enable", true}, {"games", games}}.dump();
        server.Body("/catalogue.json", catalogue);
        std::ifstream png(Assets::Path("promo/tower_tumble_landscape.png"), std::ios::binary);
        server.Body("/tower.png", {std::istreambuf_iterator<char>(png), {}}, "image/png");
        catalogueUrl = server.Url("/catalogue.json");
        o.duration = 600;  // the run ends well before
        const Result played = PlayFetchingFrom(o, catalogueUrl, [](PlayedGame& p) {
            ASSERT_TRUE(p.Until([&] { return p.Shown("BtnMoreGames") != nullptr; }, 10));
            p.Settle();
            p.Tap("BtnMoreGames");
            // The answers take what the network takes: some milliseconds of wall time.
            ASSERT_TRUE(p.Until(
                [&] {
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                    return p.Shown("BtnPromoNo") != nullptr;
                },
                60))
                << "no offer came";
            p.Settle();
            p.Tap("BtnPromoNo");
            p.PlayARun();
        });
        ASSERT_EQ(played.status, 0) << played.out;

        ::Replay kept;
        std::string why;
        ASSERT_TRUE(::Replay::Load(LastRun("web"), kept, why)) << why;
        ASSERT_EQ(kept.answers.size(), 2u);
        EXPECT_EQ(kept.answers[0].body, catalogue);
        EXPECT_TRUE(kept.answers[1].ok);
        EXPECT_LT(kept.answers[0].step, kept.answers[1].step);
        EXPECT_LT(kept.answers[1].step, kept.runStartStep);
    }
    // The web is gone: the replay has what it needs.
    Options again;
    again.headless = again.verify = true;
    again.replayFile = LastRun("web");
    const Result verified = PlayFetchingFrom(again, catalogueUrl, [](PlayedGame&) {});
    EXPECT_EQ(verified.status, 0);
    EXPECT_EQ(verified.out.rfind("verified: ", 0), 0u) << verified.out;
}

// REPLAY LAST RUN on the result panel, tapped as a player would: the run just played shows
// again under the REPLAY banner (a tap makes it 2x) and comes to the same line, then the game
// goes on on the player's own save.
TEST_F(ReplayRun, ReplayLastRunFromTheResultPanelPlaysTheRunAgainUnderItsBanner) {
    Options o;
    o.headless = true;
    o.seed = 11;
    o.dataDir = dir + "/ghost";
    PlayedGame p(o);
    ASSERT_EQ(p.game.Start(), 0);
    p.PlayARun();
    ::Replay kept;
    std::string why;
    ASSERT_TRUE(::Replay::Load(LastRun("ghost"), kept, why)) << why;
    EXPECT_EQ(kept.summary.rfind("run: ", 0), 0u) << kept.summary;
    const int coins = Prefs::GetInt("Coin");

    p.Settle();
    p.Tap("BtnReplayLastRun");
    ASSERT_TRUE(p.game.showingReplay());
    // Up over the title the run began on, and still up once it goes to the field.
    auto bannerText = [&] {
        GameObject* banner = p.Shown("txtReplayBanner");
        return banner ? banner->GetComponent<UIText>()->text : "(no REPLAY banner)";
    };
    EXPECT_EQ(bannerText().rfind("REPLAY 1x", 0), 0u) << bannerText();
    // Into the run itself, then a tap: twice as fast.
    ASSERT_TRUE(
        p.Until([&] { return p.game.world().time.frameCount > kept.runStartStep + 60; }, 300));
    p.Finger(FingerAction::Down, {10, 10});
    p.Finger(FingerAction::Up, {10, 10});
    EXPECT_EQ(bannerText().rfind("REPLAY 2x", 0), 0u) << bannerText();
    const uint64_t before = p.game.world().time.frameCount;
    p.game.Frame();
    EXPECT_EQ(p.game.world().time.frameCount, before + 2);
    ASSERT_TRUE(p.Until([&] { return !p.game.showingReplay(); }, 600));

    EXPECT_EQ(p.game.lastReplayMismatch(), "");
    EXPECT_EQ(p.game.lastReplayLine(), kept.summary);
    // Back on the player's own save, the title showing.
    EXPECT_TRUE(p.Until([&] { return p.Shown("BtnSinglePlayer") != nullptr; }, 5));
    EXPECT_EQ(Prefs::GetInt("Coin"), coins);
    EXPECT_EQ(p.game.Finish(), 0);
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
                {300, ReplayEvent::Kind::Input, {K::TouchMove, -2, {-1.f, 1e6f}}},
                {310, ReplayEvent::Kind::Resize, {}, 960, 720}};
    // A picture's bytes are longer than any text the file holds.
    r.answers = {{20, 1, true, std::string(5000, '\x89'), ""}, {25, 0, false, "", "timed out"}};
    r.endStep = 400;
    r.summary = "run: score 1";
    r.endKeys = {{"Coin", 13}};
    const std::string bytes = r.Encode();
    ::Replay back;
    std::string why;
    ASSERT_TRUE(::Replay::Decode(bytes, back, why)) << why;
    EXPECT_EQ(back.events, r.events);
    EXPECT_EQ(back.answers, r.answers);
    EXPECT_EQ(back.startKeys, r.startKeys);
    EXPECT_EQ(back.endKeys, r.endKeys);
    EXPECT_EQ(back.scene, r.scene);
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(::Replay::Decode(bytes.substr(0, n), back, why)) << n;
}

}  // namespace
