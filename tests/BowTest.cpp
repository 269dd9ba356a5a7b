// The archer's bow: the ballistic solution, how often it aims, the draw-and-release cycle, the
// reload, misses along the arrow's facing, and what freezing and death do to it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EnemyField.h"
#include "app/EnemyPrefabs.h"
#include "app/WorldPrefabs.h"
#include "characters/BowControl.h"
#include "characters/Character.h"
#include "config/Art.h"
#include "config/GameConfig.h"
#include "hits/ArrowControl.h"
#include "platform/EngineContext.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "player/Lancor.h"
#include "session/GameManager.h"

namespace {

// ---- The ballistic solution ----

struct ArcCase {
    const char* name;
    Vec2 target;  // relative to the origin
    // Height added above the target for the top of the arc. With a target 3 above and an offset of
    // 1 the peak is at 4, so the upward speed is sqrt(2 * 9.81 * 4) = 8.859 instead of 7.672.
    float offsetY;
    // Strength of the downward pull as a positive number; the test negates it when it sets the
    // world's gravity.
    float gravity;
    Vec2 expected;
};

TEST(BowArcTest, LaunchVelocitiesForTargetsAboveBelowLevelAndDegenerate) {
    const ArcCase cases[] = {
        {"5 left, 3 above", {-5, 3}, 0, 9.81f, {-6.394f, 7.672f}},
        {"5 left, 2 below", {-5, -2}, 0, 9.81f, {-7.830f, 0}},
        {"8 left, level", {-8, 0}, 0, 9.81f, {-6.264f, 6.264f}},
        {"to the right", {5, 3}, 0, 9.81f, {6.394f, 7.672f}},
        {"one above is still level", {-4, 1}, 0, 9.81f, {-4.429f, 4.429f}},
        {"the offset raises the peak", {-5, 3}, 1, 9.81f, {-5.537f, 8.859f}},
        {"straight above", {0, 3}, 0, 9.81f, {0, 7.672f}},
        {"on the spot", {0, 0.5f}, 0, 9.81f, {0, 0}},
        {"no gravity counts as a little", {-5, 3}, 0, 0, {-0.6455f, 0.7746f}},
    };
    EngineContext engine(EngineContext::Setup{});  // the gravity tried here is this run's only
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.name);
        Physics2D::gravity = {0, -c.gravity};
        // An origin away from zero shows that only the offset to the target counts, not where the
        // archer stands.
        const Vec3 origin{1, 2, 0};
        const Vec2 v =
            BowControl::GetParableInitialVelocity(origin, origin + Vec3(c.target, 0), c.offsetY);
        EXPECT_NEAR(v.x, c.expected.x, 2e-3);
        EXPECT_NEAR(v.y, c.expected.y, 2e-3);
    }
}

// Checks the solution by flying it instead of comparing stored numbers. The test sets no gravity
// itself, so it holds only while the default pull equals the g below.
TEST(BowArcTest, TheArcMeetsTheTargetOrComesBackToLaunchHeight) {
    // Where the arc is when it has covered the horizontal distance.
    const float g = 9.81f;
    // Zero is left out of the distances because the flight time is found by dividing by the
    // sideways speed. The heights fall on both sides of the band from -1 to 1, where the target
    // counts as level.
    for (float dx : {-9.f, -6.f, -2.5f, 3.f}) {
        for (float dy : {-4.f, -1.5f, -0.5f, 0.f, 0.8f, 1.5f, 4.f}) {
            SCOPED_TRACE(testing::Message() << dx << ", " << dy);
            const Vec2 v = BowControl::GetParableInitialVelocity({0, 0, 0}, {dx, dy, 0}, 0);
            ASSERT_NE(v.x, 0);
            EXPECT_EQ(v.x > 0, dx > 0);
            // For 6 left and 4 above, the upward speed is 8.859 and the time 0.903 s, which gives
            // y = 8.0 - 4.0 = 4, the target's height.
            const float t = dx / v.x;
            const float y = v.y * t - 0.5f * g * t * t;
            const bool level = dy >= -1 && dy <= 1;
            // Inside the level band the arc returns to launch height, so a target at 0.8 is passed
            // at 0 and not at 0.8.
            EXPECT_NEAR(y, level ? 0.f : dy, 1e-3);
            if (dy > 1) {
                EXPECT_NEAR(v.y - g * t, 0, 1e-3);  // met at the top of the arc
            }
            if (dy < -1) {
                EXPECT_EQ(v.y, 0);  // launched level
            }
        }
    }
}

// ---- The bow on an archer ----

