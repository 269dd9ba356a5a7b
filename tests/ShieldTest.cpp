// The shield offer of a run: a button in the in-game panel opens it once per run, and a
// watched video puts a shield before the thrower that stops the hits it is made for.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "config/GameConfig.h"
#include "hits/ArrowControl.h"
#include "hits/Item.h"
#include "platform/HouseAds.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "player/Lancor.h"

namespace {

struct ShieldOffer : SceneFixture {
    void SetUp() override {
        SceneFixture::SetUp();
        StartRun();
    }
    void StartRun() {
        Load("SinglePlayer");
        Seconds(1);
        if (IsShown("BtnSkip")) TapAndSettle("BtnSkip");
        TapAndSettle("BtnPlay");
        ASSERT_EQ(gm().gameState, GAME_STATE::PLAYING);
    }
    Item* HeldShield() {
        for (Item* item : gm().thrower()->carried.Items())
            if (item && item->type == ItemType::Shield && item->gameObject().activeInHierarchy())
                return item;
        return nullptr;
    }
    // An enemy arrow flying straight at a point from the right.
    void ShootAt(const Vec3& target) {
        ObjectPool* pool = world->FindPool(GameConfig::TextPool);
        const Vec3 from = target + Vec3(2.5f, 0, 0);
        GameObject* o = pool->Spawn(GameConfig::TextArrow, from, Quat(1, 0, 0, 0));
        auto* arrow = o->GetComponent<ArrowControl>();
        arrow->Init(nullptr, CHAR_TYPE::ENEMY, TYPE_ARROW::Default, nullptr);
        arrow->rig->SetBodyType(BodyType::Dynamic);
        arrow->rig->SetGravityScale(0);
        arrow->rig->SetVelocity({-20, 0});
        arrow->isReleaseBow = true;
        Step(12);
    }
};

TEST_F(ShieldOffer, AWatchedVideoGivesAShieldAndTheButtonIsGoneForTheRun) {
    ASSERT_TRUE(IsShown("BtnShield"));
    Tap("BtnShield");
    EXPECT_EQ(gm().gameState, GAME_STATE::PAUSE);
    Seconds(1);
    ASSERT_TRUE(IsShown("PanelGetShield"));
    EXPECT_FALSE(IsShown("BtnShield"));
    TapAndSettle("BtnShieldYes");
    EXPECT_EQ(gm().gameState, GAME_STATE::PLAYING);
    EXPECT_NE(HeldShield(), nullptr);
    EXPECT_FALSE(IsShown("PanelGetShield"));
    EXPECT_FALSE(gm().CanOfferShield());
    // A new run offers it again.
    gm().MainMenuState();
    Seconds(1);
    TapAndSettle("BtnPlay");
    EXPECT_TRUE(IsShown("BtnShield"));
    EXPECT_TRUE(gm().CanOfferShield());
}

TEST_F(ShieldOffer, DecliningResumesWithoutAShieldAndTheOfferIsSpent) {
    TapAndSettle("BtnShield");
    TapAndSettle("BtnShieldNo");
    EXPECT_EQ(gm().gameState, GAME_STATE::PLAYING);
    EXPECT_EQ(HeldShield(), nullptr);
    EXPECT_FALSE(IsShown("BtnShield"));
    EXPECT_FALSE(gm().OfferShield());
}

TEST_F(ShieldOffer, TheShieldStopsTheHitsItIsMadeForThenIsGone) {
    TapAndSettle("BtnShield");
    TapAndSettle("BtnShieldYes");
    Item* shield = HeldShield();
    ASSERT_NE(shield, nullptr);
    Lancor& thrower = *gm().thrower();
    const Vec3 at = shield->transform().position();
    for (int hit = 1; hit <= shield->numberAttack; ++hit) {
        SCOPED_TRACE(hit);
        ShootAt(at);
        EXPECT_EQ(thrower.lifeCur, GameConfig::health);
        EXPECT_EQ(HeldShield() != nullptr, hit < shield->numberAttack);
    }
    // Without it an arrow strikes the thrower: the torso behind where it was.
    ShootAt(thrower.ragdoll.part(RagdollPart::Body)->transform().position());
    EXPECT_LT(thrower.lifeCur, GameConfig::health);
}

// Play goes on behind the offer and its video: an arrow already in the air may still kill the
// thrower. A dead thrower takes no shield, so the offer closes, and neither it nor its video's
// end brings play back under the revive offer or the result that the fall brought.
TEST_F(ShieldOffer, AThrowerKilledDuringTheOfferLeavesTheRunToWhatItsFallBrings) {
    struct Case {
        const char* when;
        bool reviveToHave;
        bool watching;  // the shield's video is playing when the arrow strikes
        GAME_STATE after;
        const char* panel;
    };
    const Case cases[] = {
        {"the offer open, a revive to be had", true, false, GAME_STATE::PAUSE, "RivivePanel"},
        {"the offer open, no video to be had", false, false, GAME_STATE::LOSE, "PanelResult"},
        {"the shield's video playing", true, true, GAME_STATE::PAUSE, "RivivePanel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        HouseAds videos(c.reviveToHave ? HouseAds::Mode::Ready : HouseAds::Mode::None, 4);
        AdsProvider* before = Ads::Install(&videos);
        StartRun();
        TapAndSettle("BtnShield");
        if (c.watching) Tap("BtnShieldYes");
        Lancor& thrower = *gm().thrower();
        ShootAt(thrower.ragdoll.part(RagdollPart::Head)->transform().position());
        ASSERT_FALSE(thrower.IsAlive());
        Seconds(6);  // it falls, and the shield's video has ended
        EXPECT_EQ(gm().gameState, c.after);
        EXPECT_TRUE(IsShown(c.panel));
        EXPECT_FALSE(IsShown("PanelGetShield"));
        EXPECT_EQ(HeldShield(), nullptr);
        Ads::Install(before);
    }
}

}  // namespace
