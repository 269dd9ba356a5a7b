// Feeds the achievements from single-player play: seconds played, each paid kill, the special
// spears held; and checks them after every kill, at the end of every run (game over, or
// leaving it for the menu) and after every purchase, so an unlock shows when it happens.
#pragma once

#include "config/Enums.h"
#include "platform/Component.h"

class AchievementFeed : public Component {
  public:
    void OnUpdate() override;

    static void OnKill(PropertyType kind);
    static void OnItemBought();

  private:
    static void CheckSpearsHeld();

    float mUncounted = 0;  // play time not yet counted in whole seconds
    bool mInRun = false;
};
