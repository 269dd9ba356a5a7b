// Video ads: rewarded videos (the game wants to know whether the player watched to the end)
// and plain interstitials, through one installed provider. Game thread only.
#pragma once

#include <deque>
#include <functional>
#include <string>

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

class AdsProvider {
  public:
    virtual ~AdsProvider() = default;

    virtual void Initialize(std::string gameId, bool testMode) = 0;
    // Whether a video can be shown now.
    virtual bool IsReady() = 0;
    // A plain video; nobody waits for how it ends.
    virtual void Show() = 0;
    // A video for a placement (e.g. "rewardedVideo"); onResult is called exactly once.
    virtual void Show(std::string placement, std::function<void(ShowResult)> onResult) = 0;
    virtual void ShowInterstitial() = 0;
};

class Ads {
  public:
    // Installs a provider (null: back to the built-in one) and returns the one installed
    // before (null if none was), so a caller can put it back.
    static AdsProvider* Install(AdsProvider* provider);
    // The installed provider, or the built-in one that has no ads: it is never ready, its
    // Show(placement, onResult) calls onResult(Failed) at once (before returning), and Show()
    // and ShowInterstitial() only log an info line.
    static AdsProvider& Get();
};

// A provider whose answers are set by hand: tests, and tools that play without a network.
// While ready, each Show(placement, onResult) reports the next queued result (once the queue
// is empty: the default result) before returning, and counts a video. While not ready, every
// show is refused: Show(placement, onResult) reports Failed without using the queue, and
// nothing is counted. Show() counts a video but uses no queued result.
class ScriptedAds : public AdsProvider {
  public:
    explicit ScriptedAds(bool ready = true, ShowResult defaultResult = ShowResult::Finished)
        : ready_(ready), defaultResult_(defaultResult) {}

    void Initialize(std::string gameId, bool testMode) override;
    bool IsReady() override { return ready_; }
    void Show() override;
    void Show(std::string placement, std::function<void(ShowResult)> onResult) override;
    void ShowInterstitial() override;

    void SetReady(bool ready) { ready_ = ready; }
    void SetDefaultResult(ShowResult result) { defaultResult_ = result; }
    void QueueResult(ShowResult result) { queued_.push_back(result); }
    size_t queuedResults() const { return queued_.size(); }

    int videosShown() const { return videosShown_; }
    int interstitialsShown() const { return interstitialsShown_; }
    // What was shown, in order: 'I' an interstitial, 'V' a plain video, 'R' a rewarded one.
    const std::string& shownSequence() const { return shownSequence_; }
    // The placement of the last Show(placement, onResult), shown or refused.
    const std::string& lastPlacement() const { return lastPlacement_; }
    bool initialized() const { return initialized_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }

  private:
    bool ready_;
    ShowResult defaultResult_;
    std::deque<ShowResult> queued_;
    int videosShown_ = 0;
    int interstitialsShown_ = 0;
    std::string shownSequence_;
    std::string lastPlacement_;
    bool initialized_ = false;
    std::string gameId_;
    bool testMode_ = false;
};
