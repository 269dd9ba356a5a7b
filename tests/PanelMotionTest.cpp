// Interface parts sliding and fading between their markers, and the pulsing glow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "SceneFixture.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "ui/GlowEffect.h"
#include "ui/PanelFade.h"
#include "ui/UIObjectMove.h"

namespace {

// Drives sliding and fading parts frame by frame at 60 frames a second and checks where they are,
// their colour, whether they are still on and when their callbacks run. Most tests build a bare
// world: Part makes a part with a shown and a hidden marker, a fade starts its half-second move,
// and Seconds lets it run. The last test loads the real title scene instead, at several screen
// shapes, to see that its parts start out of sight and come to rest in place.
struct PanelMotion : testing::Test {
    World world;
    // Has to stay below world: members are initialised in the order they are declared, and this
    // one is created by it.
    GameObject& canvas = world.CreateObject("Canvas");

    // A part with its two markers: hidden 300 units below the shown place.
    UIObjectMove& Part(const char* name, Transform* parent, bool withImage) {
        GameObject& o = world.CreateObject(name, parent);
        // The markers are siblings of the part, not its children, so they stay put while it moves
        // and share its local coordinates.
        GameObject& shown = world.CreateObject("shown", parent);
        GameObject& hidden = world.CreateObject("hidden", parent);
        shown.transform().SetLocalPosition({0, 0, 0});
        hidden.transform().SetLocalPosition({0, -300, 0});
        auto& move = o.AddComponent<UIObjectMove>();
        move.posDes = &shown;
        move.posSource = &hidden;
        move.timeFadeIn = move.timeFadeOut = 0.5f;
        if (withImage) {
            move.img = &o.AddComponent<UIImage>();
            move.useAlpha = true;
            // The two colours differ in red, green and blue as well as in alpha, so a test can
            // tell a fade of alpha alone from a blend of the whole colour.
            move.colorSource = {0.2f, 0.4f, 0.6f, 0};
            move.colorDes = {1, 1, 1, 0.8f};
        }
        return move;
    }
    // Rounded, not cut off, so a product that falls just short of a whole number does not lose a
    // frame.
    void Seconds(float s) { world.StepFrames(int(std::lround(s * 60))); }
};

TEST_F(PanelMotion, AFadeInRunsItsCallbackAtOnceAndSlidesTheHiddenColourIn) {
    UIObjectMove& move = Part("Card", &canvas.transform(), true);
    int calls = 0;
    float yAtCallback = 0;
    move.FadeIn(false, [&] {
        ++calls;
        yAtCallback = move.transform().position().y;
    });
    EXPECT_EQ(calls, 1);
    // FadeIn has already put the part on its hidden marker by the time it calls back, although no
    // frame has run yet.
    EXPECT_EQ(yAtCallback, -300) << "the callback runs before any motion";
    EXPECT_EQ(move.img->color, (Color{0.2f, 0.4f, 0.6f, 0}));
    Seconds(0.5f);
    EXPECT_NEAR(move.transform().position().y, 0, 1e-4);
    // Only the alpha moved: the hidden colour's red, green and blue stay.
    EXPECT_EQ(move.img->color.r, 0.2f);
    EXPECT_NEAR(move.img->color.a, 0.8f, 1e-5);
    EXPECT_EQ(calls, 1) << "a fade-in keeps no action";
}

TEST_F(PanelMotion, AFadeOutSwitchesThePartOffExactlyWhenItsMoveEnds) {
    for (bool deactivate : {true, false}) {
        UIObjectMove& move = Part("Card", &canvas.transform(), false);
        move.FadeOut(deactivate, {});
        // The move takes 0.5 s, which is 30 frames: after 29 the part must still be on, and the
        // next step ends the move.
        world.StepFrames(29);
        EXPECT_TRUE(move.gameObject().activeSelf());
        world.Step();
        EXPECT_EQ(move.gameObject().activeSelf(), !deactivate);
        EXPECT_NEAR(move.transform().position().y, -300, 1e-3) << "left at the hidden place";
    }
}

TEST_F(PanelMotion, AFadeOutActionRunsOnceAndNotAgainAfterTheNextFadeIn) {
    UIObjectMove& move = Part("Card", &canvas.transform(), true);
    int actions = 0;
    move.FadeOut(false, [&] { ++actions; });
    Seconds(0.25f);
    EXPECT_EQ(actions, 0);
    // Unlike a fade-in's callback, a fade-out's action waits for the end of the move: not yet
    // after 15 frames, done after 30. It must then be dropped, or the fade-in below would run it
    // again when its own move ends.
    Seconds(0.25f);
    EXPECT_EQ(actions, 1);
    move.FadeIn(false, {});
    Seconds(1);
    EXPECT_EQ(actions, 1);
}

// No image is attached and img is left unset, while useAlpha asks for a fade; the slide must still
// reach its place in the usual time.
TEST_F(PanelMotion, APartWithNothingToFadeOnlyMoves) {
    UIObjectMove& move = Part("Card", &canvas.transform(), false);
    move.useAlpha = true;  // nothing to fade is there
    move.FadeIn(false, {});
    Seconds(0.5f);
    EXPECT_NEAR(move.transform().position().y, 0, 1e-4);
}

TEST_F(PanelMotion, APanelFadeCoversItsChosenLevelsAndItsOwnHelperSwitchesItOff) {
    UIObjectMove& panel = Part("Panel", &canvas.transform(), false);
    // First is the panel's first child because Part creates the part before its markers and this
    // call comes before the one for Second. Changing that order would change whose children the
    // first-child flag picks.
    UIObjectMove& first = Part("First", &panel.transform(), false);
    UIObjectMove& inner = Part("Inner", &first.transform(), false);
    UIObjectMove& second = Part("Second", &panel.transform(), false);
    PanelFadeIn(panel.gameObject(), kPanelSelf | kPanelFirstChildChildren);
    EXPECT_TRUE(panel.mIsFadeIn);
    EXPECT_TRUE(inner.mIsFadeIn);
    EXPECT_FALSE(first.mIsFadeIn);
    EXPECT_FALSE(second.mIsFadeIn);
    Seconds(1);
    int done = 0;
    PanelFadeOut(panel.gameObject(), kPanelSelf | kPanelChildren, [&] { ++done; });
    // The children slide out with the panel but are not told to switch themselves off. Just the
    // panel goes off, and the action runs once although three parts were moving.
    EXPECT_TRUE(first.mIsDeActive == false && second.mIsDeActive == false);
    Seconds(0.5f);
    EXPECT_FALSE(panel.gameObject().activeSelf());
    EXPECT_TRUE(first.gameObject().activeSelf());
    EXPECT_EQ(done, 1);
}

TEST_F(PanelMotion, AGlowPulsesBetweenItsBoundsWithItsPeriodWhileTurning) {
    GameObject& o = world.CreateObject("Glow", &canvas.transform());
    // Starts at 2 and not 1, so the bounds checked below, 1.6 and 2, show that the pulse
    // multiplies the part's own scale, by 0.8 to 1.
    o.transform().SetLocalScale({2, 2, 1});
    auto& img = o.AddComponent<UIImage>();
    auto& glow = o.AddComponent<GlowEffect>();
    glow.m_colorAlpha = glow.m_scale = glow.m_rotation = true;
    glow.m_speedFactor = 2;  // period 1 s
    // Starting values outside anything the pulse can reach, so the first frame replaces them. The
    // 120 frames that follow are two full periods.
    float minA = 9, maxA = -9, minS = 9, maxS = -9;
    for (int i = 0; i < 120; ++i) {
        world.Step();
        minA = std::min(minA, img.color.a), maxA = std::max(maxA, img.color.a);
        const float s = o.transform().localScale().x;
        minS = std::min(minS, s), maxS = std::max(maxS, s);
    }
    EXPECT_NEAR(minA, 0.2f, 0.01f);
    EXPECT_NEAR(maxA, 1.0f, 0.01f);
    EXPECT_NEAR(minS, 1.6f, 0.01f);
    EXPECT_NEAR(maxS, 2.0f, 0.01f);
    // One period later the pulse is where it was.
    const float a = img.color.a;
    world.StepFrames(60);
    EXPECT_NEAR(img.color.a, a, 1e-3);
    // 45 degrees per second at speed 1: 90 per second here, clockwise.
    const float t = float(world.time.time);
    // By now 180 frames, or 3 s, have passed: 270 degrees clockwise, which reads as 360 - 270 =
    // 90. The outer fmod turns 360 into 0 after a whole turn.
    const float expected = std::fmod(360 - std::fmod(90 * t, 360.f), 360.f);
    EXPECT_NEAR(o.transform().eulerAngles().z, expected, 0.05f);
}

}  // namespace

