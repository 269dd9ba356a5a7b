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
    float alpha = 1;  // every CanvasGroup on it and above it multiplied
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

// Visits an object and its active children depth first, parents before children.
template <class F>
void WalkUI(GameObject& object, UINode node, F& visit) {
    node.object = &object;
    if (auto* g = LiveComponent<CanvasGroup>(object)) {
        node.alpha *= g->alpha;
        node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
        node.interactable = node.interactable && g->interactable;
    }
    auto takeControl = [&](UIButton* b, UIToggle* t, UISlider* s, bool interactable) {
        node.button = b, node.toggle = t, node.slider = s;
        node.controlInteractable = node.interactable && interactable;
    };
    if (auto* b = LiveComponent<UIButton>(object))
        takeControl(b, nullptr, nullptr, b->interactable);
    else if (auto* t = LiveComponent<UIToggle>(object))
        takeControl(nullptr, t, nullptr, t->interactable);
    else if (auto* s = LiveComponent<UISlider>(object))
        takeControl(nullptr, nullptr, s, s->interactable);
    UIScrollView* scroll = LiveComponent<UIScrollView>(object);
    if (scroll) node.scroll = scroll, node.scrollInteractable = node.interactable;
    visit(node);
    // What lies under a scroll view is cut to its rect (read after the visit, which may move it).
    if (const UIRect* rect = scroll ? LiveComponent<UIRect>(object) : nullptr) {
        Vec2 min, max;
        rect->Corners(min, max);
        node.clipMin = node.clipped ? glm::max(node.clipMin, min) : min;
        node.clipMax = node.clipped ? glm::min(node.clipMax, max) : max;
        node.clipped = true;
    }
    for (Transform* child : object.transform().children())
        if (child->gameObject().activeSelf()) WalkUI(child->gameObject(), node, visit);
}

class UISystem final : public WorldSystem {
  public:
    // The world's interface, made with its first canvas.
    static UISystem& Of(World& world);
    static UISystem* Find(const World& world);

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // Active canvases in drawing order (kept between calls: do not hold across a step).
    const std::vector<Canvas*>& ActiveCanvases();
    // Every object of every active canvas in drawing order.
    template <class F>
    void Walk(F&& visit) {
        for (Canvas* canvas : ActiveCanvases()) WalkUI(canvas->gameObject(), UINode{}, visit);
    }

    // The topmost raycast target under a screen point (object null when there is none).
    UINode Raycast(const Vec2& screenPixel);
    // Over a raycast target, or in a press that began on one.
    bool IsPointerOverUI(const Vec2& screenPixel);

    void EarlyStep(World& world) override;
    void OnWorldDestroyed(World& world) override;

  private:
    explicit UISystem(World& world) : world_(world) {}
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
