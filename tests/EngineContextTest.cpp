// A run's engine state comes and goes with its context: what a test changes (the screen, the
// layer table, the save, the videos) is gone when it drops the context, and the next run
// starts from the same defaults and the same random draws.
#include <gtest/gtest.h>

#include <functional>

#include "LogLines.h"
#include "app/BotFinger.h"
#include "config/Interstitials.h"
#include "platform/Ads.h"
#include "platform/Assert.h"
#include "platform/AssetJson.h"
#include "platform/Assets.h"
#include "platform/EngineContext.h"
#include "platform/Graphics.h"
#include "platform/Http.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/Store.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "progress/AchievementManager.h"
#include "progress/DailyChallenge.h"
#include "progress/LevelManager.h"
#include "services/VideoAdsManager.h"

namespace {

// Two runs are nested in turn inside a context whose settings differ from the defaults. Each must
// start from the defaults and not from its surroundings, and the outer settings must be back once
// both are gone.
TEST(EngineContext, ARunStartsFromTheDefaultsAndLeavesNothingBehind) {
    MemoryStore outer, inner;
    ScriptedAds outerAds{true}, innerAds{false};
    EngineContext outside(
        {.store = &outer, .ads = &outerAds, .screenWidth = 800, .screenHeight = 600});
    const std::string assetsBefore = Assets::Dir();
    Physics2D::IgnoreLayerCollision(8, 9);  // what the scene outside set up for itself
    Physics2D::gravity = {0, -5};
    std::vector<int> draws[2];
    for (auto& run : draws) {
        // Lives for one pass of the loop; its end puts the outer state back before the next pass
        // begins.
        EngineContext engine(
            {.store = &inner, .ads = &innerAds, .seed = 7, .assets = "/elsewhere/assets"});
        EXPECT_EQ(Assets::Dir(), "/elsewhere/assets");
        EXPECT_EQ(&Prefs::Get(), &inner);
        EXPECT_EQ(&Ads::Get(), &innerAds);
        // The outer screen is 800 by 600, so these values can come only from the defaults.
        EXPECT_EQ(Screen::width, 1280);
        EXPECT_EQ(Screen::height, 720);
        EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 9));
        // On the second pass this shows that the pair set at the end of the first is gone.
        EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 10));
        EXPECT_EQ(Physics2D::gravity, Physics2D::kDefaultGravity);
        // Both runs are seeded with 7, so their five draws must match one for one.
        for (int i = 0; i < 5; ++i) run.push_back(Random::Range(0, 1000));
        // These changes come after the checks, so the second pass and the outer context are what
        // would notice them leaking.
        Physics2D::IgnoreLayerCollision(8, 10);  // what this run's scene sets up
        Physics2D::gravity = {0, -20};
        Screen::width = 960;
    }
    EXPECT_EQ(draws[0], draws[1]);
    EXPECT_EQ(Assets::Dir(), assetsBefore);
    // The outer pair is back, while the pair set by the runs never reached this table.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 9));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 10));
    EXPECT_EQ(Physics2D::gravity, Vec2(0, -5));
    EXPECT_EQ(Screen::width, 800);
    EXPECT_EQ(Screen::height, 600);
    EXPECT_EQ(&Prefs::Get(), &outer);
    EXPECT_EQ(&Ads::Get(), &outerAds);
}

// A web client that never answers.
struct Offline : HttpClient {
    // Drops the callback, so a request made here stays unanswered.
    void Get(const std::string&, const HttpLimits&, Callback) override {}
    void Deliver() override {}
};

// Three contexts deep: a session, a run inside it and one more inside the run. Each sees only its
// own registrations and pacing, and when one ends, the one around it is current again with its own
// state intact.
TEST(EngineContext, WhatARunRegistersLoadsAndPacesGoesWithIt) {
    EngineContext session(EngineContext::Setup{});
    Offline offline;
    // Kept as an address, to check later that the very same client is back and not merely a
    // similar one.
    HttpClient* httpBefore = &Http::Get();
    Interstitials::SetPacing({0, 10});
    {
        EngineContext run({.http = &offline});
        EXPECT_EQ(&Http::Get(), &offline);
        EXPECT_EQ(&EngineContext::Current(), &run);
        World::RegisterScene("OnlyInThisRun", [](World& w) { w.CreateObject("here"); });
        Prefabs::Register("OnlyInThisRun", [](GameObject&) {});
        EXPECT_TRUE(World::HasScene("OnlyInThisRun"));
        // The pacing of the session outside is not this run's.
        EXPECT_EQ(Interstitials::CurrentPacing().minPlaySeconds,
                  Interstitials::Pacing{}.minPlaySeconds);
        {
            // A nested context starts with empty registries; it does not look names up in the run
            // around it.
            EngineContext inner(EngineContext::Setup{});
            EXPECT_FALSE(World::HasScene("OnlyInThisRun"));
            EXPECT_EQ(Prefabs::Find("OnlyInThisRun"), nullptr);
        }
        EXPECT_EQ(&EngineContext::Current(), &run);
        EXPECT_NE(Prefabs::Find("OnlyInThisRun"), nullptr);
    }
    EXPECT_EQ(&EngineContext::Current(), &session);
    EXPECT_FALSE(World::HasScene("OnlyInThisRun"));
    EXPECT_EQ(Prefabs::Find("OnlyInThisRun"), nullptr);
    EXPECT_EQ(&Http::Get(), httpBefore);
    EXPECT_EQ(Interstitials::CurrentPacing().minPlaySeconds, 10);  // the session's own again
}

