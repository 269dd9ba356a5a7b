// A duel from its first point to its end as players meet it: against the computer left
// alone, with a finger still aiming when the match is decided, and the videos and the rating
// prompt a finished match asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "DuelFixture.h"
#include "config/Interstitials.h"
#include "platform/Physics.h"
#include "world/StarControl.h"

namespace {

struct DuelMatch : DuelTest {
    // A person's drag on player 1's half that is still held.
    void StartAiming(int finger) {
        const Vec3 press = p1().transform().position() + Vec3(1.5f, 0.5f, 0);
        Input::TouchDown(finger, Screen(press));
        Step();
        Input::TouchMove(finger, Screen(press + Vec3(-1.2f, -0.6f, 0)));
        Step(10);
    }
};

// Nobody plays player 1: the computer takes the match to 10 and then the match is over.
TEST_F(DuelMatch, AMatchLeftToTheComputerEndsOnceAtTen) {
    Interstitials::SetPacing({0, 0});  // every request that reaches the pacing is shown
    LoadDuel(true, DuelDifficulty::Hard);
    int results = 0, throwsAtEnd = -1, score1 = -1, score2 = -1;
    StarControl* starAtEnd = nullptr;
    bool shown = false;
    for (int frame = 0; frame < 150 * 60; ++frame) {
        Step();
        if (ResultShown() && !shown) {
            ++results;
            throwsAtEnd = computer().throws();
            score1 = tm().scorePlayer1, score2 = tm().scorePlayer2;
            starAtEnd = tm().mStar;
        }
        shown = ResultShown();
    }
    EXPECT_EQ(results, 1);
    EXPECT_TRUE(ResultShown());
    EXPECT_EQ(score2, 10);
    EXPECT_EQ(tm().scorePlayer1, score1);
    EXPECT_EQ(tm().scorePlayer2, score2) << "no point after the end";
    EXPECT_EQ(computer().throws(), throwsAtEnd) << "no throw after the end";
    EXPECT_EQ(tm().mStar, starAtEnd) << "a star came after the end";
    EXPECT_EQ(ads.interstitialsShown(), 1);
    EXPECT_EQ(store.GetInt("NUMOFLEVELPLAYED"), 1);  // one rating check
}

// 10 : 9 stands: a death after the win scores nothing, and a finger that was aiming when the
// match was decided throws nothing when it lets go.
TEST_F(DuelMatch, TheResultStandsAndNobodyThrowsOnceAPlayerHasTen) {
    LoadDuel();
    for (int i = 0; i < 9; ++i) tm().AddScore(1), tm().AddScore(2);
    Seconds(4);  // both back on their stands
    StartAiming(3);
    ASSERT_EQ(p1().stateTouch, TouchState::TouchMove);
    SpearTwoPlayer* spear = Held(p1());
    p2().Dead();  // 10 : 9
    Step();
    ASSERT_TRUE(ResultShown());
    EXPECT_EQ(Winner(), "Player1 Win");
    p1().Dead();
    EXPECT_EQ(tm().scorePlayer2, 9);
    EXPECT_EQ(Winner(), "Player1 Win");
    Input::TouchUp(3, Screen(p1().transform().position()));
    Seconds(5);
    EXPECT_FALSE(spear->isReleaseBow) << "a spear left the hand after the match was over";
    EXPECT_EQ(p1().stateTouch, TouchState::TouchUp);
    EXPECT_EQ(tm().scorePlayer1, 10);
    EXPECT_EQ(tm().scorePlayer2, 9);
    EXPECT_EQ(store.GetInt("NUMOFLEVELPLAYED"), 1);
}

// As in single player: none in a player's first runs, then at most one every few minutes of
// play, whatever the number of matches in between.
TEST_F(DuelMatch, TheInterstitialAfterAMatchIsPacedLikeSinglePlayers) {
    Interstitials::SetPacing({2, 60});
    LoadDuel();
    auto winQuickly = [this] {
        while (tm().scorePlayer2 < 10) tm().AddScore(2);
        Seconds(1);
        ASSERT_TRUE(ResultShown());
    };
    auto replay = [this] {
        if (IsShown("BtnRateLater")) TapAndSettle("BtnRateLater");
        TapAndSettle("BtnResultReplay");
        ASSERT_FALSE(ResultShown());
    };
    winQuickly();  // the first two matches are a player's first runs
    replay();
    winQuickly();
    replay();
    winQuickly();  // a third one, but not a minute of play yet
    EXPECT_EQ(ads.interstitialsShown(), 0);
    replay();
    Seconds(61);
    winQuickly();
    EXPECT_EQ(ads.interstitialsShown(), 1);
    Seconds(6);  // past the video
    replay();
    winQuickly();
    EXPECT_EQ(ads.interstitialsShown(), 1);
    EXPECT_EQ(store.GetInt("RunsStarted"), 5);
}

// The screen's x of a shown part's middle.
float ScreenX(World& w, const char* name) {
    GameObject* o = w.FindObject(name);
    return o && o->activeInHierarchy() ? o->GetComponent<UIRect>()->ScreenCenter().x : -1;
}

// Before the first throw each half says whose it is, the computer by its level; nobody throws
// while it does, and the result names the winner and the final score.
TEST_F(DuelMatch, TheHalvesAreNamedBeforeTheFirstThrowAndTheResultGivesTheScore) {
    struct Case {
        bool vsComputer;
        const char* right;
        const char* rightWins;
    };
    for (const Case& c :
         {Case{true, "COMPUTER (HARD)", "Computer Win"}, Case{false, "PLAYER 2", "Player2 Win"}}) {
        SCOPED_TRACE(c.right);
        TearDown();
        SetUp();
        LoadDuel(c.vsComputer, DuelDifficulty::Hard, true);
        const float middle = Camera::main()->WorldToScreenPoint({0, 0, 0}).x;
        ASSERT_TRUE(IsShown("HalfPlayer1Name"));
        EXPECT_EQ(Shown("HalfPlayer1Name")->GetComponent<UIText>()->text, "PLAYER 1");
        EXPECT_EQ(Shown("HalfPlayer2Name")->GetComponent<UIText>()->text, c.right);
        EXPECT_EQ(Shown("SliderPlayer2Caption")->GetComponent<UIText>()->text, c.right);
        EXPECT_LT(ScreenX(*world, "HalfPlayer1Name"), middle);
        EXPECT_GT(ScreenX(*world, "HalfPlayer2Name"), middle);
        // A person lines up a throw at once and lets go while the halves are still named.
        SpearTwoPlayer* spear = Held(p1());
        StartAiming(4);
        Input::TouchUp(4, Screen(p1().transform().position()));
        Step();
        int shownFrames = 0;
        while (IsShown("HalfPlayer1Name") && shownFrames < 600) {
            EXPECT_FALSE(spear->isReleaseBow) << "a throw before the halves were named";
            if (c.vsComputer) {
                EXPECT_EQ(computer().throws(), 0);
            }
            Step();
            ++shownFrames;
        }
        EXPECT_GT(shownFrames, 60);
        EXPECT_LT(shownFrames, 600);
        EXPECT_FALSE(spear->isReleaseBow);
        for (int i = 0; i < 7; ++i) tm().AddScore(1);
        while (!tm().Over()) tm().AddScore(2);
        Step();
        EXPECT_EQ(Winner(), c.rightWins);
        EXPECT_EQ(UIManagerTwoPlayer::Instance()->resultPanel->txtFinalScore->text, "7 : 10");
    }
}

// Where everything that moves in the field stands: the throwers' parts and every spear.
struct Placed {
    Ref<Rigidbody2D> body;
    Vec2 at;
};
std::vector<Placed> FieldPositions(World& w) {
    std::vector<Placed> found;
    w.ForEachActive<Rigidbody2D>([&](Rigidbody2D& b) { found.push_back({&b, b.position()}); });
    return found;
}

bool SpearInFlight(World& w) {
    bool flying = false;
    w.ForEachActive<SpearTwoPlayer>(
        [&](SpearTwoPlayer& s) { flying |= s.isReleaseBow && !s.isCollision; });
    return flying;
}

// Paused with the computer's spear in the air: behind the pause panel nothing moves, nobody
// scores and the computer does not throw; after RESUME the match goes on.
TEST_F(DuelMatch, APausedMatchStandsStillTheComputerIncluded) {
    LoadDuel(true, DuelDifficulty::Hard);
    Seconds(2);
    for (int i = 0; i < 600 && !SpearInFlight(*world); ++i) Step();
    ASSERT_TRUE(SpearInFlight(*world));
    Tap("BtnDuelPause");
    ASSERT_EQ(tm().gameState, GAME_STATE::PAUSE);
    const int throws = computer().throws();
    const int score1 = tm().scorePlayer1, score2 = tm().scorePlayer2;
    const std::vector<Placed> field = FieldPositions(*world);
    const TouchState aim = p2().stateTouch;
    Seconds(30);
    EXPECT_EQ(tm().scorePlayer1, score1);
    EXPECT_EQ(tm().scorePlayer2, score2);
    EXPECT_EQ(computer().throws(), throws);
    EXPECT_EQ(p2().stateTouch, aim);
    EXPECT_TRUE(SpearInFlight(*world));
    float moved = 0;
    for (const Placed& p : field) {
        ASSERT_TRUE(p.body && p.body->isActiveAndEnabled());
        moved = std::max(moved, glm::length(p.body->position() - p.at));
    }
    EXPECT_LT(moved, 1e-4f) << "something in the field moved during the pause";
    TapAndSettle("BtnDuelResume");
    Seconds(10);
    EXPECT_GT(computer().throws(), throws);
    EXPECT_GT(tm().scorePlayer2, score2);
}

// The tenth point arrives while the pause is up; the next match, by REPLAY or from the
// title, is played: the star crosses and the computer throws.
TEST_F(DuelMatch, ANewMatchAfterAWinDuringAPauseIsPlayed) {
    LoadDuel(true, DuelDifficulty::Hard);
    for (int i = 0; i < 9; ++i) tm().AddScore(2);
    TapAndSettle("BtnDuelPause");
    p1().Dead();
    Seconds(1);
    ASSERT_TRUE(ResultShown());
    EXPECT_FALSE(IsShown("PanelPauseTwoPlayer"));
    auto played = [this](const char* how) {
        SCOPED_TRACE(how);
        EXPECT_EQ(tm().gameState, GAME_STATE::PLAYING);
        const int throws = computer().throws();
        Seconds(21);
        ASSERT_NE(tm().mStar, nullptr);
        const Vec3 star = tm().mStar->transform().position();
        Seconds(1);
        EXPECT_NE(tm().mStar->transform().position(), star) << "the star stands still";
        EXPECT_GT(computer().throws(), throws + 2);
    };
    TapAndSettle("BtnResultReplay");
    played("replay");
    while (tm().scorePlayer2 < 10) tm().AddScore(2);
    Seconds(1);
    TapAndSettle("BtnResultBack");
    if (IsShown("BtnRateLater")) TapAndSettle("BtnRateLater");
    TapAndSettle("BtnTwoPlayer");
    TapAndSettle("BtnVsComputer");
    Step(5);
    played("from the title");
}

}  // namespace
