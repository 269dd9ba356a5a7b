/*
 * Turns fed events into the state the game polls during a step. The press, move and release calls
 * build an InputEvent for Feed, which shows it to the tap, if there is one, and passes it to
 * Apply; that picks the Do function that changes the State of the current EngineContext. The
 * queries read the same State. Edges such as down and keyDown gather until EndStep clears them, so
 * EndStep must come after the game has read them.
 */
#include "platform/Input.h"

#include <algorithm>
#include <array>

#include "platform/EngineContext.h"

namespace {
struct State {
    bool down = false, held = false, up = false;
    Vec2 position{};
    std::vector<Touch> touches;
    int primaryFinger = -1;
    Input::UiHitTest uiHitTest;
    // One slot for each Key value, indexed by the enum's number; a new key needs a larger array.
    std::array<bool, 6> keyHeld{}, keyDown{};
    bool quit = false;
    InputTap* tap = nullptr;
    State() { touches.reserve(10); }
};

// The run's presses: a new context starts with none held.
State& S() {
    return EngineContext::Current().kept.Get<State>();
}

// Skips ended touches, which stay listed until EndStep, so a finger id used again within the step
// finds its new touch. The pointer is good only until the list changes.
Touch* FindTouch(int id) {
    for (auto& t : S().touches)
        if (t.fingerId == id && t.phase != TouchPhase::Ended) return &t;
    return nullptr;
}
}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && S().down;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && S().held;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && S().up;
}
Vec2 Input::mousePosition() {
    return S().position;
}
const std::vector<Touch>& Input::touches() {
    return S().touches;
}
int Input::primaryFingerId() {
    return S().primaryFinger;
}

void Input::SetUiHitTest(UiHitTest test) {
    S().uiHitTest = std::move(test);
}
bool Input::IsPointerOverUI() {
    return IsOverUI(S().position);
}
bool Input::IsOverUI(const Vec2& screen) {
    // Without an installed test the answer is false, and the empty function is not called.
    return S().uiHitTest && S().uiHitTest(screen);
}

bool Input::GetKey(Key key) {
    return S().keyHeld[size_t(key)];
}
bool Input::GetKeyDown(Key key) {
    return S().keyDown[size_t(key)];
}
namespace {
void DoKeyDown(Key key) {
    // A repeated press of a held key is ignored, so holding it gives one keyDown edge.
    if (S().keyHeld[size_t(key)]) return;
    S().keyHeld[size_t(key)] = S().keyDown[size_t(key)] = true;
}
void DoKeyUp(Key key) {
    if (!S().keyHeld[size_t(key)]) return;
    // keyDown is left set, so a key pressed and released within one step is still seen by
    // GetKeyDown.
    S().keyHeld[size_t(key)] = false;
}

void DoPointerDown(const Vec2& p) {
    S().down = S().held = true;
    S().position = p;
}
void DoPointerMove(const Vec2& p) {
    S().position = p;
}
void DoPointerUp(const Vec2& p) {
    // A release with no press before it leaves no up edge.
    if (!S().held) return;
    S().held = false;
    S().up = true;
    S().position = p;
}

// The first finger down drives the primary pointer, as a mouse would.
void DoTouchDown(int id, const Vec2& p) {
    bool first =
        S().touches.empty() || std::all_of(S().touches.begin(), S().touches.end(),
                                           [](auto& t) { return t.phase == TouchPhase::Ended; });
    S().touches.push_back({id, p, TouchPhase::Began});
    if (!first) return;
    S().primaryFinger = id;
    DoPointerDown(p);
}

void DoTouchMove(int id, const Vec2& p) {
    Touch* t = FindTouch(id);
    if (!t) return;
    t->position = p;
    // A finger that lands and slides within one step stays Began, with the newer position, so the
    // game does not miss the landing. A move in a later step makes it Moved.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    if (t == &S().touches.front()) DoPointerMove(p);
}

void DoTouchUp(int id, const Vec2& p) {
    Touch* t = FindTouch(id);
    if (!t) return;
    bool primary = t == &S().touches.front();
    t->position = p;
    t->phase = TouchPhase::Ended;
    if (primary) DoPointerUp(p);
}

using K = InputEvent::Kind;
}  // namespace

void Input::KeyDown(Key key) {
    // A key travels in the event's finger field as its enum number, and Apply casts it back to
    // Key.
    Feed({K::KeyDown, int(key), {}});
}
void Input::KeyUp(Key key) {
    Feed({K::KeyUp, int(key), {}});
}
void Input::PointerDown(const Vec2& p) {
    Feed({K::PointerDown, 0, p});
}
void Input::PointerMove(const Vec2& p) {
    Feed({K::PointerMove, 0, p});
}
void Input::PointerUp(const Vec2& p) {
    Feed({K::PointerUp, 0, p});
}
void Input::TouchDown(int id, const Vec2& p) {
    Feed({K::TouchDown, id, p});
}
void Input::TouchMove(int id, const Vec2& p) {
    Feed({K::TouchMove, id, p});
}
void Input::TouchUp(int id, const Vec2& p) {
    Feed({K::TouchUp, id, p});
}

void Input::Feed(const InputEvent& e) {
    // The tap sees the event before any state changes, and a false from Take ends it here.
    if (S().tap && !S().tap->Take(e)) return;
    Apply(e);
}

void Input::Apply(const InputEvent& e) {
    switch (e.kind) {
        case K::PointerDown:
            return DoPointerDown(e.position);
        case K::PointerMove:
            return DoPointerMove(e.position);
        case K::PointerUp:
            return DoPointerUp(e.position);
        case K::TouchDown:
            return DoTouchDown(e.finger, e.position);
        case K::TouchMove:
            return DoTouchMove(e.finger, e.position);
        case K::TouchUp:
            return DoTouchUp(e.finger, e.position);
        case K::KeyDown:
            return DoKeyDown(Key(e.finger));
        case K::KeyUp:
            return DoKeyUp(Key(e.finger));
    }
}

void Input::SetTap(InputTap* tap) {
    // Only the pointer is kept, so the tap must outlive its use here or be taken away with null
    // first.
    S().tap = tap;
}

void Input::EndStep() {
    S().down = S().up = false;
    S().keyDown.fill(false);
    auto& ts = S().touches;
    // Must run before the erase below, which removes the ended touches this loop looks for.
    for (const Touch& t : ts)
        if (t.fingerId == S().primaryFinger && t.phase == TouchPhase::Ended) S().primaryFinger = -1;
    std::erase_if(ts, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    // A finger that does not move in the next step then reads as Stationary. Its held state
    // carries over.
    for (auto& t : ts) t.phase = TouchPhase::Stationary;
}

void Input::RequestQuit() {
    // EndStep leaves this set, so the request lasts until Reset.
    S().quit = true;
}
bool Input::quitRequested() {
    return S().quit;
}

// Clears presses and the quit request without making any up edges. The tap, the hit test and the
// last pointer position stay as they were.
void Input::Reset() {
    S().quit = false;
    S().down = S().held = S().up = false;
    S().touches.clear();
    S().primaryFinger = -1;
    S().keyHeld.fill(false);
    S().keyDown.fill(false);
}
