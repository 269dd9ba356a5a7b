// Things projectiles strike besides bodies: the apple that heals the player, helmets that take
// their hits and fall, exploding projectiles on a helmet, trap crates and bonus stars.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "EnemyField.h"
#include "app/EnemyPrefabs.h"
#include "app/WorldPrefabs.h"
#include "characters/Character.h"
#include "config/Art.h"
#include "config/GameConfig.h"
#include "config/Mode.h"
#include "hits/ArrowControl.h"
#include "hits/Item.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "player/Lancor.h"
#include "session/GameManager.h"
#include "twoplayer/TwoPlayerManager.h"
#include "world/HealthBar.h"
#include "world/StarControl.h"
#include "world/TrapControl.h"

namespace {

// Someone who throws: counts the rewards and the lives handed to it.
struct Thrower : CharacterBase {
    // Running totals that nothing here sets back: a test that shares one thrower over several
    // rounds either zeroes a count itself or expects the sum so far.
    int items = 0, kinds = 0, heals = 0;
    void AddItem(ItemType) override { ++items; }
    void SetArrowType(TYPE_ARROW) override { ++kinds; }
    void AddHealth() override { ++heals; }
};

// Ground shared by the single-player and arena fixtures. The pool stays null after this SetUp, so
// a derived fixture has to call MakePools before it spawns an archer or shoots.
struct ItemWorld : EnemyField {
    ObjectPool* pool = nullptr;

    void SetUp() override { PrepareField(31337); }

    void MakePools() {
        pool = &world.CreateObject(GameConfig::TextPool).AddComponent<ObjectPool>();
        world.CreateObject(GameConfig::TextPoolText).AddComponent<ObjectPool>();
    }

    // A projectile flying straight (no gravity) from `from` to `to`.
    ArrowControl& Shoot(Vec3 from, Vec3 to, CHAR_TYPE side = CHAR_TYPE::PLAYER,
                        TYPE_ARROW kind = TYPE_ARROW::Default, CharacterBase* owner = nullptr) {
        GameObject* o = pool->Spawn(GameConfig::TextArrow, from, Quat(1, 0, 0, 0));
        auto* arrow = o->GetComponent<ArrowControl>();
        // Init goes first, so whatever it does to the body, the type, gravity and velocity set
        // below are the ones the flight starts with.
        arrow->Init(nullptr, side, kind, owner);
        arrow->rig->SetBodyType(BodyType::Dynamic);
        arrow->rig->SetGravityScale(0);
        // Normalized, so the speed is 20 units a second whatever the distance: a shot from 2 units
        // away arrives after about 0.1 s, which the waits in the tests are sized for. The two
        // points must differ, or there is no direction to normalize, and should share a z, as only
        // x and y go into the velocity.
        const Vec3 d = glm::normalize(to - from);
        arrow->rig->SetVelocity(Vec2(d.x, d.y) * 20.f);
        arrow->isReleaseBow = true;
        return *arrow;
    }
};

// ---- Carried by an archer in single-player ----

struct ItemTest : ItemWorld {
    GameManager* gm = nullptr;
    Lancor* player = nullptr;

    void SetUp() override {
        ItemWorld::SetUp();
        GameObject& p = world.CreateObject("Player");  // the thrower: only its life matters
        p.SetActive(false);
        player = &p.AddComponent<Lancor>();
        player->SetEnabled(false);
        p.transform().SetPosition({-6, -1, 0});
        p.SetActive(true);
        MakePools();
        GameObject& g = world.CreateObject("GameManager");
        // Kept inactive until the art tables are filled and the spear is assigned, so nothing that
        // runs on activation can find them missing.
        g.SetActive(false);
        gm = &g.AddComponent<GameManager>();
        FillProjectileTables(Art::Of(world));
        FillArcherSkins(Art::Of(world));
        gm->spear = player;
        g.SetActive(true);
        world.Step();
        // Set after the first step, so that nothing the manager does while starting up can
        // overwrite it.
        gm->gameState = GAME_STATE::PLAYING;
    }

