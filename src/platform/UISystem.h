// The interface's part of a world: its canvases, the walk over their objects in drawing
// order, and presses, drags and glides at the start of every step. Engine code only; the
// game talks to the components in UI.h.
#pragma once

#include <vector>

#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/UI.h"
#include "platform/World.h"

// A component of the object that is there and switched on (its object's activity is the
// walk's business).
template <class T>
T* LiveComponent(const GameObject& object) {
    T* c = object.GetComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

// An object under a canvas with what the objects above it (and its own groups) impose.
struct UINode {
    GameObject* object = nullptr;
    const UIRect* rect = nullptr;  // its own, switched on
    float alpha = 1;               // every CanvasGroup on it and above it multiplied
    bool blocksRaycasts = true;
    bool interactable = true;
    bool clipped = false;               // a scroll view above it shows only clipMin..clipMax
    Vec2 clipMin{0, 0}, clipMax{0, 0};  // canvas units
    // The nearest control on it or above it takes its presses (a label on a button presses
    // the button).
    UIButton* button = nullptr;
    UIToggle* toggle = nullptr;
    UISlider* slider = nullptr;
    bool controlInteractable = false;
    // The nearest scroll view on it or above it takes its drags.
    UIScrollView* scroll = nullptr;
    bool scrollInteractable = false;
};

// An object the walk visits, with the components of it that the walk reads (each may be
// switched off: that is read as the walk goes).
struct UIEntry {
    GameObject* object = nullptr;
    int above = -1;  // the entry of its parent; -1 for a canvas
    CanvasGroup* group = nullptr;
    UIButton* button = nullptr;
    UIToggle* toggle = nullptr;
    UISlider* slider = nullptr;
    UIScrollView* scroll = nullptr;
    UIRect* rect = nullptr;
};

class UISystem final : public WorldSystem {
  public:
    // The world's interface, made with its first canvas.
    static UISystem& Of(World& world);
    static UISystem* Find(const World& world);

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // Active canvases in drawing order (kept between calls: do not hold across a step).
    const std::vector<Canvas*>& ActiveCanvases();
    // Every object of every active canvas in drawing order, parents before children, each
    // with its active children depth first. A visit may move objects, not show or hide them.
    template <class F>
    void Walk(F&& visit) {
        const std::vector<UIEntry>& entries = Entries();
        nodes_.resize(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            const UIEntry& e = entries[i];
            // Built in place: a node put together on the stack and copied cost more than the
            // rest of the walk.
            UINode& node = nodes_[i];
            if (e.above < 0)
                node = UINode{};
            else
                node = nodes_[size_t(e.above)];
            Take(node, e);
            visit(static_cast<const UINode&>(node));
            ClipUnder(node, e);  // read after the visit, which may move the list
        }
    }

    // The topmost raycast target under a screen point (object null when there is none).
    UINode Raycast(const Vec2& screenPixel);
    // Over a raycast target, or in a press that began on one.
    bool IsPointerOverUI(const Vec2& screenPixel);

    void EarlyStep(World& world) override;
    void OnWorldDestroyed(World& world) override;

  private:
    explicit UISystem(World& world) : world_(world) {}
    // The objects of the active canvases, found again only when the interface may have
    // changed its shape: a canvas or a component of the interface coming or going, an object
    // made, freed or hung elsewhere.
    const std::vector<UIEntry>& Entries();
    void AddEntries(GameObject& object, int above);
    // What an object adds to what the objects above it pass down.
    static void Take(UINode& node, const UIEntry& e);
    static void ClipUnder(UINode& node, const UIEntry& e);
    // Anchors follow the screen and released lists glide on.
    void FollowScreenAndGlide();
    void BeginPress(const Vec2& p);
    void HoldPress(const Vec2& p);
    void EndPress(const Vec2& p);
    // Fingers besides the primary pointer tap buttons too: on one screen the other player's
    // finger is often down (aiming, or a thumb resting on the edge).
    void FollowOtherFingers();
    void CancelPress();
    void PressButton(UIButton& button);
    // Tells the button's listeners, unless it was clicked a moment ago.
    void Click(UIButton& button);
    void Flip(UIToggle& toggle);
    void ReleaseButton();
    void SlideTo(UISlider& slider, const Vec2& p);
    void Drag(UIScrollView& scroll, const Vec2& p);
    void Glide(UIScrollView& scroll);

    World& world_;
    std::vector<Canvas*> canvases_;  // creation order
    std::vector<Canvas*> active_;
    struct Shape {
        uint64_t objects = 0, reparented = 0, live = 0;
        bool operator==(const Shape&) const = default;
    } shape_;
    std::vector<Canvas*> entriesOf_;  // the active canvases of entries_, as of shape_
    std::vector<UIEntry> entries_;
    std::vector<UINode> nodes_;  // the walk's, by entry
    struct Press {
        Vec2 start{0, 0}, last{0, 0};
        Ref<UIButton> button;
        Ref<UIImage> graphic;  // the button's, tinted while pressed
        Ref<UIToggle> toggle;
        Ref<UISlider> slider;
        Ref<UIScrollView> scroll;
    } press_;
    // The current press began over the interface: the game does not see it until it ends.
    bool pressOnUI_ = false;
    // Fingers other than the primary one, each with the button it went down on (null: none).
    std::vector<std::pair<int, Ref<UIButton>>> fingerPresses_;
};
