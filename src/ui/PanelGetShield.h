// The shield offer: a video for a shield, or back to play.
#pragma once

#include "platform/Component.h"

class UIObjectMove;

class PanelGetShield : public Component {
  public:
    UIObjectMove* mUIMove = nullptr;

    void Init();
    void FadeIn();
    void FadeOut();
    void BtnYes();
    void BtnCancle();
};
