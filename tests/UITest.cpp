// Interface controls: canvas layout, presses and clicks, groups, toggles, sliders, scroll
// views, text markup, opening addresses and drawing on a headless frame.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/EngineContext.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "platform/World.h"

namespace {

// A case's text as it reads, with line breaks and other control bytes spelled out, so the
// parameterised tests have names that print and stay the same from run to run.
std::string Printable(const char* text) {
    std::string out = "\"";
    for (const char* c = text; *c; ++c) {
        // The newline goes first because it is below 0x20 too and would otherwise be written as a
        // number. The casts to unsigned matter where char is signed: a UTF-8 byte such as 0xC3
        // would be negative there and count as a control byte.
        if (*c == '\n')
            out += "\\n";
        else if (static_cast<unsigned char>(*c) < 0x20)
            out += "\\x" + std::to_string(int(*c));
        else
            out += *c;
    }
    return out + "\"";
}

// Canvas size and scale follow these static values at once, with no step between. Anchors catch up
// on the next world step.
void SetScreen(int w, int h) {
    Screen::width = w;
    Screen::height = h;
}

// Records whether the game would see the pointer as over the interface, once per step.
struct PointerProbe : Component {
    // One entry per world step, in step order, so a test can compare the whole history of a press
    // at once.
    std::vector<bool> seen;
    // This runs inside world.Step(), before Step() calls Input::EndStep(), so the step that
    // handles a release still reads the press as being there.
    void OnUpdate() override { seen.push_back(Input::IsPointerOverUI()); }
};

// Members are built in this order and destroyed in reverse, so the engine context exists before
// the world and outlives it. The helpers feed one pointer event and then run one step, which makes
// the number of calls in a test the number of steps that passed.
struct UITest : testing::Test {
    EngineContext engine{EngineContext::Setup{}};  // 1280x720, no press held
    World world;
    // The world owns the object and its canvas, and these are plain references. A test that
    // destroys the root must not use either of them afterwards.
    GameObject& root = world.CreateObject("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();

    // A part of the interface: a rect of `size` canvas units centred at `at`.
    GameObject& Part(const std::string& name, Vec2 at, Vec2 size, GameObject* parent = nullptr) {
        GameObject& o = world.CreateObject(name, &(parent ? *parent : root).transform());
        // The position is set after the parent is given and is a world position, so `at` counts
        // from the canvas centre even for a nested part. A child at {-100, 0} under a strip at
        // {-200, 0} really sits at -100, not -300.
        o.transform().SetPosition({at, 0});
        o.AddComponent<UIRect>().size = size;
        return o;
    }
    // Builds a part with an image to hit and a button that counts into `clicks`. The listener
    // keeps a reference to that counter, so it must live as long as the button can still be
    // clicked.
    UIButton& Button(const std::string& name, Vec2 at, Vec2 size, int& clicks,
                     GameObject* parent = nullptr) {
        GameObject& o = Part(name, at, size, parent);
        o.AddComponent<UIImage>().color = {0.2f, 0.4f, 0.9f, 1};
        UIButton& b = o.AddComponent<UIButton>();
        b.onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }
    // Gives pixels, not canvas units, with y counted down from the top of the screen. The object
    // must carry a UIRect, since the result is used unchecked. Ask again after anything moves,
    // because the point is worked out at the time of the call.
    static Vec2 Center(const Component& c) { return c.GetComponent<UIRect>()->ScreenCenter(); }

    void Step() {
        // The world steps before the input step is closed, so components still find the press,
        // move or release that was fed in just before.
        world.Step();
        Input::EndStep();
    }
    void Press(Vec2 p) {
        Input::PointerDown(p);
        Step();
    }
    void MoveTo(Vec2 p) {
        Input::PointerMove(p);
        Step();
    }
    void Release(Vec2 p) {
        Input::PointerUp(p);
        Step();
    }
    // A press and release, then the moment before a finger taps again.
    void Tap(Vec2 p) {
        Press(p);
        Release(p);
        // Thirty steps are half a second at 60 steps a second, enough to outlast the double-tap
        // window. Without the wait, a second Tap on the same button would be swallowed as part of
        // the first.
        for (int i = 0; i < 30; ++i) Step();
    }
    // A press dragged in equal steps from `from` by `by` pixels, then released.
    void Swipe(Vec2 from, Vec2 by, int steps) {
        Press(from);
        // The cast keeps the division from being a whole-number one, which would give 0 until the
        // last step. A swipe by -60 in 5 steps visits -12, -24, -36, -48 and -60, and the release
        // then comes at the last point with no further movement.
        for (int i = 1; i <= steps; ++i) MoveTo(from + by * (float(i) / steps));
        Release(from + by);
    }
};

// ---- Canvas layout ----

struct Aspect {
    // The canvas is 720 units high at any screen size, so the expected width is 720 * width /
    // height: 1024x768 gives 720 * 1024 / 768 = 960.
    int width, height;
    float canvasWidth;
};

// GoogleTest finds this through the namespace of its argument, so it must stay beside the type.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Aspect& a, std::ostream* os) {
    *os << a.width << "x" << a.height;
}

// Holds just the engine context, so that each case can set the screen size before it makes a world
// and a canvas.
class CanvasAspect : public testing::TestWithParam<Aspect> {
  protected:
    EngineContext engine{EngineContext::Setup{}};
};

TEST_P(CanvasAspect, CanvasIs720HighAndAnchorsHoldTheCorners) {
    const Aspect a = GetParam();
    SetScreen(a.width, a.height);
    World world;
    GameObject& root = world.CreateObject("Canvas");
    root.AddComponent<Canvas>();
    EXPECT_NEAR(Canvas::size().x, a.canvasWidth, 1e-3);
    EXPECT_FLOAT_EQ(Canvas::size().y, 720);
    EXPECT_FLOAT_EQ(Canvas::scale(), a.height / 720.f);

    // The anchor point runs from 0 to 1 across the canvas, with {1, 1} at the top right, and the
    // offset is then added in canvas units.
    GameObject& corner = world.CreateObject("TopRight", &root.transform());
    UIAnchor& anchor = corner.AddComponent<UIAnchor>();
    anchor.anchor = {1, 1};
    anchor.offset = {-60, -60};
    GameObject& pause = world.CreateObject("Pause", &corner.transform());
    pause.AddComponent<UIRect>().size = {80, 80};
    // The anchor places its object during a step, so the positions below would not hold before
    // this one.
    world.Step();
    // On a canvas 1280 wide this is 640 - 60 = 580, and the height is 360 - 60 = 300 for every
    // aspect.
    EXPECT_NEAR(corner.transform().position().x, a.canvasWidth / 2 - 60, 1e-3);
    EXPECT_NEAR(corner.transform().position().y, 300, 1e-3);
    // 60 units in from the top-right corner of the screen, whatever the aspect.
    const float s = Canvas::scale();
    // The button hangs under the anchored corner with no offset of its own, so its centre is the
    // anchored point. At 1024x768 the scale is 768 / 720 = 1.0667 and 60 units become 64 pixels,
    // which puts the centre at (960, 64).
    const Vec2 c = pause.GetComponent<UIRect>()->ScreenCenter();
    EXPECT_NEAR(c.x, a.width - 60 * s, 1e-2);
    EXPECT_NEAR(c.y, 60 * s, 1e-2);
    // Converting back to canvas units must return the anchored position, which shows that the two
    // conversions undo each other, including the flip of y.
    const Vec3 back = Canvas::FromScreen(c);
    EXPECT_NEAR(back.x, a.canvasWidth / 2 - 60, 1e-3);
    EXPECT_NEAR(back.y, 300, 1e-3);

    GameObject& dim = world.CreateObject("Dim", &root.transform());
    UIRect& full = dim.AddComponent<UIRect>();
    full.fillCanvas = true;
    full.margin = 10;
    // The margin is added on both sides, so 10 makes the rect 20 wider than the canvas. The size
    // is worked out when asked for, with no step after the fields are set.
    EXPECT_NEAR(full.effectiveSize().x, a.canvasWidth + 20, 1e-3);
    EXPECT_TRUE(full.ContainsScreen({1, 1}));
    EXPECT_TRUE(full.ContainsScreen({a.width - 1.f, a.height - 1.f}));
}

INSTANTIATE_TEST_SUITE_P(UI, CanvasAspect,
                         testing::Values(Aspect{1280, 720, 1280}, Aspect{1024, 768, 960},
                                         Aspect{2520, 1080, 1680}));

TEST_F(UITest, AnchorFollowsAScreenSizeChangeOnTheNextStep) {
    GameObject& left = world.CreateObject("Left", &root.transform());
    UIAnchor& anchor = left.AddComponent<UIAnchor>();
    anchor.anchor = {0, 0.5f};
    anchor.offset = {100, 0};
    Step();
    // The left edge is at -640 on a 1280-unit canvas, so 100 units in is -540. At 2520x1080 the
    // canvas is 1680 wide and the same offset gives -840 + 100 = -740.
    EXPECT_NEAR(left.transform().position().x, -540, 1e-3);
    SetScreen(2520, 1080);
    Step();
    EXPECT_NEAR(left.transform().position().x, -740, 1e-3);
}

// Between screen changes an anchor still puts back whatever moves its object or a parent,
// and follows a new point or offset, on the next step.
TEST_F(UITest, AnAnchorPutsBackWhatMovedItAndFollowsANewPoint) {
    // A plain object between canvas and anchor lets one of the cases below move the parent instead
    // of the anchored object.
    GameObject& panel = world.CreateObject("Panel", &root.transform());
    GameObject& left = world.CreateObject("Left", &panel.transform());
    UIAnchor& anchor = left.AddComponent<UIAnchor>();
    anchor.anchor = {0, 0.5f};
    anchor.offset = {100, 0};
    Step();
    const Vec3 held = left.transform().position();
    EXPECT_NEAR(held.x, -540, 1e-3);
    // The cases run in order on the same objects and their changes pile up: the panel stays slid,
    // and the last case keeps the y offset of 50 set by the one before it.
    struct Case {
        const char* what;
        std::function<void()> move;
        Vec2 expected;
    };
    const Case cases[] = {
        {"object moved",
         [&] {
             left.transform().SetPosition({0, 0, 0});
         },
         {-540, 0}},
        {"parent slid",
         [&] {
             panel.transform().SetLocalPosition({0, 300, 0});
         },
         {-540, 0}},
        {"offset changed",
         [&] {
             anchor.offset = {100, 50};
         },
         {-540, 50}},
        {"point changed",
         [&] {
             anchor.anchor = {1, 0.5f};
         },
         {740, 50}},
    };
    for (const Case& c : cases) {
        // A step with nothing changed comes first, so the anchor has already settled when the
        // change arrives. The step after the change is then the single one it gets to react.
        Step();
        c.move();
        Step();
        EXPECT_NEAR(left.transform().position().x, c.expected.x, 1e-3) << c.what;
        EXPECT_NEAR(left.transform().position().y, c.expected.y, 1e-3) << c.what;
    }
}

// ---- Presses and clicks ----

TEST_F(UITest, ClickNeedsPressAndReleaseOnTheSameButton) {
    int a = 0, b = 0;
    UIButton& buttonA = Button("A", {-200, 0}, {160, 80}, a);
    UIButton& buttonB = Button("B", {200, 0}, {160, 80}, b);
    // Kept so that the colour after the release can be compared exactly: the tint must be taken
    // off again without rounding drift.
    const Color rest = buttonA.GetComponent<UIImage>()->color;

    Press(Center(buttonA));
    // Pressed look while held: smaller and tinted.
    EXPECT_TRUE(buttonA.pressed());
    EXPECT_NEAR(buttonA.transform().localScale().x, 0.94f, 1e-5);
    EXPECT_NEAR(buttonA.GetComponent<UIImage>()->color.r, rest.r * 0.78f, 1e-5);
    EXPECT_EQ(a, 0);
    Release(Center(buttonA));
    EXPECT_EQ(a, 1);
    EXPECT_FALSE(buttonA.pressed());
    EXPECT_NEAR(buttonA.transform().localScale().x, 1, 1e-5);
    EXPECT_EQ(buttonA.GetComponent<UIImage>()->color, rest);

    // Pressing A and letting go over B clicks neither: A loses the release and B never had the
    // press.
    Press(Center(buttonA));
    MoveTo(Center(buttonB));
    Release(Center(buttonB));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);

