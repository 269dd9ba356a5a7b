// The revive offer after the player's death: watch a video to come back, or give up. While
// the asked-for video is on its way, giving up is not taken; a video that could not be
// asked for, failed or was skipped gives the choice back.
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
    void VideoNotWatched() { mIsRivive = false; }
    void BtnCancle();
};
