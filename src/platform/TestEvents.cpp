/*
 * Builds zeroed SDL finger and key events and queues them; an event that a filter drops or that
 * fails to queue gives false.
 */
#include "platform/TestEvents.h"

#include <SDL.h>

#include "platform/Graphics.h"

bool TestEvents::PushFinger(FingerAction action, int64_t fingerId, const Vec2& screen) {
    SDL_Event e{};
    e.type = action == FingerAction::Down   ? SDL_FINGERDOWN
             : action == FingerAction::Move ? SDL_FINGERMOTION
                                            : SDL_FINGERUP;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = fingerId;
    // SDL takes finger positions as fractions of the window: x 480 on a width of 960 becomes 0.5.
    e.tfinger.x = screen.x / float(Screen::width);
    e.tfinger.y = screen.y / float(Screen::height);
    e.tfinger.pressure = 1;
    return SDL_PushEvent(&e) == 1;
}

bool TestEvents::PushKey(Key key, bool down) {
    // Indexed by the value of Key, so the order must follow that enum.
    static constexpr SDL_Keycode kCodes[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_SPACE};
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = kCodes[size_t(key)];
    return SDL_PushEvent(&e) == 1;
}
