// ERASE PROGRESS as a careless player meets it: a double tap, a quick tap on whatever shows up
// under the finger, a change of mind; and the sound switches stay as the player set them.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "config/GameConfig.h"
#include "platform/UI.h"

namespace {

struct EraseProgress : SceneFixture {
    void OnTheSettings() {
        Load("SinglePlayer");
        if (IsShown("BtnSkip")) TapAndSettle("BtnSkip");
        store.SetInt("Level", 7);
        store.SetInt("Coin", 900);
        TapAndSettle("BtnSettings");
        Seconds(3);  // past the interstitial the settings may bring
    }
    // A finger down and up at a screen point, as Tap does for a named part.
    void TapAt(Vec2 at) {
        Input::PointerDown(at);
        Step();
        Input::PointerUp(at);
        Step();
    }
    Vec2 Centre(const char* name) { return Shown(name)->GetComponent<UIRect>()->ScreenCenter(); }
    bool Erased() const { return store.GetInt("Level") != 7; }
};

TEST_F(EraseProgress, ADoubleTapOnEraseOnlyAsksAndTheBoxAnswersNothingAtFirst) {
    OnTheSettings();
    const Vec2 erase = Centre("BtnEraseProgress");
    TapAt(erase);
    Step(4);
    TapAt(erase);  // the second tap of a double tap
    Seconds(1);
    ASSERT_TRUE(IsShown("PanelQuest")) << "the question is still waiting";
    EXPECT_FALSE(Erased());
    TapAt(erase);  // a tap there once the box is up only asks again
    Seconds(0.2f);
    EXPECT_FALSE(Erased());
    ASSERT_TRUE(IsShown("PanelQuest"));
    TapAndSettle("BtnSettingBack");  // the box covers what is under it
    ASSERT_TRUE(IsShown("PanelQuest"));
    ASSERT_TRUE(IsShown("BtnSettingBack"));

    // The OK of a box just opened takes no press; once it has been seen, it does.
    TapAndSettle("BtnQuestCancel");
    EXPECT_FALSE(IsShown("PanelQuest"));
    EXPECT_FALSE(Erased());
    TapAt(erase);
    Step(6);  // a tenth of a second: the box has only just come
    Tap("BtnQuestOk");
    Seconds(0.2f);
    EXPECT_FALSE(Erased()) << "an OK pressed before the box was seen";
    Seconds(0.5f);
    Tap("BtnQuestOk");
    Seconds(0.5f);
    EXPECT_TRUE(Erased());
    EXPECT_EQ(store.GetInt("Coin"), 0);
}

// A change of mind is final: the tap that follows CANCEL or the x at once, on OK as the box
// fades away, erases nothing.
TEST_F(EraseProgress, ATapOnOkAsTheBoxClosesAnswersNothing) {
    OnTheSettings();
    for (const char* close : {"BtnQuestCancel", "BtnQuestClose"}) {
        SCOPED_TRACE(close);
        TapAndSettle("BtnEraseProgress");
        ASSERT_TRUE(IsShown("PanelQuest"));
        const Vec2 ok = Centre("BtnQuestOk");
        Tap(close);
        TapAt(ok);
        Seconds(1);
        EXPECT_FALSE(Erased());
        EXPECT_FALSE(IsShown("PanelQuest"));
    }
}

TEST_F(EraseProgress, TheQuestionHasCancelBesideOkAndAPlainMessageOkAlone) {
    OnTheSettings();
    Tap("BtnEraseProgress");
    Seconds(1);
    ASSERT_TRUE(IsShown("BtnQuestCancel"));
    Vec2 eraseMin, eraseMax, okMin, okMax;
    Shown("BtnEraseProgress")->GetComponent<UIRect>()->Corners(eraseMin, eraseMax);
    Shown("BtnQuestOk")->GetComponent<UIRect>()->Corners(okMin, okMax);
    const bool overlap = okMin.x < eraseMax.x && eraseMin.x < okMax.x && okMin.y < eraseMax.y &&
                         eraseMin.y < okMax.y;
    EXPECT_FALSE(overlap) << "OK lies over where ERASE PROGRESS was";
    EXPECT_LT(Centre("BtnQuestCancel").x, Centre("PanelQuest").x - 50);
    EXPECT_GT(Centre("BtnQuestOk").x, Centre("PanelQuest").x + 50);
    TapAndSettle("BtnQuestCancel");
    EXPECT_FALSE(Erased());

    ui().ShowMessage("Could not open the page");
    Seconds(1);
    EXPECT_FALSE(IsShown("BtnQuestCancel"));
    const Vec2 box = Centre("PanelQuest");
    EXPECT_NEAR(Centre("BtnQuestOk").x, box.x, 1) << "OK alone sits in the middle";
    TapAndSettle("BtnQuestOk");
    EXPECT_FALSE(IsShown("PanelQuest"));
    // Asked again, the question has its two buttons again.
    Tap("BtnEraseProgress");
    Seconds(1);
    EXPECT_TRUE(IsShown("BtnQuestCancel"));
    EXPECT_GT(Centre("BtnQuestOk").x, box.x + 50);
}

TEST_F(EraseProgress, SoundAndMusicStayAsThePlayerSetThem) {
    struct Case {
        const char* name;
        bool soundOn, musicOn;
    };
    for (const Case c : {Case{"both off", false, false}, Case{"sound off", false, true},
                         Case{"music off", true, false}}) {
        SCOPED_TRACE(c.name);
        store.DeleteAll();
        OnTheSettings();
        if (!c.soundOn) TapAndSettle("ToggleSound");
        if (!c.musicOn) TapAndSettle("ToggleMusic");
        TapAndSettle("BtnEraseProgress");
        TapAndSettle("BtnQuestOk");
        ASSERT_TRUE(Erased());
        EXPECT_EQ(store.GetInt(GameConfig::TextSound), c.soundOn ? 1 : 0);
        EXPECT_EQ(store.GetInt(GameConfig::TextMusic), c.musicOn ? 1 : 0);
        SoundManager& sound = *SoundManager::Instance();
        EXPECT_EQ(sound.mSfxSource.volume(), c.soundOn ? 1.f : 0.f);
        EXPECT_EQ(sound.mMusicSource.volume(), c.musicOn ? 1.f : 0.f);
        // What the player hears after a relaunch, and what the settings show.
        Relaunch("SinglePlayer");
        if (IsShown("BtnSkip")) TapAndSettle("BtnSkip");
        TapAndSettle("BtnSettings");
        Seconds(3);
        EXPECT_EQ(Shown("ToggleSound")->GetComponent<UIToggle>()->isOn(), c.soundOn);
        EXPECT_EQ(Shown("ToggleMusic")->GetComponent<UIToggle>()->isOn(), c.musicOn);
        world.reset();
    }
}

}  // namespace
