// The duel's left-hand thrower. Every set-up takes its special spear kind away.
#pragma once

#include "twoplayer/DuelThrower.h"

class LancorPlayer1 : public DuelThrower {
  public:
    LancorPlayer1() { playerNum = 1; }
    void Init(int number) override {
        DuelThrower::Init(number);
        mSpearType = TYPE_ARROW::Default;  // cleared with no notice
    }
};
