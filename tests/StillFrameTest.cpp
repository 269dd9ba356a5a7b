// A still screen is listed once and then only checked: the pause panel left alone costs no
// listing, while anything that changes what it shows (a finger on a button, a text, a fade,
// a part hidden, a tween, the window's size) still reaches the screen at its step.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/Engine.h"
#include "platform/Tween.h"

namespace {

struct StillFrame : SceneFixture {
    Engine engine;
    int drawn = 0;  // frames drawn by RenderSteps

    void SetUp() override {
        SceneFixture::SetUp();
        ASSERT_TRUE(engine.Init({true, 1280, 720, "still"}));
    }
    void TearDown() override {
        SceneFixture::TearDown();
        engine.Shutdown();
    }
    void Paused() {
        Load("SinglePlayer");
        if (IsShown("BtnSkip")) TapAndSettle("BtnSkip");
        TapAndSettle("BtnPlay");
        TapAndSettle("BtnPause");
        ASSERT_EQ(gm().gameState, GAME_STATE::PAUSE);
        RenderSteps(3);
    }
    // Steps as a window's loop does, a frame after each; the frames listed meanwhile.
    uint64_t RenderSteps(int steps) {
        const uint64_t before = engine.framesListed();
        drawn = 0;
        for (int i = 0; i < steps; ++i) {
            Step();
            drawn += engine.Render(*world);
        }
        return engine.framesListed() - before;
    }
    std::vector<uint32_t> Pixels() {
        std::vector<uint32_t> pixels;
        EXPECT_TRUE(engine.ReadFrame(pixels));
        return pixels;
    }
    template <class T>
    T& Part(const char* name) {
        GameObject* o = Shown(name);
        EXPECT_NE(o, nullptr) << name;
        T* c = o ? o->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
};

TEST_F(StillFrame, APauseLeftAloneIsNotListedAgain) {
    Paused();
    EXPECT_EQ(RenderSteps(120), 0u);
    EXPECT_EQ(drawn, 0);
}

// Each change lands on the paused screen at its step, and the screen is still again after.
TEST_F(StillFrame, AChangeDuringThePauseReachesTheScreen) {
    Paused();
    const Vec2 resume = Part<UIRect>("BtnResume").ScreenCenter();
    struct Case {
        const char* name;
        std::function<void(StillFrame&)> change;
    };
    const Case cases[] = {
        {"a finger rests on RESUME", [&](StillFrame&) { Input::PointerDown(resume); }},
        {"it slides off the button and lifts",
         [&](StillFrame&) {
             Input::PointerMove(resume + Vec2(0, 300));
             Input::PointerUp(resume + Vec2(0, 300));
         }},
        {"the title says something else",
         [](StillFrame& t) { t.Part<UIText>("PauseTitle").text = "HOLD ON"; }},
        {"a button turns red",
         [](StillFrame& t) {
             t.Part<UIImage>("BtnReplay").color = {1, 0, 0, 1};
         }},
        {"the panel fades", [](StillFrame& t) { t.Part<CanvasGroup>("PanelPause").alpha = 0.4f; }},
        {"a button is hidden", [](StillFrame& t) { t.Shown("BtnPauseMenu")->SetActive(false); }},
        {"a button moves",
         [](StillFrame& t) {
             t.Shown("BtnReplay")->transform().Translate({0, -40, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> before = Pixels();
        c.change(*this);
        EXPECT_GE(RenderSteps(1), 1u);
        EXPECT_EQ(drawn, 1);
        EXPECT_NE(Pixels(), before);
        RenderSteps(2);  // the first still frame is listed once more, to learn its looks
        EXPECT_EQ(RenderSteps(30), 0u);
    }
    EXPECT_EQ(gm().gameState, GAME_STATE::PAUSE);
}

TEST_F(StillFrame, ATweenIsDrawnAtEveryStepAndTheScreenIsStillOnceItEnds) {
    Paused();
    Tweens::Fade(Part<UIText>("PauseTitle"), 0.2f, 0.5f);
    EXPECT_GE(RenderSteps(30), 30u);
    EXPECT_GE(drawn, 28);  // the last steps of an ease-out may round to the same pixels
    RenderSteps(3);
    EXPECT_EQ(RenderSteps(60), 0u);
}

TEST_F(StillFrame, ANewWindowSizeIsListedAndDrawnAtOnce) {
    Paused();
    engine.Resize(960, 720);
    EXPECT_EQ(RenderSteps(1), 1u);
    EXPECT_EQ(drawn, 1);
    std::vector<uint32_t> pixels = Pixels();
    EXPECT_EQ(pixels.size(), size_t(960 * 720));
    RenderSteps(60);  // the panels glide to their places on the narrower screen
    EXPECT_EQ(RenderSteps(30), 0u);
    engine.Resize(1280, 720);
}

}  // namespace
