// Holds everything that moves in the field where it is while play is paused (the duel's
// pause, a run's pause panel): flying spears and arrows, falling bodies and the characters'
// clips stop, and go on as they were when the hold is let go.
#pragma once

#include <vector>

#include "platform/Animation.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Physics.h"

class World;

class FieldHold {
  public:
    void Hold(World& world);
    void Release();

  private:
    struct Body {
        Ref<Rigidbody2D> body;
        Vec2 velocity;
        float spin;
    };
    struct Clip {
        Ref<Animator> animator;
        float speed;
    };
    std::vector<Body> mBodies;
    std::vector<Clip> mClips;
};
