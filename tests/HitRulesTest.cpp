// The hit rules against a character that only keeps count: which parts wound, what the
// head and the limbs cost, and what each kind of spear adds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hits/HitRules.h"

namespace {
// Stands in for a character so that the rules can be checked without a scene. HitRules::Strike
// reads its state through the HitTarget queries and acts on it through the other overrides, which
// change the plain fields or append a word to done. The tests set life beforehand where a case
// needs it, then read the fields and the record after each strike.
struct CountingTarget : HitTarget {
    int life = 3;
    bool alive = true, frozen = false, joints = true;
    std::vector<std::string> done;

    bool Alive() const override { return alive; }
    bool Frozen() const override { return frozen; }
    int LifeLeft() const override { return life; }
    // Only counts down and never kills, even at zero; alive turns false only through Die, so a
    // test can tell a lost life from a death.
    void LoseLife() override { --life; }
    void Die() override { alive = false, done.push_back("die"); }
    // Leaves both "blow" and "die" in the record, since it goes through Die.
    void BlowApart() override {
        done.push_back("blow");
        Die();
        joints = false;
    }
    void LetGoOfJoints() override { joints = false; }
    // The flag says whether the effect came from the spear's second kind, and the differing words
    // let a test see which. Nothing here thaws the target again.
    void Freeze(bool second) override {
        frozen = true, done.push_back(second ? "freeze2" : "freeze");
    }
    void Burn(bool second) override { done.push_back(second ? "burn2" : "burn"); }
    void Poison(bool second) override { done.push_back(second ? "poison2" : "poison"); }
    void Shake() override {}
    void Struck(TYPE_COLLISION) override { done.push_back("struck"); }
    void ShowWound(bool) override {}
    void Push(TYPE_COLLISION, const Vec3&) override { done.push_back("push"); }

    // Matches whole words, so "burn2" does not count as "burn".
    bool Did(const std::string& what) const {
        return std::find(done.begin(), done.end(), what) != done.end();
    }
};

Hit On(TYPE_COLLISION part, TYPE_ARROW kind = TYPE_ARROW::Default,
       TYPE_ARROW second = TYPE_ARROW::Null) {
    return {part, {4, 0, 0}, kind, second};
}
}  // namespace

TEST(HitRules, OnlyTheHeadTorsoForearmsAndThighsWound) {
    using T = TYPE_COLLISION;
    for (T part : {T::HEAD, T::BODY, T::LEFT_HAND, T::RIGHT_HAND, T::LEFT_LEG, T::RIGHT_LEG})
        EXPECT_TRUE(HitRules::Wounds(part)) << EnumName(part);
    for (T part : {T::LEFT_ARM, T::RIGHT_ARM, T::LEFT_LEG_BOT, T::RIGHT_FOOT, T::LEFT_HAND1,
                   T::HELMET, T::SHAWLS, T::NULL_})
        EXPECT_FALSE(HitRules::Wounds(part)) << EnumName(part);
}

TEST(HitRules, TheHeadKillsAtOnceAndALimbCostsOneLife) {
    CountingTarget head;
    HitRules::Strike(head, On(TYPE_COLLISION::HEAD));
    EXPECT_FALSE(head.alive);
    // One life of three is gone, so the death came from the head rule and not from the count
    // running out.
    EXPECT_EQ(head.life, 2);
    EXPECT_TRUE(head.Did("push"));  // dead, so the head flies

    CountingTarget leg;
    HitRules::Strike(leg, On(TYPE_COLLISION::LEFT_LEG));
    HitRules::Strike(leg, On(TYPE_COLLISION::LEFT_LEG));
    EXPECT_TRUE(leg.alive);
    // Two leg hits take 3 to 1; the body hit below takes the last one.
    EXPECT_EQ(leg.life, 1);
    EXPECT_FALSE(leg.Did("push"));  // a live body is held still
    HitRules::Strike(leg, On(TYPE_COLLISION::BODY));
    EXPECT_FALSE(leg.alive);
    EXPECT_TRUE(leg.Did("push"));
}

TEST(HitRules, AFreezingSpearOnTheLastLifeFreezesAndTheNextHitShatters) {
    CountingTarget t;
    // On its last life a plain body hit would kill, so being alive after this one shows that
    // freezing replaces the death.
    t.life = 1;
    HitRules::Strike(t, On(TYPE_COLLISION::BODY, TYPE_ARROW::Freeze));
    EXPECT_TRUE(t.alive);
    EXPECT_TRUE(t.frozen);
    HitRules::Strike(t, On(TYPE_COLLISION::BODY));
    EXPECT_FALSE(t.alive);
    EXPECT_TRUE(t.Did("blow"));
    EXPECT_FALSE(t.joints);
}

TEST(HitRules, EachKindAndSecondKindAddsItsEffect) {
    struct Case {
        TYPE_ARROW kind, second;
        const char* effect;
    };
    using A = TYPE_ARROW;
    const Case cases[] = {{A::Fire, A::Null, "burn"},         {A::Posion, A::Null, "poison"},
                          {A::Freeze, A::Null, "freeze"},     {A::Default, A::Fire, "burn2"},
                          {A::Default, A::Posion, "poison2"}, {A::Default, A::Freeze, "freeze2"},
                          {A::Explosion, A::Null, "blow"},    {A::Default, A::Explosion, "blow"}};
    for (const Case& c : cases) {
        // A fresh target for each case, so that no effect recorded earlier can satisfy the check.
        CountingTarget t;
        HitRules::Strike(t, On(TYPE_COLLISION::RIGHT_HAND, c.kind, c.second));
        EXPECT_TRUE(t.Did(c.effect)) << EnumName(c.kind) << "+" << EnumName(c.second);
    }
}

TEST(HitRules, ArmourStopsItsHitsThenGivesWayButAnExplosionGoesThrough) {
    using A = TYPE_ARROW;
    using R = HitRules::ArmourHit;
    // Carried from call to call, as StrikeArmour updates it: two held hits make it 2, the blast
    // leaves it there, and the last hit is the third of three, which breaks the armour.
    int taken = 0;
    EXPECT_EQ(HitRules::StrikeArmour(A::Fire, A::Null, taken, 3), R::Holds);
    EXPECT_EQ(HitRules::StrikeArmour(A::Default, A::Null, taken, 3), R::Holds);
    EXPECT_EQ(HitRules::StrikeArmour(A::Default, A::Explosion, taken, 3), R::BlastThrough);
    EXPECT_EQ(taken, 2);  // the blast is not one of the hits it stops
    EXPECT_EQ(HitRules::StrikeArmour(A::Freeze, A::Null, taken, 3), R::GivesWay);
}
