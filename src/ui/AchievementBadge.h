// The count of achievements waiting to be claimed, on the button that opens their list.
#pragma once

#include "platform/Component.h"

class GameObject;
class UIText;

class AchievementBadge : public Component {
  public:
    GameObject* badge = nullptr;  // shown only while something can be claimed
    UIText* txtCount = nullptr;

    void OnEnable() override { Refresh(); }
    void Refresh();
    static int CountClaimable();
};
