// The revive offer after the player's death: watch a video to come back, or give up. Once
// the video was asked for, giving up is no longer taken.
#pragma once

#include "platform/Component.h"

class UIObjectMove;

class RivivePanel : public Component {
  public:
    UIObjectMove* mUIMove = nullptr;
    bool mIsRivive = false;

    void Init();
    void FadeIn();
    void FadeOut();
    void BtnYes();
    void SetRivive() { mIsRivive = true; }
    void BtnCancle();
};