// What one run leaves in its context is there for the rest of that run, and the next run
// starts without it.
TEST(EngineContext, TwoRunsInARowShareNothingOfWhatTheFirstLeft) {
    int opened = 0;
    int answered = 0;
    // Outlives both contexts of every case, so its counts keep adding up. The helpers below
    // therefore compare with a count taken just before.
    LogLines log;
    auto askWithoutAClient = [&] {
        // With no client installed, Get() still gives something to ask. The request waits there
        // until Deliver is called, which answers it.
        Http::Install(nullptr);
        Http::Get().Get("https://example.com/promotion.json", {},
                        [&](const HttpResult&) { ++answered; });
    };
    // Told at most once a run: a broken invariant and a bad entry in an asset file.
    auto toldOfABrokenInvariant = [&] {
        const int before = log.Count(LogLevel::Error, "a place broken in each run");
        // The invariant is broken on purpose, so a failed assert must not stop the test; stopping
        // is switched back on right after.
        SetGameAssertsStop(false);
        // A string literal is never null, so its negation is false and the assert fails with the
        // text in its message.
        const bool held = GAME_ASSERT(!"a place broken in each run");
        SetGameAssertsStop(true);
        return !held && log.Count(LogLevel::Error, "a place broken in each run") > before;
    };
    auto toldOfABadEntry = [&] {
        const int before = log.Count(LogLevel::Warning, "told-each-run.json");
        // The entry is text where a number is asked for, which brings a warning naming the file.
        AssetJson::Parse(R"({"speed": "fast"})", "told-each-run.json").value("speed", 1.f);
        return log.Count(LogLevel::Warning, "told-each-run.json") > before;
    };
    auto warnsFor = [&](const char* sprite) {
        // Counts warnings of any text, so nothing else may warn between the two counts.
        const int before = log.Count(LogLevel::Warning);
        Sprites::Get(sprite);
        return log.Count(LogLevel::Warning) > before;
    };
    // leave changes something in the current context, and gone tells whether that change is
    // absent. Some looks also act, such as drawing a number or asking again, so each is called
    // once per context.
    struct Case {
        const char* what;
        std::function<void()> leave;
        std::function<bool()> gone;
    };
    const Case cases[] = {
        {"a finger held on the screen",
         [] {
             Input::PointerDown({40, 40});
         },
         [] { return !Input::GetMouseButton(0) && Input::touchCount() == 0; }},
        {"a page opener",
         [&] { SetPageOpener([&](const std::string&) { return ++opened, true; }); },
         [&] {
             const int before = opened;
             // Tells by the counter whether the opener left by the first run is still called.
             OpenURL("https://example.com/more-games");
             return opened == before;
         }},
        {"the day the run plays as", [] { DailyChallenge::SetToday(20000); },
         [] { return DailyChallenge::Today() == DailyChallenge::UtcToday(); }},
        {"the bot's draws", [] { BotDice().Seed(99); },
         [] {
             // A stream nobody has seeded gives the draw expected from untouched bot dice; dice
             // seeded with 99 must give another.
             RandomStream fresh;
             return BotDice().Range(0, 1 << 30) == fresh.Range(0, 1 << 30);
         }},
        {"a sprite made for an unlisted name", [&] { warnsFor("no-such-sprite"); },
         [&] { return warnsFor("no-such-sprite"); }},
        {"a broken invariant already told", toldOfABrokenInvariant, toldOfABrokenInvariant},
        {"a bad asset entry already told", toldOfABadEntry, toldOfABadEntry},
        {"a save kept in memory, with no store installed",
         [] {
             Prefs::Install(nullptr);
             Prefs::SetInt("Coin", 40);
         },
         [] {
             // Installing no store again must not wipe the memory save: within the first run the
             // coins have to be still there.
             Prefs::Install(nullptr);
             return !Prefs::HasKey("Coin");
         }},
        {"a request waiting for a web client that is not there", askWithoutAClient,
         [&] {
             const int before = answered;
             // In the first run this answers the waiting request, so the counter moves. In the
             // second nothing may be waiting, and it stays.
             Http::Get().Deliver();
             const bool none = answered == before;
             askWithoutAClient();  // the look answered it: one waits again, for the next look
             return none;
         }},
        {"a listener to unlocked achievements",
         [] { AchievementManager::onUnlockAchievement->AddListener([](Achievement&) {}); },
         [] { return AchievementManager::onUnlockAchievement->listenerCount() == 0; }},
        {"a handler of unlocked levels",
         [] { LevelManager::onUnlockAchievement->push_back([](Level&) {}); },
         [] { return LevelManager::onUnlockAchievement->empty(); }},
        {"the reward of the next video",
         [] { *VideoAdsManager::onWatchVideoCompleted = VideoAdsManager::OnVideoCompletedRivive; },
         [] { return !*VideoAdsManager::onWatchVideoCompleted; }},
        {"the double-tap time of a tuned run", [] { UIButton::timing->doubleTapSeconds = 1.5; },
         [] { return UIButton::timing->doubleTapSeconds == UIButton::Timing{}.doubleTapSeconds; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Ends before the second context is made, so the two follow one another and neither is
            // nested in the other.
            EngineContext first(EngineContext::Setup{});
            c.leave();
            // Proves that the change took hold and that the look can see it. Without this, a leave
            // that did nothing would pass the check on the second run.
            EXPECT_FALSE(c.gone()) << "the first run itself lost it";
        }
        EngineContext second(EngineContext::Setup{});
        EXPECT_TRUE(c.gone());
    }
}

}  // namespace