    // The archer comes with two lives, which the tests count on: 2 means it was not touched, 1
    // means a single wound. One that outlives its round has to be despawned by the test, or it
    // would stand in the way of the next at the same spot.
    Character& Archer(Vec3 at) {
        GameObject* o = pool->Spawn(GameConfig::TextArchers);
        o->transform().SetPosition(at);
        auto* archer = o->GetComponent<Character>();
        archer->Init(CHAR_TYPE::ENEMY);
        archer->SetBoss(false);
        archer->SetHardMode(-1000, 100);  // it does not shoot back here
        return *archer;
    }
};

TEST_F(ItemTest, ShootingTheAppleHealsThePlayerWhoeverShotIt) {
    for (CHAR_TYPE side : {CHAR_TYPE::PLAYER, CHAR_TYPE::ENEMY}) {
        SCOPED_TRACE(int(side));
        Character& a = Archer({2, 0, 0});
        a.AddItem(ItemType::Apple);
        Item* apple = a.carried.Items().back();
        ASSERT_EQ(apple->type, ItemType::Apple);
        // Lowered first, so that the heal shows as a rise from 1 to 4.
        player->lifeCur = 1;
        const Vec3 at = apple->transform().position();
        ArrowControl& arrow = Shoot(at + Vec3(-2, 0, 0), at, side);
        world.StepSeconds(0.3f);
        EXPECT_EQ(player->lifeCur, 4);  // healed to its four lives
        // The heal is told where the apple was.
        bool told = false;
        world.ForEachActive<TextMesh>([&](const TextMesh& t) {
            if (t.gameObject().name == GameConfig::TextRecovery && !t.text.empty() &&
                glm::length(t.transform().position() - at) < 0.5f)
                told = true;
        });
        EXPECT_TRUE(told);
        EXPECT_FALSE(apple->gameObject().activeSelf());
        EXPECT_FALSE(arrow.gameObject().activeSelf());  // the projectile is used up
        // The archer that carried the apple is not wounded by the shot that takes it.
        EXPECT_EQ(a.lifeCur, 2);
        // Cleared with its archer: back in the pool, for someone else later.
        a.ResetListArrowItem();
        EXPECT_FALSE(pool->IsSpawned(apple->gameObject()));
        pool->Despawn(a.gameObject());
    }
}

// The order matters here: the apple gets back to the pool while its dead archer is still out, so
// the archer's later clearing could reach an object that already serves someone else.
TEST_F(ItemTest, AnAppleBackInThePoolIsNoLongerItsOldArchers) {
    Character& a = Archer({2, 0, 0});
    a.AddItem(ItemType::Apple);
    Item* apple = a.carried.Items().back();
    a.Dead();  // the apple drops and falls off the screen before its archer's body does
    world.StepSeconds(1.5f);
    // These two hold the setup rather than the result: if falling times change so that the body is
    // home first, or the apple is not, the rest would prove nothing.
    ASSERT_TRUE(pool->IsSpawned(a.gameObject()));
    ASSERT_FALSE(pool->IsSpawned(apple->gameObject()));
    // Hung up again by someone who does not claim it (as the player's thrower does).
    GameObject* again = pool->Spawn(GameConfig::TextApple);
    // The pool has to hand out the very same object, otherwise the old archer's clearing could not
    // touch it anyway.
    ASSERT_EQ(again, &apple->gameObject());
    apple->Init({-6, 0.2f, 0});
    // If the archer still kept the apple in its list, this would pull it away from its new place.
    a.ResetListArrowItem();
    EXPECT_TRUE(again->activeSelf());
    EXPECT_TRUE(pool->IsSpawned(*again));
}

// The kind of match is what the scene states, not which services are plugged in: here the
// run is plugged in either way, and what a player sees follows the stated match.
TEST_F(ItemTest, TheRulesFollowTheStatedMatchWhateverIsPluggedIn) {
    auto& shooter = world.CreateObject("Shooter").AddComponent<Thrower>();
    for (GameMode mode : {GameMode::OnePlayer, GameMode::TwoPlayer}) {
        const bool duel = mode == GameMode::TwoPlayer;
        SCOPED_TRACE(duel ? "duel" : "single player");
        // Restated each round over the same GameManager, so a difference between the rounds can
        // come only from the stated mode.
        Mode::State(world, mode);
        shooter.heals = 0;
        player->lifeCur = 1;

        // An apple feeds the run's thrower in single player, the spear's owner in the duel.
        Character& a = Archer({2, 0, 0});
        a.AddItem(ItemType::Apple);
        const Vec3 at = a.carried.Items().back()->transform().position();
        Shoot(at + Vec3(-2, 0, 0), at, CHAR_TYPE::PLAYER, TYPE_ARROW::Default, &shooter);
        world.StepSeconds(0.3f);
        // Both counts are checked so the heal goes to one side only: in single player the life
        // goes from 1 to 4 and the shooter gets nothing, in the duel the life stays 1 and the
        // shooter is healed once.
        EXPECT_EQ(player->lifeCur, duel ? 1 : 4);
        EXPECT_EQ(shooter.heals, duel ? 1 : 0);

        // A wound empties a body's bar in single player; the duel counts lives elsewhere.
        const Vec3 torso =
            a.ragdoll.part(RagdollPart::Body)->transform().position() - Vec3(0, 0.15f, 0);
        Shoot(torso + Vec3(-1.2f, 0, 0), torso);
        world.StepSeconds(0.4f);
        // The wound costs a life in both modes, 2 down to 1. Only the bar differs: half full in
        // single player, still full in the duel.
        ASSERT_EQ(a.lifeCur, 1);
        EXPECT_FLOAT_EQ(a.health->GetPercent(), duel ? 1.f : 0.5f);

        a.ResetListArrowItem();
        pool->Despawn(a.gameObject());
    }
}

TEST_F(ItemTest, AHelmetTakesItsHitsThenFallsAndEveryProjectileBouncesOff) {
    for (ItemType kind : {ItemType::ArmorHead1, ItemType::ArmorHead3}) {
        SCOPED_TRACE(int(kind));
        Character& a = Archer({2, 0, 0});
        a.AddItem(kind);
        Item* helmet = a.carried.Items().back();
        ASSERT_EQ(helmet->type, kind);
        // With zero hits the loop below would not run and the test would pass without checking a
        // bounce.
        ASSERT_GE(helmet->numberAttack, 1);
        const Vec3 top =
            a.ragdoll.part(RagdollPart::Head)->transform().TransformPoint({0, 0.18f + 0.25f, 0});
        for (int hit = 1; hit <= helmet->numberAttack; ++hit) {
            SCOPED_TRACE(hit);
            ArrowControl& arrow = Shoot(top + Vec3(1.5f, 0, 0), top);  // from behind
            // Stepped one at a time and stopped at the first contact, so the velocities below are
            // read right after the bounce. The limit of 30 ends the wait if the shot misses.
            for (int f = 0; f < 30 && !arrow.isCollision; ++f) world.Step();
            ASSERT_TRUE(arrow.isCollision);
            EXPECT_EQ(helmet->numBeHit(), hit);
            EXPECT_NEAR(arrow.rig->velocity().x, 2, 0.05);  // -0.1 times its -20
            EXPECT_NEAR(arrow.rig->velocity().y, 0, 0.05);
            const bool off = hit == helmet->numberAttack;
            EXPECT_EQ(
                helmet->transform().IsChildOf(&a.ragdoll.part(RagdollPart::Head)->transform()),
                !off);
            // While worn the helmet is static and hangs from the head; the last hit unhooks it and
            // makes it dynamic so that it can fall.
            EXPECT_EQ(helmet->rig->bodyType(), off ? BodyType::Dynamic : BodyType::Static);
            if (off) {
                EXPECT_NEAR(helmet->rig->velocity().y, 5, 0.3);
                const float x = helmet->rig->velocity().x;
                // The sideways push is a whole number from -2 to 1, give or take 0.05: -1.02
                // passes, -1.5 does not.
                EXPECT_TRUE(x > -2.1f && x < 1.1f && std::fabs(x - std::round(x)) < 0.05f);
            }
            EXPECT_EQ(a.lifeCur, 2);  // the head took nothing
            arrow.Reset();
        }
        // The fallen helmet drops below the screen and goes home...
        world.StepSeconds(2);
        EXPECT_FALSE(pool->IsSpawned(helmet->gameObject()));
        // ...and from there onto another head, which its first wearer leaves alone.
        Character& b = Archer({-1, 1, 0});
        b.AddItem(kind);
        ASSERT_EQ(b.carried.Items().back(), helmet);
        a.ResetListArrowItem();
        EXPECT_TRUE(pool->IsSpawned(helmet->gameObject()));
        EXPECT_TRUE(helmet->transform().IsChildOf(&b.ragdoll.part(RagdollPart::Head)->transform()));
        // The present wearer's clearing does send the helmet home, which shows that the first
        // wearer's clearing spared it rather than did nothing.
        b.ResetListArrowItem();
        EXPECT_FALSE(pool->IsSpawned(helmet->gameObject()));
        pool->Despawn(a.gameObject());
        pool->Despawn(b.gameObject());
    }
}

// The blast has to work both when exploding is the projectile's main kind and when it is only its
// sub kind.
TEST_F(ItemTest, AnExplodingProjectileOnAHelmetBlowsUpItsWearer) {
    struct Case {
        TYPE_ARROW kind, subKind;
    } cases[] = {{TYPE_ARROW::Explosion, TYPE_ARROW::Default},
                 {TYPE_ARROW::Default, TYPE_ARROW::Explosion}};
    for (const Case& c : cases) {
        Character& a = Archer({2, 0, 0});
        a.AddItem(ItemType::ArmorHead5);
        Item* helmet = a.carried.Items().back();
        const Vec3 top =
            a.ragdoll.part(RagdollPart::Head)->transform().TransformPoint({0, 0.18f + 0.25f, 0});
        ArrowControl& arrow = Shoot(top + Vec3(1.5f, 0, 0), top, CHAR_TYPE::PLAYER, c.kind);
        // Init takes only the main kind, so the sub kind is set here, before the first step can
        // bring the projectile to the helmet.
        arrow.mSubType = c.subKind;
        for (int f = 0; f < 30 && a.state != CHAR_STATE::DEAD; ++f) world.Step();
        EXPECT_EQ(a.state, CHAR_STATE::DEAD);
        EXPECT_EQ(helmet->numBeHit(), 0);  // the blast went through, no hit counted
        // With the hinges off the body comes apart, the head and the leg alike.
        EXPECT_FALSE(a.ragdoll.hinge(RagdollPart::Head)->enabled());
        EXPECT_FALSE(a.ragdoll.hinge(RagdollPart::LeftLeg)->enabled());
        EXPECT_EQ(gm->score, 1);
        // Zeroed so that the next case again expects exactly one point for its kill.
        gm->score = 0;
        world.StepSeconds(3);  // the pieces fall off the screen
        // The dead archer returns to the pool by itself, so this test does not despawn it.
        EXPECT_FALSE(pool->IsSpawned(a.gameObject()));
    }
}

// ---- The duel arena ----

struct ArenaTest : ItemWorld {
    TwoPlayerManager* duel = nullptr;
    Thrower* thrower = nullptr;