struct BowTest : EnemyField {
    ObjectPool* pool = nullptr;
    GameManager* gm = nullptr;
    Lancor* player = nullptr;

    void SetUp() override {
        PrepareField(99);
        // The player's thrower as the target only: no body, no input.
        GameObject& p = world.CreateObject("Player");
        // The object stays inactive until its Lancor has been disabled, so the component is
        // already off when the object is switched on.
        p.SetActive(false);
        player = &p.AddComponent<Lancor>();
        player->SetEnabled(false);
        p.SetActive(true);
        pool = &world.CreateObject(GameConfig::TextPool).AddComponent<ObjectPool>();
        world.CreateObject(GameConfig::TextPoolText).AddComponent<ObjectPool>();
        GameObject& g = world.CreateObject("GameManager");
        // Kept inactive until the projectile tables, the archer skins and the thrower are in
        // place, so the manager finds them all when it is activated.
        g.SetActive(false);
        gm = &g.AddComponent<GameManager>();
        FillProjectileTables(Art::Of(world));
        FillArcherSkins(Art::Of(world));
        gm->spear = player;
        g.SetActive(true);
        world.Step();
        gm->gameState = GAME_STATE::PLAYING;
    }

    // Sets up a pooled archer by hand, with no wave or level behind it. The percent is the chance
    // to aim, where -1 starts with no chance at all and 100 is certain; timeShoot is the delay
    // before a release, in seconds.
    Character& Spawn(Vec3 at, float percent, float timeShoot) {
        GameObject* o = pool->Spawn(GameConfig::TextArchers);
        o->transform().SetPosition(at);
        auto* archer = o->GetComponent<Character>();
        archer->Init(CHAR_TYPE::ENEMY);
        archer->SetBoss(false);
        archer->SetHardMode(percent, timeShoot);
        return *archer;
    }

    // Frames at which an arrow left the string, over the given number of frames.
    std::vector<int> Releases(BowControl& bow, int frames) {
        std::vector<int> at;
        for (int f = 0; f < frames; ++f) {
            // The flag is read on both sides of the step, so only the frame in which it turns true
            // is recorded. It stays true through the reload, and counting it directly would list
            // one release many times.
            const bool before = bow.arrowShot;
            world.Step();
            if (!before && bow.arrowShot) at.push_back(f);
        }
        return at;
    }
};

TEST_F(BowTest, AnAimedArrowLeavesAlongTheArcWithAFasterSideways) {
    Character& a = Spawn({3, 0, 0}, 100, 2);
    BowControl& bow = *a.bowControl;
    world.StepFrames(10);  // nocked and drawing
    ASSERT_TRUE(bow.haveArrow());
    ASSERT_TRUE(bow.shootTarget());
    ArrowControl* arrow = bow.arrowControl.get();
    // The target moves only after the draw, so the velocity below proves that its position is read
    // at the release. The offset is that of the first arc case, 5 left and 3 above.
    player->transform().SetPosition(bow.transform().position() + Vec3(-5, 3, 0));
    bow.ShootAI(true);
    // The upward speed is the arc's own 7.672, but the sideways speed is about 1.31 times the
    // arc's 6.394.
    EXPECT_NEAR(arrow->rig->velocity().x, -8.376f, 2e-3);
    EXPECT_NEAR(arrow->rig->velocity().y, 7.672f, 2e-3);
    EXPECT_TRUE(arrow->isReleaseBow);
    EXPECT_EQ(arrow->rig->bodyType(), BodyType::Dynamic);
    EXPECT_EQ(arrow->transform().parent(), &pool->root().transform());
    EXPECT_EQ(bow.stringPullout, bow.stringRestPosition);
    // The aimed draw holds the bow level.
    EXPECT_NEAR(bow.angleZAI(), 0, 1e-4);
}

struct ChanceCase {
    // The setting given to the bow; the chance beside it is the expected share of aimed draws,
    // from 0 to 1. A percent p gives (p + 1) / 100, so 0 still aims one arrow in a hundred and 99
    // aims every one.
    float percent;
    double chance;
};

