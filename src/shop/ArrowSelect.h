// An in-game spear-kind button: picks its kind for the next throws, or back to the bow's own
// kind when pressed again or when its kind has run out (the button then takes the next kind
// that waits). The plain button always picks the bow's kind.
#pragma once

#include "config/Enums.h"
#include "platform/Component.h"

class GameObject;
class UIImage;
class UIText;

class ArrowSelect : public Component {
  public:
    TYPE_ARROW type = TYPE_ARROW::Default;
    bool isSelected = false;
    GameObject* imgSelect = nullptr;  // the selection highlight
    UIImage* imgIcon = nullptr;
    UIText* txtCount = nullptr;

    void Init(TYPE_ARROW kind);
    void OnClick();
    void Select(bool selected);  // shows or hides the highlight
    // A spear of this button's kind was thrown: one fewer left, the bow's kind when none is.
    void SpendOne();
};
