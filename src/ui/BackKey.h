// The back key (Esc, the phone's back button): it presses the first of the scene's back
// buttons that is on the screen (close the message, resume, go back one menu, pause the run),
// or, with none shown, does what the scene says (on the title: ask before quitting). When that
// button is covered (a video plays, the reward box or a fading panel is over it) it does
// nothing, and while the screen changes (a scene just arrived, panels sliding in or out, or
// another of its buttons just came to the top, as when REPLAY swaps the result for the match)
// it does nothing either.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

class GameObject;

class BackKey : public Component {
  public:
    std::vector<std::string> buttons;  // topmost panel's first
    std::function<void()> onNothingShown;

    void OnStart() override;
    void OnUpdate() override;
    // What one press of the key does now; false when it did nothing.
    bool Press();

  private:
    // The first of the buttons that is shown now: when it changes, so did the screen.
    GameObject* TopmostShown() const;

    std::vector<Ref<GameObject>> mButtons;  // as named in buttons, found once
    Ref<GameObject> mTopmost;
    double mScreenShownAt = 0;
};
