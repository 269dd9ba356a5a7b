// The back key (Esc, the phone's back button) pauses a run, closes the open panel, goes back
// one menu, and on the title asks before the game quits.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SceneFixture.h"
#include "platform/HouseAds.h"
#include "twoplayer/TwoPlayerManager.h"
#include "ui/PanelQuestControl.h"

namespace {

// Each test drives the real scenes through input alone or by direct calls on the managers, presses
// back, and then reads the game state and the shown objects. Ads are made unready here, so a test
// that wants a video has to install a provider of its own.
struct BackKeyTest : SceneFixture {
    BackKeyTest() { ads.SetReady(false); }
    // One step runs between press and release so that a frame sees the key down; the second that
    // follows lets panels finish opening or closing before a test looks at them.
    void Back() {
        Input::KeyDown(Key::Back);
        Step();
        Input::KeyUp(Key::Back);
        Seconds(1);
    }
    // Loading the scene anew drops whatever an earlier case left open. The skip button is tapped
    // only if it is shown, so this works whether or not the scene opens on the tutorial.
    void OnTheLevelMenu() {
        Load("SinglePlayer");
        if (IsShown("BtnSkip")) TapAndSettle("BtnSkip");
        Seconds(1);
    }
};

TEST_F(BackKeyTest, BackAnswersTheTopmostPanelPausesPlayAndGoesBackAMenu) {
    struct Case {
        const char* name;
        std::function<void(BackKeyTest&)> reach;
        std::function<bool(BackKeyTest&)> after;
    };
    const Case cases[] = {
        {"in play: paused", [](BackKeyTest& t) { t.TapAndSettle("BtnPlay"); },
         [](BackKeyTest& t) {
             return t.gm().gameState == GAME_STATE::PAUSE && t.IsShown("PanelPause");
         }},
        {"paused: play resumes",
         [](BackKeyTest& t) {
             t.TapAndSettle("BtnPlay");
             t.TapAndSettle("BtnPause");
         },
         [](BackKeyTest& t) {
             return t.gm().gameState == GAME_STATE::PLAYING && !t.IsShown("BtnResume");
         }},
        {"a message: it closes",
         [](BackKeyTest& t) {
             t.ui().panelQuest->Init("Could not open the page");
             t.Seconds(1);
         },
         [](BackKeyTest& t) { return !t.IsShown("PanelQuest") && t.IsShown("BtnPlay"); }},
        {"the settings: they close", [](BackKeyTest& t) { t.TapAndSettle("BtnSettings"); },
         [](BackKeyTest& t) { return !t.IsShown("BtnSettingBack") && t.IsShown("BtnPlay"); }},
        {"the result: back to the level menu",
         [](BackKeyTest& t) {
             t.TapAndSettle("BtnPlay");
             t.gm().GameOver();
             t.Seconds(1);
         },
         [](BackKeyTest& t) { return t.IsShown("BtnPlay") && !t.IsShown("PanelResult"); }},
        {"the level menu: back to the title", [](BackKeyTest&) {},
         [](BackKeyTest& t) { return t.world->sceneName() == "MainMenu"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnTheLevelMenu();
        c.reach(*this);
        Back();
        EXPECT_TRUE(c.after(*this));
    }
}

TEST_F(BackKeyTest, OnTheTitleBackAsksBeforeQuitting) {
    Load("MainMenu");
    Seconds(1);
    Back();
    ASSERT_TRUE(IsShown("PanelQuest"));
    EXPECT_EQ(Shown("txtDescription")->GetComponent<UIText>()->text, "Quit the game?");
    Back();  // a second back closes the question: still playing
    EXPECT_FALSE(IsShown("PanelQuest"));
    EXPECT_FALSE(Input::quitRequested());
    Back();
    TapAndSettle("BtnQuestOk");
    EXPECT_TRUE(Input::quitRequested());
}

TEST_F(BackKeyTest, InTheDuelBackPausesResumesAndFromTheResultGoesToTheTitle) {
    // Looked up at each use, so no pointer to a manager is held across the rematch.
    auto duel = [] { return TwoPlayerManager::Instance(); };
    for (int visit = 0; visit < 2; ++visit) {  // the second duel, after a rematch
        SCOPED_TRACE(visit == 0 ? "first duel" : "after the rematch");
        // Only the first visit loads the scene; the second starts from the replay tapped at the
        // end of the first, which shows that back still works after a rematch.
        if (visit == 0) Load("TwoPlayer");
        Seconds(1);
        Back();
        ASSERT_EQ(duel()->gameState, GAME_STATE::PAUSE);
        EXPECT_TRUE(IsShown("BtnDuelResume"));
        Back();
        EXPECT_EQ(duel()->gameState, GAME_STATE::PLAYING);
        EXPECT_FALSE(IsShown("BtnDuelResume"));
        while (duel()->scorePlayer1 < 10) duel()->AddScore(1);
        Seconds(6);  // past the interstitial
        ASSERT_TRUE(IsShown("BtnResultReplay"));
        // The second visit leaves the result open, and the back after the loop is pressed on it.
        if (visit == 0) TapAndSettle("BtnResultReplay");
    }
    Back();
    EXPECT_EQ(world->sceneName(), "MainMenu");
    EXPECT_TRUE(IsShown("BtnTwoPlayer"));
}

// A back press while the screen changes (a scene arriving, panels sliding in or out, the
// result giving way to a rematch) is not
// taken for the screen that arrives: the player pressed it looking at the one that went.
// Once the new screen has settled, the key works on it as usual.
TEST_F(BackKeyTest, BackDuringATransitionDoesNothingAndWorksOnceItEnds) {
    struct Case {
        const char* name;
        std::function<void(BackKeyTest&)> leave;  // ends with the tap that starts the change
        std::function<bool(BackKeyTest&)> arrived;
        std::function<bool(BackKeyTest&)> backOnceSettled;
    };
    auto questionShown = [](BackKeyTest& t) {
        GameObject* box = t.Shown("txtDescription");
        return box && box->GetComponent<UIText>()->text == "Quit the game?";
    };
    const Case cases[] = {
        {"the duel's pause: MENU",
         [](BackKeyTest& t) {
             t.Load("TwoPlayer");
             t.Seconds(1);
             t.Back();
             t.Tap("BtnDuelBack");
         },
         [&](BackKeyTest& t) {
             return t.world->sceneName() == "MainMenu" && !t.IsShown("PanelQuest");
         },
         questionShown},
        {"the duel's result: REPLAY",
         [](BackKeyTest& t) {
             t.Load("TwoPlayer");
             t.Seconds(1);
             TwoPlayerManager* duel = TwoPlayerManager::Instance();
             while (duel->scorePlayer1 < 10) duel->AddScore(1);
             t.Seconds(6);  // past the interstitial
             t.Tap("BtnResultReplay");
         },
         [](BackKeyTest& t) {
             return TwoPlayerManager::Instance()->gameState == GAME_STATE::PLAYING &&
                    !t.IsShown("BtnDuelResume") && !t.IsShown("BtnResultBack");
         },
         [](BackKeyTest& t) { return t.IsShown("BtnDuelResume"); }},
        {"a run's pause: MENU",
         [](BackKeyTest& t) {
             t.OnTheLevelMenu();
             t.TapAndSettle("BtnPlay");
             t.Back();
             t.Tap("BtnPauseMenu");
         },
         [](BackKeyTest& t) {
             return t.world->sceneName() == "SinglePlayer" &&
                    t.gm().gameState == GAME_STATE::IDLE && t.IsShown("BtnPlay");
         },
         [](BackKeyTest& t) { return t.world->sceneName() == "MainMenu"; }},
        {"the title: SINGLE PLAYER",
         [](BackKeyTest& t) {
             t.Load("MainMenu");
             t.Seconds(1);
             t.Tap("BtnSinglePlayer");
         },
         [](BackKeyTest& t) {
             return t.world->sceneName() == "SinglePlayer" && t.IsShown("BtnSkip");
         },
         [](BackKeyTest& t) { return !t.IsShown("BtnSkip") && t.IsShown("BtnPlay"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.DeleteAll();  // each as on the first launch
        c.leave(*this);
        Seconds(0.1f);
        Back();
        Seconds(1);
        EXPECT_TRUE(c.arrived(*this));
        Back();
        EXPECT_TRUE(c.backOnceSettled(*this));
        world.reset();
    }
}

// What covers the panels (a video playing, the level's reward box) takes the back key from
// the buttons beneath it: the run neither resumes nor leaves behind a video, and no pause
// panel opens under the box.
TEST_F(BackKeyTest, BackLeavesTheButtonsUnderAVideoOrTheRewardBoxAlone) {
    struct Case {
        const char* name;
        std::function<void(BackKeyTest&)> reach;
        GAME_STATE state;  // as the cover found it, and still while it is up
    };
    const Case cases[] = {
        {"the double-coins video",
         [](BackKeyTest& t) {
             t.gm().AddCoin(5);
             t.gm().GameOver();
             t.Seconds(4);
             // Tapped without settling, so that the video is still up when back is pressed.
             t.Tap("btnAds");
         },
         GAME_STATE::LOSE},
        {"the shield video",
         [](BackKeyTest& t) {
             t.TapAndSettle("BtnShield");
             t.Tap("BtnShieldYes");
         },
         GAME_STATE::PAUSE},
        {"the reward box",
         [](BackKeyTest& t) {
             t.gm().OnLevelUnlocked(LevelBonusType::Spear_Fire, 3);
             t.Seconds(2);
         },
         GAME_STATE::PAUSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HouseAds videos(HouseAds::Mode::Ready, 4);
        AdsProvider* before = Ads::Install(&videos);
        OnTheLevelMenu();
        TapAndSettle("BtnPlay");
        c.reach(*this);
        Step(10);
        // Checked before the press as well, so that an unchanged state afterwards means back did
        // nothing, and not that the case never got there.
        ASSERT_EQ(gm().gameState, c.state);
        Back();
        EXPECT_EQ(gm().gameState, c.state);
        EXPECT_FALSE(IsShown("PanelPause"));
        // The world goes first, while the provider it was using is still alive. The earlier
        // provider is then put back before the local one leaves scope, or Ads would keep a pointer
        // to a dead object.
        world.reset();
        Ads::Install(before);
    }
}

}  // namespace