    // Down and up between two steps still make a click.
    Input::PointerDown(Center(buttonB));
    Input::PointerUp(Center(buttonB));
    Step();
    EXPECT_EQ(b, 1);
}

// A double tap is one press, by the primary pointer or another finger; a tap a moment later
// is a press of its own.
TEST_F(UITest, ADoubleTapClicksOnce) {
    int clicks = 0;
    UIButton& button = Button("Once", {0, 0}, {200, 100}, clicks);
    const Vec2 at = Center(button);
    // The idle steps stop a little short of the double-tap window, because the presses and
    // releases around them take steps too. A window of 0.3 seconds, for example, would give 18 - 4
    // = 14 idle steps.
    const int gapSteps = int(UIButton::timing->doubleTapSeconds * 60) - 4;
    Press(at), Release(at);
    for (int i = 0; i < gapSteps; ++i) Step();
    Press(at), Release(at);
    EXPECT_EQ(clicks, 1);
    for (int i = 0; i < 30; ++i) Step();
    Press(at), Release(at);
    EXPECT_EQ(clicks, 2);
    // Touch 2 comes right after the primary pointer's tap, so it falls inside the window and must
    // not count. The same touch clicks once 30 more steps have passed.
    Input::TouchDown(2, at);
    Step();
    Input::TouchUp(2, at);
    Step();
    EXPECT_EQ(clicks, 2);
    for (int i = 0; i < 30; ++i) Step();
    Input::TouchDown(2, at);
    Step();
    Input::TouchUp(2, at);
    Step();
    EXPECT_EQ(clicks, 3);
}

