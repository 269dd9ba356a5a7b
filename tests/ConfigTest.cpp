// Names of shared values (they are stored keys and pooled object names) and the random rules.
#include <gtest/gtest.h>

#include <set>

#include "config/Enums.h"
#include "config/GameConfig.h"
#include "platform/Random.h"

namespace {

// Pins the exact text of enum names, checks that sound names parse back to their values, and fixes
// the bounds and repeatability of the random generator. The generator is shared state, so each
// random test seeds it first and does not depend on what ran before.
TEST(EnumNames, StoredKeyNamesAreExact) {
    struct Case {
        std::string_view got, want;
    } cases[] = {
        {EnumName(BowType::Default), "Default"},
        {EnumName(BowType::Bow2), "Default"},  // a second name for 0: the key stays "Default"
        {EnumName(BowType::Exploision_Bow), "Exploision_Bow"},
        {EnumName(BowType::Poision_Bow), "Poision_Bow"},
        {EnumName(TYPE_ARROW::Default), "Default"},
        {EnumName(TYPE_ARROW::Posion), "Posion"},
        {EnumName(SkinType::Char1), "Char1"},
        {EnumName(SkinType::Char6), "Char6"},
        {EnumName(ItemType::Apple), "Apple"},
        {EnumName(ItemType::ArmorHead6), "ArmorHead6"},
        {EnumName(ItemType::Shield), "Shield"},
        {EnumName(PropertyType::NumberKillMagic), "NumberKillMagic"},
        {EnumName(TYPE_COLLISION::NULL_), "NULL"},
        {EnumName(BodyIndex::LefLeg), "LefLeg"},
        {EnumName(SoundType::Scream_Posion), "Scream_Posion"},
        {EnumName(SoundType::SpearAttack2), "SpearAttack2"},
        {EnumName(LevelBonusType::Helmet_Level7), "Helmet_Level7"},
        {EnumName(GAME_STATE::IDLE), "IDLE"},
    };
    for (auto& c : cases) EXPECT_EQ(c.got, c.want);
    // A number without an enumerator gives an empty name instead of failing.
    EXPECT_EQ(EnumName(ItemType(0)), "");  // there is no item 0
    EXPECT_EQ(EnumName(TYPE_ARROW(9)), "");
    EXPECT_EQ(int(BowType::Freeze_Bow), int(TYPE_ARROW::Freeze));  // bows 1-4 are spear kinds
    EXPECT_EQ(int(BowType::Poision_Bow), int(TYPE_ARROW::Posion));
}

TEST(EnumNames, EverySoundNameParsesBackToItsValue) {
    // Relies on the sounds being numbered from 0 without gaps and SpearAttack2 being the last; a
    // sound added after it needs this bound moved.
    for (int i = 0; i <= int(SoundType::SpearAttack2); ++i) {
        SoundType parsed;
        ASSERT_TRUE(ParseSoundType(EnumName(SoundType(i)), parsed)) << i;
        EXPECT_EQ(int(parsed), i);
    }
    SoundType unused;
    EXPECT_FALSE(ParseSoundType("Whistle", unused));
}

TEST(Random, WholeNumbersExcludeTheUpperBoundFloatsStayWithinBoth) {
    Random::Seed(7);
    std::set<int> items;
    for (int i = 0; i < 2000; ++i) items.insert(Random::Range(1, 8));
    // Comparing sets proves both halves: nothing outside 1 to 7 was drawn, and each of the seven
    // came up.
    EXPECT_EQ(items, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));  // a random item never is Shield (8)
    // With equal bounds the bound itself comes back, although the upper one is otherwise excluded.
    EXPECT_EQ(Random::Range(3, 3), 3);
    // Both start on the failing side of the final checks, so only real draws can satisfy them.
    float lo = 2, hi = 0;
    for (int i = 0; i < 2000; ++i) {
        float v = Random::Range(1.f, 50.f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        ASSERT_GE(v, 1.f);
        ASSERT_LE(v, 50.f);
    }
    // Each end zone is 0.5 wide out of 49, so evenly spread draws land there about 20 times in
    // 2000.
    EXPECT_LT(lo, 1.5f);
    EXPECT_GT(hi, 49.5f);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, TheSameSeedGivesTheSameGame) {
    Random::Seed(42);
    int a[5];
    for (int& v : a) v = Random::Range(0, 1000);
    Random::Seed(42);
    for (int v : a) EXPECT_EQ(Random::Range(0, 1000), v);
}

}  // namespace
