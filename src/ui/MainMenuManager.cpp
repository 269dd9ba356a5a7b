/*
 * Runs the title menu: it fades the panel with the object's activation, starts the menu music and
 * answers the buttons. Play buttons load a scene and report the mode, while the page buttons open
 * addresses taken from Settings. Analytics, sound and promotion are reached through singletons
 * that may be absent, so each is checked before use.
 */
#include "ui/MainMenuManager.h"

#include "config/Pages.h"
#include "config/Settings.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "services/AnalyticsEvents.h"
#include "services/Promotion.h"
#include "ui/PanelFade.h"
#include "ui/SoundManager.h"

namespace {
void ReportPlay(const char* mode) {
    if (AnalyticsEvents* analytics = AnalyticsEvents::Instance()) analytics->OnPlay(mode);
}
}  // namespace

void MainMenuManager::OnCreate() {
    // Only the first instance keeps the singleton; a later one destroys its own object.
    if (!ClaimFirst()) {
        world().Destroy(gameObject());
        return;
    }
}

void MainMenuManager::Init() {
    uiObjMove = PanelFadeIn(gameObject(), kPanelChildren);
}

void MainMenuManager::FadeOut() {
    uiObjMove = PanelFadeOut(gameObject(), kPanelChildren);
}

void MainMenuManager::OnStart() {
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->StopMusic();
        sound->PlayMusic(SoundType::MainMenu, true);
    }
}

void MainMenuManager::ButtonSinglePlayer() {
    world().LoadScene("SinglePlayer");
    ReportPlay("SinglePlayer");
}

void MainMenuManager::ButtonTwoPlayer() {
    world().LoadScene("TwoPlayer");
    ReportPlay("TwoPlayer");
}

void MainMenuManager::ButtonRate() {
    PlaySound(SoundType::Click);
    OpenPage(Settings::StorePageAddress());
    if (AnalyticsEvents* analytics = AnalyticsEvents::Instance())
        analytics->OnClickButton("BtnRate");
}

void MainMenuManager::ButtonFaceBook() {
    OpenPage(Settings::Get("FACEBOOK_LINK"));
    PlaySound(SoundType::Click);
}

void MainMenuManager::ButtonTwitter() {
    OpenPage(Settings::Get("TWITTER_LINK"));
    PlaySound(SoundType::Click);
}

// Without a promotion service the developer page opens directly. While a promotion pop-up is
// already up, the press does nothing, so no second game is loaded over it. The fallback captures
// nothing, so it does not depend on this menu still existing when it is called.
void MainMenuManager::ButtonMoreGame() {
    // No game to offer this time: the store's list of the maker's games instead.
    auto developerPage = [] { OpenPage(Settings::DeveloperPageAddress()); };
    Promotion* promotion = Promotion::Instance();
    if (!promotion) return developerPage();
    if (!promotion->popupShown()) promotion->LoadRandomGame(developerPage);
}

void MainMenuManager::LeaderBoard() {
    PlaySound(SoundType::Click);
}
