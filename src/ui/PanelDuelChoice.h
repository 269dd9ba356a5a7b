// The title's two-player choice: two people on one screen, or the computer at EASY, NORMAL
// or HARD. The difficulty shown highlighted is the stored one; a tap on another stores it.
#pragma once

#include <array>

#include "platform/Component.h"

class PanelDuelChoice : public Component {
  public:
    std::array<GameObject*, 3> highlights{};  // EASY, NORMAL, HARD

    void Init();
    void Close();
    void SelectDifficulty(int difficulty);
    void PlayTwoPlayers();
    void PlayVsComputer();

  private:
    void ShowSelection();
    void Start(bool vsComputer);
};