TEST_F(BowTest, AnArrowIsAimedOneTimeMoreInAHundredThanThePercent) {
    Character& a = Spawn({3, 0, 0}, 0, 2);
    BowControl& bow = *a.bowControl;
    const ChanceCase cases[] = {{10, 0.11}, {0, 0.01}, {50, 0.51}, {99, 1.0}};
    const int draws = 20000;
    for (const ChanceCase& c : cases) {
        SCOPED_TRACE(c.percent);
        bow.SetPercentTarget(c.percent, 2);
        int aimed = 0;
        for (int i = 0; i < draws; ++i) {
            bow.TouchDownAI();
            aimed += bow.shootTarget();
            bow.arrowControl->Reset();  // back to the pool for the next draw
        }
        // Four standard deviations of a binomial count. For a chance of 0.11 that is 2200 aimed
        // draws, give or take about 178. At a chance of 1 sigma is 0, and the added 0.5 then
        // demands exactly 20000.
        const double sigma = std::sqrt(draws * c.chance * (1 - c.chance));
        EXPECT_NEAR(aimed, draws * c.chance, 4 * sigma + 0.5);
        EXPECT_FLOAT_EQ(bow.percentTarget(), c.percent);  // drawing never changes it
    }
}

TEST_F(BowTest, EverySecondMissMakesTheNextArrowFivePercentMoreLikelyAimed) {
    Character& a = Spawn({3, 0, 0}, 10, 2);
    BowControl& bow = *a.bowControl;
    // The percent after each of four misses in a row: the second and the fourth add 5 each, the
    // first and the third nothing.
    const float after[] = {10, 15, 15, 20};
    for (float expected : after) {
        // No step runs in this loop. Draw, release and delay are called by hand, so the bow's own
        // clock cannot slip in another shot.
        bow.TouchDownAI();
        bow.ShootAI(false);
        EXPECT_FLOAT_EQ(bow.percentTarget(), expected);
        bow.SetDelayShoot();
    }
    // The count of misses starts over after each pair, so four misses leave it at 0. An aimed
    // release that was counted would show as 1 below.
    EXPECT_EQ(bow.numberShot(), 0);
    bow.TouchDownAI();
    bow.ShootAI(true);  // an aimed release is no miss
    EXPECT_FLOAT_EQ(bow.percentTarget(), 20);
    EXPECT_EQ(bow.numberShot(), 0);
}

TEST_F(BowTest, ReleasesComeEveryDelayPlusAFrameAfterASecondOfReload) {
    Character& a = Spawn({3, 0, 0}, -1, 2);
    BowControl& bow = *a.bowControl;
    const std::vector<int> at = Releases(bow, 60 * 9);
    ASSERT_GE(at.size(), 3u);
    // Two seconds are 120 frames, and one more frame makes the 121.
    for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 121, 1);
    // A second after a release the next arrow is on the string.
    for (int f = 0; f < 200 && bow.arrowShot; ++f) world.Step();
    // The loop before this one waits out a reload that may be under way, so this one stops in the
    // very frame of a fresh release and the reload is timed from there. The limit of 200 frames is
    // above the 121 of a full cycle and keeps a silent bow from hanging the test.
    for (int f = 0; f < 200 && !bow.arrowShot; ++f) world.Step();
    ASSERT_TRUE(bow.arrowShot);
    world.StepFrames(58);
    EXPECT_TRUE(bow.arrowShot);
    world.StepFrames(4);
    EXPECT_FALSE(bow.arrowShot);
    EXPECT_TRUE(bow.haveArrow());
}

// The delay of half a second is shorter than the reload of a second, so here the reload sets the
// pace and the delay runs out while the last arrow is still flying.
TEST_F(BowTest, AShortDelayNeverLetsGoOfTheSameArrowTwice) {
    // Far below any chance of aiming: every release is a miss and counts towards accuracy.
    Character& a = Spawn({3, 0, 0}, -1000, 0.5f);
    BowControl& bow = *a.bowControl;
    std::vector<int> at;
    for (int f = 0; f < 60 * 6; ++f) {
        const bool before = bow.arrowShot;
        world.Step();
        if (!before && bow.arrowShot) at.push_back(f);
    }
    ASSERT_GE(at.size(), 4u);
    for (size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 61);  // the reload
    // One miss per arrow: a second release of a flying arrow would count again.
    EXPECT_FLOAT_EQ(bow.percentTarget(), -1000 + 5 * float(at.size() / 2));
}

