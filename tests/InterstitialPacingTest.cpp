// Interstitials are paced: none in a player's first two runs, then at most one every three
// minutes of play. The game-over cadence asks as before; rewarded videos are never held back.
#include <gtest/gtest.h>

#include <string>

#include "SceneFixture.h"
#include "config/Interstitials.h"

namespace {

struct InterstitialPacing : SceneFixture {
    void SetUp() override {
        SceneFixture::SetUp();
        Interstitials::SetPacing({2, 180});
    }
    // What a request shows after this many runs and seconds of play.
    std::string After(int runs, float seconds, bool video = false) {
        for (int i = 0; i < runs; ++i) Interstitials::NoteRunStarted();
        Interstitials::NotePlay(seconds);
        const size_t before = ads.shownSequence().size();
        Interstitials::Request(video);
        return ads.shownSequence().substr(before);
    }
};

TEST_F(InterstitialPacing, NoneInTheFirstTwoRunsThenOneEveryThreeMinutesOfPlay) {
    EXPECT_EQ(After(1, 200), "");       // a new player's first run, however long
    EXPECT_EQ(After(1, 0), "");         // the second
    EXPECT_EQ(After(1, 0), "I");        // the third, past three minutes of play
    EXPECT_EQ(After(0, 179), "");       // not yet three minutes since
    EXPECT_EQ(After(0, 1, true), "V");  // the game-over video is paced the same way
    EXPECT_EQ(After(5, 60), "");
    EXPECT_EQ(store.GetInt("RunsStarted"), 8);
}

TEST_F(InterstitialPacing, TheGameAsksAsBeforeAndTheSettingsNoLongerShowOneEachTime) {
    Load("SinglePlayer");
    if (IsShown("BtnSkip")) TapAndSettle("BtnSkip");
    for (int i = 0; i < 3; ++i) {  // the settings ask whenever they open
        TapAndSettle("BtnSettings");
        TapAndSettle("BtnSettingBack");
    }
    TapAndSettle("BtnPlay");
    EXPECT_EQ(store.GetInt("RunsStarted"), 1);
    gm().GameOver();  // the first game over asks for one: a first run shows none
    Seconds(1);
    EXPECT_EQ(ads.interstitialsShown(), 0);
    // A revive offer's video is the player's choice: never held back.
    TapAndSettle("BtnResultPlay");
    TapAndSettle("BtnPlay");
    gm().ShowPanelRevive();
    Seconds(1);
    const size_t before = ads.shownSequence().size();
    TapAndSettle("BtnReviveYes");
    EXPECT_EQ(ads.shownSequence().substr(before), "R");
}

}  // namespace
