// The title scene: single player, two players, rating, social pages and more games.
#pragma once

#include "platform/Component.h"
#include "platform/Singleton.h"

class PanelQuestControl;
class UIObjectMove;

// Activation drives the fades: enabling the object runs Init and disabling it runs FadeOut, so
// switching the menu on or off needs no separate fade call.
class MainMenuManager : public Component, public Singleton<MainMenuManager> {
  public:
    PanelQuestControl* panelQuest = nullptr;
    // Whatever the latest fade returned; each Init or FadeOut overwrites it.
    UIObjectMove* uiObjMove = nullptr;

    void OnCreate() override;
    void OnEnable() override { Init(); }
    void OnDisable() override { FadeOut(); }
    void OnStart() override;

    void Init();
    void FadeOut();
    void ButtonSinglePlayer();
    void ButtonTwoPlayer();
    void ButtonRate();
    void ButtonFaceBook();
    void ButtonTwitter();
    void ButtonMoreGame();
    void LeaderBoard();
};
