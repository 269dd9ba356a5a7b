// What the result panel offers depends on the run: doubling the coins only when there are
// coins to double, and once per scene.
#include <gtest/gtest.h>

#include "SceneFixture.h"

namespace {

struct ResultOffers : SceneFixture {
    void RunEndingWith(int coins) {
        if (IsShown("BtnResultPlay")) TapAndSettle("BtnResultPlay");
        TapAndSettle("BtnPlay");
        if (coins) gm().AddCoin(coins);
        gm().GameOver();
        Seconds(1);
    }
};

TEST_F(ResultOffers, DoubleCoinsOnlyForARunThatEarnedCoinsAndOnce) {
    Load("SinglePlayer");
    if (IsShown("BtnSkip")) TapAndSettle("BtnSkip");
    RunEndingWith(0);
    EXPECT_FALSE(IsShown("btnAds"));
    RunEndingWith(6);
    ASSERT_TRUE(IsShown("btnAds"));
    TapAndSettle("btnAds");
    Seconds(1);
    EXPECT_EQ(gm().coinInRound, 12);
    EXPECT_FALSE(IsShown("btnAds"));
    RunEndingWith(6);  // the same scene: the doubling was had
    EXPECT_FALSE(IsShown("btnAds"));
    RunEndingWith(0);
    EXPECT_FALSE(IsShown("btnAds"));
}

}  // namespace
