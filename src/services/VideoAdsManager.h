// The game's one door to rewarded videos: whether one is ready, a plain video at game over,
// and rewarded videos for a revive, the shield offer and double coins. A reward is paid only
// when its video was watched to the end. The manager survives scene loads.
#pragma once

#include <functional>

#include "platform/Ads.h"
#include "platform/Component.h"
#include "platform/EngineContext.h"
#include "platform/Singleton.h"

enum class VideoLocation : int32_t { UnlockPlayer = 0 };

class VideoAdsManager : public Component, public Singleton<VideoAdsManager> {
  public:
    // The recorded manager; found in the scene, or made, on first use.
    static VideoAdsManager& Instance();
    // The completion handler of the next rewarded video (one slot for all three rewards):
    // true when it was watched to the end, false when it failed, was skipped or none was
    // ready. Only the revive acts on false. The slot goes with the run.
    static inline PerContext<std::function<void(bool)>, VideoAdsManager> onWatchVideoCompleted;

    const char* rewardedVideo = "rewardedVideo";
    VideoLocation m_VideoLocation = VideoLocation::UnlockPlayer;

    void OnCreate() override;

    bool IsReady();
    void ShowVideo();
    void AddReviveEvent();
    void AddGetShieldEvent();
    void AddDoubleCoinEvent();
    void ShowRewardVideo();
    void ShowRewardedVideo(VideoLocation location);
    void ShowRewardVideoCallback(ShowResult result);

    static void OnWatchVideoCompleted(bool isComplete);
    static void OnVideoCompletedRivive(bool isComplete);
    static void OnVideoCompletedGetShield(bool isComplete);
};
