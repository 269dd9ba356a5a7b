// The duel played headless: fingers on both halves, kills and points, traps, the result,
// replay, and the computer's routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "DuelFixture.h"
#include "app/Game.h"
#include "config/GameConfig.h"
#include "hits/Item.h"
#include "platform/Graphics.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "twoplayer/DuelComputer.h"
#include "twoplayer/InGameTwoPlayer.h"
#include "twoplayer/LancorPlayer1.h"
#include "twoplayer/LancorPlayer2.h"
#include "twoplayer/SpearTwoPlayer.h"
#include "twoplayer/TwoPlayerManager.h"
#include "twoplayer/TwoPlayerResult.h"
#include "twoplayer/UIManagerTwoPlayer.h"
#include "world/SlowMotion.h"
#include "world/StarControl.h"
#include "world/TrapControl.h"

namespace {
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

TEST_F(DuelTest, TheDottedArcLeadsTheWayEachPlayerThrows) {
    LoadDuel();
    struct Case {
        DuelThrower* thrower;
        Finger finger;
        float towards;  // +1 for a throw to the right, -1 to the left
    };
    const Case cases[] = {
        {&p1(), {7, p1().transform().position() + Vec3(1.5f, 0.5f, 0), {-1.2f, -0.6f, 0}}, 1},
        {&p2(), {3, p2().transform().position() + Vec3(-1.5f, 0.5f, 0), {2.f, -1.f, 0}}, -1},
    };
    for (const Case& c : cases) {
        Input::TouchDown(c.finger.id, Screen(c.finger.press));
        Step();
        Input::TouchMove(c.finger.id, Screen(c.finger.press + c.finger.pull));
        Step(3);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.towards > 0 ? "player 1" : "player 2");
        const DuelThrower& t = *c.thrower;
        ASSERT_EQ(t.lineObjectList.size(), size_t(GameConfig::NumberObjectLine));
        auto at = [&](size_t k) { return t.lineObjectList[k]->transform().position(); };
        // Dot k stands k spaces further out along the throw than the first, and the arc bends
        // down under gravity whichever way it leads.
        const float space = (at(1).x - at(0).x) * c.towards;
        EXPECT_GE(space, GameConfig::spacePoint - 1e-4f);
        for (size_t k = 1; k + 1 < t.lineObjectList.size(); k += 19) {
            EXPECT_TRUE(t.lineObjectList[k]->activeSelf());
            const float out = (at(k).x - at(0).x) * c.towards;
            EXPECT_NEAR(out, space * float(k), 1e-3f) << "dot " << k;
            EXPECT_LT(at(k + 1).y - at(k).y, at(k).y - at(k - 1).y) << "dot " << k;
        }
    }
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

// A second finger on a half another finger already aims from: it moves nothing, its lift
// throws nothing, and it stays without the half after the first finger has thrown.
TEST_F(DuelTest, ASecondFingerOnAHeldHalfNeverTakesItOver) {
    LoadDuel();
    SpearTwoPlayer* first = Held(p1());
    const Vec3 press = p1().transform().position() + Vec3(1.5f, 0.5f, 0);
    const Vec3 pull{-1.2f, -0.6f, 0};
    Input::TouchDown(1, Screen(press));
    Step();
    Input::TouchMove(1, Screen(press + pull));
    Step(5);
    const Vec3 stray = p1().transform().position() + Vec3(-1.f, 2.5f, 0);
    Input::TouchDown(2, Screen(stray));
    Step();
    for (int i = 1; i <= 10; ++i) {
        Input::TouchMove(2, Screen(stray + Vec3(0.3f * float(i), -0.25f * float(i), 0)));
        Step();
    }
    EXPECT_NEAR(glm::distance(p1().mStartPos, press), 0, 0.01f);
    EXPECT_NEAR(glm::distance(p1().mTouchPos, press + pull), 0, 0.01f) << "the second finger aims";
    Input::TouchUp(2, Screen(stray + Vec3(3, -2.5f, 0)));
    Step();
    Seconds(0.5f);
    EXPECT_EQ(p1().stateTouch, TouchState::TouchMove) << "the second finger's lift let go";
    EXPECT_FALSE(first->isReleaseBow);
    // The first finger throws its own drag.
    Input::TouchUp(1, Screen(press + pull));
    Step();
    Seconds(0.5f);
    ASSERT_TRUE(first->isReleaseBow);
    EXPECT_NEAR(glm::length(p1().mVelocity), 5 * glm::length(pull), 0.05f);
    // One more finger goes down while the first still holds its next aim, and stays down
    // after it has thrown: when it moves and lifts, nothing is thrown by it.
    Seconds(1);
    SpearTwoPlayer* second = Held(p1());
    ASSERT_TRUE(second && !second->isReleaseBow);
    Input::TouchDown(3, Screen(press));
    Step();
    Input::TouchMove(3, Screen(press + pull));
    Step(5);
    Input::TouchDown(4, Screen(stray));
    Step(5);
    Input::TouchUp(3, Screen(press + pull));
    Step();
    Seconds(1);
    SpearTwoPlayer* third = Held(p1());
    ASSERT_TRUE(third && !third->isReleaseBow);
    Input::TouchMove(4, Screen(stray + Vec3(0.5f, -3, 0)));
    Step(5);
    Input::TouchUp(4, Screen(stray + Vec3(0.5f, -3, 0)));
    Step();
    Seconds(1);
    EXPECT_EQ(p1().stateTouch, TouchState::TouchUp);
    EXPECT_FALSE(third->isReleaseBow) << "a finger that went down on a held half threw";
    EXPECT_EQ(Held(p1()), third);
}

// A tap on a half, slow or within one step, is no throw: the spear stays in hand, before
// any throw (it would drop at the thrower's feet) and after one (it would fly the last aim).
TEST_F(DuelTest, ATapOnAHalfThrowsNothing) {
    LoadDuel();
    const Vec3 press = p1().transform().position() + Vec3(1.5f, 0.5f, 0);
    auto tapsThrowNothing = [&] {
        SpearTwoPlayer* spear = Held(p1());
        ASSERT_TRUE(spear && !spear->isReleaseBow);
        Input::TouchDown(5, Screen(press));
        Step();
        Input::TouchUp(5, Screen(press));
        Step();
        Input::TouchDown(6, Screen(press + Vec3(0.1f, 0, 0)));
        Input::TouchUp(6, Screen(press + Vec3(0.1f, 0, 0)));
        Step();
        Seconds(1);
        EXPECT_FALSE(spear->isReleaseBow) << "a tap threw";
        EXPECT_EQ(Held(p1()), spear);
        EXPECT_EQ(p1().stateTouch, TouchState::TouchUp);
    };
    tapsThrowNothing();
    Input::TouchDown(1, Screen(press));
    Step();
    Input::TouchMove(1, Screen(press + Vec3(-1.2f, -0.6f, 0)));
    Step(10);
    Input::TouchUp(1, Screen(press + Vec3(-1.2f, -0.6f, 0)));
    Step();
    Seconds(1);
    tapsThrowNothing();
}

// A call comes in mid-match: the duel pauses as a run does, the computer included, and waits
// for RESUME after the player is back.
TEST_F(DuelTest, LeavingTheGamePausesTheDuelUntilThePlayerResumes) {
    LoadDuel(true);
    Seconds(2);
    const int before = tm().scorePlayer2;
    const int throws = computer().throws();
    ApplicationPaused(true);
    Seconds(30);
    EXPECT_TRUE(tm().Paused());
    EXPECT_TRUE(IsShown("PanelPauseTwoPlayer"));
    EXPECT_EQ(tm().scorePlayer2, before);
    EXPECT_LE(computer().throws(), throws + 1);  // one already under way may leave the hand
    ApplicationPaused(false);
    Seconds(1);
    EXPECT_TRUE(tm().Paused()) << "the duel went on before RESUME";
    TapAndSettle("BtnDuelResume");
    EXPECT_TRUE(tm().Playing());
    Seconds(10);
    EXPECT_GT(computer().throws(), throws + 1);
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

TEST_F(DuelTest, TheWinnerIsNamedAtTheTenthPointAndReplayStartsAgain) {
    LoadDuel();
    for (int i = 0; i < 9; ++i) tm().AddScore(1), tm().AddScore(2);
    EXPECT_FALSE(ResultShown());
    EXPECT_EQ(SlowMotion::Running(*world), nullptr);  // no point before the last one slows
    tm().AddScore(1);                                 // 10 : 9
    EXPECT_NE(SlowMotion::Running(*world), nullptr);  // the winning point finishes slowly
    Step();
    EXPECT_TRUE(ResultShown());
    EXPECT_EQ(Winner(), "Player1 Win");
    EXPECT_FALSE(display().gameObject().activeSelf());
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

// A careless player: every panel opened twice, presses on the buttons and on the middle
// line, a quick tap, and a second duel after the first.
TEST_F(DuelTest, PanelsOpenTwiceAndStrayPressesThrowNothing) {
    LoadDuel();
    for (int round = 0; round < 2; ++round) {
        TapAndSettle("BtnDuelPause");
        EXPECT_EQ(tm().gameState, GAME_STATE::PAUSE);
        EXPECT_EQ(p1().stateTouch, TouchState::TouchUp) << "the tap on the button is not a throw";
        TapAndSettle("BtnDuelResume");
        EXPECT_EQ(tm().gameState, GAME_STATE::PLAYING);
        EXPECT_FALSE(IsShown("PanelPauseTwoPlayer"));
    }
    // A press on the middle line belongs to nobody; a tap on a half is a (weak) throw.
    Input::TouchDown(1, Screen({0, 0, 0}));
    Step();
    EXPECT_EQ(p1().stateTouch, TouchState::TouchUp);
    EXPECT_EQ(p2().stateTouch, TouchState::TouchUp);
    Input::TouchUp(1, Screen({0, 0, 0}));
    Step();
    Input::TouchDown(2, Screen({-3, 0, 0}));
    Input::TouchUp(2, Screen({-3, 0, 0}));
    Step();
    EXPECT_EQ(p1().stateTouch, TouchState::TouchUp);
    Seconds(1);
    EXPECT_TRUE(p1().mIsHaveArrow);
    for (int duel = 0; duel < 2; ++duel) {
        while (tm().scorePlayer2 < 10) tm().AddScore(2);
        Seconds(6);  // past the interstitial
        EXPECT_TRUE(ResultShown());
        EXPECT_EQ(Winner(), "Player2 Win");
        TapAndSettle("BtnResultReplay");
        EXPECT_FALSE(ResultShown());
        EXPECT_TRUE(display().gameObject().activeSelf());
        EXPECT_EQ(tm().scorePlayer2, 0);
    }
}

// A second notice within the first one's four seconds takes the line at once; the first one's
// return still hides it on its own schedule.
TEST_F(DuelTest, ASecondNoticeReplacesTheFirstAtOnce) {
    LoadDuel();
    UIText& line = *display().txtReward;
    p1().SetArrowType(TYPE_ARROW::Explosion);
    EXPECT_TRUE(line.gameObject().activeSelf());
    EXPECT_EQ(line.text, "Player 1 receive spear Explosion");
    Seconds(1.5f);
    p2().AddItem(ItemType::ArmorHead3);
    EXPECT_EQ(line.text, "Player 2 receive helmet level 3");
    ASSERT_EQ(p2().carried.Items().size(), 1u);
    EXPECT_EQ(p2().carried.Items()[0]->type, ItemType::ArmorHead3);
    Seconds(2.7f);  // 4.2 s after the first: its return has hidden the line
    EXPECT_FALSE(line.gameObject().activeSelf());
    p1().SetArrowType(TYPE_ARROW::Default);  // player 1 keeps the plain spear quiet
    EXPECT_FALSE(line.gameObject().activeSelf());
}

// One spear thrown straight up comes down on its own thrower, and the kill still scores for
// the other side.
TEST_F(DuelTest, ASpearThrownStraightUpCanKillItsOwnThrower) {
    LoadDuel();
    p1().transform().SetPosition(p1().mOrgPos);
    SpearTwoPlayer* spear = Held(p1());
    Seconds(0.6f);
    const Vec3 head =
        p1().ragdoll.part(RagdollPart::Head)->transform().TransformPoint({0, 0.2f, 0});
    // Launched from above the head, falling onto it, once the spear has left the hand.
    spear->transform().SetParent(nullptr);
    spear->transform().SetPosition(head + Vec3(0, 2.5f, 0));
    spear->transform().SetEulerAngles({0, 0, -90});
    spear->isReleaseBow = true;
    spear->rig->SetBodyType(BodyType::Dynamic);
    spear->rig->SetVelocity({0, -1});
    Seconds(1);
    EXPECT_FALSE(p1().IsAlive());
    EXPECT_EQ(tm().scorePlayer2, 1);
    EXPECT_EQ(tm().scorePlayer1, 0);
}

// A spear let go of at `from`, out of any hand, flying level to the right.
void FlyLevel(SpearTwoPlayer& spear, const Vec3& from) {
    spear.transform().SetParent(nullptr);
    spear.transform().SetPosition(from);
    spear.transform().SetEulerAngles({0, 0, 0});
    spear.isReleaseBow = true;
    spear.rig->SetBodyType(BodyType::Dynamic);
    spear.rig->SetGravityScale(0);
    spear.rig->SetVelocity({6, 0});
}

// Shooting the apple heals the thrower of that spear: full life, shown on the match's bar.
TEST_F(DuelTest, AnAppleShotHealsItsShooter) {
    LoadDuel();
    p1().lifeCur = 1;
    display().SetHealth(1, 1);
    p2().AddItem(ItemType::Apple);
    ASSERT_EQ(p2().carried.Items().size(), 1u);
    Item& apple = *p2().carried.Items()[0];
    SpearTwoPlayer* spear = Held(p1());
    Seconds(0.6f);
    FlyLevel(*spear, apple.transform().position() + Vec3(-0.6f, 0, 0));
    Seconds(0.5f);
    EXPECT_FALSE(apple.gameObject().activeSelf());
    EXPECT_EQ(p1().lifeCur, 4);
    EXPECT_EQ(display().sliderPlayer1->value(), 4);
    EXPECT_EQ(p2().lifeCur, 4);
}

// The word that an apple healed someone fades and goes back to its pool, where the next
// apple's word finds it.
TEST_F(DuelTest, TheHealingWordOfOneAppleIsTheNextOnesToo) {
    LoadDuel();
    ObjectPool* texts = world->FindPool(GameConfig::TextPoolText);
    ObjectPool* pool = world->FindPool(GameConfig::TextPool);
    ASSERT_TRUE(texts && pool);
    for (int apple = 1; apple <= 3; ++apple) {
        SCOPED_TRACE(apple);
        p2().AddItem(ItemType::Apple);
        const Vec3 at = p2().carried.Items().back()->transform().position();
        // A spear of player 1's flying level into the apple over player 2.
        auto* spear = pool->Spawn(GameConfig::TextSpearTwoPlayer)->GetComponent<SpearTwoPlayer>();
        spear->Init(&p1().gameObject(), CHAR_TYPE::PLAYER, TYPE_ARROW::Default, &p1());
        FlyLevel(*spear, at + Vec3(-0.6f, 0, 0));
        Seconds(0.5f);
        EXPECT_FALSE(spear->gameObject().activeSelf());  // spent on the apple
        EXPECT_EQ(texts->SpawnedCount(GameConfig::TextRecovery), 1);
        Seconds(3);  // faded
        EXPECT_EQ(texts->SpawnedCount(GameConfig::TextRecovery), 0);
        EXPECT_EQ(texts->InstanceCount(GameConfig::TextRecovery), 1);
    }
}

// A star every 20 seconds, paused or not; a paused match holds the star where it is.
TEST_F(DuelTest, AStarComesEveryTwentySecondsAndStandsStillWhileThePauseIsUp) {
    LoadDuel();
    Seconds(19.5f - tm().timePlay);
    EXPECT_EQ(tm().mStar, nullptr);
    TapAndSettle("BtnDuelPause");
    ASSERT_EQ(tm().gameState, GAME_STATE::PAUSE);
    ASSERT_NE(tm().mStar, nullptr);
    EXPECT_TRUE(tm().mHaveStar);
    const Vec3 at = tm().mStar->transform().position();
    const float timer = tm().timePlay;
    Seconds(1);
    EXPECT_EQ(tm().mStar->transform().position(), at);
    EXPECT_NEAR(tm().timePlay, timer + 1, 0.02f);  // the pause does not hold the timer back
    TapAndSettle("BtnDuelResume");
    // On its way again, from its edge towards the middle.
    EXPECT_LT(std::fabs(tm().mStar->transform().position().x), std::fabs(at.x) - 1);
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

#include "platform/Engine.h"
#include "platform/TestEvents.h"

namespace {
// Two fingers as a touch screen reports them, through the engine's own event handling: both
// sides throw at once, and the left finger that slides over the middle stays with player 1.
TEST_F(DuelTest, TwoFingerStreamsFromTheTouchScreenDriveBothThrowers) {
    Engine engine;
    ASSERT_TRUE(engine.Init({true, 1280, 720, "duel"}));
    LoadDuel();
    auto send = [&](FingerAction action, int64_t id, const Vec3& at) {
        ASSERT_TRUE(TestEvents::PushFinger(action, id, Screen(at)));
    };
    auto pump = [&](int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.PumpEvents();
            Step();
        }
    };
    SpearTwoPlayer* s1 = Held(p1());
    SpearTwoPlayer* s2 = Held(p2());
    const Vec3 press1 = p1().transform().position() + Vec3(1.5f, 0.5f, 0);
    const Vec3 press2 = p2().transform().position() + Vec3(-1.5f, 0.5f, 0);
    // SDL's finger ids are large numbers on some devices.
    const int64_t left = 0x7f000011, right = 5;
    send(FingerAction::Down, left, press1);
    send(FingerAction::Down, right, press2);
    pump();
    EXPECT_EQ(p1().stateTouch, TouchState::TouchMove);
    EXPECT_EQ(p2().stateTouch, TouchState::TouchMove);
    // The left finger wanders right over the middle line while the right one pulls back.
    const Vec3 wander{2.5f, -1.f, 0};
    for (int i = 1; i <= 12; ++i) {
        send(FingerAction::Move, left, press1 + (wander - press1) * (i / 12.f));
        send(FingerAction::Move, right, press2 + Vec3(0.2f * i, -0.1f * i, 0));
        pump();
    }
    EXPECT_NEAR(p1().mTouchPos.x, wander.x, 0.01f);
    EXPECT_NEAR(p2().mTouchPos.x, press2.x + 2.4f, 0.01f);
    EXPECT_NEAR(p2().mStartPos.x, press2.x, 0.01f);  // player 2's press is still its own
    EXPECT_NEAR(p2().mStartPos.y, press2.y, 0.01f);
    send(FingerAction::Up, left, wander);
    send(FingerAction::Up, right, press2 + Vec3(2.4f, -1.2f, 0));
    pump();
    EXPECT_EQ(p1().stateTouch, TouchState::TouchUp);
    EXPECT_EQ(p2().stateTouch, TouchState::TouchUp);
    pump(24);
    ASSERT_TRUE(s1->isReleaseBow && s2->isReleaseBow);
    EXPECT_GT(s1->rig->velocity().x, 0);
    EXPECT_LT(s2->rig->velocity().x, 0);
    EXPECT_NEAR(glm::length(p2().mVelocity), 5 * glm::length(Vec2(2.4f, -1.2f)), 0.05f);
    EXPECT_NEAR(glm::length(p1().mVelocity), 25, 0.05f);  // a drag longer than 5 is capped
}

// The space bar and an arrow key as the keyboard reports them: hold to aim, let go to throw.
TEST_F(DuelTest, TheKeyboardReachesTheRightHandPlayerThroughTheEngine) {
    Engine engine;
    ASSERT_TRUE(engine.Init({true, 1280, 720, "duel"}));
    LoadDuel();
    SpearTwoPlayer* spear = Held(p2());
    auto pump = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.PumpEvents();
            Step();
        }
    };
    ASSERT_TRUE(TestEvents::PushKey(Key::Space, true));
    ASSERT_TRUE(TestEvents::PushKey(Key::Right, true));
    pump(12);
    EXPECT_EQ(p2().stateTouch, TouchState::TouchMove);
    EXPECT_EQ(p1().stateTouch, TouchState::TouchUp);
    ASSERT_TRUE(TestEvents::PushKey(Key::Right, false));
    ASSERT_TRUE(TestEvents::PushKey(Key::Space, false));
    pump(25);
    ASSERT_TRUE(spear->isReleaseBow);
    EXPECT_LT(spear->rig->velocity().x, 0);
    // Held right for 11 steps: the pull grew from 3 by 2.5 units a second.
    EXPECT_NEAR(glm::length(p2().mVelocity), 5 * (3 + 2.5f * 11 / 60.f), 0.3f);
}
// Two people on one screen: while one rests a finger on the screen (aiming, or a thumb on the
// edge), the other's finger still taps the buttons: pause, resume, and replay on the result.
TEST_F(DuelTest, AButtonAnswersASecondFingerWhileTheFirstRestsOnTheScreen) {
    LoadDuel();
    Seconds(1);
    auto tapWithSecondFinger = [this](const char* name) {
        const Vec2 at = Shown(name)->GetComponent<UIRect>()->ScreenCenter();
        Input::TouchDown(7, at);
        Step();
        Input::TouchUp(7, at);
        Step();
        Seconds(1);
    };
    const Vec3 press = p1().transform().position() + Vec3(1.5f, 0.5f, 0);
    Input::TouchDown(1, Screen(press));
    Step();
    Input::TouchMove(1, Screen(press + Vec3(-1, -0.5f, 0)));
    Step(10);
    tapWithSecondFinger("BtnDuelPause");
    EXPECT_EQ(tm().gameState, GAME_STATE::PAUSE);
    tapWithSecondFinger("BtnDuelResume");
    EXPECT_EQ(tm().gameState, GAME_STATE::PLAYING);
    EXPECT_FALSE(IsShown("PanelPauseTwoPlayer"));
    while (tm().scorePlayer2 < 10) tm().AddScore(2);
    Seconds(6);  // past the interstitial
    ASSERT_TRUE(ResultShown());
    tapWithSecondFinger("BtnResultReplay");
    EXPECT_FALSE(ResultShown());
    EXPECT_EQ(tm().scorePlayer2, 0);
    // A finger that went down on the field and slid onto a button presses nothing.
    const Vec2 pause = Shown("BtnDuelPause")->GetComponent<UIRect>()->ScreenCenter();
    Input::TouchDown(8, Screen(p2().transform().position() + Vec3(-1.5f, 0.5f, 0)));
    Step();
    Input::TouchMove(8, pause);
    Step();
    Input::TouchUp(8, pause);
    Step();
    Seconds(1);
    EXPECT_EQ(tm().gameState, GAME_STATE::PLAYING);
    Input::TouchUp(1, Screen(press));
    Step();
}

}  // namespace
