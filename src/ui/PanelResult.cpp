/*
 * Fills the result screen from the shared game state and brings it in. Init reads score and coins
 * from GameManager, the best score from Profile and the goals from LevelManager, then starts the
 * fade and activates the object; a missing GameManager or Profile shows as 0. The video path
 * starts in ShowAdsVideo and, once a video is watched, ends in DoubleCoinsTaken, which withdraws
 * the offer.
 */
#include "ui/PanelResult.h"

#include <string>

#include "config/GameConfig.h"
#include "config/Pages.h"
#include "config/Settings.h"
#include "platform/GameObject.h"
#include "platform/Store.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "progress/LevelManager.h"
#include "progress/Profile.h"
#include "services/VideoAdsManager.h"
#include "session/GameManager.h"
#include "ui/PanelFade.h"
#include "ui/SoundManager.h"

void PanelResult::Init() {
    GameManager* gm = GameManager::Instance();
    Profile* profile = Profile::Instance();
    if (txtScore) txtScore->text = GameConfig::TextScore + std::to_string(gm ? gm->score : 0);
    const int coins = gm ? gm->coinInRound : 0;
    SetCoin(coins);
    // Twice nothing is nothing: the doubling is offered only for a run that earned coins.
    if (btnAds) btnAds->SetActive(coins > 0 && !mDoubleTaken);
    if (txtBestScore)
        txtBestScore->text =
            GameConfig::TextBestScore + std::to_string(profile ? profile->GetBestScore() : 0);
    // Cleared first because the goals are appended below; without this a second Init would list
    // them twice.
    if (txtMission) txtMission->text = "";
    if (txtLevel) txtLevel->text = "Level " + std::to_string(Prefs::GetInt(GameConfig::TextLevel));
    if (LevelManager* lm = LevelManager::Instance()) {
        Level& level = lm->getCurrentLevel();
        if (txtReward) txtReward->text = level.GetRewardString();
        if (txtMission)
            for (const ConditionLevel& goal : level.conditions)
                txtMission->text += goal.txtDescription + "\n";
    }
    FadeIn();
    gameObject().SetActive(true);
}

void PanelResult::FadeIn() {
    // The panel's own mover uses FadeIn, the direct children FadeInNormal; a child without a
    // UIObjectMove is skipped, and deeper levels are not visited.
    if (auto* move = GetComponent<UIObjectMove>()) move->FadeIn(false, {});
    for (Transform* child : transform().children())
        if (auto* move = child->gameObject().GetComponent<UIObjectMove>())
            move->FadeInNormal(false, {});
}

void PanelResult::FadeOut() {
    PanelFadeOut(gameObject(), kPanelSelf | kPanelChildren);
    PlaySound(SoundType::Dispear);
}

void PanelResult::Play() {
    PlaySound(SoundType::Click);
    if (GameManager* gm = GameManager::Instance()) gm->MainMenuState();
    FadeOut();
}

void PanelResult::Back() {
    PlaySound(SoundType::Click);
    world().LoadScene("MainMenu");
}

void PanelResult::BtnRate() {
    PlaySound(SoundType::Click);
    OpenPage(Settings::StorePageAddress());
}

void PanelResult::BtnLeaderboard() {
    PlaySound(SoundType::Click);
}

void PanelResult::ShowAdsVideo() {
    VideoAdsManager& ads = VideoAdsManager::Instance();
    // The event goes in before the video is asked for, so it is in place when the outcome arrives.
    ads.AddDoubleCoinEvent();
    ads.ShowRewardVideo();
}

void PanelResult::SetCoin(int coin) {
    if (txtCoin) txtCoin->text = std::to_string(coin);
}

void PanelResult::DoubleCoinsTaken() {
    // Init reads this flag, so showing the panel again in the same scene does not bring the button
    // back.
    mDoubleTaken = true;
    if (btnAds) btnAds->SetActive(false);
}
