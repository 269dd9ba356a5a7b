// The shield offer of a run: a button in the in-game panel opens it once per run, and a
// watched video puts a shield before the thrower that stops the hits it is made for.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "config/GameConfig.h"
#include "hits/ArrowControl.h"
#include "hits/Item.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "player/Lancor.h"

namespace {

struct ShieldOffer : SceneFixture {
    void SetUp() override {
        SceneFixture::SetUp();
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

}  // namespace
