// The game's own videos: the overlay over a running scene, watched to the end or closed,
// and the modes that never play.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "LogLines.h"
#include "platform/EngineContext.h"
#include "platform/Graphics.h"
#include "platform/HouseAds.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "platform/World.h"

namespace {

// A scene with no canvas of its own, as the field is before its panels are built.
class HouseAdsTest : public testing::Test {
  protected:
    void SetUp() override {
        // The scene must be registered before it is loaded by name, and the first test loads it a
        // second time while a video is running.
        World::RegisterScene("HouseAdsField", [](World& w) { w.CreateObject("Ground"); });
        world.LoadScene("HouseAdsField");
    }
    // Each callback made here appends to the same list, so a test with several requests can check
    // both how many answers came and in which order.
    std::function<void(ShowResult)> Record() {
        return [this](ShowResult r) { results.push_back(r); };
    }
    // The world steps before the input frame is closed, so a press made just before this call is
    // still there for the step that has to see it.
    void StepFrame() {
        world.Step();
        Input::EndStep();
    }
    void StepFrames(int n) {
        for (int i = 0; i < n; ++i) StepFrame();
    }
    // Press and release each get a frame of their own, which makes a tap two frames long.
    void Tap(const Vec2& at) {
        Input::PointerDown(at);
        StepFrame();
        Input::PointerUp(at);
        StepFrame();
    }
    GameObject* Overlay() const { return world.FindObject("HouseAdOverlay"); }
    // Call this only while the overlay exists, since nothing here checks for null. The result runs
    // from 0 at the start to nearly 1 on the last frame.
    float BarFill() const {
        return Overlay()->FindChild("Fill")->GetComponent<UIImage>()->fillAmount;
    }

    // Members are destroyed in reverse order, so the engine declared before the world is there
    // before it and outlives it.
    EngineContext engine{EngineContext::Setup{}};  // its presses and scenes are the test's own
    World world;
    std::vector<ShowResult> results;
};

TEST_F(HouseAdsTest, VideoWatchedToTheEndFinishesOnceAndOutlivesASceneLoad) {
    HouseAds ads(HouseAds::Mode::Ready, 4);
    EXPECT_TRUE(ads.IsReady());
    // Starts as true so that the false expected below can only come from the callback having run
    // after the video was taken down.
    bool showingWhenHeard = true;
    ads.Show("rewardedVideo", [&](ShowResult r) {
        results.push_back(r);
        showingWhenHeard = ads.showing();
    });
    ASSERT_TRUE(ads.showing());
    ASSERT_NE(Overlay(), nullptr);
    // Persistence is what carries the overlay through the scene load halfway through the video.
    EXPECT_TRUE(world.IsPersistent(*Overlay()));
    EXPECT_EQ(Overlay()->GetComponent<Canvas>()->sortingOrder, 1000);
    UIImage* backdrop = Overlay()->FindChild("Backdrop")->GetComponent<UIImage>();
    // The backdrop covers the canvas and takes raycasts, so a press beside the close button ends
    // here and not in the game.
    EXPECT_TRUE(backdrop->raycastTarget);
    EXPECT_TRUE(Overlay()->FindChild("Backdrop")->GetComponent<UIRect>()->fillCanvas);
    EXPECT_EQ(BarFill(), 0);

    // Four seconds at 60 frames a second are 240 frames: 120 fill half the bar, 119 more leave it
    // just short of full, and one last frame finishes the video.
    StepFrames(120);
    EXPECT_NEAR(BarFill(), 0.5f, 0.01f);
    world.LoadScene("HouseAdsField");
    StepFrames(119);
    EXPECT_TRUE(results.empty());
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_GT(BarFill(), 0.99f);

    StepFrame();
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
    EXPECT_FALSE(showingWhenHeard);  // the game may ask for the next video at once
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(Overlay(), nullptr);
    // Longer than the whole video, so a second answer would have had time to arrive.
    StepFrames(300);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(HouseAdsTest, CloseButtonSkipsOnceAndPressesElsewhereReachNothingBelow) {
    HouseAds ads(HouseAds::Mode::Ready, 4);
    ads.Show("rewardedVideo", Record());
    // The refused request is answered inside the call, while the first one is still waiting. That
    // is why Failed comes before Skipped in the final list.
    ads.Show("doubleCoins", Record());  // one at a time
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
    StepFrames(60);

    GameObject* close = Overlay()->FindChild("Close");
    ASSERT_NE(close, nullptr);
    ASSERT_NE(close->GetComponent<UIButton>(), nullptr);
    EXPECT_NE(close->transform().parent()->gameObject().GetComponent<UIAnchor>(), nullptr);
    UIRect& rect = *close->GetComponent<UIRect>();
    EXPECT_GE(rect.effectiveSize().x, 96);
    EXPECT_GE(rect.effectiveSize().y, 96);
    Vec2 center = rect.ScreenCenter();
    // Screen y grows downward, so a small y together with a large x means the top right corner.
    EXPECT_GT(center.x, Screen::width * 0.75f);
    EXPECT_LT(center.y, Screen::height * 0.25f);

    Vec2 bottomLeft{20, Screen::height - 20.f};
    // The pointer is held over a frame so that the check for UI under it is made during the press,
    // not after the release.
    Input::PointerDown(bottomLeft);
    StepFrame();
    EXPECT_TRUE(Input::IsPointerOverUI());
    Input::PointerUp(bottomLeft);
    StepFrame();
    EXPECT_TRUE(ads.showing());

    Tap(center);
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed, ShowResult::Skipped}));
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(Overlay(), nullptr);
    StepFrames(300);
    EXPECT_EQ(results.size(), 2u);
}

