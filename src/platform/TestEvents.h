// Puts window-system events into SDL's queue, as a touch screen or a keyboard would, so a
// test drives the game through the engine's own event handling (Engine::PumpEvents) rather
// than through Input directly. Needs an initialised Engine.
#pragma once

#include <cstdint>

#include "platform/Input.h"
#include "platform/Math.h"

enum class FingerAction { Down, Move, Up };

namespace TestEvents {
// A finger event at a screen point in pixels; false when SDL refused it.
bool PushFinger(FingerAction action, int64_t fingerId, const Vec2& screen);
bool PushKey(Key key, bool down);
}  // namespace TestEvents
