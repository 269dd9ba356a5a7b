// The duel's match controller: both throwers, the score, a star every 20 seconds, trap boxes
// from the sixth point on, and the win at 10, after which the match is over: no more points
// and no throws until a new match. A pause holds the whole field still. The scene fills in
// its references.
#pragma once

#include <array>
#include <vector>

#include "config/Duel.h"
#include "config/Enums.h"
#include "platform/Component.h"
#include "platform/Graphics.h"
#include "platform/Math.h"
#include "platform/Singleton.h"
#include "world/FieldHold.h"

class LancorPlayer1;
class LancorPlayer2;
class LineRenderer;
class StarControl;
class TrapControl;

class TwoPlayerManager : public Component, public Singleton<TwoPlayerManager>, public Duel {
  public:
    LancorPlayer1* player1 = nullptr;
    LancorPlayer2* player2 = nullptr;
    float timePlay = 0;
    int scorePlayer1 = 0;
    int scorePlayer2 = 0;
    GAME_STATE gameState = GAME_STATE::PLAYING;
    std::vector<TrapControl*> arrTrap;  // at least 6
    LineRenderer* linePlayer1 = nullptr;
    LineRenderer* linePlayer2 = nullptr;
    std::array<GameObject*, 2> arrLinePlayer1{};
    std::array<GameObject*, 2> arrLinePlayer2{};
    bool mHaveStar = false;
    StarControl* mStar = nullptr;
    // How long a match opens with the halves named, before the computer's first throw.
    float introSeconds = 0;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    bool Playing() const override { return gameState == GAME_STATE::PLAYING; }
    bool Paused() const { return gameState == GAME_STATE::PAUSE; }
    bool Over() const { return gameState == GAME_STATE::WIN; }
    bool InIntro() const { return mMatchTime < introSeconds; }

    // A new match, always played: both throwers set up, 0 : 0, traps hidden, the display
    // reset.
    void Init();
    void AddScore(int playerNum);
    void Win();
    void Pause();
    void Resume();

  private:
    void SpawnStar();
    void InitTraps();
    void EndAims();

    FieldHold mHold;
    float mMatchTime = 0;  // seconds of this match played, pauses left out
};