TEST_F(HouseAdsTest, PlainVideosAndInterstitialsPlayTheirLengthWithNobodyWaiting) {
    HouseAds ads(HouseAds::Mode::Ready, 3);
    // An interstitial lasts 120 frames, or 2 seconds, whatever length the constructor was given.
    // The plain video below takes the 3 seconds passed in, which are 180 frames.
    ads.ShowInterstitial();
    StepFrames(119);
    EXPECT_TRUE(ads.showing());
    StepFrame();
    EXPECT_FALSE(ads.showing());

    ads.Show();
    StepFrames(179);
    EXPECT_TRUE(ads.showing());
    StepFrame();
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(Overlay(), nullptr);
}

TEST_F(HouseAdsTest, AVideoWhoseWorldGoesAwayIsSkipped) {
    HouseAds ads;
    {
        // The ads object is declared outside this block, so it outlives the world. Destroying the
        // world in the middle of the video has to produce the answer, as no later frame will.
        World level;  // the current world while it lasts
        ads.Show("revive", Record());
        level.StepFrames(30);
        EXPECT_TRUE(ads.showing());
    }
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});
    EXPECT_FALSE(ads.showing());
}

struct ModeCase {
    HouseAds::Mode mode;
    bool ready;
    size_t warnings;  // a failing video says so
};

TEST_F(HouseAdsTest, NoneAndFailModesReportFailedAtOnceAndShowNothing) {
    // Fail claims to be ready and then fails with a warning, while None is not ready and stays
    // quiet.
    const ModeCase cases[] = {{HouseAds::Mode::None, false, 0}, {HouseAds::Mode::Fail, true, 1}};
    for (const ModeCase& c : cases) {
        HouseAds ads(c.mode);
        // A new log for each case keeps the warnings of one mode out of the count of the next.
        LogLines log;
        results.clear();
        EXPECT_EQ(ads.IsReady(), c.ready);
        ads.Show("rewardedVideo", Record());
        EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
        // Read before the two plain calls below, so the count covers a single request.
        const std::vector<std::string> warnings = log.At(LogLevel::Warning);
        EXPECT_EQ(warnings.size(), c.warnings);
        if (c.warnings) {
            EXPECT_EQ(warnings[0], "House video failed to play");
        }
        ads.Show();
        ads.ShowInterstitial();
        EXPECT_FALSE(ads.showing());
        EXPECT_EQ(Overlay(), nullptr);
    }
}

TEST_F(HouseAdsTest, ParseModeKnowsTheThreeModesExactly) {
    using Mode = HouseAds::Mode;
    const std::pair<const char*, Mode> known[] = {
        {"ready", Mode::Ready}, {"none", Mode::None}, {"fail", Mode::Fail}};
    for (auto [text, expected] : known) {
        // The starting value differs from the expected one, so a parser that returned true without
        // writing the mode would be caught.
        Mode mode = expected == Mode::Ready ? Mode::None : Mode::Ready;
        EXPECT_TRUE(HouseAds::ParseMode(text, mode)) << text;
        EXPECT_EQ(mode, expected) << text;
    }
    for (const char* text : {"Ready", "", "failed", " none"}) {
        Mode mode = Mode::Fail;
        EXPECT_FALSE(HouseAds::ParseMode(text, mode)) << text;
        EXPECT_EQ(mode, Mode::Fail) << text;  // untouched
    }
}

}  // namespace
