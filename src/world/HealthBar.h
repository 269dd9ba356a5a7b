// The small bar over a character whose fill shows the life left.
#pragma once

#include "platform/Component.h"

class Transform;

class HealthBar : public Component {
  public:
    Transform* percentHealth = nullptr;  // its horizontal scale is the fill

    // Keeps the value as given but never draws beyond empty or full.
    void SetCurrentPercent(float currentPercent);
    float GetPercent() const { return m_CurrentPercent; }

  private:
    float m_CurrentPercent = 1;
};
