// Interface controls drawn over the world on a canvas of reference units.
//
// A Canvas is a root object. Everything under it is laid out in canvas units: 720 units
// high (so one unit is screen height / 720 pixels), origin at the centre of the screen, y up;
// the width follows the aspect (1280 at 16:9, 960 at 4:3, 1680 at 21:9). A screen narrower
// than 4:3 (a tall window, a phone held upright) keeps the 960 units across and is taller
// than 720 units instead, so that nothing laid out for 4:3 falls off its sides. Objects under
// a canvas have their world position in those units, so marker objects and tweens work the
// same as in the world.
//
// Anchors: a UIAnchor keeps its object at a point of the canvas rectangle (0,0 bottom-left
// .. 1,1 top-right), so a pause button under a top-right anchor stays in the corner at every
// aspect. Panels hang their parts under anchors and move them freely below.
//
// Input: the interface takes a press first. The topmost raycast target under the pointer
// (buttons, toggles, sliders, scroll views, and images marked raycastTarget) receives it, and
// Input::IsPointerOverUI() answers true for that point, so the game ignores it. Events are
// handled at the start of each world step, before any per-frame hook.
//
// Drawing order: canvases by sortingOrder (then creation), and inside a canvas depth first
// in child order (a parent below its children, later siblings above earlier ones).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/EngineContext.h"
#include "platform/Graphics.h"
#include "platform/Math.h"
#include "platform/TextFit.h"
#include "platform/Transform.h"

struct Sprite;
class GameObject;

class Canvas : public Component {
  public:
    static constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;
    static constexpr float kNarrowestWidth = kReferenceHeight * Screen::kNarrowestAspect;

    int sortingOrder = 0;

    void OnCreate() override;
    void OnDestroy() override;

    // Screen pixels per canvas unit.
    static float scale();
    // The canvas in units: (720 * aspect, 720), or (960, 960 / aspect) below 4:3.
    static Vec2 size();
    // Canvas units (origin centre, y up) to screen pixels (origin top-left, y down), and back.
    static Vec2 ToScreen(const Vec3& canvasPoint);
    static Vec3 FromScreen(const Vec2& screenPixel);

    // The canvas an object belongs to (its root's Canvas), or null.
    static Canvas* Of(const GameObject& object);
    // Active canvases in drawing order (lowest first).
    static std::vector<Canvas*> All(World& world);
};

// Places its object at a point of the canvas rectangle, plus an offset, every step and
// whenever the screen size changes.
class UIAnchor : public Component {
  public:
    Vec2 anchor{0.5f, 0.5f};  // 0,0 bottom-left .. 1,1 top-right of the canvas
    Vec2 offset{0, 0};        // canvas units from that point
    void OnEnable() override { Apply(); }
    void Apply();
    // Nothing the anchor reads (its point, the canvas size, its object's pose and those above
    // it) changed since it last placed its object: placing it again would change nothing.
    bool InPlace() const;

  private:
    uint64_t placedAt_ = Transform::kNever;
    Vec2 placedAnchor_{0, 0}, placedOffset_{0, 0}, placedCanvas_{0, 0};
};

// The size of an interface part in canvas units and the point of it its object sits on.
// Widgets on the same object use it for drawing and hit testing (scaled by the object's
// scale; rotation is drawn but ignored by hit tests).
class UIRect : public Component {
  public:
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};
    // Follows the canvas size (plus margin on each side): full-screen dims and backdrops.
    bool fillCanvas = false;
    float margin = 0;

    Vec2 effectiveSize() const;
    // Bottom-left and top-right corners in canvas units.
    void Corners(Vec2& min, Vec2& max) const;
    bool Contains(const Vec3& canvasPoint) const;
    bool ContainsScreen(const Vec2& screenPixel) const;
    // The centre in screen pixels: where a finger presses this part.
    Vec2 ScreenCenter() const;
};

// Fades everything below it: alpha multiplies the alphas of all images and texts under
// the object (nested groups multiply). interactable false makes its controls ignore
// presses; blocksRaycasts false lets presses pass through all of it.
class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// A picture stretched over the rect, or, with no sprite, a rounded panel in plain colours.
class UIImage : public Component {
  public:
    const Sprite* sprite = nullptr;
    Color color{};
    // Without a sprite: corner radius and a border inside the rect (0 width: none).
    float radius = 12;
    float borderWidth = 0;
    Color borderColor{1, 1, 1, 0.35f};
    // 0..1: how much of the rect is drawn from the left (progress bars, fills).
    float fillAmount = 1;
    bool preserveAspect = false;
    // Takes presses (and hides them from the game) although it is not a control.
    bool raycastTarget = false;
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

// A text in the rect: lines split at '\n', <color=#RRGGBBAA>..</color> (or #RRGGBB) colours
// a part of it and may nest; any other tag is shown as written.
class UIText : public Component {
  public:
    std::string text;
    Color color{};
    float fontSize = 36;  // line height in canvas units
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;
    bool shadow = true;  // a thin dark shadow under white-on-dark texts
    float outline = 0;   // a dark rim this wide (canvas units) round the letters: over the sky
    bool raycastTarget = false;
    // Words wrap at the width of the text's rect, and where the rect is still too small the
    // size shrinks, down to this part of fontSize.
    float minFontScale = 0.5f;

