// The duel's pause pop-up: resume, a new match, or back to the title. Only the star stands
// still meanwhile; the throwers and the spears in flight go on.
#pragma once

#include "platform/Component.h"

class PanelPauseTwoPlayer : public Component {
  public:
    void ShowPopup();
    void FadeOut();
    void ReSume();
    void RePlay();
    void Back();
};
