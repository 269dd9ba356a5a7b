// The end of a duel: who won, and the buttons for a new match, the title and the store page.
#pragma once

#include "platform/Component.h"

class UIText;

class TwoPlayerResult : public Component {
  public:
    UIText* txtWiner = nullptr;

    void Init();
    void FadeIn();
    void FadeOut();
    void Replay();
    void Reset();
    void Back();
    void ButtonRate();
};
