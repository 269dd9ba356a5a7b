// Watches the game step by step for what a replay keeps of a run: when a single-player run or
// a duel begins and ends, and what it came to (score, kills, the level it was played on).
#pragma once

#include <cstdint>
#include <string>

struct RunFigures {
    uint64_t startStep = 0;
    int score = 0, kills = 0, level = 0;
    bool duel = false;
    bool daily = false;  // a daily challenge try
    int player2 = 0;     // a duel's other score
    // "score S, kills K, level L", or for a duel "duel player1 A, player2 B".
    std::string Line() const;
};

class RunTally {
  public:
    // After every step; true when a run ended on this step (its figures are in last()).
    bool AfterStep(uint64_t steps);
    // The run on now (or the last one, between runs).
    const RunFigures& current() const { return current_; }
    bool inRun() const { return inRun_; }

  private:
    static int KillsSoFar();
    RunFigures current_;
    int killsAtStart_ = 0;
    bool inRun_ = false;
};
