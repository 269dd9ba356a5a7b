// Touches and the mouse, seen the way the game wants them: one primary pointer (the first
// touch, or the left mouse button) plus the list of current touches. Screen pixels, origin
// top-left. Tests and the bot inject the same events a finger would make.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Math.h"

enum class TouchPhase { Began, Moved, Stationary, Ended };

// The desktop keys the duel's right-hand player aims and throws with.
// Back is Esc on a keyboard and the phone's back key.
enum class Key { Left, Right, Up, Down, Space, Back };

// One event fed to Input, as a replay keeps it: a pointer, a touch or a key, pressed, moved or
// released.
struct InputEvent {
    enum class Kind : uint8_t {
        PointerDown,
        PointerMove,
        PointerUp,
        TouchDown,
        TouchMove,
        TouchUp,
        KeyDown,
        KeyUp
    };
    static constexpr int kKinds = 8;
    Kind kind = Kind::PointerDown;
    int finger = 0;  // touches: the finger; keys: the Key
    Vec2 position{};
};

// Sees every event fed to Input before it takes effect; false drops it (a replay on screen
// keeps the player's own fingers out of the run it shows).
class InputTap {
  public:
    virtual ~InputTap() = default;
    virtual bool Take(const InputEvent& event) = 0;
};

struct Touch {
    int fingerId = 0;
    Vec2 position{};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
  public:
    // The primary pointer: pressed this step, held, released this step, and where it is.
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static Vec2 mousePosition();
    static const std::vector<Touch>& touches();
    static int touchCount() { return int(touches().size()); }
    // The finger that drives the primary pointer: the one that went down while no other was
    // (-1 when it has lifted). The others are only in the list of touches.
    static int primaryFingerId();

    // The interface answers whether a control lies under a screen point, so that the game
    // only sees presses that no button took.
    using UiHitTest = std::function<bool(const Vec2&)>;
    static void SetUiHitTest(UiHitTest test);
    static bool IsPointerOverUI();
    static bool IsOverUI(const Vec2& screen);

    // Keys: held, pressed this step.
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);

    // Feeding events (from the window, a test or the bot).
    static void PointerDown(const Vec2& screen);
    static void PointerMove(const Vec2& screen);
    static void PointerUp(const Vec2& screen);
    static void TouchDown(int fingerId, const Vec2& screen);
    static void TouchMove(int fingerId, const Vec2& screen);
    static void TouchUp(int fingerId, const Vec2& screen);
    static void KeyDown(Key key);
    static void KeyUp(Key key);
    // Any of the above, through the tap.
    static void Feed(const InputEvent& event);
    // Takes effect at once, past the tap (a replay feeding what it recorded).
    static void Apply(const InputEvent& event);
    // At most one tap; null takes it away.
    static void SetTap(InputTap* tap);

    // The game asks to close, as the window's close button would; the loop ends on it.
    static void RequestQuit();
    static bool quitRequested();

    // Called after every step: this step's edges are over.
    static void EndStep();
    static void Reset();
};