TEST_F(UITest, TopmostTargetTakesThePress) {
    int lower = 0, upper = 0, overlay = 0;
    Button("Lower", {0, 0}, {200, 100}, lower);
    // Both buttons cover the same area, and the one made later under the same parent lies on top.
    UIButton& top = Button("Upper", {0, 0}, {200, 100}, upper);
    Tap(Center(top));
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 1);

    // Canvases stack by sorting order, whatever order they were made in.
    GameObject& popupRoot = world.CreateObject("Popup");
    Canvas& popup = popupRoot.AddComponent<Canvas>();
    Button("Ok", {0, 0}, {100, 50}, overlay, &popupRoot);
    // Its canvas was made last, yet the lower order puts it beneath the main one, so the press
    // still goes to Upper.
    popup.sortingOrder = -1;
    Tap(Center(top));
    EXPECT_EQ(upper, 2);
    EXPECT_EQ(overlay, 0);
    // The list runs from the bottom canvas to the top one, so the popup comes first while its
    // order is -1.
    EXPECT_EQ(Canvas::All(world), (std::vector<Canvas*>{&popup, &canvas}));
    popup.sortingOrder = 5;
    Tap(Center(top));
    EXPECT_EQ(upper, 2);
    EXPECT_EQ(overlay, 1);
    EXPECT_EQ(lower, 0);
}

// The cover takes the press just when the three flags are all true. Each of the other cases turns
// off a single one and lets the button be clicked.
struct Cover {
    const char* name;
    bool raycastTarget;
    bool groupBlocks;
    bool active;
    bool buttonClicked;
};

void PrintTo(const Cover& c, std::ostream* os) {
    *os << c.name;
}

class UICover : public UITest, public testing::WithParamInterface<Cover> {};

