// The computer opponent on player 2. Once a spear is in hand and its reaction time has run
// out, it picks what to hit (a part of player 1, or a trap box or a star when that pays),
// takes the exact ballistic arc from where the spear will leave the hand (a lob that comes
// down from above: an arc that peaks at its target, as an archer's does, arrives level and
// is taken by a thrower's raised spear arm), spoils it by its aiming error, and presses with
// TouchDownAI(); it lets go when the routine's hold runs out (held to half a second when the
// spear carries a special kind), so the levels differ by aim, choice and reaction, never by a
// quicker release. The aim depends only on where everything is at that press. No throw is
// faster than a person's longest drag.
#pragma once

#include "config/GameConfig.h"
#include "platform/Component.h"
#include "platform/Math.h"

class LancorPlayer2;

enum class DuelDifficulty { Easy = 0, Normal = 1, Hard = 2 };

// What the computer means to hit.
enum class DuelAim { Head, Body, Legs, Bonus };

struct ComputerSkill {
    float reactionMin = 1, reactionMax = 2;       // seconds from a spear in hand to the press
    float spread = 5;                             // aiming error either way, degrees
    float speedSpread = 0.05f;                    // strength error, a fraction
    float head = 0.4f, body = 0.4f, legs = 0.2f;  // how often each part is the target
    float bonus = 0.2f;                           // how often a trap box or a star is
    float lob = 1.2f;                             // how far above the higher end the arc peaks
    bool follow = false;  // keeps its aim on the target until the spear leaves the hand
    float maxSpeed = 25;  // a person's strongest throw
};

class DuelComputer : public Component {
  public:
    static constexpr const char* KeyDifficulty = GameConfig::TextDuelDifficulty;
    static constexpr const char* KeyVsComputer = GameConfig::TextDuelVsComputer;

    LancorPlayer2* player = nullptr;
    ComputerSkill skill;

    void OnUpdate() override;

    // What the computer goes for, chosen now.
    DuelAim ChooseTarget();
    // The press: aim, velocity and hold, from the positions of this moment.
    void Press();
    int throws() const { return mThrows; }

  private:
    bool ReadyToThrow() const;
    bool SpearLeaving() const;
    Vec3 ReleasePoint() const;
    bool BonusTarget(Vec3& at);
    bool TargetPoint(Vec3& at);
    void SetThrow();

    bool mWaiting = false;
    float mReaction = 0;
    DuelAim mAim = DuelAim::Head;
    float mAngleError = 0, mSpeedError = 1;
    int mThrows = 0;
};
