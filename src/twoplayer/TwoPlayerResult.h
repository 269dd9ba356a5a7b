// The end of a duel: who won and by what score, and the buttons for a new match, the title and
// the store page.
#pragma once

#include <array>
#include <string>

#include "platform/Component.h"

class UIText;

class TwoPlayerResult : public Component {
  public:
    UIText* txtWiner = nullptr;
    UIText* txtFinalScore = nullptr;
    std::array<std::string, 2> winTexts{"Player1 Win", "Player2 Win"};

    void Init();
    void FadeIn();
    void FadeOut();
    void Replay();
    void Reset();
    void Back();
    void ButtonRate();
};
