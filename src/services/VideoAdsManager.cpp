#include "services/VideoAdsManager.h"

#include <string>

#include "config/Settings.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "services/AnalyticsEvents.h"
#include "session/GameManager.h"
#include "ui/PanelGetShield.h"
#include "ui/PanelQuestControl.h"
#include "ui/PanelResult.h"
#include "ui/RivivePanel.h"
#include "ui/UIManager.h"

namespace {
void ShowMessage(const std::string& text) {
    if (UIManager* ui = UIManager::Instance(); ui && ui->panelQuest) ui->panelQuest->Init(text);
}
}  // namespace

VideoAdsManager& VideoAdsManager::Instance() {
    if (!m_Instance) {
        World& world = World::Current();
        VideoAdsManager* found = world.FindFirstActive<VideoAdsManager>();
        if (!found) found = &world.CreateObject("VideoAdsManager").AddComponent<VideoAdsManager>();
        m_Instance = found;
        world.DontDestroyOnLoad(found->gameObject());
    }
    return *m_Instance;
}

void VideoAdsManager::OnCreate() {
    if (!m_Instance) {
        m_Instance = this;
        Ads::Get().Initialize(Settings::Get("adsGameId"), false);
        onWatchVideoCompleted = OnWatchVideoCompleted;
        world().DontDestroyOnLoad(gameObject());
    } else if (m_Instance.get() != this) {
        world().Destroy(gameObject());
    }
}

void VideoAdsManager::OnDestroy() {
    if (m_Instance.get() == this) m_Instance = nullptr;
}

bool VideoAdsManager::IsReady() {
    return Ads::Get().IsReady();
}

void VideoAdsManager::ShowVideo() {
    if (Ads::Get().IsReady()) Ads::Get().Show();
}

void VideoAdsManager::AddReviveEvent() {
    onWatchVideoCompleted = OnVideoCompletedRivive;
}

void VideoAdsManager::AddGetShieldEvent() {
    onWatchVideoCompleted = OnVideoCompletedGetShield;
}

void VideoAdsManager::AddDoubleCoinEvent() {
    onWatchVideoCompleted = OnWatchVideoCompleted;
}

void VideoAdsManager::ShowRewardVideo() {
    ShowRewardedVideo(VideoLocation::UnlockPlayer);
}

void VideoAdsManager::ShowRewardedVideo(VideoLocation location) {
    if (AnalyticsEvents* analytics = AnalyticsEvents::Instance()) analytics->WatchVideoAds();
    m_VideoLocation = location;
    if (!Ads::Get().IsReady()) {
        if (onWatchVideoCompleted) onWatchVideoCompleted(false);
        return;
    }
    Ref<VideoAdsManager> self(this);
    Ads::Get().Show(rewardedVideo, [self](ShowResult result) {
        if (self) self->ShowRewardVideoCallback(result);
    });
}

void VideoAdsManager::ShowRewardVideoCallback(ShowResult result) {
    if (result != ShowResult::Finished) {
        ShowMessage("Watching video is not complete");
        if (onWatchVideoCompleted) onWatchVideoCompleted(false);
        return;
    }
    if (onWatchVideoCompleted) onWatchVideoCompleted(true);
}

void VideoAdsManager::OnWatchVideoCompleted(bool isComplete) {
    GameManager* gm = GameManager::Instance();
    UIManager* ui = UIManager::Instance();
    if (!isComplete || !gm) return;
    const int c = gm->coinInRound;
    ShowMessage("Recieve x2 Coin + " + std::to_string(2 * c));
    gm->AddCoin(c);
    if (!ui || !ui->panelResult) return;
    ui->panelResult->SetCoin(gm->coinInRound);
    if (ui->panelResult->btnAds) ui->panelResult->btnAds->SetActive(false);
}

void VideoAdsManager::OnVideoCompletedRivive(bool isComplete) {
    UIManager* ui = UIManager::Instance();
    if (!ui || !ui->riviePanel) return;
    // A revive that will not come gives the offer's choice back (else a failing video
    // service would hold the run paused for good).
    if (!isComplete) {
        ui->riviePanel->VideoNotWatched();
        return;
    }
    ui->riviePanel->FadeOut();
    if (GameManager* gm = GameManager::Instance()) gm->Rivive();
    ui->riviePanel->SetRivive();
}

void VideoAdsManager::OnVideoCompletedGetShield(bool isComplete) {
    UIManager* ui = UIManager::Instance();
    if (!isComplete || !ui || !ui->panelGetShield) return;
    ui->panelGetShield->FadeOut();
    if (GameManager* gm = GameManager::Instance()) gm->gameState = GAME_STATE::PLAYING;
}
