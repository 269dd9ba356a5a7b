/*
 * Buzzes through the page in a browser build and through an SDL haptic device elsewhere. There,
 * Pulse gets its device from Device(), which keeps the result of one search in gDevice and gLooked
 * until Shutdown clears both.
 */
#include "platform/Haptics.h"

#include <algorithm>

#ifdef __EMSCRIPTEN__

// From web/library.js.
extern "C" void page_vibrate(int milliseconds);

void Haptics::Pulse(int milliseconds, float) {
    if (milliseconds > 0) page_vibrate(milliseconds);
}

void Haptics::Shutdown() {}

#else

#include <SDL.h>

namespace {
SDL_Haptic* gDevice = nullptr;
bool gLooked = false;

// The first device that rumbles, looked for once and only with a window up (a test without
// one has nothing to buzz).
SDL_Haptic* Device() {
    if (gLooked) return gDevice;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
    // Set before the subsystem starts, so a failed search is not repeated at every pulse. The
    // return above leaves it false, so a pulse before the window exists costs nothing later.
    gLooked = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
    for (int i = 0; i < SDL_NumHaptics() && !gDevice; ++i) {
        SDL_Haptic* device = SDL_HapticOpen(i);
        if (!device) continue;
        if (SDL_HapticRumbleSupported(device) == SDL_TRUE && SDL_HapticRumbleInit(device) == 0)
            gDevice = device;
        else
            SDL_HapticClose(device);
    }
    return gDevice;
}
}  // namespace

void Haptics::Pulse(int milliseconds, float strength) {
    if (milliseconds <= 0) return;
    if (SDL_Haptic* device = Device())
        SDL_HapticRumblePlay(device, std::clamp(strength, 0.f, 1.f), Uint32(milliseconds));
}

void Haptics::Shutdown() {
    if (gDevice) SDL_HapticClose(gDevice);
    gDevice = nullptr;
    if (gLooked && SDL_WasInit(SDL_INIT_HAPTIC)) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    gLooked = false;
}

#endif
