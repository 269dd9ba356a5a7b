// The single-player menu: the level number and its goals, the play button.
#pragma once

#include "platform/Component.h"

class UIText;

class SingleMainMenu : public Component {
  public:
    UIText* txtMission = nullptr;
    UIText* txtReward = nullptr;
    UIText* txtLevel = nullptr;

    void Init();
    void FadeIn();
    void FadeOut();
    void Hide() { FadeOut(); }
};
