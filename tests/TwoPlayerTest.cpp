// The duel played headless: fingers on both halves, kills and points, traps, the result,
// replay, and the computer's routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "SceneFixture.h"
#include "config/GameConfig.h"
#include "platform/Graphics.h"
#include "platform/Physics.h"
#include "twoplayer/DuelComputer.h"
#include "twoplayer/InGameTwoPlayer.h"
#include "twoplayer/LancorPlayer1.h"
#include "twoplayer/LancorPlayer2.h"
#include "twoplayer/SpearTwoPlayer.h"
#include "twoplayer/TwoPlayerManager.h"
#include "twoplayer/TwoPlayerResult.h"
#include "twoplayer/UIManagerTwoPlayer.h"
#include "world/TrapControl.h"

namespace {
Vec2 Screen(const Vec3& world) {
    return Camera::main()->WorldToScreenPoint(world);
}

struct DuelTest : SceneFixture {
    void LoadDuel(bool vsComputer = false) {
        store.SetInt(DuelComputer::KeyVsComputer, vsComputer ? 1 : 0);
        Load("TwoPlayer");
        Step(5);
    }
    TwoPlayerManager& tm() const { return *TwoPlayerManager::Instance(); }
    LancorPlayer1& p1() const { return *tm().player1; }
    LancorPlayer2& p2() const { return *tm().player2; }
    InGameTwoPlayer& display() const { return *UIManagerTwoPlayer::Instance()->inGamePanel; }
    std::string Winner() const {
        return UIManagerTwoPlayer::Instance()->resultPanel->txtWiner->text;
    }
    bool ResultShown() const {
        return UIManagerTwoPlayer::Instance()->resultPanel->gameObject().activeSelf();
    }
    // The spear a thrower holds, taken before the throw.
    SpearTwoPlayer* Held(DuelThrower& t) const { return t.mArrowControl; }
    int ActiveTraps() const {
        return int(std::count_if(tm().arrTrap.begin(), tm().arrTrap.end(),
                                 [](TrapControl* t) { return t->gameObject().activeSelf(); }));
    }
};

// Press in front of a thrower, pull back by `pull` (world units), hold long enough for the
// upper body to follow, release: each finger by its own id.
struct Finger {
    int id;
    Vec3 press, pull;
};

TEST_F(DuelTest, BothPlayersThrowInTheSameFrameEachWithItsOwnDrag) {
    LoadDuel();
    const Finger left{7, p1().transform().position() + Vec3(1.5f, 0.5f, 0), {-1.2f, -0.6f, 0}};
    const Finger right{3, p2().transform().position() + Vec3(-1.5f, 0.5f, 0), {3.f, -1.5f, 0}};
    Input::TouchDown(left.id, Screen(left.press));
    Input::TouchDown(right.id, Screen(right.press));
    Step();
    for (int i = 1; i <= 20; ++i) {
        const float k = std::min(1.f, i / 10.f);
        Input::TouchMove(left.id, Screen(left.press + left.pull * k));
        Input::TouchMove(right.id, Screen(right.press + right.pull * k));
        Step();
    }
    EXPECT_EQ(p1().stateTouch, TouchState::TouchMove);
    EXPECT_EQ(p2().stateTouch, TouchState::TouchMove);
    SpearTwoPlayer* s1 = Held(p1());
    SpearTwoPlayer* s2 = Held(p2());
    ASSERT_TRUE(s1 && s2);
    Input::TouchUp(left.id, Screen(left.press + left.pull));
    Input::TouchUp(right.id, Screen(right.press + right.pull));
    Step();
    EXPECT_EQ(p1().stateTouch, TouchState::TouchUp);
    EXPECT_EQ(p2().stateTouch, TouchState::TouchUp);
    Seconds(0.4f);  // the throwing clip's release event
    ASSERT_TRUE(s1->isReleaseBow && s2->isReleaseBow);
    // Strength is five times the drag's length; the direction is each player's own.
    EXPECT_NEAR(glm::length(p1().mVelocity), 5 * glm::length(left.pull), 0.05f);
    EXPECT_NEAR(glm::length(p2().mVelocity), 5 * glm::length(right.pull), 0.05f);
    EXPECT_GT(p1().mVelocity.x, 0);
    EXPECT_LT(p2().mVelocity.x, 0);
    EXPECT_GT(s1->rig->velocity().x, 0);
    EXPECT_LT(s2->rig->velocity().x, 0);
    EXPECT_NE(s1, s2);
}

TEST_F(DuelTest, AFingerThatSlidesAcrossTheMiddleStaysWithItsSide) {
    LoadDuel();
    const Vec3 press = p1().transform().position() + Vec3(1.5f, 0.5f, 0);
    Input::TouchDown(4, Screen(press));
    Step();
    // Over the middle line, deep into player 2's half.
    Input::TouchMove(4, Screen({4.f, 0.f, 0}));
    Step(10);
    EXPECT_EQ(p1().stateTouch, TouchState::TouchMove);
    EXPECT_EQ(p2().stateTouch, TouchState::TouchUp);
    EXPECT_NEAR(p1().mTouchPos.x, 4.f, 0.01f);
    // A second finger on player 2's half still gets player 2.
    Input::TouchDown(9, Screen(p2().transform().position() + Vec3(-1.5f, 0.5f, 0)));
    Step();
    EXPECT_EQ(p2().stateTouch, TouchState::TouchMove);
    Input::TouchUp(4, Screen({4.f, 0.f, 0}));
    Step();
    EXPECT_EQ(p1().stateTouch, TouchState::TouchUp);
    EXPECT_EQ(p2().stateTouch, TouchState::TouchMove);
}

TEST_F(DuelTest, AMousePlaysTheHalfWhereItsPressBegan) {
    LoadDuel();
    const Vec3 press = p2().transform().position() + Vec3(-1.5f, 0.5f, 0);
    Input::PointerDown(Screen(press));
    Step();
    Input::PointerMove(Screen({-3.f, -1.f, 0}));
    Step(10);
    EXPECT_EQ(p2().stateTouch, TouchState::TouchMove);
    EXPECT_EQ(p1().stateTouch, TouchState::TouchUp);
    Input::PointerUp(Screen({-3.f, -1.f, 0}));
    Step();
    EXPECT_EQ(p2().stateTouch, TouchState::TouchUp);
}

TEST_F(DuelTest, TheKeysAimAndThrowForTheRightHandPlayer) {
    LoadDuel();
    SpearTwoPlayer* spear = Held(p2());
    Input::KeyDown(Key::Space);
    Step();
    Input::KeyDown(Key::Up);
    Step(20);
    Input::KeyUp(Key::Up);
    Input::KeyUp(Key::Space);
    Step();
    Seconds(0.4f);
    ASSERT_TRUE(spear->isReleaseBow);
    EXPECT_LT(p2().mVelocity.x, 0);
    EXPECT_GT(p2().mVelocity.y, 0);
    EXPECT_EQ(p1().stateTouch, TouchState::TouchUp);
}

TEST_F(DuelTest, AHeadHitScoresForTheThrowerAndTheDeadOneComesBackWhole) {
    LoadDuel();
    p2().Dead();
    EXPECT_EQ(tm().scorePlayer1, 1);
    EXPECT_EQ(display().txtScorePlayer1->text, "1");
    EXPECT_EQ(display().sliderPlayer2->value(), 0);
    Seconds(4);  // the body falls out of the field and the thrower is set up again
    EXPECT_TRUE(p2().IsAlive());
    EXPECT_EQ(p2().lifeCur, 4);
    EXPECT_EQ(display().sliderPlayer2->value(), 4);
    const float rise = p2().transform().position().y - p2().mOrgPos.y;
    EXPECT_GE(rise, 0);
    EXPECT_LE(rise, 4);
    EXPECT_FLOAT_EQ(rise, std::round(rise));
}

TEST_F(DuelTest, TheSixthPointSwitchesThreeFiveOrSixBoxesOn) {
    std::set<int> seen;
    for (uint32_t s = 1; s <= 12; ++s) {
        seed = s;
        SetUp();
        LoadDuel();
        for (int i = 0; i < 5; ++i) tm().AddScore(1 + i % 2);
        EXPECT_EQ(ActiveTraps(), 0) << "seed " << s;
        tm().AddScore(2);
        const int n = ActiveTraps();
        EXPECT_TRUE(n == 3 || n == 5 || n == 6) << n;
        for (int i = 0; i < n; ++i) EXPECT_TRUE(tm().arrTrap[size_t(i)]->gameObject().activeSelf());
        seen.insert(n);
        TearDown();
    }
    EXPECT_EQ(seen, (std::set<int>{3, 5, 6}));
}

TEST_F(DuelTest, TheWinnerIsNamedAtEveryPointFromTheTenthOn) {
    LoadDuel();
    for (int i = 0; i < 9; ++i) tm().AddScore(1), tm().AddScore(2);
    EXPECT_FALSE(ResultShown());
    tm().AddScore(1);  // 10 : 9
    Step();
    EXPECT_TRUE(ResultShown());
    EXPECT_EQ(Winner(), "Player1 Win");
    EXPECT_FALSE(display().gameObject().activeSelf());
    tm().AddScore(2);  // 10 : 10 after the win: set up again, equal scores name player 2
    EXPECT_EQ(Winner(), "Player2 Win");
    Seconds(1);
    TapAndSettle("BtnResultReplay");
    EXPECT_FALSE(ResultShown());
    EXPECT_EQ(tm().scorePlayer1, 0);
    EXPECT_EQ(tm().scorePlayer2, 0);
    EXPECT_EQ(display().txtScorePlayer1->text, "0");
    EXPECT_EQ(display().txtScorePlayer2->text, "0");
    EXPECT_EQ(display().sliderPlayer1->value(), 4);
    EXPECT_EQ(display().sliderPlayer2->value(), 4);
    EXPECT_EQ(ActiveTraps(), 0);
}

TEST_F(DuelTest, ReplayFromThePauseStartsAgainAndBackGoesToTheTitle) {
    LoadDuel();
    tm().AddScore(1);
    p1().lifeCur = 1;
    display().SetHealth(1, 1);
    TapAndSettle("BtnDuelPause");
    EXPECT_EQ(tm().gameState, GAME_STATE::PAUSE);
    TapAndSettle("BtnDuelReplay");
    EXPECT_EQ(tm().gameState, GAME_STATE::PLAYING);
    EXPECT_EQ(tm().scorePlayer1, 0);
    EXPECT_EQ(display().sliderPlayer1->value(), 4);
    EXPECT_EQ(p1().lifeCur, 4);
    TapAndSettle("BtnDuelPause");
    TapAndSettle("BtnDuelBack");
    EXPECT_TRUE(IsShown("BtnTwoPlayer"));  // the title is loaded
    EXPECT_EQ(TwoPlayerManager::Instance(), nullptr);
}

TEST_F(DuelTest, PlayerOneLosesItsSpecialKindAtEverySetUpPlayerTwoKeepsIt) {
    LoadDuel();
    p1().SetArrowType(TYPE_ARROW::Fire);
    p2().SetArrowType(TYPE_ARROW::Freeze);
    EXPECT_EQ(display().txtReward->text, "Player 2 receive spear Freeze");
    tm().Init();
    EXPECT_EQ(p1().mSpearType, TYPE_ARROW::Default);
    EXPECT_EQ(p2().mSpearType, TYPE_ARROW::Freeze);
    p2().Dead();
    Seconds(4);
    EXPECT_EQ(p2().mSpearType, TYPE_ARROW::Freeze);
}

TEST_F(DuelTest, AComputerThrowLeavesWithinItsHoldAndCarriesTheKindOnlyAfterHalfASecond) {
    LoadDuel();
    p2().isComputer = true;
    p2().SetArrowType(TYPE_ARROW::Fire);
    for (int round = 0; round < 8; ++round) {
        Seconds(1);  // a new spear in hand
        ASSERT_TRUE(p2().mIsHaveArrow);
        SpearTwoPlayer* spear = Held(p2());
        p2().SetVelocity({-8, 6});
        p2().TouchDownAI();
        const float planned = p2().mTimeHoldSpear;
        EXPECT_GE(planned, 0.4f);
        EXPECT_LE(planned, 3.0f);
        int frames = 0;
        bool kindBefore = false;
        while (p2().stateTouch == TouchState::TouchMove && frames < 400) {
            if (p2().mTimeHold < GameConfig::timeHold - 1e-4f)
                kindBefore |= spear->GetSubType() != TYPE_ARROW::Default;
            Step();
            ++frames;
        }
        const float held = frames / 60.f;
        EXPECT_NEAR(held, planned, 2 / 60.f);
        EXPECT_FALSE(kindBefore);
        EXPECT_EQ(spear->GetSubType() == TYPE_ARROW::Fire, planned >= GameConfig::timeHold)
            << "held " << held;
        p2().TouchMoveAI();  // after the release it does nothing
        EXPECT_EQ(p2().stateTouch, TouchState::TouchUp);
    }
}

TEST_F(DuelTest, TheComputersAimDependsOnlyOnThePositionsAtItsPress) {
    LoadDuel();
    p2().isComputer = true;
    p1().transform().SetPosition(p1().mOrgPos + Vec3(0, 3, 0));
    p2().TouchDownAI();
    const Quat aim = p2().mTmpRot;
    // Up is up and left: player 1 stands higher than player 2 here.
    EXPECT_GT(EulerFromQuat(aim).z, 0);
    p1().transform().SetPosition(p1().mOrgPos + Vec3(0, -2, 0));
    Step(30);
    const Quat now = p2().body1->transform().rotation();
    EXPECT_NEAR(std::fabs(glm::dot(now, aim)), 1.f, 1e-3f);
    EXPECT_EQ(p2().mTmpRot, aim);
}

TEST_F(DuelTest, TheComputerOpponentThrowsOnItsOwnWithinAPersonsStrength) {
    LoadDuel(true);
    ASSERT_TRUE(p2().isComputer);
    auto* computer = world->FindObject("DuelComputer")->GetComponent<DuelComputer>();
    Seconds(20);
    EXPECT_GE(computer->throws(), 4);
    EXPECT_LE(glm::length(p2().mVelocity), 25.001f);
    // Fingers on the computer's half do nothing.
    const Vec3 before = p2().mStartPos;
    Input::TouchDown(2, Screen(p2().transform().position() + Vec3(-1.5f, 0.5f, 0)));
    Step();
    EXPECT_EQ(p2().mStartPos, before);
}
}  // namespace
