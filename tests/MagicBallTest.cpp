// The magic ball: its curved path, what it does to the bodies it touches, and the burst it
// leaves when a projectile shoots it down; the dotted curve helper.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "CasterField.h"
#include "app/Scenes.h"
#include "characters/MagicControl.h"
#include "config/Art.h"
#include "config/GameConfig.h"
#include "hits/ArrowControl.h"
#include "hits/Bezier.h"
#include "hits/MagicBall.h"
#include "platform/Ads.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "player/Lancor.h"
#include "progress/Profile.h"
#include "session/GameManager.h"

namespace {

// Launches magic balls at the spear's position, steps the world until they touch something, and
// reads back the path, the fate of the body hit and the score. Throw takes a ball from the pool
// and sets its kind before Init starts it, so the target is where the spear stands at that moment.
// The curve tests read their points straight after the call, without stepping the world; the
// contact tests step in bounded loops, so a ball that misses fails the checks after the loop
// instead of hanging the run.
struct MagicBallTest : CasterFieldTest {
    MagicBall& Throw(const char* prefab, TYPE_ARROW type, Vec3 from) {
        GameObject* o = pool->Spawn(prefab);
        auto* ball = o->GetComponent<MagicBall>();
        ball->SetType(type);
        ball->Init(from, gm->spear->transform().position());
        return *ball;
    }

