// The duel's match controller. Its screen bounds are set by the camera fit like the
// single-player ones.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

class TwoPlayerManager : public Component {
  public:
    static inline Vec3 screenSzie{8.889f, 5.f, 0};
    static TwoPlayerManager* Instance() { return _instance.get(); }

    void OnCreate() override {
        if (!_instance) _instance = this;
    }
    void OnDestroy() override {
        if (_instance.get() == this) _instance = nullptr;
    }

  private:
    static inline Ref<TwoPlayerManager> _instance;
};
