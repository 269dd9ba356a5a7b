// An in-game spear-kind button: picks its kind for the next throws, or back to the plain
// spear when pressed again or when its kind has run out.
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
    // A spear of this button's kind was thrown: one fewer left, the plain spear when none is.
    void SpendOne();
};
