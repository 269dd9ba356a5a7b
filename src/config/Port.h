// The slot a port is plugged into: the implementation that plugged itself in, read as empty
// from the moment its object is destroyed (a scene that goes takes its services with it).
#pragma once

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
