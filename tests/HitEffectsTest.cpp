// The short bursts a hit or a heal sets off (blood from a struck body, an explosion's blast,
// the sparkle of a heal) show each time it happens, and only then: a spear back from the pool
// carries no blood into the thrower's hand, and a second blast or heal bursts as the first did.
#include <gtest/gtest.h>

#include <map>

#include "DuelFixture.h"
#include "SceneFixture.h"
#include "app/AutoPlayer.h"
#include "hits/ArrowControl.h"
#include "hits/HitRules.h"
#include "platform/Effects.h"

namespace {

// The particles alive in an effect as the player sees it: none while it is switched off.
int Bursting(GameObject* effect) {
    if (!effect || !effect->activeInHierarchy()) return 0;
    return effect->GetComponent<ParticleSystem>()->aliveCount();
}

struct HitEffects : SceneFixture {};

TEST_F(HitEffects, BloodSpurtsFromASpearThatStruckNeverFromOneInTheHand) {
    ads.SetReady(false);
    Load("MainMenu");
    AutoPlayer bot;
    std::map<const ArrowControl*, int> before;
    int onHits = 0, elsewhere = 0;
    for (int frame = 0; frame < 60 * 90; ++frame) {
        bot.BeforeStep();
        Step();
        world->ForEachActive<ArrowControl>([&](ArrowControl& spear) {
            const int now = Bursting(spear.particleBlood);
            if (before[&spear] == 0 && now > 0) ++(spear.isCollision ? onHits : elsewhere);
            before[&spear] = now;
        });
    }
    EXPECT_GT(onHits, 5) << "the bot's spears struck archers";
    EXPECT_EQ(elsewhere, 0) << "bursts of blood on spears that struck nothing";
}

TEST_F(DuelTest, EveryBlastAndEveryHealOnAThrowerShowsItsBurst) {
    LoadDuel();
    LancorPlayer2& thrower = p2();
    const Hit blast{TYPE_COLLISION::BODY, {}, TYPE_ARROW::Explosion};
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        HitRules::Strike(thrower, blast);  // an exploding spear in the body
        Step();
        ASSERT_TRUE(thrower.IsAlive());
        EXPECT_GT(Bursting(thrower.effectExplosion), 0) << "the blast";
        Seconds(3);
        thrower.AddHealth();  // an apple shot
        Step();
        EXPECT_GT(Bursting(thrower.effectRecovery), 0) << "the heal";
        Seconds(3);
    }
}

}  // namespace
