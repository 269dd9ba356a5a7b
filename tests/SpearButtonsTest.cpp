// The in-game spear buttons with what the shop sold: every kind the player has spears of can
// be thrown, a button that runs out takes the next kind waiting, a pack in the shop can be put
// on a button, and the plain choice is always the bow's own kind.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "SceneFixture.h"
#include "app/AutoPlayer.h"
#include "config/Art.h"
#include "config/GameConfig.h"
#include "hits/ArrowControl.h"
#include "player/Lancor.h"
#include "shop/ArrowSelect.h"
#include "ui/PanelInGame.h"

namespace {

struct SpearButtons : SceneFixture {
    void SetUp() override {
        SceneFixture::SetUp();
        Load("SinglePlayer");
        Seconds(1);
        if (IsShown("BtnSkip")) TapAndSettle("BtnSkip");
        ASSERT_TRUE(IsShown("BtnPlay"));
    }
    // The bow is bought and worn before the scene: the thrower takes its kind.
    void WearBow(BowType bow) {
        Prefs::SetInt(std::string(EnumName(bow)), 1);
        Prefs::SetInt(GameConfig::TextBowUse, int(bow));
        Relaunch("SinglePlayer");
        Seconds(1);
        if (IsShown("BtnSkip")) TapAndSettle("BtnSkip");
    }
    void Play() {
        TapAndSettle("BtnPlay");
        ASSERT_EQ(gm().gameState, GAME_STATE::PLAYING);
    }
    ArrowSelect& Button(int i) { return *ui().panelInGame->arrArrowButton[size_t(i)]; }
    std::set<TYPE_ARROW> KindsOnButtons() { return {Button(1).type, Button(2).type}; }
    TYPE_ARROW InHand() { return gm().thrower()->mSpearType; }
    static int Left(TYPE_ARROW kind) { return Prefs::GetInt(std::string(EnumName(kind))); }
    // A finger throws one spear up the field and waits until the next one is in hand.
    void Throw() {
        Lancor& thrower = *gm().thrower();
        for (int i = 0; i < 180 && !thrower.mIsHaveArrow; ++i) Step();
        Vec3 press, pull;
        const Vec3 far = thrower.transform().position() + Vec3(6, 2, 0);
        ASSERT_TRUE(AutoPlayer::PlanThrow(thrower, far, 0, 1, press, pull));
        DragInWorld(press, pull, 10);
        Seconds(0.5f);
        for (int i = 0; i < 180 && !thrower.mIsHaveArrow; ++i) Step();
    }
};

TEST_F(SpearButtons, FourKindsBoughtAreAllThrownOneButtonAfterAnother) {
    gm().AddCoin(1000);
    TapAndSettle("BtnShop");
    TapAndSettle("BtnTabArrow");
    for (const char* pack :
         {"Pack_FreezeBuy", "Pack_FireBuy", "Pack_ExplosionBuy", "Pack_PosionBuy"})
        TapAndSettle(pack);
    TapAndSettle("BtnShopBack");
    Play();
    // The third and fourth packs waited: the first two still had their spears.
    EXPECT_EQ(KindsOnButtons(), (std::set{TYPE_ARROW::Freeze, TYPE_ARROW::Fire}));
    std::set<TYPE_ARROW> thrown;
    for (int round = 0; round < 4; ++round) {
        // The first button with spears left.
        ArrowSelect& pick = Left(Button(1).type) > 0 ? Button(1) : Button(2);
        const TYPE_ARROW kind = pick.type;
        SCOPED_TRACE(std::string(EnumName(kind)));
        ASSERT_GT(Left(kind), 0);
        TapAndSettle(pick.gameObject().name);
        ASSERT_EQ(InHand(), kind);
        for (int i = 0; i < 5; ++i) Throw();
        thrown.insert(kind);
        EXPECT_EQ(Left(kind), 0);
        EXPECT_EQ(InHand(), TYPE_ARROW::Default);  // spent: the plain spear again
    }
    EXPECT_EQ(thrown, (std::set{TYPE_ARROW::Freeze, TYPE_ARROW::Fire, TYPE_ARROW::Explosion,
                                TYPE_ARROW::Posion}));
}

// Both buttons taken, one kind thrown to its last spear: the next pack bought takes that
// button at once, and the kind that still has spears keeps its own.
TEST_F(SpearButtons, ABoughtPackTakesTheButtonOfAKindThatHasRunOut) {
    gm().AddCoin(1000);
    TapAndSettle("BtnShop");
    TapAndSettle("BtnTabArrow");
    TapAndSettle("Pack_FreezeBuy");
    TapAndSettle("Pack_FireBuy");
    TapAndSettle("BtnShopBack");
    Play();
    ASSERT_EQ(Button(2).type, TYPE_ARROW::Fire);
    TapAndSettle("ArrowSelect2");
    for (int i = 0; i < 5; ++i) Throw();
    ASSERT_EQ(Left(TYPE_ARROW::Fire), 0);
    TapAndSettle("BtnPause");
    TapAndSettle("BtnPauseMenu");
    ASSERT_TRUE(IsShown("BtnShop"));
    TapAndSettle("BtnShop");
    TapAndSettle("BtnTabArrow");
    TapAndSettle("Pack_ExplosionBuy");
    EXPECT_FALSE(IsShown("Pack_ExplosionUse")) << "the pack waits for a button";
    TapAndSettle("BtnShopBack");
    Play();
    EXPECT_EQ(Button(1).type, TYPE_ARROW::Freeze);
    EXPECT_EQ(Button(2).type, TYPE_ARROW::Explosion);
    EXPECT_EQ(Button(2).txtCount->text, "5");
    TapAndSettle("ArrowSelect2");
    EXPECT_EQ(InHand(), TYPE_ARROW::Explosion);
}

TEST_F(SpearButtons, APackPutOnAButtonInTheShopIsThereInPlay) {
    for (const char* kind : {"Freeze", "Fire", "Explosion"}) Prefs::SetInt(kind, 5);
    Prefs::SetInt(GameConfig::ArrowSelect1, int(TYPE_ARROW::Freeze));
    Prefs::SetInt(GameConfig::ArrowSelect2, int(TYPE_ARROW::Fire));
    TapAndSettle("BtnShop");
    TapAndSettle("BtnTabArrow");
    ASSERT_TRUE(IsShown("Pack_ExplosionUse"));
    EXPECT_FALSE(IsShown("Pack_FireUse"));    // on a button already
    EXPECT_FALSE(IsShown("Pack_PosionUse"));  // no spears to use
    TapAndSettle("Pack_ExplosionUse");
    EXPECT_FALSE(IsShown("Pack_ExplosionUse"));
    EXPECT_TRUE(IsShown("Pack_FreezeUse"));  // the kind longest on a button makes room
    TapAndSettle("BtnShopBack");
    Play();
    EXPECT_EQ(KindsOnButtons(), (std::set{TYPE_ARROW::Fire, TYPE_ARROW::Explosion}));
    for (int i : {1, 2}) {
        TapAndSettle(Button(i).gameObject().name);
        EXPECT_EQ(InHand(), Button(i).type);
        EXPECT_EQ(Button(i).txtCount->text, "5");
    }
}

TEST_F(SpearButtons, ThePlainChoiceIsTheBowsOwnKind) {
    WearBow(BowType::Fire_Bow);
    Prefs::SetInt("Freeze", 5);
    Prefs::SetInt(GameConfig::ArrowSelect1, int(TYPE_ARROW::Freeze));
    Play();
    ASSERT_EQ(InHand(), TYPE_ARROW::Fire);
    // Switched off again, the plain button, and a pack run out: each time the bow's fire.
    TapAndSettle("ArrowSelect1");
    ASSERT_EQ(InHand(), TYPE_ARROW::Freeze);
    TapAndSettle("ArrowSelect1");
    EXPECT_EQ(InHand(), TYPE_ARROW::Fire);
    TapAndSettle("ArrowSelect1");
    TapAndSettle("ArrowSelect0");
    EXPECT_EQ(InHand(), TYPE_ARROW::Fire);
    TapAndSettle("ArrowSelect1");
    for (int i = 0; i < 5; ++i) Throw();
    EXPECT_EQ(Prefs::GetInt("Freeze"), 0);
    EXPECT_EQ(InHand(), TYPE_ARROW::Fire);
    // The plain button shows the spear the bow throws.
    EXPECT_EQ(Button(0).imgIcon->sprite, Art::Of(*world).arrIconArrow[size_t(TYPE_ARROW::Fire)]);
}

// The spear leaves the hand a moment after the finger lets go, as the arm swings. A spear
// button tapped in that moment chooses the next spear: the one on its way costs its own kind,
// whatever button is marked by then.
TEST_F(SpearButtons, ATapOnAButtonAsTheArmSwingsCostsTheKindThrown) {
    const char* const tapped[] = {"ArrowSelect2", "ArrowSelect0", "ArrowSelect1"};
    for (const char* button : tapped) {
        SCOPED_TRACE(button);
        Prefs::SetInt(GameConfig::ArrowSelect1, int(TYPE_ARROW::Fire));
        Prefs::SetInt(GameConfig::ArrowSelect2, int(TYPE_ARROW::Freeze));
        Prefs::SetInt("Fire", 2);
        Prefs::SetInt("Freeze", 3);
        Relaunch("SinglePlayer");
        Seconds(1);
        Play();
        TapAndSettle("ArrowSelect1");
        ASSERT_EQ(InHand(), TYPE_ARROW::Fire);
        Lancor& thrower = *gm().thrower();
        Vec3 press, pull;
        const Vec3 far = thrower.transform().position() + Vec3(6, 2, 0);
        ASSERT_TRUE(AutoPlayer::PlanThrow(thrower, far, 0, 1, press, pull));
        DragInWorld(press, pull, 10);
        Step();
        Tap(button);
        std::set<TYPE_ARROW> flown;
        for (int i = 0; i < 120; ++i, Step())
            world->ForEachActive<ArrowControl>([&](ArrowControl& a) {
                if (a.isReleaseBow && a.charType() == CHAR_TYPE::PLAYER)
                    flown.insert(a.GetSubType());
            });
        EXPECT_EQ(flown, std::set{TYPE_ARROW::Fire});
        EXPECT_EQ(Left(TYPE_ARROW::Fire), 1);
        EXPECT_EQ(Left(TYPE_ARROW::Freeze), 3);
    }
}

}  // namespace