    // The text without its markup, as a player reads it.
    std::string PlainText() const;
    // The text as drawn in its rect (wrapped and shrunk to fit), or as it is without one.
    const FittedText& Fitted() const;

  private:
    mutable FittedText fit_;  // kept while the text, its size and its box stay the same
    mutable std::string fitFor_;
    mutable float fitSize_ = -1;
    mutable Vec2 fitBox_{-1, -1};
};

// A list of actions with handles, so an owner can take back exactly what it added.
template <class... Args>
class UIEvent {
  public:
    using Listener = std::function<void(Args...)>;
    int AddListener(Listener f) {
        listeners_.push_back({++lastId_, std::move(f)});
        return lastId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void Invoke(Args... args) const {
        auto copy = listeners_;  // a listener may add or remove listeners
        for (auto& l : copy) l.second(args...);
    }

  private:
    std::vector<std::pair<int, Listener>> listeners_;
    int lastId_ = 0;
};

// A press and release over the same button is a click. While pressed the button shows its
// pressed look (targetGraphic tinted by pressedTint, or showing pressedSprite when one is set,
// and the object scaled by pressedScale).
class UIButton : public Component {
  public:
    // A second click this soon after the last one is a double tap: one press, one action.
    // The game sets it from its settings, for the run.
    struct Timing {
        double doubleTapSeconds = 0.4;
    };
    static inline PerContext<Timing, UIButton> timing;

    UIEvent<> onClick;
    bool interactable = true;
    UIImage* targetGraphic = nullptr;  // the image on the same object when not set
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
    const Sprite* pressedSprite = nullptr;
    float pressedScale = 0.94f;

    bool pressed() const { return pressed_; }

  private:
    friend class UISystem;
    bool pressed_ = false;
    double lastClick_ = -1e9;  // world time of the last click
    Vec3 restScale_{1, 1, 1};
    Color restColor_{};
    const Sprite* restSprite_ = nullptr;
};

// A switch: a click flips isOn, shows or hides graphic and tells the listeners. A double tap
// flips it once, as it clicks a button once.
class UIToggle : public Component {
  public:
    UIEvent<bool> onValueChanged;
    bool interactable = true;
    GameObject* graphic = nullptr;  // shown while on (a check mark)

    bool isOn() const { return isOn_; }
    // Sets the state; listeners hear of it only with notify and a real change.
    void SetIsOn(bool on, bool notify = true);
    void OnEnable() override;

  private:
    friend class UISystem;
    bool isOn_ = true;
    double lastFlip_ = -1e9;  // world time of the last flip by a press
};

// A horizontal slider: pressing or dragging on it sets the value from the pointer's x.
// fillRect (an image stretched from the left) and handle (moved along) show the value.
class UISlider : public Component {
  public:
    UIEvent<float> onValueChanged;
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    UIImage* fill = nullptr;       // its fillAmount follows the value
    GameObject* handle = nullptr;  // moved along the rect's width

    float value() const { return value_; }
    float normalizedValue() const;
    void SetValue(float v, bool notify = true);
    void OnEnable() override { ShowValue(); }

  private:
    void ShowValue();
    float value_ = 0;
};

// A window onto a larger content object: dragging moves the content, a released drag keeps
// gliding and slows down (decelerationRate: the share of speed left after one second), and
// the content stays inside its bounds. What lies outside the view's rect is not drawn and
// cannot be pressed. A press that moves more than dragThreshold pixels becomes a drag and
// no button under it is clicked.
class UIScrollView : public Component {
  public:
    GameObject* content = nullptr;  // a child with a UIRect (its size is the scroll range)
    bool horizontal = true, vertical = false;
    float decelerationRate = 0.135f;
    float dragThreshold = 10;  // screen pixels

    Vec2 velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }
    // 0..1 along each axis (0: start, left or top).
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(const Vec2& p);

  private:
    friend class UISystem;
    Vec2 velocity_{0, 0};
    bool dragging_ = false;
};

// The interface part a press at this screen point would go to: the button, toggle or slider
// that takes it (when it is interactable), else the topmost raycast target there, or null
// over the bare world. What a finger would hit, for the bot and for tests.
GameObject* PressTargetAt(World& world, const Vec2& screenPixel);

// Opens a web address in the player's browser. Only http:// and https:// addresses are
// opened; anything else is refused with a warning in the log (false). With no window (headless,
// tests) the address is only logged, and still refused when its scheme is wrong.
bool OpenURL(const std::string& url);
// Who opens a checked address instead of the system's browser (a test's stand-in); an empty
// function puts the browser back. It answers whether the page opened.
void SetPageOpener(std::function<bool(const std::string&)> opener);
