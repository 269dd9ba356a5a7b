// The single-player scene's switchboard: the one place through which the game opens its
// panels. Each panel animates itself and plays its own sounds.
#pragma once

#include "platform/Component.h"

class GameObject;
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

class UIManager : public Component {
  public:
    static UIManager* Instance() { return _instance.get(); }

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

    void OnCreate() override;
    void OnDestroy() override;

    void ResetAll();
    void MainMenu();
    void Play();
    void InGame();
    void Pause();
    void Result();
    void showReward();
    void BackToMainMenu();
    void Shop();
    void RateUsCheck();
    void Tutorial();
    void ButtonSkip();
    void SetActivePanelRivie();
    void SetActivePanelGetShield();
    void UpdateLevelInGame();

  private:
    static inline Ref<UIManager> _instance;
};
