// The switchboard between the game and its screens. For now the screens are a small
// overlay drawn in the world (level and goals, score, coins, announcements and a play
// label); the panels of the full interface plug in behind the same calls.
#pragma once

#include <string>

#include "platform/Component.h"

class PanelInGame;
class TextMesh;

class UIManager : public Component {
  public:
    static UIManager* Instance() { return _instance.get(); }
    PanelInGame* panelInGame = nullptr;
    TextMesh* title = nullptr;      // big centre line: "TAP TO PLAY", results
    TextMesh* levelText = nullptr;  // the level's goals, top left

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;

    void MainMenu();
    void InGame();
    void Result();
    void Tutorial();
    void RateUsCheck() {}
    void SetActivePanelRivie();
    void UpdateLevelInGame();
    void showReward();
    void Play();
    void Pause();
    // The screen the overlay shows now ("menu", "ingame", "result", "revive").
    const std::string& screen() const { return mScreen; }
    // True when a screen point lies on the play label (the thrower ignores such presses).
    bool IsOverControl(float screenX, float screenY) const;

  private:
    void ShowTitle(const std::string& text);
    std::string mScreen = "menu";
    static inline Ref<UIManager> _instance;
};
