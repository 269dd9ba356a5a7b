// The bot in the duel: it plays player 1 the way the single-player bot throws (press in front
// of the thrower, pull back, hold, let go; aimed at player 2's head by the same lob with a
// random spread), after the moment a person takes to look at a new spear; it taps the duel's
// buttons (the rating prompt's "later", replay on the result), and keeps the tally of
// finished duels.
#pragma once

#include <string>
#include <vector>

#include "app/BotFinger.h"
#include "platform/Math.h"
#include "platform/Object.h"

class GameObject;

struct DuelOutcome {
    int player1 = 0, player2 = 0;
    int winner() const { return player1 > player2 ? 1 : 2; }  // as the result panel names it
};

// Like a finger, it acts between frames: call BeforeStep() before every world step.
class DuelAutoPlayer {
  public:
    float spreadDegrees = 3;
    float speedSpread = 0.04f;
    // A person's pace: seconds from a new spear in hand to the finger going down.
    float lookMin = 0.4f, lookMax = 0.9f;
    int duelsToPlay = 0;  // 0: no limit
    // Only keeps the tally, never taps or throws: a replay of the bot's duels.
    bool watchOnly = false;
    bool printDuels = true;  // a line for each duel as it ends

    void BeforeStep();
    bool Done() const { return duelsToPlay > 0 && int(mDuels.size()) >= duelsToPlay; }
    const std::vector<DuelOutcome>& duels() const { return mDuels; }
    // "duel: player1 A, player2 B, winner playerN".
    static std::string Line(const DuelOutcome& duel);
    std::string Summary(const std::string& opponent, long long frames, double wallSeconds) const;

  private:
    GameObject* ButtonToPress() const;
    bool PressButton();
    void Throw();
    void WatchResult();

    BotFinger mFinger;
    int mFrames = 0;   // how long the button waited on has been seen
    float mLook = -1;  // seconds still to look before the next throw; -1: no spear in view
    Ref<GameObject> mWaitingFor;
    bool mResultSeen = false;
    std::vector<DuelOutcome> mDuels;
};
