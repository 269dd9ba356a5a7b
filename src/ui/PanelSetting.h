// Sound, music, slow-motion and vibration switches, the choice stored and applied at once; and
// erasing all progress, only after the player confirms it.
#pragma once

#include "platform/Component.h"

class GameObject;
class UIToggle;

class PanelSetting : public Component {
  public:
    UIToggle* toggleSound = nullptr;
    UIToggle* toggleMusic = nullptr;
    UIToggle* toggleSlowMotion = nullptr;
    UIToggle* toggleVibration = nullptr;
    GameObject* btnBack = nullptr;

    void Init();
    void FadeIn();
    void FadeOut();
    void BtnSoundClick();
    void BtnMusicClick();
    void BtnSlowMotionClick();
    void BtnVibrationClick();
    // Asks "Erase all progress?"; only the confirm button of that message erases.
    void BtnEraseProgress();
    // Every stored key goes, except that the switches keep the
    // player's choice; the single-player scene then starts again as on the first launch.
    void EraseProgress();
};
