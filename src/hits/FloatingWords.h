// Words that float up where something happened and fade away; the field's TextDamage
// is the one the game shows. A shot apple leaves its healing words through this.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

class FloatingWords : public Component {
  public:
    // The words it was made with, floating up from this world point.
    virtual void Float(const Vec3& at) = 0;
};