TEST_P(UICover, WhatLiesAboveAButtonDecidesWhetherItIsPressed) {
    const Cover c = GetParam();
    int clicks = 0;
    UIButton& button = Button("Play", {0, 0}, {200, 100}, clicks);
    // Made after the button and larger than it, so it lies over the whole button whenever it takes
    // presses at all.
    GameObject& cover = Part("Cover", {0, 0}, {400, 300});
    cover.AddComponent<UIImage>().raycastTarget = c.raycastTarget;
    cover.AddComponent<CanvasGroup>().blocksRaycasts = c.groupBlocks;
    cover.SetActive(c.active);
    Tap(Center(button));
    EXPECT_EQ(clicks, c.buttonClicked ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(UI, UICover,
                         testing::Values(Cover{"RaycastImage", true, true, true, false},
                                         Cover{"PlainImage", false, true, true, true},
                                         Cover{"GroupLetsThrough", true, false, true, true},
                                         Cover{"Inactive", true, true, false, true}),
                         [](const testing::TestParamInfo<Cover>& info) {
                             // GoogleTest puts this text into the test's name, so it has to be
                             // unique within the suite and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

TEST_F(UITest, GroupsSwitchOffTheControlsBelowThemButStillHideThePress) {
    int clicks = 0;
    GameObject& panel = Part("Panel", {0, 0}, {600, 400});
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    UIButton& button = Button("Buy", {0, 0}, {200, 100}, clicks, &panel);
    // A label on the button presses the button.
    GameObject& text = Part("Label", {0, 0}, {100, 40}, &button.gameObject());
    text.AddComponent<UIText>().raycastTarget = true;

    // A group that is not interactable stops the click but keeps blocking the pointer, so a tap on
    // a greyed-out panel does not fall through to the game.
    group.interactable = false;
    Tap(Center(button));
    EXPECT_EQ(clicks, 0);
    Input::PointerMove(Center(button));
    EXPECT_TRUE(Input::IsPointerOverUI());

    group.interactable = true;
    // The group is on again here, which shows that the button's own switch is enough to stop a
    // click.
    button.interactable = false;
    Tap(Center(button));
    EXPECT_EQ(clicks, 0);

    button.interactable = true;
    // The label has no button of its own. The press that hits it is passed up to the button on its
    // parent.
    Tap(Center(*text.GetComponent<UIText>()));
    EXPECT_EQ(clicks, 1);

    // Hiding the panel takes its whole subtree out of the hit test, unlike switching off
    // interactable: the pointer no longer counts as over the interface.
    panel.SetActive(false);
    Tap(Center(button));
    EXPECT_EQ(clicks, 1);
    Input::PointerMove(Center(button));
    EXPECT_FALSE(Input::IsPointerOverUI());
}

TEST_F(UITest, PointerIsOverTheInterfaceAboveATargetAndForAWholePressBegunOnOne) {
    int clicks = 0;
    UIButton& button = Button("Pause", {500, 300}, {100, 100}, clicks);
    PointerProbe& probe = world.CreateObject("Thrower").AddComponent<PointerProbe>();
    // In pixels. The screen is 1280x720, so the scale is 1 and the button's centre is at (640 +
    // 500, 360 - 300) = (1140, 60), far from this point.
    const Vec2 field{300, 400};
    // These two checks run without a step, so they show the pointer test answering from the latest
    // position and add nothing to the probe.
    Input::PointerMove(Center(button));
    EXPECT_TRUE(Input::IsPointerOverUI());
    Input::PointerMove(field);
    EXPECT_FALSE(Input::IsPointerOverUI());

    // Begun on the button, dragged into the field and let go there: the game never sees it.
    Press(Center(button));
    MoveTo(field);
    Release(field);
    Step();
    // One entry each for the press, the drag, the release and the extra step. The release step
    // still belongs to the press, and the one after it is free again.
    EXPECT_EQ(probe.seen, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(clicks, 0);

    // Begun in the field: the game has it.
    probe.seen.clear();
    Press(field);
    Release(field);
    EXPECT_EQ(probe.seen, (std::vector<bool>{false, false}));
}

// The interface is found again whenever it changes shape, whatever hit tests came before.
struct Reshape {
    // Each case gives one change and what must hold after it. The two results differ where
    // something still covers the place but does not click this button.
    const char* name;
    std::function<void(World&, GameObject& panel, UIButton& button)> change;
    bool over;     // the pointer over the interface afterwards, at the button's place
    bool clicked;  // a tap there clicks the button
};

void PrintTo(const Reshape& r, std::ostream* os) {
    *os << r.name;
}

class UIReshape : public UITest, public testing::WithParamInterface<Reshape> {};

TEST_P(UIReshape, APointerTestAfterAChangeSeesTheInterfaceAsItIsNow) {
    int clicks = 0;
    GameObject& panel = world.CreateObject("Panel", &root.transform());  // no component
    UIButton& button = Button("Shop", {200, 100}, {100, 100}, clicks, &panel);
    const Vec2 at = Center(button);
    Input::PointerMove(at);
    // Asking several times, with steps between, makes sure that a result has been worked out
    // before the change. A stored answer that was not refreshed would show up below.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Input::IsPointerOverUI());
        Step();
    }
    GetParam().change(world, panel, button);
    // Asked once before any step and once after, with the pointer left where it was, so the answer
    // must change because of the interface alone.
    EXPECT_EQ(Input::IsPointerOverUI(), GetParam().over);
    Step();
    EXPECT_EQ(Input::IsPointerOverUI(), GetParam().over);
    Tap(at);
    EXPECT_EQ(clicks, GetParam().clicked ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    UI, UIReshape,
    testing::Values(
        Reshape{"NothingChanges", [](World&, GameObject&, UIButton&) {}, true, true},
        Reshape{"AGroupAboveSwitchesItOff",
                [](World&, GameObject& p, UIButton&) {
                    // The button still catches the pointer but no longer answers it, so the place
                    // counts as interface and the tap does nothing.
                    p.AddComponent<CanvasGroup>().interactable = false;
                },
                true, false},
        Reshape{"ButtonHidden",
                [](World&, GameObject&, UIButton& b) { b.gameObject().SetActive(false); }, false,
                false},
        Reshape{"PlainParentHidden", [](World&, GameObject& p, UIButton&) { p.SetActive(false); },
                false, false},
        Reshape{
            "RectSwitchedOff",
            [](World&, GameObject&, UIButton& b) { b.GetComponent<UIRect>()->SetEnabled(false); },
            false, false},
        Reshape{"HungUnderAHiddenObject",
                [](World& w, GameObject& p, UIButton& b) {
                    GameObject& hidden = w.CreateObject("Hidden", p.transform().parent());
                    // The new parent is hidden before the button is moved under it, so the button
                    // drops out through SetParent alone. Its own active flag is not touched.
                    hidden.SetActive(false);
                    b.transform().SetParent(&hidden.transform());
                },
                false, false},
        Reshape{"SwitchedOffSeenThenDestroyed",
                [](World& w, GameObject&, UIButton& b) {
                    b.SetEnabled(false);
                    // The test in between makes the switched-off state the last one seen.
                    // Destroying just the button component then has to keep that answer, with the
                    // image still standing there.
                    EXPECT_FALSE(Input::IsPointerOverUI());  // a plain picture takes no press
                    w.Destroy(b);
                },
                false, false},
        Reshape{"Destroyed", [](World& w, GameObject&, UIButton& b) { w.Destroy(b.gameObject()); },
                false, false},
        Reshape{"CanvasSwitchedOff",
                [](World& w, GameObject&, UIButton&) { Canvas::All(w)[0]->SetEnabled(false); },
                false, false},
        Reshape{"HiddenThenAnotherShownInItsPlace",
                [](World& w, GameObject& p, UIButton& b) {
                    // One control goes and another of the same size appears at the same spot
                    // before the pointer is tested again. The new button has no listener, so the
                    // place is interface but the count stays 0.
                    b.gameObject().SetActive(false);
                    GameObject& other = w.CreateObject("Other", &p.transform());
                    other.transform().SetPosition(b.transform().position());
                    other.AddComponent<UIRect>().size = {100, 100};
                    other.AddComponent<UIImage>();
                    other.AddComponent<UIButton>();
                },
                true, false},
        Reshape{"Moved",
                [](World&, GameObject&, UIButton& b) {
                    b.transform().SetPosition({-400, 0, 0});
                },
                false, false},
        Reshape{"AGroupAboveLetsThrough",
                [](World&, GameObject& p, UIButton&) {
                    p.AddComponent<CanvasGroup>().blocksRaycasts = false;
                },
                false, false}),
    [](const testing::TestParamInfo<Reshape>& info) { return std::string(info.param.name); });

TEST_F(UITest, TheHitTestGoesWithTheLastCanvas) {
    int clicks = 0;
    UIButton& button = Button("Home", {0, 0}, {100, 100}, clicks);
    const Vec2 at = Center(button);
    GameObject& other = world.CreateObject("Other");
    other.AddComponent<Canvas>();
    Input::PointerMove(at);
    // The button's canvas is still there, so the pointer must stay over the interface after the
    // other one goes. When the last canvas is destroyed nothing is left to hit, although the
    // pointer has not moved.
    world.Destroy(other);
    Step();
    EXPECT_TRUE(Input::IsPointerOverUI());
    world.Destroy(root);
    Step();
    EXPECT_FALSE(Input::IsPointerOverUI());
}

TEST_F(UITest, RemoveListenerTakesBackExactlyOneListener) {
    int clicks = 0;
    std::vector<std::string> heard;
    UIButton& button = Button("Shop", {0, 0}, {100, 100}, clicks);
    // The returned number identifies this listener and is what RemoveListener takes. The count of
    // 3 below includes the click counter that Button() added.
    int first = button.onClick.AddListener([&] { heard.push_back("first"); });
    button.onClick.AddListener([&] { heard.push_back("second"); });
    EXPECT_EQ(button.onClick.listenerCount(), 3u);
    button.onClick.RemoveListener(first);
    EXPECT_EQ(button.onClick.listenerCount(), 2u);
    Tap(Center(button));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(heard, std::vector<std::string>{"second"});
}

// ---- Toggles and sliders ----

TEST_F(UITest, ToggleFlipsOnClickAndTellsOnlyWhenAsked) {
    GameObject& o = Part("Sound", {0, 0}, {80, 80});
    GameObject& check = Part("Check", {0, 0}, {60, 60}, &o);
    UIToggle& toggle = o.AddComponent<UIToggle>();
    toggle.graphic = &check;
    std::vector<bool> heard;
    toggle.onValueChanged.AddListener([&](bool on) { heard.push_back(on); });

    // The second argument switches off the notification. The check mark still follows the new
    // state, so the picture and the value agree after a silent change.
    toggle.SetIsOn(false, false);
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(check.activeSelf());
    // This call may notify, but the toggle is already off, so listeners hear nothing.
    toggle.SetIsOn(false);  // no change, nothing to tell
    EXPECT_TRUE(heard.empty());

    Tap(Center(toggle));
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(check.activeSelf());
    Tap(Center(toggle));
    EXPECT_FALSE(toggle.isOn());
    // One entry per tap, and none from the two calls to SetIsOn.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(UITest, SliderFollowsThePointerAndRoundsToWholeNumbers) {
    GameObject& o = Part("Volume", {0, 0}, {400, 40});
    GameObject& fillObject = Part("Fill", {0, 0}, {400, 40}, &o);
    GameObject& handle = Part("Handle", {0, 0}, {30, 50}, &o);
    UISlider& slider = o.AddComponent<UISlider>();
    slider.fill = &fillObject.AddComponent<UIImage>();
    slider.handle = &handle;
    std::vector<float> heard;
    slider.onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    const Vec2 c = Center(slider);

    // The bar is 400 pixels wide around c, so its left end is at c.x - 200. A press at c.x - 100
    // is 100 / 400 = 0.25 of the way, and the value jumps there at once.
    Press({c.x - 100, c.y});
    EXPECT_NEAR(slider.value(), 0.25f, 1e-4);
    MoveTo({c.x + 100, c.y + 30});  // off the bar vertically: still dragging it
    EXPECT_NEAR(slider.value(), 0.75f, 1e-4);
    EXPECT_NEAR(slider.fill->fillAmount, 0.75f, 1e-4);
    // The handle sits at the value's place along the bar: -200 + 0.75 * 400 = 100.
    EXPECT_NEAR(handle.transform().position().x, 100, 1e-3);
    // Far past the right end the value is held at the maximum.
    MoveTo({c.x + 900, c.y});
    Release({c.x + 900, c.y});
    EXPECT_FLOAT_EQ(slider.value(), 1);
    // The press and the two moves each changed the value. The release at the same point did not,
    // so it adds no fourth entry.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_FLOAT_EQ(heard.back(), 1);

    slider.minValue = 0;
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    // With a range of 0 to 10 this point means 3.3 and is rounded to 3. The next tap means 3.6 and
    // is rounded to 4.
    Tap({c.x - 200 + 0.33f * 400, c.y});
    EXPECT_FLOAT_EQ(slider.value(), 3);
    Tap({c.x - 200 + 0.36f * 400, c.y});
    EXPECT_FLOAT_EQ(slider.value(), 4);
    slider.SetValue(7.6f, false);
    EXPECT_FLOAT_EQ(slider.value(), 8);
    // SetValue rounds 7.6 to 8 as the pointer does, but with false it tells no one, so the last
    // value heard is still the 4 from the tap.
    EXPECT_FLOAT_EQ(heard.back(), 4);
}

// ---- Scroll views ----

struct UIScrollTest : UITest {
    // A 400-unit window at the centre onto a 1200-unit strip that starts at its left edge.
    GameObject& view = Part("List", {0, 0}, {400, 100});
    // The initialisers run in the order written, after those of the base, so the view exists
    // before the scroll component is put on it and the strip is hung under it.
    UIScrollView& scroll = view.AddComponent<UIScrollView>();
    GameObject& strip = Part("Content", {-200, 0}, {1200, 100}, &view);

    void SetUp() override {
        UITest::SetUp();
        // With the pivot on the left edge, the strip's position is its left end: it spans -200 to
        // 1000, while the window shows -200 to 200. left() relies on this.
        strip.GetComponent<UIRect>()->pivot = {0, 0.5f};
        scroll.content = &strip;
    }
    float left() const { return strip.transform().position().x; }
};

TEST_F(UIScrollTest, DragMovesTheContentByThePointerAlongItsAxis) {
    const Vec2 c = Center(scroll);
    Press(c);
    MoveTo(c + Vec2(-5, 0));
    EXPECT_FALSE(scroll.dragging());  // within the threshold
    EXPECT_FLOAT_EQ(left(), -200);
    // The drag counts from the press point once the threshold is passed, so the strip goes from
    // -200 to -350. The 40 pixels upwards are ignored, as this view scrolls sideways.
    MoveTo(c + Vec2(-150, 40));
    EXPECT_TRUE(scroll.dragging());
    EXPECT_NEAR(left(), -350, 1e-3);  // the whole way, not the way past the threshold
    EXPECT_FLOAT_EQ(strip.transform().position().y, 0);
    MoveTo(c + Vec2(400, 0));  // pulled past the start: held at it
    // Following the pointer would put the left end at 200 and leave a gap in the window, so it is
    // held at -200.
    EXPECT_NEAR(left(), -200, 1e-3);
    Release(c + Vec2(400, 0));
    EXPECT_FALSE(scroll.dragging());
}

TEST_F(UIScrollTest, ReleasedDragGlidesSlowsDownAndStops) {
    Swipe(Center(scroll), {-60, 0}, 5);
    const float released = left();
    EXPECT_LT(scroll.velocity().x, 0);
    std::vector<float> steps;
    // The cap of 240 steps keeps the loop finite if the glide does not end. The check after it
    // requires that the velocity reached exactly zero rather than that the steps ran out.
    for (int i = 0; i < 240 && scroll.velocity() != Vec2(0, 0); ++i) {
        const float before = left();
        Step();
        // The strip moves left, so before minus after is positive, and a shrinking value means
        // that the glide is slowing down.
        steps.push_back(before - left());
    }
    EXPECT_EQ(scroll.velocity(), Vec2(0, 0));
    ASSERT_GT(steps.size(), 10u);
    EXPECT_GT(steps[0], 0);
    EXPECT_GT(steps[0], steps[5]);
    EXPECT_GT(steps[5], steps[10]);
    EXPECT_LT(left(), released - 100);
    // The furthest the strip may go is 200 - 1200 = -1000, where its right end meets the window's.
    EXPECT_GE(left(), -1000 - 1e-3);  // the strip still covers the window
    const float stopped = left();
    Step();
    EXPECT_FLOAT_EQ(left(), stopped);
}

TEST_F(UIScrollTest, AHardFlingStopsAtTheEndAndNormalizedPositionReadsIt) {
    Swipe(Center(scroll), {-300, 0}, 5);
    for (int i = 0; i < 240; ++i) Step();
    EXPECT_NEAR(left() + 1200, 200, 1e-3);  // right edges together
    EXPECT_NEAR(scroll.normalizedPosition().x, 1, 1e-4);
    EXPECT_EQ(scroll.velocity(), Vec2(0, 0));

    scroll.SetNormalizedPosition({0.25f, 0});
    // The strip can travel 1200 - 400 = 800 units, so a quarter of the way is -200 - 200 = -400.
    EXPECT_NEAR(left(), -200 - 0.25f * 800, 1e-3);
    EXPECT_NEAR(scroll.normalizedPosition().x, 0.25f, 1e-4);
}

TEST_F(UIScrollTest, AButtonOnTheListIsClickedByATapButNotByADrag) {
    int clicks = 0, hidden = 0;
    UIButton& item = Button("Item", {-100, 0}, {120, 80}, clicks, &strip);
    // Lies outside the window: neither drawn nor pressed.
    UIButton& beyond = Button("Beyond", {400, 0}, {120, 80}, hidden, &strip);
    // The press begins on the button, but once it turns into a drag the scroll view has it: the
    // button is let go and the release makes no click.
    Swipe(Center(item), {-80, 0}, 4);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(item.pressed());
    EXPECT_NEAR(left(), -280, 1e-3);

    // The glide has to end before the list is put back to its start, or the item could drift while
    // it is being tapped.
    for (int i = 0; i < 240; ++i) Step();
    scroll.SetNormalizedPosition({0, 0});
    Tap(Center(item));
    EXPECT_EQ(clicks, 1);
    // This button spans 340 to 460 across, beyond the window's right edge at 200, so its own rect
    // is hit but the scroll view cuts it off.
    Tap(Center(beyond));
    EXPECT_EQ(hidden, 0);
    Input::PointerMove(Center(beyond));
    EXPECT_FALSE(Input::IsPointerOverUI());
}

// ---- Text ----

struct Plain {
    const char* markup;
    const char* plain;
};

void PrintTo(const Plain& p, std::ostream* os) {
    *os << Printable(p.markup);
}

class UIPlainText : public testing::TestWithParam<Plain> {};

TEST_P(UIPlainText, ColourMarkupIsStrippedAndEverythingElseKept) {
    World world;
    // The label has neither a canvas nor a rect, as stripping markup needs just the text.
    UIText& text = world.CreateObject("Label").AddComponent<UIText>();
    text.text = GetParam().markup;
    EXPECT_EQ(text.PlainText(), GetParam().plain);
}

// A colour tag counts with # and six or eight hex digits, so #FF00 and red stay as text together
// with their closing tags. An opening tag that is not closed is still removed, while a closing tag
// with none open is kept.
INSTANTIATE_TEST_SUITE_P(
    UI, UIPlainText,
    testing::Values(Plain{"<color=#FF0000>Red</color> wins", "Red wins"},
                    Plain{"<color=#ffffff>a<color=#00FF00AA>b</color>c</color>d", "abcd"},
                    Plain{"LEVEL <color=#FFD700>12</color>\nKILL <color=#FF000080>5</color>",
                          "LEVEL 12\nKILL 5"},
                    Plain{"<b>bold</b> <size=3>", "<b>bold</b> <size=3>"},
                    Plain{"<color=red>x</color>", "<color=red>x</color>"},
                    Plain{"<color=#FF00>x</color>", "<color=#FF00>x</color>"},
                    Plain{"a</color>b", "a</color>b"}, Plain{"<color=#00FF00>open", "open"}));

// ---- Opening addresses ----

struct Address {
    const char* url;
    bool opened;
};

void PrintTo(const Address& a, std::ostream* os) {
    *os << Printable(a.url);
}

class UIOpenURL : public testing::TestWithParam<Address> {};

TEST_P(UIOpenURL, OnlyWebAddressesAreOpened) {
    std::vector<std::pair<LogLevel, std::string>> lines;
    // The listener writes into a local vector, so it must be taken away before this function
    // returns.
    Log::SetListener(
        [&](LogLevel level, std::string_view message) { lines.emplace_back(level, message); });
    const std::string url = GetParam().url;
    const bool opened = OpenURL(url);
    // Removed before the checks because a failing ASSERT leaves the function at once, which would
    // leave the log holding a reference to a vector that is gone.
    Log::SetListener(nullptr);
    EXPECT_EQ(opened, GetParam().opened);
    // Must be an ASSERT, since the lines below read the first entry.
    ASSERT_EQ(lines.size(), 1u);
    if (GetParam().opened)
        EXPECT_EQ(lines[0], std::make_pair(LogLevel::Info, "Opening " + url));
    else
        EXPECT_EQ(lines[0], std::make_pair(LogLevel::Warning,
                                           "Refused to open address '" + url +
                                               "': only http and https addresses are opened"));
}

// The scheme may be in either case, but it needs both slashes and something after them. A space or
// a line break anywhere in the address gets it refused.
INSTANTIATE_TEST_SUITE_P(
    UI, UIOpenURL,
    testing::Values(Address{"https://play.example.com/store?id=spear", true},
                    Address{"HTTP://example.com", true}, Address{"http://x", true},
                    Address{"file:///etc/passwd", false}, Address{"javascript:alert(1)", false},
                    Address{"ftp://x", false}, Address{"", false}, Address{"https://", false},
                    Address{"https:/example.com", false}, Address{"http://exa mple.com", false},
                    Address{"http://a\nb", false}));

// ---- Drawing ----

TEST(UIDraw, CanvasDrawsImagesFadedCutAndClippedWithoutACamera) {
    EngineContext context(EngineContext::Setup{});
    Engine engine;
    ASSERT_TRUE(engine.Init({true, 320, 180, "ui"}));
    {
        // The world has its own scope so that it is destroyed before the engine that drew it.
        World world;
        GameObject& root = world.CreateObject("Canvas");
        root.AddComponent<Canvas>();
        auto image = [&](Vec2 at, Vec2 size, Color color, GameObject* parent = nullptr) {
            GameObject& o = world.CreateObject("Image", &(parent ? *parent : root).transform());
            o.transform().SetPosition({at, 0});
            o.AddComponent<UIRect>().size = size;
            UIImage& img = o.AddComponent<UIImage>();
            img.color = color;
            // Square corners, so that the colour depends on the size, fill and clipping alone.
            img.radius = 0;
            return &img;
        };
        const Color red{1, 0, 0, 1};
        // One unit is a quarter pixel on a 180-pixel-high frame.
        image({-400, 200}, {200, 120}, red);
        image({0, 200}, {200, 120}, red)->gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
        // The right image spans 300 to 500 and is filled from the left, so the sample at 340 is
        // red and the one at 460 is empty.
        image({400, 200}, {200, 120}, red)->fillAmount = 0.5f;
        GameObject& list = world.CreateObject("List", &root.transform());
        list.transform().SetPosition({0, -200, 0});
        list.AddComponent<UIRect>().size = {200, 120};
        list.AddComponent<UIScrollView>();
        // The image spans -300 to 300, but the scroll view above it shows just -100 to 100, so the
        // sample at 180 falls on a part that is cut away.
        image({0, -200}, {600, 120}, red, &list);
        image({-400, -200}, {200, 120}, red)->gameObject().SetActive(false);

        engine.Render(world);
        struct Expected {
            Vec2 canvasPoint;
            float red;
        };
        const Expected expected[] = {
            {{-400, 200}, 1},     {{-400 + 140, 200}, 0}, {{0, 200}, 0.5f}, {{400 - 60, 200}, 1},
            {{400 + 60, 200}, 0}, {{0, -200}, 1},         {{180, -200}, 0}, {{-400, -200}, 0},
        };
        for (const Expected& e : expected) {
            // The point (-400, 200) becomes pixel ((640 - 400) / 4, (360 - 200) / 4) = (60, 40).
            const Vec2 px = Canvas::ToScreen({e.canvasPoint, 0});
            Color c;
            ASSERT_TRUE(engine.ReadPixel(int(px.x), int(px.y), c));
            // The tolerance leaves room for colours stored in whole steps. Half red over the black
            // frame must come out near 0.5.
            EXPECT_NEAR(c.r, e.red, 0.02f) << e.canvasPoint.x << "," << e.canvasPoint.y;
            EXPECT_NEAR(c.g, 0, 0.02f);
        }
    }
}

TEST(UIDraw, TextIsDrawnInItsMarkupColourInsideItsRect) {
    EngineContext context(EngineContext::Setup{});
    Engine engine;
    ASSERT_TRUE(engine.Init({true, 320, 180, "ui"}));
    {
        World world;
        GameObject& root = world.CreateObject("Canvas");
        root.AddComponent<Canvas>();
        GameObject& label = world.CreateObject("Label", &root.transform());
        label.transform().SetPosition({-300, 0, 0});
        label.AddComponent<UIRect>().size = {500, 200};
        UIText& text = label.AddComponent<UIText>();
        text.text = "<color=#00FF00>HH</color>";
        text.fontSize = 160;
        text.align = TextAlign::Left;
        // A shadow would add pixels that are not the markup colour and blur the counts below.
        text.shadow = false;
        engine.Render(world);

        // Green pixels on the rect's left half, nothing to the right of the text.
        auto count = [&](float fromX, float toX, auto&& test) {
            int n = 0;
            // Four units are one pixel on this frame, so each pixel in the area is looked at once.
            // The start is included and the end is not.
            for (float x = fromX; x < toX; x += 4)
                for (float y = -100; y < 100; y += 4) {
                    const Vec2 px = Canvas::ToScreen({x, y, 0});
                    Color c;
                    if (engine.ReadPixel(int(px.x), int(px.y), c) && test(c)) ++n;
                }
            return n;
        };
        auto green = [](const Color& c) { return c.g > 0.6f && c.r < 0.1f && c.b < 0.1f; };
        // Soft letter edges may be a darker green, so this looks for red or blue rather than for
        // anything that is not full green.
        auto otherHue = [](const Color& c) { return c.r > 0.1f || c.b > 0.1f; };
        auto lit = [](const Color& c) { return c.r + c.g + c.b > 0.1f; };
        // The rect spans -550 to -50, so left-aligned letters must show in this half. More than 20
        // pixels rules out a few stray ones.
        EXPECT_GT(count(-550, -300, green), 20);
        EXPECT_EQ(count(-550, -50, otherHue), 0);
        EXPECT_EQ(count(0, 600, lit), 0);
    }
}

// A part wholly outside the frame (waiting to slide in) is left out of it, but one whose
// letters spill past its box onto the frame still shows them.
TEST(UIDraw, ATextWhoseBoxLiesOffTheFrameStillShowsTheLettersThatReachIt) {
    EngineContext context(EngineContext::Setup{});
    Engine engine;
    ASSERT_TRUE(engine.Init({true, 320, 180, "ui"}));
    {
        World world;
        GameObject& root = world.CreateObject("Canvas");
        root.AddComponent<Canvas>();
        // The frame spans -640..640 units across; each box ends 10 units short of it.
        auto label = [&](float x, const char* words) {
            GameObject& o = world.CreateObject("Label", &root.transform());
            o.transform().SetPosition({x, 0, 0});
            o.AddComponent<UIRect>().size = {20, 200};
            UIText& text = o.AddComponent<UIText>();
            text.text = words;
            text.fontSize = 160;
            // Keeps the letters at full size. Shrunk to fit a box 20 units wide, the long word
            // would not reach the frame.
            text.minFontScale = 1;
            text.shadow = false;
        };
        // This box spans -670 to -650, so a letter has to stick out more than 10 units to reach
        // the frame's edge at -640. The other label mirrors it on the right.
        label(-660, "<color=#00FF00>HHH</color>");
        label(660, "<color=#FF0000>I</color>");
        engine.Render(world);
        int green = 0, red = 0;
        for (float x = -640; x < 640; x += 4)
            for (float y = -100; y < 100; y += 4) {
                const Vec2 px = Canvas::ToScreen({x, y, 0});
                Color c;
                if (!engine.ReadPixel(int(px.x), int(px.y), c)) continue;
                // Each comparison adds 1 or 0, so one pass over the full width of the frame counts
                // both words, told apart by their colour.
                green += c.g > 0.6f && c.r < 0.1f;
                red += c.r > 0.6f && c.g < 0.1f;
            }
        EXPECT_GT(green, 20) << "the wide word spills onto the frame";
        EXPECT_EQ(red, 0) << "the narrow one stays outside it";
    }
}

}  // namespace
