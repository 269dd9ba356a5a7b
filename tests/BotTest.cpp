// The bot reaches only what a player's finger can: a button shown, on the screen and not
// covered. When nothing can be tapped and nothing changes for half a minute, it says where
// the game stalled.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SceneFixture.h"
#include "app/AutoPlayer.h"

namespace {

struct BotTest : SceneFixture {
    AutoPlayer bot;
    BotTest() { ads.SetReady(false); }

    void OnTheLevelMenu() {
        Load("SinglePlayer");
        if (IsShown("BtnSkip")) TapAndSettle("BtnSkip");
        Seconds(2);  // the menu has slid in
        ASSERT_TRUE(IsShown("BtnPlay"));
    }
    void Play(float seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            bot.BeforeStep();
            world->Step();
            Input::EndStep();
        }
    }
};

TEST_F(BotTest, ItTapsOnlyAButtonAFingerCanReach) {
    struct Case {
        const char* name;
        std::function<void(BotTest&)> hide;  // what happens to the play button
        bool reachable;
    };
    const Case cases[] = {
        {"shown", [](BotTest&) {}, true},
        {"off the screen",
         [](BotTest& t) {
             GameObject& b = *t.Shown("BtnPlay");
             if (auto* anchor = b.GetComponent<UIAnchor>())  // it keeps to its screen point
                 anchor->offset.y -= 2000;
             else
                 b.transform().SetPosition(b.transform().position() + Vec3(0, -2000, 0));
         },
         false},
        {"faded out", [](BotTest& t) { t.Shown("BtnPlay")->AddComponent<CanvasGroup>().alpha = 0; },
         false},
        {"under a backdrop that takes every press",
         [](BotTest& t) {
             GameObject& canvas = *t.Shown("UICanvas");
             GameObject& dim = t.world->CreateObject("Backdrop", &canvas.transform());
             dim.AddComponent<UIRect>().fillCanvas = true;
             auto& img = dim.AddComponent<UIImage>();
             img.color = {0, 0, 0, 0.5f};
             img.raycastTarget = true;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnTheLevelMenu();
        bot = AutoPlayer();
        c.hide(*this);
        Play(5);
        EXPECT_EQ(gm().gameState == GAME_STATE::PLAYING, c.reachable);
        if (c.reachable) continue;
        // Half a minute with nothing to tap and nothing changing: stalled, and it says where.
        EXPECT_FALSE(bot.IsStuck());
        Play(26);
        EXPECT_TRUE(bot.IsStuck());
        EXPECT_EQ(bot.StuckLine().rfind("autoplay: stuck on PanelMainMenu at 3", 0), 0u)
            << bot.StuckLine();
    }
}

TEST_F(BotTest, APlayingBotIsNeverStuckWhileTheRunGoesOn) {
    OnTheLevelMenu();
    Play(120);
    EXPECT_FALSE(bot.IsStuck()) << bot.StuckLine();
    EXPECT_GT(bot.stats().kills, 0);
}

}  // namespace
