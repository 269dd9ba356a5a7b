// The screens of a single-player run as the game below the interface asks for them: the
// interface's switchboard implements it and plugs itself in when the scene builds it.
#pragma once

#include <string>

#include "config/Enums.h"
#include "config/Port.h"
#include "platform/Math.h"

// The rewarded videos whose outcome a screen shows.
enum class VideoReward { Revive, Shield, DoubleCoins };

class Screens : public Pluggable<Screens> {
  public:
    virtual ~Screens() = default;

    virtual void MainMenu() = 0;
    virtual void InGame() = 0;
    virtual void Result() = 0;
    virtual void Tutorial() = 0;
    virtual void SetActivePanelRivie() = 0;  // the revive offer
    virtual void RateUsCheck() = 0;
    virtual void showReward() = 0;         // the reward box of a finished level
    virtual void UpdateLevelInGame() = 0;  // the goal text changed
    virtual void ShowScore(int score) = 0;
    virtual void ShowCoins(int coins) = 0;
    // Coins earned at a world point (a kill): they fly to the counter, which then reads `coins`.
    virtual void CoinsEarnedAt(const Vec3& where, int earned, int coins) = 0;
    virtual void ShowNotice(const std::string& text) = 0;   // the in-game banner
    virtual void ShowMessage(const std::string& text) = 0;  // the message box
    // A rewarded video ended, watched to the end or not.
    virtual void VideoOutcome(VideoReward reward, bool watched) = 0;
    // A spear button was chosen: the others let go of their highlight.
    virtual void DeselectSpearButtons() = 0;
    // A spear of this kind was thrown: the chosen spear button gives up one of its spears.
    virtual void SpearThrown(TYPE_ARROW kind) = 0;
};
