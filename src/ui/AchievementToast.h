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
    float waitSeconds = 0.25f;  // how often a waiting note looks whether the screen is clear

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void Show(const Achievement& achievement);
    bool showing() const { return mShowing; }

  private:
    void ShowNext();
    void Hide();
    bool ScreenDimmed() const;

    // A full-screen layer at most this opaque is a dim around a card, not a screen.
    static constexpr float kDimAlpha = 0.9f;

    std::deque<const Achievement*> mWaiting;
    const Achievement* mShown = nullptr;  // on the screen now
    bool mShowing = false;
    int mListener = 0;
};
