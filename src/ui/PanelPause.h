// The pause pop-up: resume, replay the level (a daily try: the day again), or close it.
#pragma once

#include "platform/Component.h"

class PanelPause : public Component {
  public:
    void ShowPopup();
    void FadeOut();
    void ReSume();
    void RePlay();
    void Back();
};