    void SetUp() override {
        ItemWorld::SetUp();
        duel = &world.CreateObject("TwoPlayerManager").AddComponent<TwoPlayerManager>();
        thrower = &world.CreateObject("Thrower").AddComponent<Thrower>();
        MakePools();
    }

    // The words of every active text, so a test can look for a number without knowing which object
    // shows it.
    std::vector<std::string> Texts() const {
        std::vector<std::string> seen;
        world.ForEachActive<TextMesh>([&](const TextMesh& t) { seen.push_back(t.text); });
        return seen;
    }
};

TEST_F(ArenaTest, ACrateCountsDownItsHitsAndBreaksIntoOneReward) {
    GameObject& o = world.CreateObject(GameConfig::TextTrap);
    o.transform().SetPosition({0, 1, 0});
    o.AddComponent<SpriteRenderer>().sprite = Sprites::Get("items/trap");
    o.AddComponent<Rigidbody2D>().SetBodyType(BodyType::Static);
    auto& box = o.AddComponent<BoxCollider2D>();
    box.size = {0.6f, 0.6f};
    box.isTrigger = true;
    auto& trap = o.AddComponent<TrapControl>();
    std::set<int> counts;
    for (int round = 0; round < 6; ++round) {
        // The same crate serves all six rounds: Init has to bring it back after the last one broke
        // and give it a new count.
        trap.Init();
        // Read before the first shot, since each hit lowers it. With 3, the crate shows 2 and then
        // 1, and the third hit breaks it.
        const int n = trap.numArrow();
        counts.insert(n);
        ASSERT_GE(n, 2);
        ASSERT_LT(n, 8);
        std::vector<ArrowControl*> shot;
        for (int i = 1; i <= n; ++i) {
            SCOPED_TRACE(i);
            ArrowControl& a =
                Shoot({-2, 1, 0}, {0, 1, 0}, CHAR_TYPE::PLAYER, TYPE_ARROW::Default, thrower);
            shot.push_back(&a);
            // The shot covers the 2 units in 0.1 s, so each one has landed before the next is
            // fired.
            world.StepSeconds(0.15f);
            if (i < n) {
                EXPECT_TRUE(o.activeSelf());
                EXPECT_EQ(trap.numArrow(), n - i);
                const auto texts = Texts();
                EXPECT_NE(std::find(texts.begin(), texts.end(), std::to_string(n - i)),
                          texts.end());
                EXPECT_TRUE(a.gameObject().activeSelf());  // stuck in the crate
            }
        }
        EXPECT_FALSE(o.activeSelf());
        // The projectiles stuck in the crate vanish with it, including the one that broke it.
        for (ArrowControl* a : shot) EXPECT_FALSE(a->gameObject().activeSelf());
        // A crate gives either an item or a kind, never both, so the sum grows by one each round.
        EXPECT_EQ(thrower->items + thrower->kinds, round + 1);
        world.StepSeconds(1);
    }
    // These three rest on chance over six rounds: a change in how random numbers are drawn may
    // call for more rounds.
    EXPECT_GT(counts.size(), 1u);
    EXPECT_GT(thrower->items, 0);
    EXPECT_GT(thrower->kinds, 0);
}

TEST_F(ArenaTest, AStarCrossesFromEitherEdgeAndGivesASpecialKindToWhoeverCatchesIt) {
    GameObject* o = pool->Spawn(GameConfig::TextStar);
    auto* star = o->GetComponent<StarControl>();
    std::set<float> sides;
    for (int i = 0; i < 12; ++i) {
        star->Init();
        const Vec3 p = star->transform().position();
        sides.insert(p.x);
        EXPECT_NEAR(std::fabs(p.x), Field::screenSzie().x, 1e-4);
        EXPECT_FLOAT_EQ(star->speed, p.x < 0 ? -4.f : 4.f);  // heading across
        EXPECT_GE(p.y, -2);
        EXPECT_LT(p.y, 5);
        // Heights are whole numbers, from -2 up to 4.
        EXPECT_FLOAT_EQ(p.y, std::round(p.y));
        world.StepSeconds(1);
        // The speed is subtracted from x, so a negative one moves right: from x = -6 at speed -4
        // the star is at -2 after a second.
        EXPECT_NEAR(star->transform().position().x, p.x - star->speed, 0.1);
        world.StepSeconds(4);  // past the far edge
        EXPECT_FALSE(o->activeSelf());
    }
    EXPECT_EQ(sides.size(), 2u);

    star->Init();
    world.StepSeconds(1);
    // The shot needs 0.1 s for its 2 units, and in that time the star moves 0.4, so the aim is
    // that far ahead. A different distance in the shot below needs a different lead.
    const Vec3 ahead = star->transform().position() - Vec3(star->speed * 0.1f, 0, 0);  // led
    ArrowControl& a =
        Shoot(ahead + Vec3(0, -2, 0), ahead, CHAR_TYPE::PLAYER, TYPE_ARROW::Default, thrower);
    world.StepSeconds(0.2f);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_FALSE(a.gameObject().activeSelf());
    EXPECT_EQ(thrower->kinds, 1);
}

TEST_F(ArenaTest, AStarStandsStillOutsideADuel) {
    GameObject* o = pool->Spawn(GameConfig::TextStar);
    auto* star = o->GetComponent<StarControl>();
    star->Init();
    // The star is set going while the duel still exists, and the manager is removed only
    // afterwards, so standing still is decided as it runs and not in Init.
    world.Destroy(duel->gameObject());
    world.Step();
    // Taken after the step that follows the removal, so a move made during that step does not
    // count.
    const Vec3 p = star->transform().position();
    world.StepSeconds(1);
    // Compared exactly: even one step's drift would fail.
    EXPECT_EQ(star->transform().position(), p);
}

}  // namespace
