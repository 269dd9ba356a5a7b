// The rating prompt: after a few lost runs it asks for a rating. "Later" starts the count
// again, "never" waits much longer, "yes" ends it for good. The count is stored.
#pragma once

#include "platform/Component.h"

class UIButton;

class RateUsManager : public Component {
  public:
    int NumberOfLevelPlayedToShowRateUs = 3;
    UIButton* btnYes = nullptr;
    UIButton* btnLater = nullptr;
    UIButton* btnNever = nullptr;

    void CheckIfPromptRateDialogue();
    void PromptPopup();
    void AddButtonListeners();
    void RemoveButtonListener();
    void OnClickedYes();
    void OnClickedLater();
    void OnClickedNever();
    void HidePopup();
    void FadeOut();

  private:
    void Answer(int storedCount);
    int mYes = 0, mLater = 0, mNever = 0;  // listener handles while shown
};
