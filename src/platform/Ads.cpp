#include "platform/Ads.h"

#include <utility>

#include "platform/EngineContext.h"
#include "platform/Log.h"

namespace {

// No ad network in this build: nothing is ever ready, and a placement that asks for a result
// hears at once that the video failed, so the game can move on.
class NoAds : public AdsProvider {
  public:
    void Initialize(std::string gameId, bool testMode) override {
        Log::Info("Ads: no provider; ignoring game id '" + gameId + "'" +
                  (testMode ? " (test mode)" : ""));
    }
    bool IsReady() override { return false; }
    void Show() override { Log::Info("Ads: no provider; the video is not shown"); }
    void Show(std::string placement, std::function<void(ShowResult)> onResult) override {
        Log::Info("Ads: no provider; video for '" + placement + "' failed");
        if (onResult) onResult(ShowResult::Failed);
    }
    void ShowInterstitial() override {
        Log::Info("Ads: no provider; the interstitial is not shown");
    }
};

}  // namespace

AdsProvider* Ads::Install(AdsProvider* provider) {
    return std::exchange(EngineContext::Current().services.ads, provider);
}

AdsProvider& Ads::Get() {
    static NoAds none;  // keeps nothing
    AdsProvider* installed = EngineContext::Current().services.ads;
    return installed ? *installed : none;
}

// ---------------------------------------------------------------------------------------------
// ScriptedAds

void ScriptedAds::Initialize(std::string gameId, bool testMode) {
    initialized_ = true;
    gameId_ = std::move(gameId);
    testMode_ = testMode;
}

void ScriptedAds::Show() {
    if (!ready_) return;
    ++videosShown_;
    shownSequence_ += 'V';
}

void ScriptedAds::Show(std::string placement, std::function<void(ShowResult)> onResult) {
    lastPlacement_ = std::move(placement);
    ShowResult result = ShowResult::Failed;
    if (ready_) {
        ++videosShown_;
        shownSequence_ += 'R';
        result = defaultResult_;
        if (!queued_.empty()) {
            result = queued_.front();
            queued_.pop_front();
        }
    }
    // Taken from the queue first: the callback may ask for the next video.
    if (onResult) onResult(result);
}

void ScriptedAds::ShowInterstitial() {
    if (!ready_) return;
    ++interstitialsShown_;
    shownSequence_ += 'I';
}
