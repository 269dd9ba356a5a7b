// What a landed hit looks like beyond the ragdoll's own tumble: the picture holds still for
// a few frames and the struck part flashes for a few steps. The flash is tuned in assets/config/feel.json.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Graphics.h"
#include "platform/Object.h"

class World;

class HitFeedback : public Component {
  public:
    // A hit on this part (null when the part is not known): hit-stop and its flash.
    static void Hit(World& world, GameObject* part);

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
    // Parts still showing their flash.
    size_t flashing() const { return mFlashes.size(); }

  private:
    struct Flash {
        Ref<SpriteRenderer> part;
        Color was;
        int stepsLeft;
    };
    void Begin(SpriteRenderer& part);

    std::vector<Flash> mFlashes;
    int mSteps = 5;
    Color mColor{1, 0.45f, 0.4f, 1};
};
