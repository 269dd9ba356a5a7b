// A bot's finger on the glass, shared by the single-player and the duel bots: a tap that lifts
// at the next step, and a throw's press, pull back and hold (with the small moves of a real
// finger that keep the aim turning) before the release.
#pragma once

#include "platform/Math.h"
#include "platform/Random.h"

// The bots' own draws (where a hurried thumb lands, how far off an aim goes): kept apart from
// the game's, so a run replays from its presses alone. Seeded with the run.
RandomStream& BotDice();

class BotFinger {
  public:
    // Lifts the tap put down before the last step; true when it did, which spends this step.
    bool LiftTap();
    void Tap(const Vec2& at);

    bool Throwing() const { return mPhase != Phase::Idle; }
    // Presses at `press` and, over the next steps, pulls back to `pull` (world points).
    void StartThrow(const Vec3& press, const Vec3& pull);
    // The next step of the throw begun: the pull, the hold, then the release.
    void StepThrow();

  private:
    enum class Phase { Idle, Pressed, Dragging };
    Phase mPhase = Phase::Idle;
    int mFrames = 0;
    bool mTapping = false;
    Vec2 mTap{}, mPress{}, mDrag{};
};