namespace {

struct Shape {
    int w, h;
};
// GoogleTest finds this by the type's namespace and prints a shape as 720x1280 instead of as raw
// bytes.
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.w << "x" << s.h;
}

// The title's banner and bottom row slide in from past the top and bottom of the screen at
// every shape of it: on a phone held upright they wait above and below the screen, not in
// sight in the bands around the field, and come to rest where they do on any other screen.
struct TitleSlide : SceneFixture, testing::WithParamInterface<Shape> {};

TEST_P(TitleSlide, TheTitlesBannerAndBottomRowComeInFromPastTheScreensEdges) {
    // The size is set before the scene loads, so the layout and the hidden places are worked out
    // for this shape.
    Screen::width = GetParam().w;
    Screen::height = GetParam().h;
    Load("MainMenu");
    // Heights on the canvas are measured from its middle, so the top edge is at half its height
    // and the bottom edge at minus that.
    const float edge = Canvas::size().y * 0.5f;
    const struct {
        const char* part;
        float restY;
    } parts[] = {{"TitleBanner", 200}, {"BottomBar", -270}};
    for (const auto& p : parts) {
        const UIRect* rect = world->FindObject(p.part)->GetComponent<UIRect>();
        Vec2 lo, hi;
        rect->Corners(lo, hi);
        EXPECT_TRUE(lo.y >= edge || hi.y <= -edge)
            << p.part << " waits in sight, from " << lo.y << " to " << hi.y;
    }
    Seconds(1.5f);
    for (const auto& p : parts)
        EXPECT_NEAR(world->FindObject(p.part)->transform().position().y, p.restY, 0.01f) << p.part;
}

// Wide, squarer, extra wide and upright; the resting heights are the same for all four.
INSTANTIATE_TEST_SUITE_P(UI, TitleSlide,
                         testing::Values(Shape{1280, 720}, Shape{960, 720}, Shape{1680, 720},
                                         Shape{720, 1280}));

}  // namespace
