// A player's way through the interface, by taps on the screen: title, single-player menu,
// play, pause, revive by video, result, settings, and the pop-ups around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LogLines.h"
#include "SceneFixture.h"
#include "app/Game.h"
#include "app/UiLayout.h"
#include "config/GameConfig.h"
#include "hits/ArrowControl.h"
#include "platform/Analytics.h"
#include "platform/HouseAds.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/Tween.h"
#include "player/Lancor.h"
#include "progress/LevelManager.h"
#include "shop/ArrowSelect.h"
#include "ui/MainMenuManager.h"
#include "ui/PanelInGame.h"
#include "ui/PanelPause.h"
#include "ui/PanelQuestControl.h"
#include "ui/PanelResult.h"
#include "ui/PanelReward.h"
#include "ui/RateUsManager.h"
#include "ui/RivivePanel.h"

namespace {

// Adds the common way in to the shared scene fixture. Most tests begin with ToSinglePlayerMenu,
// then tap buttons by name and read the outcome from the game state, the visible panels and the
// stored keys.
struct InterfaceFlow : SceneFixture {
    // Past the first launch's tutorial, on the single-player menu.
    void ToSinglePlayerMenu() {
        // The route is title, wait, button, new scene. A failed ASSERT in this helper ends only
        // the helper, and the calling test carries on from wherever it stopped.
        Load("MainMenu");
        Seconds(1);
        TapAndSettle("BtnSinglePlayer");
        ASSERT_EQ(world->sceneName(), "SinglePlayer");
        // The skip button is there only when the tutorial is, so it is tapped on condition. This
        // lets a test take the same route several times.
        if (IsShown("BtnSkip")) TapAndSettle("BtnSkip");
        ASSERT_TRUE(IsShown("BtnPlay"));
    }
};

TEST_F(InterfaceFlow, TitleToPlayPauseReviveResultAndBackToTheTitle) {
    ToSinglePlayerMenu();
    EXPECT_EQ(gm().gameState, GAME_STATE::IDLE);
    EXPECT_EQ(UiPart(ui().gameObject(), "txtLevel").GetComponent<UIText>()->text, "Level 1");

    TapAndSettle("BtnPlay");
    EXPECT_EQ(gm().gameState, GAME_STATE::PLAYING);
    EXPECT_FALSE(IsShown("BtnPlay"));
    EXPECT_TRUE(IsShown("BtnPause"));

    TapAndSettle("BtnPause");
    EXPECT_EQ(gm().gameState, GAME_STATE::PAUSE);
    TapAndSettle("BtnResume");
    EXPECT_EQ(gm().gameState, GAME_STATE::PLAYING);
    EXPECT_FALSE(IsShown("PanelPause"));

    // Earned before the first fall, so the 7 on the result panel shows that a revive keeps the
    // coins of the run.
    gm().AddCoin(7);
    gm().ShowPanelRevive();  // the thrower fell off the screen
    Seconds(1);
    EXPECT_EQ(gm().gameState, GAME_STATE::PAUSE);
    // The fixture's own ad service answers this request, with no overlay to sit through, so the
    // game is back in play once the tap has settled.
    TapAndSettle("BtnReviveYes");
    EXPECT_EQ(ads.videosShown(), 1);
    EXPECT_EQ(gm().gameState, GAME_STATE::PLAYING);
    EXPECT_FALSE(IsShown("RivivePanel"));
    EXPECT_EQ(gm().thrower()->lifeCur, 4);  // four lives again

    // The same call now ends the run, because the one offer has been used. The state goes straight
    // to LOSE and the result panel takes the place of the offer.
    gm().ShowPanelRevive();  // the second fall of the run: no second offer
    Seconds(1);
    EXPECT_EQ(gm().gameState, GAME_STATE::LOSE);
    EXPECT_FALSE(IsShown("RivivePanel"));
    ASSERT_TRUE(IsShown("PanelResult"));
    EXPECT_EQ(ui().panelResult->txtCoin->text, "7");
    EXPECT_EQ(ui().panelResult->txtReward->text, "Finish all mission");  // a gold level
    EXPECT_EQ(ui().panelResult->txtLevel->text, "Level 1");

    // This button leads back to the menu in the IDLE state and does not start a run, so PLAY has
    // to be tapped again.
    TapAndSettle("BtnResultPlay");
    EXPECT_EQ(gm().gameState, GAME_STATE::IDLE);
    EXPECT_FALSE(IsShown("PanelResult"));
    TapAndSettle("BtnPlay");
    EXPECT_EQ(gm().gameState, GAME_STATE::PLAYING);

    TapAndSettle("BtnPause");
    // Leaving from the pause panel ends at the single-player menu. The title is one more step
    // back.
    TapAndSettle("BtnPauseMenu");
    EXPECT_EQ(gm().gameState, GAME_STATE::IDLE);
    TapAndSettle("BtnBack");
    EXPECT_EQ(world->sceneName(), "MainMenu");
    EXPECT_TRUE(IsShown("BtnSinglePlayer"));
}

// PLAY, and at once a tap on another menu button as the menu slides away: the run starts
// with nothing over it, and none of them opens.
TEST_F(InterfaceFlow, AMenuOnItsWayOutTakesNoPress) {
    for (const char* next : {"BtnDaily", "BtnShop", "BtnSettings", "BtnAchievements"}) {
        SCOPED_TRACE(next);
        ToSinglePlayerMenu();
        // The position is taken while the menu stands still. Once PLAY is tapped the button starts
        // to move, and the press has to land where the player last saw it.
        const Vec2 at = Shown(next)->GetComponent<UIRect>()->ScreenCenter();
        Tap("BtnPlay");
        // Two frames are enough for the menu to have begun leaving but not to be gone, which is
        // the moment under test.
        Step(2);
        Input::PointerDown(at);
        Step();
        Input::PointerUp(at);
        // Long enough for a wrongly opened panel to have come into view before the checks.
        Seconds(2);
        EXPECT_EQ(gm().gameState, GAME_STATE::PLAYING);
        for (const char* panel : {"PanelDaily", "PanelShop", "PanelSetting", "PanelAchievements"})
            EXPECT_FALSE(IsShown(panel)) << panel << " opened over the run";
        EXPECT_TRUE(IsShown("BtnPause"));
    }
}

TEST_F(InterfaceFlow, TheThrowerIgnoresPressesOnButtons) {
    ToSinglePlayerMenu();
    TapAndSettle("BtnPlay");
    ASSERT_TRUE(gm().thrower()->mIsHaveArrow);
    // Tapped without the settling wait, so the flag is read right after the press.
    Tap("BtnPause");
    EXPECT_TRUE(gm().thrower()->mIsHaveArrow) << "the tap on pause threw a spear";
}

TEST_F(InterfaceFlow, SoundAndMusicChoicesSurviveARestart) {
    ToSinglePlayerMenu();
    TapAndSettle("BtnSettings");
    ASSERT_TRUE(IsShown("ToggleSound"));
    EXPECT_TRUE(Shown("ToggleSound")->GetComponent<UIToggle>()->isOn());
    TapAndSettle("ToggleSound");
    EXPECT_EQ(store.GetInt("Sound"), 0);
    EXPECT_EQ(SoundManager::Instance()->mSfxSource.volume(), 0);
    // Music is switched off and on again while sound stays off. The two stored values then differ,
    // and a restart that mixed up the keys would show.
    TapAndSettle("ToggleMusic");
    EXPECT_EQ(store.GetInt("Music"), 0);
    TapAndSettle("ToggleMusic");
    EXPECT_EQ(store.GetInt("Music"), 1);
    TapAndSettle("BtnSettingBack");
    EXPECT_FALSE(IsShown("PanelSetting"));

    // The volumes are checked before the settings panel is opened, so it must be the start of the
    // game that applies the stored choices and not the panel.
    Relaunch("SinglePlayer");
    Seconds(1);
    EXPECT_EQ(SoundManager::Instance()->mSfxSource.volume(), 0);
    EXPECT_EQ(SoundManager::Instance()->mMusicSource.volume(), 1);
    TapAndSettle("BtnSettings");
    EXPECT_FALSE(Shown("ToggleSound")->GetComponent<UIToggle>()->isOn());
    EXPECT_TRUE(Shown("ToggleMusic")->GetComponent<UIToggle>()->isOn());
}

// A quick double tap on a switch flips it once, as it presses a button once; a second tap a
// moment later flips it back.
TEST_F(InterfaceFlow, ADoubleTapOnASwitchFlipsItOnce) {
    ToSinglePlayerMenu();
    TapAndSettle("BtnSettings");
    for (const char* toggle :
         {"ToggleSound", "ToggleMusic", "ToggleSlowMotion", "ToggleVibration"}) {
        SCOPED_TRACE(toggle);
        const bool was = Shown(toggle)->GetComponent<UIToggle>()->isOn();
        // The whole store is compared, so the loop needs no list of which key belongs to which
        // switch.
        const auto before = store.AllEntries();
        DoubleTap(toggle);
        Seconds(1);
        // Two flips would have brought the switch back to its old value, so a changed value means
        // that just one of the two taps counted.
        EXPECT_NE(Shown(toggle)->GetComponent<UIToggle>()->isOn(), was);
        EXPECT_NE(store.AllEntries(), before) << "the choice was not stored";
        // The second that has passed puts this tap outside the double-tap guard, so it flips the
        // switch back.
        TapAndSettle(toggle);
        EXPECT_EQ(Shown(toggle)->GetComponent<UIToggle>()->isOn(), was);
    }
}

TEST_F(InterfaceFlow, TheBossAnnouncementSlidesInPausesASecondAndLeaves) {
    ToSinglePlayerMenu();
    TapAndSettle("BtnPlay");
    // In frames from here: 0 to 60 the label slides from -500 to 0 with the game paused, 60 to 120
    // it rests while play goes on, 120 to 180 it leaves to the right.
    gm().InitBoss();
    Transform& label = ui().panelInGame->txtNotification->transform();
    EXPECT_EQ(label.position().x, -500);
    EXPECT_EQ(gm().gameState, GAME_STATE::PAUSE);
    // One frame short of the end of the slide, to pin the exact frame on which play resumes.
    Step(59);
    EXPECT_EQ(gm().gameState, GAME_STATE::PAUSE);
    Step(1);  // one second: arrived, play goes on
    EXPECT_EQ(label.position().x, 0);
    EXPECT_EQ(gm().gameState, GAME_STATE::PLAYING);
    Step(60);  // it stays a second longer
    EXPECT_EQ(label.position().x, 0);
    // Frame 150, halfway out: the label is to the right of the middle but has not been put back
    // yet.
    Step(30);
    EXPECT_GT(label.position().x, 0);
    Step(30);  // it left at x = 500, then went back to the middle, hidden
    EXPECT_EQ(label.position().x, 0);
    EXPECT_FALSE(label.gameObject().activeSelf());
}

TEST_F(InterfaceFlow, ResumePlaysTheClickTwice) {
    ToSinglePlayerMenu();
    TapAndSettle("BtnPlay");
    TapAndSettle("BtnPause");
    // The mark is taken after the taps that opened the pause, so only the clicks played by ReSume
    // are counted. Two is the expected number here, so a change that plays one breaks this test.
    const int before = OnlyClicksCount();
    ui().panelPause->ReSume();
    EXPECT_EQ(ClicksFrom(before), 2);
}

// The leaderboard has no board behind it yet: its handlers on the title and the result panel
// click and change nothing else, no scene, no panel, no stored key, no page.
TEST_F(InterfaceFlow, TheLeaderboardHandlersOnlyClick) {
    int opened = 0;
    // Replaces the real page opener with a counter that reports success, so a handler that opened
    // a page would be noticed without leaving the test.
    SetPageOpener([&](const std::string&) { return ++opened, true; });
    struct Case {
        const char* scene;
        // A lambda without captures converts to this plain function pointer. It runs only when
        // pressed, so each Instance() is looked up after its scene has loaded.
        void (*press)();
    };
    const Case cases[] = {
        {"MainMenu", [] { MainMenuManager::Instance()->LeaderBoard(); }},
        {"SinglePlayer", [] { UIManager::Instance()->panelResult->BtnLeaderboard(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Load(c.scene);
        Seconds(1);
        // These snapshots are taken a second after the load, so that what the scene does while
        // starting is not blamed on the press.
        const KeyValueStore::Entries stored = store.AllEntries();
        const size_t objects = world->objectCount();
        const std::vector<GameObject*> pressable = Reachable();
        const int before = OnlyClicksCount();
        c.press();
        Seconds(1);
        EXPECT_EQ(ClicksFrom(before), 1);
        EXPECT_EQ(world->sceneName(), c.scene);
        EXPECT_EQ(world->objectCount(), objects);
        // The same buttons in the same order can still be pressed, which rules out a panel that
        // opened over them.
        EXPECT_EQ(Reachable(), pressable);
        EXPECT_EQ(store.AllEntries(), stored);
        EXPECT_EQ(opened, 0);
    }
}

TEST_F(InterfaceFlow, TheReviveCancelWaitsForTheVideoAndAFailedOneKeepsTheOffer) {
    HouseAds house(HouseAds::Mode::Ready, 2);
    // Takes the place of the fixture's instant ad service, because this test needs a video that
    // stays on screen for 2 seconds and can be closed early.
    Ads::Install(&house);
    ToSinglePlayerMenu();
    TapAndSettle("BtnPlay");
    gm().ShowPanelRevive();
    Seconds(1);
    TapAndSettle("BtnReviveYes");
    ASSERT_TRUE(house.showing());
    // Called directly, since the overlay covers the screen and a tap would not reach the button.
    // While a video is awaited the cancel must do nothing, or the answer would come back to a run
    // already given up.
    ui().riviePanel->BtnCancle();  // ignored: the video is on its way
    EXPECT_TRUE(IsShown("RivivePanel"));
    EXPECT_EQ(gm().gameState, GAME_STATE::PAUSE);

    ASSERT_TRUE(IsShown("HouseAdOverlay"));
    GameObject* close = nullptr;
    // The button is found by its place under the overlay, so the test does not depend on its name.
    world->ForEachActive<UIButton>([&](UIButton& b) {
        if (b.gameObject().transform().IsChildOf(&Shown("HouseAdOverlay")->transform()))
            close = &b.gameObject();
    });
    ASSERT_NE(close, nullptr);
    TapAndSettle(close->name);  // closed early: skipped
    EXPECT_FALSE(house.showing());
    EXPECT_TRUE(IsShown("RivivePanel")) << "a skipped video leaves the offer open";
    EXPECT_EQ(ui().panelQuest->txtDescription->text, "Watching video is not complete");
    EXPECT_EQ(gm().gameState, GAME_STATE::PAUSE);
    // The message has to be put away first, as it lies over the offer that is tapped next.
    TapAndSettle("BtnQuestOk");

    TapAndSettle("BtnReviveYes");  // a second try, watched to the end
    // Longer than the 2 second video, so it ends by itself and this time counts as watched.
    Seconds(2.5f);
    EXPECT_EQ(gm().gameState, GAME_STATE::PLAYING);
}

TEST_F(InterfaceFlow, AReviveOfferWhoseVideoNeverComesCanStillBeGivenUp) {
    // Queued for the next video request, so the first try below gets Failed.
    ads.QueueResult(ShowResult::Failed);
    ToSinglePlayerMenu();
    TapAndSettle("BtnPlay");
    gm().ShowPanelRevive();
    Seconds(1);
    TapAndSettle("BtnReviveYes");  // fails at once
    TapAndSettle("BtnQuestOk");
    ads.SetReady(false);
    // With no video ready no answer ever comes. The request must not leave the offer waiting,
    // because a waiting offer ignores its cancel button and the player would be stuck on it.
    TapAndSettle("BtnReviveYes");  // no video to be had: nothing answers
    TapAndSettle("BtnReviveNo");
    EXPECT_EQ(gm().gameState, GAME_STATE::LOSE);
    EXPECT_TRUE(IsShown("PanelResult"));
}

TEST_F(InterfaceFlow, DoubleCoinsPayTheRunOnceMoreAndHideTheButton) {
    ToSinglePlayerMenu();
    TapAndSettle("BtnPlay");
    gm().AddCoin(12);
    gm().GameOver();
    Seconds(1);
    // Read after the run has ended, so anything already paid for it is in the baseline and only
    // the doubling is measured.
    const int coins = store.GetInt("Coin");
    TapAndSettle("btnAds");
    // The store grows by the 12 coins of the run, not by 24. The run's own total goes from 12 to
    // 24, and that total is what the panel and the message show.
    EXPECT_EQ(store.GetInt("Coin"), coins + 12);
    EXPECT_EQ(gm().coinInRound, 24);
    EXPECT_EQ(ui().panelResult->txtCoin->text, "24");
    EXPECT_EQ(ui().panelQuest->txtDescription->text, "Recieve x2 Coin + 24");
    EXPECT_FALSE(IsShown("btnAds"));
}

// Keeps the names of the events the game reports.
struct EventNames : AnalyticsService {
    std::vector<std::string> names;
    // Answers inside the call, so events can be reported without waiting for a later frame.
    void CheckDependencies(std::function<void(DependencyStatus)> onDone) override {
        onDone(DependencyStatus::Available);
    }
    void SetCollectionEnabled(bool) override {}
    void SetUserProperty(std::string_view, std::string_view) override {}
    void SetUserId(std::string_view) override {}
    // All three overloads keep just the name and drop the parameters, so an event counts the same
    // whichever way it is logged.
    void LogEvent(std::string_view name) override { names.emplace_back(name); }
    void LogEvent(std::string_view name, std::string_view, std::string_view) override {
        names.emplace_back(name);
    }
    void LogEvent(std::string_view name, std::string_view, int64_t) override {
        names.emplace_back(name);
    }
    int Count(const char* name) const { return int(std::count(names.begin(), names.end(), name)); }
};

TEST_F(InterfaceFlow, ARewardButtonWithNoVideoStillCountsTheRequest) {
    EventNames events;
    // Installed before the first scene loads, so the game reports to this list from its start.
    Analytics::Install(&events);
    ToSinglePlayerMenu();
    TapAndSettle("BtnPlay");
    gm().AddCoin(3);  // x2 COINS is offered for a run that earned coins
    gm().GameOver();
    Seconds(1);
    // Switched off only once the result panel is up, so the button is already on offer when the
    // video turns out to be missing.
    ads.SetReady(false);
    const int coins = store.GetInt("Coin");
    TapAndSettle("btnAds");
    // The request is counted at the press, not when a video starts. Coins, button and message box
    // are left as they were.
    EXPECT_EQ(events.Count("WatchVideoAds"), 1);
    EXPECT_EQ(store.GetInt("Coin"), coins);
    EXPECT_TRUE(IsShown("btnAds"));
    EXPECT_FALSE(IsShown("PanelQuest")) << "no message and no reward";
}

// The rating prompt counts lost runs in a stored key.
TEST_F(InterfaceFlow, TheRatingPromptCountsRunsAndRemembersTheAnswer) {
    ToSinglePlayerMenu();
    RateUsManager& rate = *ui().rateUs;
    struct Case {
        int stored;  // -1000: absent
        int after;
        bool prompt;
    } cases[] = {
        {-1000, 1, false}, {1, 2, false}, {2, 2, true}, {-9, -8, false}, {-10, -10, false}};
    for (const Case& c : cases) {
        if (c.stored == -1000)
            store.DeleteKey("NUMOFLEVELPLAYED");
        else
            store.SetInt("NUMOFLEVELPLAYED", c.stored);
        // Hidden before each case, so the prompt opened by one row cannot pass for the result of
        // the next.
        rate.gameObject().SetActive(false);
        rate.CheckIfPromptRateDialogue();
        EXPECT_EQ(store.GetInt("NUMOFLEVELPLAYED"), c.after) << c.stored;
        EXPECT_EQ(rate.gameObject().activeSelf(), c.prompt) << c.stored;
    }
    store.SetInt("NUMOFLEVELPLAYED", 2);
    rate.CheckIfPromptRateDialogue();
    Seconds(1);
    TapAndSettle("BtnRateNever");
    // Refusing stores -9, from where the count rises again, so the prompt is put off and not
    // ended. Agreeing stores -10 further down, which ends it.
    EXPECT_EQ(store.GetInt("NUMOFLEVELPLAYED"), -9);
    EXPECT_FALSE(IsShown("RateUs"));

    store.SetInt("NUMOFLEVELPLAYED", 2);
    rate.CheckIfPromptRateDialogue();
    Seconds(1);
    // Started just before the tap, so the line about the store page can only come from this
    // answer.
    LogLines log;
    TapAndSettle("BtnRateYes");
    EXPECT_EQ(store.GetInt("NUMOFLEVELPLAYED"), -10);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Opening https://play.google.com/store/apps/details?id="));
    store.SetInt("NUMOFLEVELPLAYED", -10);
    rate.CheckIfPromptRateDialogue();
    EXPECT_FALSE(rate.gameObject().activeSelf());
}

TEST_F(InterfaceFlow, TheMessageBoxKeepsOnlyItsSecondMessageAndAction) {
    ToSinglePlayerMenu();
    PanelQuestControl& quest = *ui().panelQuest;
    int first = 0, second = 0;
    // The box has room for one message. A second Init before the first is answered replaces both
    // the text and the action, and the first action is dropped without being run.
    quest.Init("one", [&] { ++first; });
    quest.Init("two", [&] { ++second; });
    Seconds(1);
    EXPECT_EQ(quest.txtDescription->text, "two");
    TapAndSettle("BtnQuestOk");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(IsShown("PanelQuest"));

    // Adds to the same counter as before, so a count still at 1 after closing shows that this
    // action did not run.
    quest.Init("three", [&] { ++second; });
    Seconds(1);
    const int before = OnlyClicksCount();
    TapAndSettle("BtnQuestClose");
    EXPECT_EQ(second, 1) << "closing never runs the action";
    EXPECT_EQ(ClicksFrom(before), 1);
    EXPECT_FALSE(IsShown("PanelQuest"));
}

TEST_F(InterfaceFlow, TheRewardBoxIgnoresTapsWhileItMoves) {
    ToSinglePlayerMenu();
    TapAndSettle("BtnPlay");
    Level& level = LevelManager::Instance()->getCurrentLevel();
    // The level is a reference to the running one, so the box shows and pays what is written here:
    // 30 coins of gold.
    level.bonusType = LevelBonusType::Gold;
    level.bonus = 30;
    // Set by hand so that the PLAYING expected after the claim is a real change made by the box.
    gm().gameState = GAME_STATE::PAUSE;
    ui().showReward();
    PanelReward& box = *ui().panelReward;
    // A sixth of a second in, the box is still appearing. Taps count only when it stands still,
    // and each accepted one moves it on a step: Open_Box, Claim_reward, Finish.
    Step(10);
    Tap("PanelReward");  // still appearing
    EXPECT_EQ(box.step, Step::Open_Box);
    Seconds(1);
    Tap("PanelReward");  // opens it
    EXPECT_EQ(box.step, Step::Claim_reward);
    EXPECT_EQ(ui().panelReward->txtRewards->text, "30<color=#FFED00FF> GOLD</color>");
    Tap("PanelReward");  // still revealing
    EXPECT_EQ(box.step, Step::Claim_reward);
    // Read after the box is opened and before the claim, so the 30 coins must come from the
    // claiming tap alone.
    const int coins = store.GetInt("Coin");
    Seconds(2);
    Tap("PanelReward");  // claims
    EXPECT_EQ(box.step, Step::Finish);
    EXPECT_EQ(store.GetInt("Coin"), coins + 30);
    EXPECT_EQ(gm().gameState, GAME_STATE::PLAYING);
    EXPECT_TRUE(IsShown("GoldReward"));
    Seconds(1);
    EXPECT_FALSE(IsShown("PanelReward"));
    // The gold burst outlasts the box: it is still shown when the claim closes the panel and must
    // have switched itself off by the end of this wait.
    Seconds(4);
    EXPECT_FALSE(IsShown("GoldReward")) << "the burst is over and ready for the next reward";
}

TEST_F(InterfaceFlow, ALevelsItemRewardIsShownAndClaimedAfterTheNextLevelHasBegun) {
    ToSinglePlayerMenu();
    TapAndSettle("BtnPlay");
    Level& finished = LevelManager::Instance()->getCurrentLevel();
    finished.bonusType = LevelBonusType::Helmet_Level3;
    finished.bonus = 1;
    const int number = store.GetInt("Level");
    // The current level changes inside this call, so the open box must hold on to the reward
    // itself. Reading it from the current level at the claim would give the next level's bonus.
    LevelManager::Instance()
        ->UnLockLevel();  // the box opens, then the next level replaces this one
    ASSERT_EQ(store.GetInt("Level"), number + 1);
    ASSERT_TRUE(IsShown("PanelReward"));
    Seconds(1);
    Tap("PanelReward");
    EXPECT_EQ(ui().panelReward->txtRewards->text, "Helmet Level 3");
    Seconds(2);
    Tap("PanelReward");
    EXPECT_EQ(store.GetInt("ArmorHead3"), 1);
}

TEST_F(InterfaceFlow, ClaimingAHelmetRewardStoresItsFlagAndAnUnknownOneNothing) {
    ToSinglePlayerMenu();
    ClaimLevelReward(LevelBonusType::Helmet_Level3, 1);
    ClaimLevelReward(LevelBonusType::Spear_Fire, 1);
    // This kind has no flag to store, so claiming it must leave no key behind, ArmorHead7
    // included.
    ClaimLevelReward(LevelBonusType::Helmet_Level7, 1);
    EXPECT_EQ(store.GetInt("ArmorHead3"), 1);
    EXPECT_EQ(store.GetInt("Fire_Bow"), 1);
    // HasKey is asked because a stored 0 would also be a trace that the claim should not leave.
    for (const char* key : {"ArmorHead1", "ArmorHead2", "ArmorHead4", "ArmorHead5", "ArmorHead6",
                            "ArmorHead7", "Freeze_Bow", "Poision_Bow", "Exploision_Bow"})
        EXPECT_FALSE(store.HasKey(key)) << key;
}

TEST_F(InterfaceFlow, SpearButtonsShowTheStoredKindsAndFallBackToThePlainSpear) {
    ToSinglePlayerMenu();
    // Arrow1 holds the kind for the button at index 1, and the key named after that kind holds how
    // many are left. Both are written before PLAY, so the panel shows them when the run starts.
    store.SetInt("Arrow1", int(TYPE_ARROW::Fire));
    store.SetInt("Fire", 2);
    TapAndSettle("BtnPlay");
    auto& buttons = ui().panelInGame->arrArrowButton;
    EXPECT_EQ(buttons[1]->type, TYPE_ARROW::Fire);
    EXPECT_EQ(buttons[1]->txtCount->text, "2");
    EXPECT_EQ(buttons[2]->type, TYPE_ARROW::Null);  // stored 5 at the first start
    EXPECT_EQ(buttons[2]->txtCount->text, "");
    // A button works as a switch: the first tap takes its kind in hand and marks it, the second
    // returns to the plain spear.
    TapAndSettle("ArrowSelect1");
    EXPECT_EQ(gm().thrower()->mSpearType, TYPE_ARROW::Fire);
    EXPECT_TRUE(IsShown("ArrowSelect1Highlight"));
    TapAndSettle("ArrowSelect1");  // again: back to the plain spear
    EXPECT_EQ(gm().thrower()->mSpearType, TYPE_ARROW::Default);
    TapAndSettle("ArrowSelect2");  // an empty kind selects the plain spear
    EXPECT_EQ(gm().thrower()->mSpearType, TYPE_ARROW::Default);
}

// Spears bought in packs are used up one a throw; the last one puts the plain spear back.
TEST_F(InterfaceFlow, ThrowingSpecialSpearsUsesThemUpThenTheBowsOwnSpearComesBack) {
    ToSinglePlayerMenu();
    store.SetInt("Arrow1", int(TYPE_ARROW::Fire));
    store.SetInt("Fire", 2);
    store.SetInt("Bow", int(TYPE_ARROW::Freeze));  // the bow's own kind is never used up
    store.SetInt("Freeze", 3);
    TapAndSettle("BtnPlay");
    auto& button = *ui().panelInGame->arrArrowButton[1];
    TapAndSettle("ArrowSelect1");
    ASSERT_EQ(gm().thrower()->mSpearType, TYPE_ARROW::Fire);
    // One whole throw as a player makes it: press, pull left and down for 45 frames, which is
    // three quarters of a second, let go, then two seconds before the counts are read.
    auto throwOnce = [&] {
        const Vec2 from = Camera::main()->WorldToScreenPoint({0, 0, 0});
        Input::PointerDown(from);
        Step();
        for (int i = 0; i < 45; ++i) {  // held long enough for the kind to go on
            // The x offset alternates between -120 and -121, so the pointer moves a little on each
            // frame of the hold.
            Input::PointerMove(from + Vec2(-120 - (i % 2), 60));
            Step();
        }
        Input::PointerUp(from + Vec2(-120, 60));
        Seconds(2);
    };
    throwOnce();
    EXPECT_EQ(store.GetInt("Fire"), 1);
    EXPECT_EQ(button.txtCount->text, "1");
    EXPECT_EQ(gm().thrower()->mSpearType, TYPE_ARROW::Fire);
    throwOnce();
    // The second throw takes the last one. The button then shows 0, loses its mark, and the hand
    // goes back to the kind stored for the bow, here Freeze and not Default.
    EXPECT_EQ(store.GetInt("Fire"), 0);
    EXPECT_EQ(button.txtCount->text, "0");
    EXPECT_FALSE(button.isSelected);
    EXPECT_FALSE(IsShown("ArrowSelect1Highlight"));
    EXPECT_EQ(gm().thrower()->mSpearType, TYPE_ARROW::Freeze);  // the bow's own kind
    throwOnce();                                                // the bow's spears cost nothing
    EXPECT_EQ(store.GetInt("Fire"), 0);
    // Still the 3 written at the start, although a Freeze spear was just thrown.
    EXPECT_EQ(store.GetInt("Freeze"), 3);
    TapAndSettle("ArrowSelect1");  // an empty kind gives the bow's spear
    EXPECT_EQ(gm().thrower()->mSpearType, TYPE_ARROW::Freeze);
}

// Whatever button puts the plain spear back in hand, no other kind stays marked as chosen.
TEST_F(InterfaceFlow, AnEmptySpearButtonTakesTheMarkOffTheKindItPutsAway) {
    ToSinglePlayerMenu();
    store.SetInt("Arrow1", int(TYPE_ARROW::Fire));
    store.SetInt("Fire", 2);
    TapAndSettle("BtnPlay");
    TapAndSettle("ArrowSelect1");
    ASSERT_EQ(gm().thrower()->mSpearType, TYPE_ARROW::Fire);
    ASSERT_TRUE(IsShown("ArrowSelect1Highlight"));
    TapAndSettle("ArrowSelect2");  // empty: back to the plain spear
    EXPECT_EQ(gm().thrower()->mSpearType, TYPE_ARROW::Default);
    // The tap was on the other button, so clearing this mark has to be done for all the buttons
    // and not just the one pressed.
    EXPECT_FALSE(IsShown("ArrowSelect1Highlight"));
    EXPECT_FALSE(IsShown("ArrowSelect2Highlight"));
}

TEST_F(InterfaceFlow, LeavingTheGamePausesTheRunUntilThePlayerResumes) {
    ToSinglePlayerMenu();
    TapAndSettle("BtnPlay");
    SoundManager& sound = *SoundManager::Instance();
    // Stands for the player leaving the game. The run and the music stop, and the pause panel is
    // opened for the return.
    ApplicationPaused(true);
    Seconds(1);
    EXPECT_EQ(gm().gameState, GAME_STATE::PAUSE);
    EXPECT_TRUE(IsShown("PanelPause"));
    EXPECT_TRUE(sound.mMusicSource.isPaused());
    // Coming back changes nothing by itself. Resuming here would throw the player into a running
    // fight before they are ready.
    ApplicationPaused(false);
    Seconds(1);
    EXPECT_EQ(gm().gameState, GAME_STATE::PAUSE);
    EXPECT_TRUE(sound.mMusicSource.isPaused()) << "the music waits for the resume button";
    TapAndSettle("BtnResume");
    EXPECT_EQ(gm().gameState, GAME_STATE::PLAYING);
    EXPECT_FALSE(sound.mMusicSource.isPaused());
}

// A pause holds the field where it is: an arrow on its way to the thrower waits in the air
// behind the pause panel and strikes only once play resumes.
TEST_F(InterfaceFlow, ThePauseHoldsAnArrowInTheAirUntilPlayResumes) {
    ToSinglePlayerMenu();
    TapAndSettle("BtnPlay");
    Lancor& thrower = *gm().thrower();
    const Vec3 body = thrower.ragdoll.part(RagdollPart::Body)->transform().position();
    // The arrow starts 3 units to the right of the body. At 10 units a second and with no gravity
    // it would strike in 0.3 seconds, about 18 frames, so the pause has to come soon after.
    GameObject* o = world->FindPool(GameConfig::TextPool)
                        ->Spawn(GameConfig::TextArrow, body + Vec3(3, 0, 0), Quat(1, 0, 0, 0));
    auto& arrow = *o->GetComponent<ArrowControl>();
    arrow.Init(nullptr, CHAR_TYPE::ENEMY, TYPE_ARROW::Default, nullptr);
    arrow.rig->SetBodyType(BodyType::Dynamic);
    arrow.rig->SetGravityScale(0);
    arrow.rig->SetVelocity({-10, 0});
    // Set by hand because no bow shot this arrow. The lines above likewise give it a moving body,
    // no fall and a straight course to the left.
    arrow.isReleaseBow = true;
    const int life = thrower.lifeCur;
    Tap("BtnPause");
    // Noted after the tap, as the arrow still flies during the frames before the pause takes hold.
    const Vec3 held = arrow.transform().position();
    // Ten times the flight that was left at most, so an arrow that kept moving would have struck
    // long before the checks.
    Seconds(3);
    EXPECT_EQ(thrower.lifeCur, life);
    EXPECT_EQ(arrow.transform().position(), held);
    TapAndSettle("BtnResume");
    // Exactly one life fewer: the arrow kept its course through the pause and hit once.
    EXPECT_EQ(thrower.lifeCur, life - 1);
}

TEST_F(InterfaceFlow, ResettingThePanelsLeavesTheOffersAndMessagesOpen) {
    ToSinglePlayerMenu();
    TapAndSettle("BtnSettings");
    ui().SetActivePanelRivie();
    ui().SetActivePanelGetShield();
    ui().panelQuest->Init("hello");
    // Resets the ordinary panels, of which the main menu is checked below. Offers, messages and
    // settings must stay, since the player has not answered them yet.
    ui().ResetAll();
    Seconds(1);
    for (const char* panel : {"RivivePanel", "PanelGetShield", "PanelQuest", "PanelSetting"})
        EXPECT_TRUE(IsShown(panel)) << panel;
    EXPECT_FALSE(IsShown("PanelMainMenu"));
}

// TWO PLAYERS offers two people or the computer; the difficulty picked is kept for next time.
TEST_F(InterfaceFlow, TheTwoPlayerChoiceLeadsToADuelAndTheDifficultyIsKept) {
    Load("MainMenu");
    Seconds(1);
    TapAndSettle("BtnTwoPlayer");
    EXPECT_EQ(world->sceneName(), "MainMenu");
    // Either of the two may be marked at first. What matters is that a mark is shown before Hard
    // is picked, so the next tap is a real choice.
    EXPECT_TRUE(IsShown("BtnNormalHighlight") || IsShown("BtnEasyHighlight"));
    TapAndSettle("BtnHard");
    EXPECT_EQ(store.GetInt("DuelDifficulty"), 2);
    EXPECT_TRUE(IsShown("BtnHardHighlight"));
    EXPECT_FALSE(IsShown("BtnEasyHighlight"));
    TapAndSettle("BtnVsComputer");
    EXPECT_EQ(world->sceneName(), "TwoPlayer");
    EXPECT_EQ(store.GetInt("DuelVsComputer"), 1);
    // This object is in the duel scene only when the opponent is the computer, which makes it the
    // sign of which mode was started.
    EXPECT_TRUE(IsShown("DuelComputer"));
    TapAndSettle("BtnDuelPause");
    TapAndSettle("BtnDuelBack");
    EXPECT_EQ(world->sceneName(), "MainMenu");
    TapAndSettle("BtnTwoPlayer");
    // The mark comes from the stored difficulty, as the title scene has been loaded afresh since
    // the choice was made.
    EXPECT_TRUE(IsShown("BtnHardHighlight"));
    TapAndSettle("Btn2Players");
    EXPECT_EQ(world->sceneName(), "TwoPlayer");
    EXPECT_FALSE(IsShown("DuelComputer"));
    // A game of two people lies between, and then a restart. Neither may lose the difficulty
    // chosen earlier.
    Relaunch("MainMenu");
    Seconds(1);
    TapAndSettle("BtnTwoPlayer");
    EXPECT_TRUE(IsShown("BtnHardHighlight"));
    TapAndSettle("BtnDuelChoiceClose");
    EXPECT_FALSE(IsShown("PanelDuelChoice"));
}

}  // namespace
