// Video ads: the built-in provider with no ads, and the scripted one tests and tools use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Ads.h"
#include "platform/EngineContext.h"
#include "platform/Log.h"

namespace {

// Collects the Info messages logged while it exists. The listener keeps a pointer to this object,
// so the destructor removes it. Only one listener is set at a time, so two of these must not
// overlap.
struct InfoLines {
    std::vector<std::string> lines;
    InfoLines() {
        Log::SetListener([this](LogLevel level, std::string_view message) {
            if (level == LogLevel::Info) lines.emplace_back(message);
        });
    }
    ~InfoLines() { Log::SetListener(nullptr); }
};

}  // namespace

TEST(AdsTest, WithoutAProviderNothingIsReadyAndAVideoFailsAtOnce) {
    // Outer services are not taken over, so a provider installed around the test cannot answer in
    // place of the built-in one.
    EngineContext bare({.keepOuterServices = false});
    AdsProvider& ads = Ads::Get();
    EXPECT_FALSE(ads.IsReady());

    std::vector<ShowResult> results;
    ads.Show("rewardedVideo", [&](ShowResult r) { results.push_back(r); });
    // The callback has already run when Show returns, so a caller waiting for an answer is never
    // left hanging.
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});

    InfoLines info;
    ads.ShowInterstitial();
    EXPECT_EQ(info.lines.size(), 1u);
    ads.Show();
    EXPECT_FALSE(Ads::Get().IsReady());
}

TEST(AdsTest, ScriptedAdsReportQueuedResultsInOrderAndCountWhatWasShown) {
    ScriptedAds scripted(true, ShowResult::Skipped);
    EngineContext engine({.ads = &scripted});
    AdsProvider& ads = Ads::Get();
    ASSERT_EQ(&ads, &scripted);
    ads.Initialize("1234567", true);
    EXPECT_TRUE(scripted.initialized());
    EXPECT_EQ(scripted.gameId(), "1234567");
    EXPECT_TRUE(scripted.testMode());

    // The queued answers are used in order: Finished for the first video, Failed for the second,
    // Finished for the one asked for inside the callback. After that the default, Skipped,
    // applies.
    scripted.QueueResult(ShowResult::Finished);
    scripted.QueueResult(ShowResult::Failed);
    scripted.QueueResult(ShowResult::Finished);
    std::vector<ShowResult> results;
    auto record = [&](ShowResult r) { results.push_back(r); };
    // The second answer asks for the next video from inside its callback.
    ads.Show("rewardedVideo", record);
    ads.Show("continue", [&](ShowResult r) {
        record(r);
        ads.Show("doubleCoins", record);
    });
    EXPECT_EQ(scripted.lastPlacement(), "doubleCoins");
    ads.Show("rewardedVideo", record);  // the queue is empty: the default result
    ads.Show();
    ads.ShowInterstitial();
    ads.ShowInterstitial();
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Finished, ShowResult::Failed,
                                                ShowResult::Finished, ShowResult::Skipped}));
    // Three placements asked for here, the nested one, and the call without arguments make five.
    // Interstitials have a count of their own.
    EXPECT_EQ(scripted.videosShown(), 5);
    EXPECT_EQ(scripted.interstitialsShown(), 2);
    EXPECT_EQ(scripted.queuedResults(), 0u);

    // Not ready: refused, nothing counted, queued answers kept for later.
    scripted.SetReady(false);
    scripted.QueueResult(ShowResult::Finished);
    results.clear();
    EXPECT_FALSE(ads.IsReady());
    ads.Show("revive", record);
    ads.Show();
    ads.ShowInterstitial();
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
    // A refused request still records its placement, although it is not counted as shown.
    EXPECT_EQ(scripted.lastPlacement(), "revive");
    EXPECT_EQ(scripted.videosShown(), 5);
    EXPECT_EQ(scripted.interstitialsShown(), 2);
    EXPECT_EQ(scripted.queuedResults(), 1u);

    scripted.SetReady(true);
    results.clear();
    ads.Show("revive", record);
    // The answer queued while nothing was ready is given to the first video after the switch back.
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
}
