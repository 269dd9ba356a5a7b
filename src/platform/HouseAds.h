// The game's own videos, used when no ad network is present: a full-screen overlay over
// the running world with a title, a bar that fills over the video's length and a close
// button. A rewarded video watched to the end reports Finished; closed early, Skipped.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/Ads.h"
#include "platform/Object.h"

class GameObject;

class HouseAds : public AdsProvider {
  public:
    // Ready: videos play. None: never ready. Fail: says ready, but every video fails to play.
    enum class Mode { Ready, None, Fail };

    explicit HouseAds(Mode mode = Mode::Ready, float videoSeconds = 4);

    // "ready", "none" or "fail"; false (out untouched) for anything else.
    static bool ParseMode(std::string_view text, Mode& out);

    void Initialize(std::string gameId, bool testMode) override;
    bool IsReady() override;
    void Show() override;
    void Show(std::string placement, std::function<void(ShowResult)> onResult) override;
    void ShowInterstitial() override;

    // An overlay is up (in a world that still exists).
    bool showing() const;

  private:
    // False (and a log line saying why) when this mode or the moment allows no video.
    bool CanPlay(std::string_view what);
    // Puts up the overlay; onResult (may be empty) hears how it ended.
    void Play(float seconds, std::function<void(ShowResult)> onResult);

    Mode mode_;
    float videoSeconds_;
    std::string gameId_;
    Ref<GameObject> overlay_;
};