TEST_F(BowTest, AMissFliesAlongTheArrowsFacing) {
    Character& a = Spawn({3, 0, 0}, -1, 1.5f);
    BowControl& bow = *a.bowControl;
    for (int shot = 0; shot < 4; ++shot) {
        SCOPED_TRACE(shot);
        ArrowControl* arrow = nullptr;
        for (int f = 0; f < 200 && !arrow; ++f) {
            // Arrow and facing are taken before the step, because the release happens inside it.
            // While the last arrow is in flight there is none on the string, so it cannot be taken
            // for the next shot.
            ArrowControl* onString = bow.arrowShot ? nullptr : bow.arrowControl.get();
            const float facing = onString ? onString->transform().eulerAngles().z : 0;
            world.Step();
            if (onString && bow.arrowShot) {
                arrow = onString;
                const Vec2 v = arrow->rig->velocity();
                ASSERT_GT(glm::length(v), 1);
                // Wraps the difference into -180 to 180, so that equal directions written a full
                // turn apart agree: -170 against 190 gives -360 + 540 = 180, less 180 is 0.
                float diff = std::fmod(AngleOf(v) - facing + 540.f, 360.f) - 180.f;
                EXPECT_NEAR(diff, 0, 1);
            }
        }
        ASSERT_NE(arrow, nullptr);
        // The bow's angle stays within its reach; the arrow points the other way from it.
        EXPECT_LE(std::fabs(bow.angleAIStep()), 60);
        // Zero when the two point in opposite directions: a bow at 10 and an arrow at 190 give 180
        // + 360 = 540, which wraps to 180, less 180 is 0.
        EXPECT_NEAR(std::fabs(std::fmod(arrow->transform().eulerAngles().z -
                                            bow.transform().eulerAngles().z + 360.f,
                                        360.f) -
                              180.f),
                    0, 2);
    }
}

TEST_F(BowTest, AFrozenArcherHoldsItsDrawAndADeadOneDropsBowAndArrow) {
    // The delay of 3 s is long enough to keep the arrow on the string throughout: 20 frames of
    // drawing and at most 2.1 s after the thaw come to about 2.4 s.
    Character& a = Spawn({3, 0, 0}, -1, 3);
    BowControl& bow = *a.bowControl;
    world.StepFrames(20);
    ASSERT_TRUE(bow.haveArrow());
    const float draw = bow.lengthAIStep(), clock = bow.shotClock();
    EXPECT_GT(draw, 0.3f);
    a.Freeze(false);
    world.StepFrames(60);
    EXPECT_FLOAT_EQ(bow.lengthAIStep(), draw);
    EXPECT_FLOAT_EQ(bow.shotClock(), clock);
    world.StepSeconds(2.1f);  // thawed: the same draw goes on
    EXPECT_EQ(a.state, CHAR_STATE::IDLE);
    EXPECT_GT(bow.shotClock(), clock);
    EXPECT_FALSE(bow.arrowShot);

    // Remembered before the death, which clears the bow's own reference to the arrow.
    ArrowControl* nocked = bow.arrowControl.get();
    const float y = bow.transform().position().y;
    a.Dead();
    EXPECT_FALSE(bow.haveArrow());
    EXPECT_FALSE(bow.arrowControl);
    EXPECT_FALSE(bow.transform().IsChildOf(&a.transform()));
    EXPECT_EQ(bow.rig->bodyType(), BodyType::Dynamic);
    EXPECT_FALSE(nocked->transform().IsChildOf(&bow.transform()));
    EXPECT_EQ(nocked->rig->bodyType(), BodyType::Dynamic);
    // The arrow was dropped, not shot, so it does not count as released from the bow.
    EXPECT_FALSE(nocked->isReleaseBow);
    world.StepSeconds(0.5f);
    // Both falls are measured from the bow's height at death. Half a second of free fall at 9.81
    // covers about 1.2, well past the 0.5 asked for.
    EXPECT_LT(bow.transform().position().y, y - 0.5f);
    EXPECT_LT(nocked->transform().position().y, y - 0.5f);
}

TEST_F(BowTest, AReleasedArrowPassesItsOwnArcherAndFliesOn) {
    Character& a = Spawn({3, 0, 0}, 100, 1.5f);
    BowControl& bow = *a.bowControl;
    // The target stands to the left, so the aimed arrow has to leave towards negative x, away from
    // the archer at 3.
    player->transform().SetPosition({-4, 0.5f, 0});
    ArrowControl* arrow = nullptr;
    for (int f = 0; f < 200 && !arrow; ++f) {
        ArrowControl* onString = bow.arrowShot ? nullptr : bow.arrowControl.get();
        world.Step();
        if (onString && bow.arrowShot) arrow = onString;
    }
    ASSERT_NE(arrow, nullptr);
    world.StepSeconds(0.3f);
    // A hit on its own archer would show in one of these: life lost, the collision flag set, or
    // the arrow hanging under the archer.
    EXPECT_EQ(a.lifeCur, 2);
    EXPECT_FALSE(arrow->isCollision);
    EXPECT_FALSE(arrow->transform().IsChildOf(&a.transform()));
    EXPECT_LT(arrow->transform().position().x, 1.5f);
    EXPECT_TRUE(arrow->GetComponent<Collider2D>()->enabled());  // awake, clear of the archer
}

}  // namespace
