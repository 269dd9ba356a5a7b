// The daily challenge's screen on the single-player menu: the day, its level and goals, the
// tries left, the day's best and the streak of days played; PLAY spends a try.
#pragma once

#include "platform/Component.h"

class GameObject;
class UIText;

class PanelDaily : public Component {
  public:
    UIText* txtDate = nullptr;
    UIText* txtLevel = nullptr;
    UIText* txtMission = nullptr;
    UIText* txtTries = nullptr;
    UIText* txtBest = nullptr;
    UIText* txtStreak = nullptr;
    GameObject* btnPlay = nullptr;

    void Init();
    void FadeOut();
    // Starts a try (while one is left) from the menu.
    void BtnPlay();
};
