// A bonus star that crosses the duel arena at a steady speed; the projectile that catches it
// gives its thrower a random special kind.
#pragma once

#include "platform/Component.h"

class StarControl : public Component {
  public:
    float speed = 4;  // world units per second; positive moves left

    void OnUpdate() override;
    void OnTriggerEnter(GameObject& other) override;

    // Enters at the left or the right edge, at a random height, heading across.
    void Init();
};