    // A hinge that does not exist counts as off, so one joint still enabled among these five is
    // what makes the answer false.
    static bool HingesOff(const CharacterBase& c) {
        using P = RagdollPart;
        for (RagdollPart p : {P::Head, P::LeftArm, P::RightArm, P::LeftLeg, P::RightLeg})
            if (const Ref<HingeJoint2D>& h = c.ragdoll.hinge(p); h && h->enabled()) return false;
        return true;
    }
};

// With 5 and 2 drawn, x lands halfway from 4 to -4, which is 0, and y is the drawn 2, not a blend
// of the ends' heights 1 and -2.
TEST_F(MagicBallTest, TheMiddleControlPointFollowsTheDrawnFractionAndHeight) {
    EXPECT_EQ(MagicBall::ControlPoint({4, 1, 0}, {-4, -2, 0}, 5, 2), Vec3(0, 2, 0));
    // Ten points from the start, stepping t by a tenth; the end point itself is not one.
    const Vec3 a{4, 1, 0}, b{0, 2, 0}, c{-4, -2, 0};
    const std::vector<Vec3> curve = Bezier::GetBezier(a, b, c);
    ASSERT_EQ(curve.size(), 10u);
    EXPECT_EQ(curve.front(), a);
    // A quadratic curve at t = 0.5 weighs its points 1/4, 1/2 and 1/4. Here y is 0.25 + 1 - 0.5 =
    // 0.75 and x is 0. Index 5 is that point because index 0 is t = 0.
    const Vec3 half = 0.25f * a + 0.5f * b + 0.25f * c;
    EXPECT_NEAR(glm::length(curve[5] - half), 0, 1e-5);
    EXPECT_NE(curve.back(), c);
}

TEST_F(MagicBallTest, APathHasElevenPointsFromTheLaunchToThePlayerThroughADrawnMiddle) {
    const Vec3 player = gm->spear->transform().position();
    std::set<std::pair<int, int>> drawn;
    // Five fractions with three heights make 15 pairs, so 150 throws give ten of each on average
    // if the draws are even. That leaves room for the check after the loop, which wants every pair
    // seen.
    for (int i = 0; i < 150; ++i) {
        const Vec3 from{Random::Range(0.f, 6.f), Random::Range(-2.f, 4.f), 0};
        MagicBall& ball = Throw(GameConfig::TextMagicBall, TYPE_ARROW::Explosion, from);
        const std::vector<Vec3>& path = ball.path();
        ASSERT_EQ(path.size(), 11u);
        EXPECT_EQ(path.front(), from);
        EXPECT_EQ(path.back(), player);
        EXPECT_TRUE(ball.isMove());
        // The curve of exactly one of the middles the rule can draw.
        int matches = 0;
        for (int k = 2; k <= 6; ++k)
            for (int m = 1; m <= 3; ++m) {
                std::vector<Vec3> expected =
                    Bezier::GetBezier(from, MagicBall::ControlPoint(from, player, k, m), player);
                // GetBezier stops at t = 0.9, so the target is added by hand: ten points and one
                // make the eleven expected.
                expected.push_back(player);
                // The comparison is exact, with no tolerance, so the ball has to build its path
                // from the same two calls with the same numbers. Just one match per throw also
                // means that the pair noted in the set is certain.
                if (expected == path) ++matches, drawn.insert({k, m});
            }
        EXPECT_EQ(matches, 1);
        pool->Despawn(ball.gameObject());
    }
    EXPECT_EQ(drawn.size(), 15u);  // every fraction with every height
}

TEST_F(MagicBallTest, ABezierObjectLaysTenMarkersOnceWhenFirstEnabled) {
    GameObject& o = world->CreateObject("Curve");
    // Switched off before the component is added, so that laying the markers waits until the
    // control points and the marker template are in place.
    o.SetActive(false);
    auto& curve = o.AddComponent<Bezier>();
    for (Vec3 p : {Vec3(-2, 0, 0), Vec3(0, 3, 0), Vec3(2, 0, 0)}) {
        GameObject& c = world->CreateObject("Control");
        c.transform().SetPosition(p);
        curve.controlPoints.push_back(&c);
    }
    GameObject& dot = world->CreateObject("Dot");
    dot.AddComponent<SpriteRenderer>().sprite = Sprites::Get("effects/dot");
    curve.markerTemplate = &dot;
    o.SetActive(true);
    ASSERT_EQ(curve.arrMarker.size(), 10u);
    EXPECT_EQ(curve.arrMarker.front()->transform().position(), Vec3(-2, 0, 0));
    EXPECT_EQ(curve.arrMarker[1]->GetComponent<SpriteRenderer>()->sprite,
              dot.GetComponent<SpriteRenderer>()->sprite);
    // A second enabling must not lay markers again; if it did, the count would be twenty.
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(curve.arrMarker.size(), 10u);
}

TEST_F(MagicBallTest, AFreezingBallOnThePlayerFreezesThenKillsIt) {
    Lancor& player = *gm->thrower();
    ASSERT_TRUE(player.IsAlive());
    const Vec3 torso = player.ragdoll.part(RagdollPart::Body)->transform().position();
    MagicBall& ball =
        Throw(GameConfig::TextMagicBallFreeze, TYPE_ARROW::Freeze, torso + Vec3(2, 1, 0));
    // At most 300 steps, five seconds at 60 a second, for the flight and for the delay between
    // freezing and dying.
    for (int i = 0; i < 300 && player.IsAlive(); ++i) world->Step();
    EXPECT_FALSE(player.IsAlive());
    EXPECT_TRUE(ball.isSubCollider());
    EXPECT_FALSE(ball.gameObject().activeSelf());
    // Dead in its frozen look, in pieces.
    const int skin = Prefs::GetInt(GameConfig::TextSkinUse);
    // Death must not bring the normal look back: the head still shows the first picture of the
    // frozen set that belongs to the skin in use.
    EXPECT_EQ(player.ragdoll.part(RagdollPart::Head)->GetComponent<SpriteRenderer>()->sprite,
              Art::Of(*world).arrSkinFreeze.at(size_t(skin)).arrSprite[0]);
    EXPECT_TRUE(HingesOff(player));
}

TEST_F(MagicBallTest, ABallPassingThroughAnotherEnemyOnItsWayKillsIt) {
    MagicControl& caster = Spawn(TYPE_ARROW::Default);
    // Noted while the caster lives, because its death is expected to put this station back in the
    // list of free ones.
    GameObject* station = caster.station();
    world->Step();
    const int score = gm->score;
    const Vec3 torso = caster.ragdoll.part(RagdollPart::Body)->transform().position();
    // Just behind it at its middle: the path leaves leftwards, through the body.
    MagicBall& ball =
        Throw(GameConfig::TextMagicBall, TYPE_ARROW::Explosion, torso + Vec3(0.35f, 0, 0));
    for (int i = 0; i < 60 && caster.IsAlive(); ++i) world->Step();
    EXPECT_FALSE(caster.IsAlive());
    EXPECT_TRUE(HingesOff(caster));
    EXPECT_FALSE(ball.gameObject().activeSelf());
    // The kill counts once, even though the ball may touch several parts of the same body.
    EXPECT_EQ(gm->score - score, 1);
    EXPECT_TRUE(Holds(gm->arrayPositionMagic, station));
    // The ball was aimed at the player's side but ended on the caster, so the thrower is unharmed.
    EXPECT_TRUE(gm->thrower()->IsAlive());
}

// A kind of ball and the fate of a caster next to its burst: with diesAtOnce it is dead when the
// burst is over, without it the caster is still alive then, poisoned, and dies later.
struct BurstCase {
    const char* prefab;
    TYPE_ARROW type;
    bool diesAtOnce;
};

TEST_F(MagicBallTest, ABallShotDownNextToACasterHandsItsKindToIt) {
    const BurstCase cases[] = {
        {GameConfig::TextMagicBallPoision, TYPE_ARROW::Posion, false},
        {GameConfig::TextMagicBall, TYPE_ARROW::Explosion, true},
    };
    for (const BurstCase& c : cases) {
        SCOPED_TRACE(c.prefab);
        MagicControl& caster = Spawn(TYPE_ARROW::Default);
        Watchful(caster, false);
        world->Step();
        // Hanging over its head, out of reach of the body until it bursts.
        const Vec3 over =
            caster.ragdoll.part(RagdollPart::Head)->transform().position() + Vec3(0, 0.75f, 0);
        MagicBall& ball = Throw(c.prefab, c.type, over);
        // Shot from 0.6 to the left of the ball straight at it, so the projectile meets the ball
        // and not the caster below.
        ArrowControl& arrow = Shoot(over + Vec3(-0.6f, 0, 0), over);
        for (int i = 0; i < 30 && arrow.gameObject().activeSelf(); ++i) world->Step();
        EXPECT_FALSE(arrow.gameObject().activeSelf());  // the projectile is spent
        // The hit stops the flight at once, but the object stays on a little longer for its burst,
        // which the next loop waits out for up to 12 steps.
        EXPECT_FALSE(ball.isMove());
        for (int i = 0; i < 12 && ball.gameObject().activeSelf(); ++i) world->Step();
        EXPECT_TRUE(ball.isSubCollider());
        EXPECT_FALSE(ball.gameObject().activeSelf());
        EXPECT_EQ(caster.IsAlive(), !c.diesAtOnce);
        if (!c.diesAtOnce) {
            EXPECT_EQ(caster.state, CHAR_STATE::POSION);
            // Brackets the poison's delay: alive 0.8 s after the burst has ended, dead by 1.2 s.
            world->StepSeconds(0.8f);
            EXPECT_TRUE(caster.IsAlive());
            world->StepSeconds(0.4f);
            EXPECT_FALSE(caster.IsAlive());
        }
        caster.Reset();
        pool->Despawn(caster.gameObject());
    }
}

}  // namespace
