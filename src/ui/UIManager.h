// The single-player scene's switchboard: the one place through which the game opens its
// panels. Each panel animates itself and plays its own sounds.
#pragma once

#include "config/Screens.h"
#include "platform/Component.h"
#include "platform/Singleton.h"

class GameObject;
class PanelDaily;
class PanelGetShield;
class PanelInGame;
class PanelPause;
class PanelQuestControl;
class PanelResult;
class PanelReward;
class RateUsManager;
class RivivePanel;
class ShopControl;
class SingleMainMenu;

// OnCreate plugs this object in as the Screens implementation, so code that knows only that
// interface reaches the panels here. The panel pointers are not owned; ResetAll needs the pause,
// result, in-game, menu and reward panels set, while the shop and daily ones may be null.
class UIManager : public Component, public Singleton<UIManager>, public Screens {
  public:
    PanelResult* panelResult = nullptr;
    PanelPause* panelPause = nullptr;
    PanelInGame* panelInGame = nullptr;
    SingleMainMenu* panelMainMenu = nullptr;
    RateUsManager* rateUs = nullptr;
    PanelQuestControl* panelQuest = nullptr;
    GameObject* panelTutorial = nullptr;
    RivivePanel* riviePanel = nullptr;
    PanelGetShield* panelGetShield = nullptr;
    PanelReward* panelReward = nullptr;
    ShopControl* panelShop = nullptr;
    PanelDaily* panelDaily = nullptr;

    void OnCreate() override;

    // Leaves the tutorial, revive, shield-offer and quest panels as they are, so Result hides the
    // shield offer itself and ButtonSkip switches the tutorial off before it opens the menu.
    void ResetAll();
    void MainMenu() override;
    void Play();
    void InGame() override;
    void Pause();
    void Result() override;
    void showReward() override;
    void BackToMainMenu();
    void Shop();
    // The daily challenge's screen, over the menu.
    void Daily();
    void RateUsCheck() override;
    void Tutorial() override;
    void ButtonSkip();
    void SetActivePanelRivie() override;
    void SetActivePanelGetShield();
    void UpdateLevelInGame() override;
    void ShowScore(int score) override;
    void ShowCoins(int coins) override;
    // With no main camera the coins start from the screen's centre, (960, 540) on a 1920 by 1080
    // screen.
    void CoinsEarnedAt(const Vec3& where, int earned, int coins) override;
    void ShowNotice(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    void VideoOutcome(VideoReward reward, bool watched) override;
    void DeselectSpearButtons() override;
    // At most one button pays for a throw, the first that matches.
    void SpearThrown(TYPE_ARROW kind) override;
};
