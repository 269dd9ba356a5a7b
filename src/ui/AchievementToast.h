// A short note at the top of the screen when an achievement unlocks: its picture and name.
// Unlocks that come together show one after another. It sits on an object that stays active
// (the note itself is shown and hidden), so it hears every unlock.
#pragma once

#include <deque>

#include "platform/Component.h"

class Achievement;
class GameObject;
class UIImage;
class UIText;

class AchievementToast : public Component {
  public:
    GameObject* panel = nullptr;  // the note, with its motion helper
    UIImage* picture = nullptr;
    UIText* txtName = nullptr;
    float showSeconds = 2.5f;

    void OnCreate() override;
    void OnDestroy() override;
    void Show(const Achievement& achievement);
    bool showing() const { return mShowing; }

  private:
    void ShowNext();
    void Hide();

    std::deque<const Achievement*> mWaiting;
    bool mShowing = false;
    int mListener = 0;
};
