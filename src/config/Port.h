// The slot a port is plugged into: the implementation that plugged itself in, read as empty
// from the moment its object is destroyed (a scene that goes takes its services with it).
// A port derives from Pluggable<itself> to have one such slot.
#pragma once

#include "platform/Assert.h"
#include "platform/Object.h"

template <class Port>
class PortSlot {
  public:
    template <class Impl>
    void Plug(Impl* impl) {
        port_ = impl;
        owner_ = Ref<Object>(impl);
    }
    Port* get() const { return owner_ ? port_ : nullptr; }

  private:
    Port* port_ = nullptr;
    Ref<Object> owner_;
};

template <class Port>
class Pluggable {
  public:
    // What is plugged in, or null.
    static Port* Current() {
        GAME_ASSERT(OnMainThread());  // ports are plain calls into scene objects, never locked
        return slot.get();
    }
    template <class Impl>
    static void Plug(Impl* impl) {
        GAME_ASSERT(OnMainThread());
        slot.Plug(impl);
    }

  private:
    static inline PortSlot<Port> slot;
};
