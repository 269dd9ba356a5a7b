// The field's bounds, which play places things by and sends back what leaves: the world
// position of the screen's top-right corner. With the camera centred on the origin, x and y
// are the half-width and half-height of the view and the bottom edge is at -y. The camera fit
// keeps it current. Each world keeps its own, so a new world (a test's, a replay's) starts
// from the 16:9 field.
#pragma once

#include "platform/Math.h"
#include "platform/World.h"

class Field {
  public:
    // The current world's corner; the run and the duel read this same one.
    static Vec3& screenSzie() { return World::Current().kept.Get<Corner>().at; }

  private:
    struct Corner {
        Vec3 at{8.889f, 5.f, 0};
    };
};
