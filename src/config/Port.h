// The slot a port is plugged into: the implementation that plugged itself in, read as empty
// from the moment its object is destroyed (a scene that goes takes its services with it).
// A port derives from Pluggable<itself> to have one such slot in each world, so a new world
// starts with nothing plugged in.
#pragma once

#include "platform/Assert.h"
#include "platform/Object.h"
#include "platform/World.h"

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
    // What the current world has plugged in, or null.
    static Port* Current() {
        GAME_ASSERT(OnMainThread());  // ports are plain calls into scene objects, never locked
        return World::HasCurrent() ? World::Current().kept.Get<PortSlot<Port>>().get() : nullptr;
    }
    // Into the slot of the world the implementation (a component) lives in.
    template <class Impl>
    static void Plug(Impl* impl) {
        GAME_ASSERT(OnMainThread());
        impl->world().kept.template Get<PortSlot<Port>>().Plug(impl);
    }
};
