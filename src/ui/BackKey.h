// The back key (Esc, the phone's back button): it presses the first of the scene's back
// buttons that is on the screen (close the message, resume, go back one menu, pause the run),
// or, with none shown, does what the scene says (on the title: ask before quitting). When that
// button is covered (a video plays, the reward box or a fading panel is over it) it does
// nothing, and while the screen changes (a scene just arrived, panels sliding in or out) it
// does nothing either.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"

class BackKey : public Component {
  public:
    std::vector<std::string> buttons;  // topmost panel's first
    std::function<void()> onNothingShown;

    void OnStart() override;
    void OnUpdate() override;
    // What one press of the key does now; false when it did nothing.
    bool Press();

  private:
    double mSceneShownAt = 0;
};
