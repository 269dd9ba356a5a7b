// The duel's match controller.
#pragma once

#include "config/Duel.h"
#include "platform/Component.h"

class TwoPlayerManager : public Component, public Duel {
  public:
    static TwoPlayerManager* Instance() { return _instance.get(); }

    void OnCreate() override {
        if (_instance) return;
        _instance = this;
        Duel::Plug(this);
    }
    void OnDestroy() override {
        if (_instance.get() == this) _instance = nullptr;
    }
    // It keeps no match state yet: the match is always on.
    bool Playing() const override { return true; }

  private:
    static inline Ref<TwoPlayerManager> _instance;
};
