// A crate in the duel arena that takes a few projectiles, counting down, and then breaks,
// handing the thrower of the last one a random special kind or item.
#pragma once

#include "platform/Component.h"
#include "world/Carried.h"

class SpriteRenderer;

class TrapControl : public Component {
  public:
    Carried stuck{*this, nullptr};  // projectiles stuck in the crate
    SpriteRenderer* spriteRender = nullptr;

    void OnTriggerEnter(GameObject& other) override;

    // Shows the crate with a fresh number of hits (2 to 7) and a random picture.
    void Init();
    // Gives back every stuck projectile and hides the crate.
    void Reset();

    int numArrow() const { return mNumArrow; }

  private:
    int mNumArrow = 0;  // hits still needed to break it
};
