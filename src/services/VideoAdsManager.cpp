/*
 * Plays video ads and turns the result of a rewarded one into a reward. One of the Add...Event
 * calls puts a handler in the shared slot, ShowRewardedVideo starts the video, and the callback
 * passes that handler true only for a finished video. The handler stays in the slot afterwards, so
 * it has to be chosen before the video is shown.
 */
#include "services/VideoAdsManager.h"

#include <string>

#include "config/Screens.h"
#include "config/Settings.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "services/AnalyticsEvents.h"
#include "session/GameManager.h"

namespace {
void ShowMessage(const std::string& text) {
    if (Screens* screens = Screens::Current()) screens->ShowMessage(text);
}

void ShowOutcome(VideoReward reward, bool watched) {
    if (Screens* screens = Screens::Current()) screens->VideoOutcome(reward, watched);
}
}  // namespace

VideoAdsManager& VideoAdsManager::Instance() {
    if (VideoAdsManager* held = Singleton::Instance()) return *held;
    World& world = World::Current();
    VideoAdsManager* found = world.FindFirstActive<VideoAdsManager>();
    if (!found) found = &world.CreateObject("VideoAdsManager").AddComponent<VideoAdsManager>();
    world.DontDestroyOnLoad(found->gameObject());
    return *found;
}

// Double coins is the handler until another is chosen. A second manager fails the claim and
// destroys its own object without touching the ads or the slot.
void VideoAdsManager::OnCreate() {
    if (ClaimFirst()) {
        Ads::Get().Initialize(Settings::Get("adsGameId"), false);
        *onWatchVideoCompleted = OnWatchVideoCompleted;
        world().DontDestroyOnLoad(gameObject());
    } else {
        world().Destroy(gameObject());
    }
}

bool VideoAdsManager::IsReady() {
    return Ads::Get().IsReady();
}

void VideoAdsManager::ShowVideo() {
    if (Ads::Get().IsReady()) Ads::Get().Show();
}

void VideoAdsManager::AddReviveEvent() {
    *onWatchVideoCompleted = OnVideoCompletedRivive;
}

void VideoAdsManager::AddGetShieldEvent() {
    *onWatchVideoCompleted = OnVideoCompletedGetShield;
}

void VideoAdsManager::AddDoubleCoinEvent() {
    *onWatchVideoCompleted = OnWatchVideoCompleted;
}

void VideoAdsManager::ShowRewardVideo() {
    ShowRewardedVideo(VideoLocation::UnlockPlayer);
}

void VideoAdsManager::ShowRewardedVideo(VideoLocation location) {
    if (AnalyticsEvents* analytics = AnalyticsEvents::Instance()) analytics->WatchVideoAds();
    m_VideoLocation = location;
    // With no video ready the handler gets its false inside this very call, before it returns.
    if (!Ads::Get().IsReady()) {
        if (*onWatchVideoCompleted) (*onWatchVideoCompleted)(false);
        return;
    }
    // The result comes through a callback, so the manager is checked again there; if it is gone,
    // the result is dropped and no handler runs.
    Ref<VideoAdsManager> self(this);
    Ads::Get().Show(rewardedVideo, [self](ShowResult result) {
        if (self) self->ShowRewardVideoCallback(result);
    });
}

void VideoAdsManager::ShowRewardVideoCallback(ShowResult result) {
    if (result != ShowResult::Finished) {
        ShowMessage("Watching video is not complete");
        if (*onWatchVideoCompleted) (*onWatchVideoCompleted)(false);
        return;
    }
    if (*onWatchVideoCompleted) (*onWatchVideoCompleted)(true);
}

void VideoAdsManager::OnWatchVideoCompleted(bool isComplete) {
    GameManager* gm = GameManager::Instance();
    if (!isComplete || !gm) return;
    // The round's coins were already credited as they were earned, so paying them once more
    // doubles them: with 30 in the round, 30 are added and the message names the total, 60.
    const int c = gm->coinInRound;
    ShowMessage("Recieve x2 Coin + " + std::to_string(2 * c));
    gm->AddCoin(c);
    ShowOutcome(VideoReward::DoubleCoins, true);
}

void VideoAdsManager::OnVideoCompletedRivive(bool isComplete) {
    ShowOutcome(VideoReward::Revive, isComplete);
}

void VideoAdsManager::OnVideoCompletedGetShield(bool isComplete) {
    ShowOutcome(VideoReward::Shield, isComplete);
}
