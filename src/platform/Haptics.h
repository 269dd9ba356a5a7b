// A short buzz of the device in the player's hand: the rumble of a device that has one (a
// phone, a pad), the page's vibration in a phone browser, and nothing where neither exists.
#pragma once

namespace Haptics {
// Buzzes for about this long at this strength (0..1; a browser has only on and off).
void Pulse(int milliseconds, float strength);
// Lets the device go (before SDL itself goes).
void Shutdown();
}  // namespace Haptics
