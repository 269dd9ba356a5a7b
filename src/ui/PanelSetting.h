// Sound and music switches; the choice is stored and applied at once.
#pragma once

#include "platform/Component.h"

class GameObject;
class UIToggle;

class PanelSetting : public Component {
  public:
    UIToggle* toggleSound = nullptr;
    UIToggle* toggleMusic = nullptr;
    GameObject* btnBack = nullptr;

    void Init();
    void FadeIn();
    void FadeOut();
    void BtnSoundClick();
    void BtnMusicClick();
};
