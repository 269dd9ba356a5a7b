// However a run ends or starts over (a fall during the boss announcement, REPLAY or MENU
// from the pause panel, a game over, leaving the app), the next run spawns enemies and plays,
// and a level is only won by killing its boss. A boss that comes while play is held waits
// with the rest of the field.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SceneFixture.h"
#include "app/Game.h"
#include "config/GameConfig.h"
#include "player/Lancor.h"
#include "progress/LevelManager.h"
#include "ui/PanelInGame.h"
#include "ui/PanelPause.h"
#include "world/LandControl.h"

namespace {

struct RunRestart : SceneFixture {
    RunRestart() { ads.SetReady(false); }  // no revive offer: a fall ends the run

    void StartRun() {
        Load("SinglePlayer");
        if (IsShown("BtnSkip")) TapAndSettle("BtnSkip");
        TapAndSettle("BtnPlay");
        ASSERT_EQ(gm().gameState, GAME_STATE::PLAYING);
    }
    // Level 1 asks for three archers: the third kill brings on the boss and its announcement.
    void MeetTheGoals() {
        LevelManager::Instance()->SetValue(PropertyType::NumberKillArcher, 3);
        LevelManager::Instance()->CheckLevel();
        ASSERT_TRUE(gm().isHaveBoss());
        ASSERT_TRUE(IsShown("txtNotification"));
    }
    // The thrower dies and drops off the screen, however long that takes.
    void ThrowerFalls() {
        Lancor& thrower = *gm().thrower();
        thrower.Dead();
        if (thrower.carried.land) thrower.carried.land->gameObject().SetActive(false);
        for (int i = 0; i < 60 * 10 && thrower.gameObject().activeSelf() &&
                        gm().gameState != GAME_STATE::LOSE && gm().gameState != GAME_STATE::IDLE;
             ++i)
            Step();
    }
    // From the result panel through the level menu into a new run.
    void PlayAgain() {
        TapAndSettle("BtnResultPlay");
        TapAndSettle("BtnPlay");
    }
    // True when an enemy is on the field within ten seconds of play.
    bool EnemyComes() {
        for (int i = 0; i < 60 * 10; ++i) {
            if (!gm().lstEnemy.empty() && gm().gameState == GAME_STATE::PLAYING) return true;
            Step();
        }
        return false;
    }
};

TEST_F(RunRestart, AFallDuringTheBossAnnouncementEndsTheRunAndTheNextRunSpawns) {
    StartRun();
    gm().AddScore(4);
    MeetTheGoals();
    ASSERT_EQ(gm().gameState, GAME_STATE::PAUSE);  // the announcement holds play
    ThrowerFalls();
    EXPECT_EQ(gm().gameState, GAME_STATE::LOSE);
    EXPECT_TRUE(IsShown("PanelResult"));
    EXPECT_EQ(store.GetInt("BestScore"), 4);
    Seconds(3);  // the announcement's arrival does not bring play back on the result panel
    EXPECT_EQ(gm().gameState, GAME_STATE::LOSE);
    PlayAgain();
    EXPECT_TRUE(EnemyComes());
    EXPECT_FALSE(gm().isHaveBoss());
}

TEST_F(RunRestart, EveryWayOutOfABossPhaseLeavesTheNextRunSpawning) {
    struct Case {
        const char* way;
        std::function<void(RunRestart&)> leave;
    };
    const Case cases[] = {
        {"replay from the pause panel",
         [](RunRestart& t) {
             t.TapAndSettle("BtnPause");
             t.TapAndSettle("BtnReplay");
         }},
        {"the pause panel's menu, then play",
         [](RunRestart& t) {
             t.TapAndSettle("BtnPause");
             t.TapAndSettle("BtnPauseMenu");
             t.TapAndSettle("BtnPlay");
         }},
        {"a game over, then play again",
         [](RunRestart& t) {
             t.gm().GameOver();
             t.Seconds(1);
             t.PlayAgain();
         }},
        {"leaving the app, coming back, then replay",
         [](RunRestart& t) {
             ApplicationPaused(true);
             ApplicationPaused(false);
             t.Seconds(1);
             t.TapAndSettle("BtnReplay");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        StartRun();
        MeetTheGoals();
        Step(10);  // during the announcement
        c.leave(*this);
        EXPECT_EQ(gm().gameState, GAME_STATE::PLAYING);
        EXPECT_FALSE(gm().isHaveBoss());
        EXPECT_TRUE(EnemyComes());
    }
}

TEST_F(RunRestart, ALevelIsWonOnlyByItsBossInTheSameRun) {
    for (const bool bossKilled : {false, true}) {
        SCOPED_TRACE(bossKilled ? "the boss died as the run ended" : "the boss was alive");
        StartRun();
        MeetTheGoals();
        Seconds(2);
        ASSERT_FALSE(gm().lstEnemy.empty());
        CharacterBase& boss = *gm().lstEnemy.front();
        ASSERT_TRUE(boss.mIsBoss);
        if (bossKilled) boss.Dead();  // in the same moment as the thrower's fall
        gm().GameOver();
        Seconds(1);
        PlayAgain();
        Seconds(2);
        EXPECT_EQ(store.GetInt("Level"), 1);
        EXPECT_FALSE(gm().mIsFinishLevel);
        EXPECT_TRUE(EnemyComes());
    }
}

// Play held by a panel goes on only from that panel, even when a spear thrown before it came up
// meets the level's goals meanwhile: the boss arrives, but its announcement gives play back
// only when it was the announcement that held it.
TEST_F(RunRestart, GoalsMetWhilePlayIsHeldBringTheBossButPlayWaitsForThePanel) {
    struct Case {
        const char* held;
        std::function<void(RunRestart&)> hold;
        const char* panel;
        const char* goOn;
    };
    const Case cases[] = {
        {"the pause panel", [](RunRestart& t) { t.TapAndSettle("BtnPause"); }, "PanelPause",
         "BtnResume"},
        {"the shield offer", [](RunRestart& t) { t.TapAndSettle("BtnShield"); }, "PanelGetShield",
         "BtnShieldNo"},
        {"the revive offer",
         [](RunRestart& t) {
             t.ads.SetReady(true);
             t.ThrowerFalls();
             t.Seconds(1);
         },
         "RivivePanel", "BtnReviveYes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        StartRun();
        c.hold(*this);
        ASSERT_EQ(gm().gameState, GAME_STATE::PAUSE);
        ASSERT_TRUE(IsShown(c.panel));
        MeetTheGoals();  // the last archer falls to a spear already in the air
        Seconds(3);      // the announcement has come and gone
        EXPECT_EQ(gm().gameState, GAME_STATE::PAUSE);
        EXPECT_TRUE(IsShown(c.panel));
        TapAndSettle(c.goOn);
        EXPECT_EQ(gm().gameState, GAME_STATE::PLAYING);
        EXPECT_TRUE(gm().isHaveBoss());
        ads.SetReady(false);
    }
}

}  // namespace
