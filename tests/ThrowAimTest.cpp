// What the dotted arc shows is what is thrown, however fast the finger jumps about: the spear
// leaves along the arm's aim at release and flies along the dots; an aim whose finger lifts
// while play is held is let go, not thrown by the next tap.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "app/Game.h"
#include "config/GameConfig.h"
#include "hits/ArrowControl.h"
#include "platform/Physics.h"
#include "player/Lancor.h"

namespace {

struct ThrowAim : SceneFixture {
    // A finger presses in the field, pulls back and down, and rests there.
    void PressAndPull() {
        Input::PointerDown({640, 300});
        Step();
        for (int i = 1; i <= 10; ++i) {
            Input::PointerMove({640.f - 10 * i, 300.f + 8 * i});
            Step();
        }
        Step(20);
    }
    // The thrower's spear in flight (not an archer's arrow).
    ArrowControl* FlyingSpear() {
        ArrowControl* found = nullptr;
        world->ForEachActive<ArrowControl>([&](ArrowControl& a) {
            if (a.isReleaseBow && !a.isCollision && a.charType() == CHAR_TYPE::PLAYER) found = &a;
        });
        return found;
    }
};

float AngleDeg(Vec2 v) {
    return std::atan2(v.y, v.x) * 180 / 3.14159265f;
}

TEST_F(ThrowAim, AFingerThatJumpsThrowsAlongTheArcItLastShowed) {
    struct Drag {
        const char* name;
        std::vector<Vec2> path;  // screen points after the press; the finger rests on the last
    };
    const Drag drags[] = {
        {"a jump up after a pull down", {{640, 300}, {660, 460}, {440, 360}}},
        {"a jump down after a pull up", {{640, 400}, {600, 300}, {520, 560}}},
        {"a slow pull", {{700, 360}, {680, 380}, {660, 400}, {640, 420}}},
    };
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.name);
        Load("SinglePlayer");
        if (IsShown("BtnSkip")) TapAndSettle("BtnSkip");
        TapAndSettle("BtnPlay");
        Lancor& thrower = *gm().thrower();
        Input::PointerDown(d.path.front());
        Step();
        for (size_t i = 1; i < d.path.size(); ++i) {
            Input::PointerMove(d.path[i]);
            Step();
        }
        Step(20);  // the finger rests where it jumped to
        ASSERT_FALSE(thrower.lineObjectList.empty());
        ASSERT_TRUE(thrower.lineObjectList[0]->activeSelf());
        const float arcAngle = AngleDeg(Vec2(thrower.mVelocity));  // the dots are drawn from it
        const float armAngle = AngleDeg(Vec2(thrower.posInitArrow->right()));
        Input::PointerUp(d.path.back());
        Step();
        ArrowControl* spear = nullptr;
        for (int i = 0; i < 60 && !spear; ++i, Step()) spear = FlyingSpear();
        ASSERT_NE(spear, nullptr);
        const Vec2 v = spear->rig->velocity();
        // The arc's first stretch, the arm and the throw all point the same way.
        EXPECT_NEAR(AngleDeg(v), armAngle, 4.f) << "arc at " << arcAngle;
        EXPECT_NEAR(AngleDeg(v), arcAngle, 2.f) << "arm at " << armAngle;  // a step of fall
    }
}

// A finger that aims and lifts while play is held (the pause of the back key or of leaving the
// game, the revive offer, the boss announcement): the dots go, and the tap that goes on with
// the game, on its button, throws nothing; the next drag throws as always.
TEST_F(ThrowAim, AnAimLetGoDuringAPauseIsNotThrownByTheTapThatResumes) {
    struct Case {
        const char* name;
        std::function<void(ThrowAim&)> hold, resume;
    };
    const Case cases[] = {
        {"the back key",
         [](ThrowAim& t) {
             Input::KeyDown(Key::Back);
             t.Step();
             Input::KeyUp(Key::Back);
         },
         [](ThrowAim& t) { t.Tap("BtnResume"); }},
        {"leaving the game", [](ThrowAim&) { ApplicationPaused(true); },
         [](ThrowAim& t) {
             ApplicationPaused(false);
             t.Tap("BtnResume");
         }},
        {"the revive offer", [](ThrowAim& t) { t.gm().ShowPanelRevive(); },
         [](ThrowAim& t) { t.Tap("BtnReviveYes"); }},
        {"the boss announcement", [](ThrowAim& t) { t.gm().InitBoss(); },
         [](ThrowAim& t) {
             t.Seconds(2);  // the announcement has gone: play goes on
             t.Tap("BtnPause");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load("SinglePlayer");
        if (IsShown("BtnSkip")) TapAndSettle("BtnSkip");
        TapAndSettle("BtnPlay");
        Lancor& thrower = *gm().thrower();
        PressAndPull();
        ASSERT_TRUE(thrower.lineObjectList[0]->activeSelf()) << "aiming";
        c.hold(*this);
        Step(10);
        Input::PointerUp({540, 380});
        Step();
        Seconds(1);
        EXPECT_FALSE(thrower.lineObjectList[0]->activeSelf()) << "the dots stay after the lift";
        c.resume(*this);
        Seconds(0.5f);
        EXPECT_TRUE(thrower.mIsHaveArrow) << "the tap on the button threw the spear";
        EXPECT_EQ(FlyingSpear(), nullptr);
        // Back in play: a drag throws.
        if (gm().gameState != GAME_STATE::PLAYING) TapAndSettle("BtnResume");
        Seconds(1);
        PressAndPull();
        Input::PointerUp({540, 380});
        ArrowControl* spear = nullptr;
        for (int i = 0; i < 60 && !spear; ++i, Step()) spear = FlyingSpear();
        EXPECT_NE(spear, nullptr) << "the next drag throws";
    }
}

}  // namespace

// A long, flat pull: the arc stays above the ground across the whole field, so its dots
// should run to the far edge, where the last archers stand, on every screen shape.
TEST_F(ThrowAim, TheDotsFollowTheArcToTheFarEdgeOfTheField) {
    struct Shape {
        int w, h;
    };
    for (const Shape s : {Shape{1280, 720}, Shape{960, 720}, Shape{1680, 720}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        Screen::width = s.w;
        Screen::height = s.h;
        Load("SinglePlayer");
        if (IsShown("BtnSkip")) TapAndSettle("BtnSkip");
        TapAndSettle("BtnPlay");
        Lancor& thrower = *gm().thrower();
        const Vec2 press{s.w / 2.f, 300};
        Input::PointerDown(press);
        Step();
        for (int i = 1; i <= 10; ++i) {
            Input::PointerMove(press + Vec2(-30.f * i, 14.f * i));
            Step();
        }
        Step(20);
        const std::vector<GameObject*>& dots = thrower.lineObjectList;
        ASSERT_FALSE(dots.empty());
        ASSERT_TRUE(dots.back()->activeSelf());
        const Vec3 last = dots.back()->transform().position();
        const Vec2 onScreen = Camera::main()->WorldToScreenPoint(last);
        EXPECT_GE(onScreen.x, s.w * 0.97f) << "the dots stop at x " << onScreen.x;
        EXPECT_GT(onScreen.y, 0) << "the test's arc should stay on the screen";
        // Every dot lies on the arc the spear will fly, evenly along x.
        const float step = dots[1]->transform().position().x - dots[0]->transform().position().x;
        EXPECT_GE(step, GameConfig::spacePoint - 1e-4f);
        for (size_t i = 0; i < dots.size(); i += 7) {
            const Vec3 p = dots[i]->transform().position();
            const Vec3 on = thrower.CalculatePoint(step * float(i + 1));
            EXPECT_NEAR(p.x, on.x, 1e-3f) << "dot " << i;
            EXPECT_NEAR(p.y, on.y, 1e-3f) << "dot " << i;
        }
        Input::PointerUp(press);
        Step();
        world.reset();
    }
}

// Changing one's mind: the finger goes back to where it pressed and lets go there. Nothing is
// thrown and the special spear chosen stays in its pack; a release just outside still throws.
TEST_F(ThrowAim, LettingGoBackAtThePressCancelsTheThrow) {
    struct Case {
        const char* name;
        float backTo;  // how far from the press the finger lets go, in cancel radii
        bool thrown;
    };
    const Case cases[] = {
        {"back on the spot", 0, false},
        {"back inside the circle", 0.7f, false},
        {"a tap that never moved", -1, false},
        {"let go just outside", 1.3f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load("SinglePlayer");
        if (IsShown("BtnSkip")) TapAndSettle("BtnSkip");
        store.SetInt("Arrow1", int(TYPE_ARROW::Fire));
        store.SetInt("Fire", 2);
        TapAndSettle("BtnPlay");
        TapAndSettle("ArrowSelect1");
        Lancor& thrower = *gm().thrower();
        ASSERT_EQ(thrower.mSpearType, TYPE_ARROW::Fire);
        Camera* cam = Camera::main();
        const Vec3 pressAt{0, 0, 0};
        const Vec2 press = cam->WorldToScreenPoint(pressAt);
        Input::PointerDown(press);
        Step();
        Vec2 release = press;
        if (c.backTo >= 0) {
            for (int i = 1; i <= 40; ++i) {  // out far and held: the fire goes on the spear
                Input::PointerMove(press + Vec2(-6.f * std::min(i, 20), 3.f * std::min(i, 20)));
                Step();
            }
            ASSERT_TRUE(thrower.lineObjectList[0]->activeSelf()) << "aiming";
            release =
                cam->WorldToScreenPoint(pressAt + Vec3(-c.backTo * thrower.cancelRadius, 0, 0));
            Input::PointerMove(release);
            Step();
        }
        Input::PointerUp(release);
        Step();
        ArrowControl* spear = nullptr;
        for (int i = 0; i < 60 && !spear; ++i, Step()) spear = FlyingSpear();
        EXPECT_EQ(spear != nullptr, c.thrown);
        EXPECT_EQ(store.GetInt("Fire"), c.thrown ? 1 : 2);
        EXPECT_FALSE(thrower.lineObjectList[0]->activeSelf()) << "the dots stay";
        if (c.thrown) continue;
        // The hand still holds a spear, plain until the next hold, and the next pull throws.
        EXPECT_TRUE(thrower.mIsHaveArrow);
        EXPECT_EQ(thrower.SpearInHand()->GetSubType(), TYPE_ARROW::Default);
        PressAndPull();
        Input::PointerUp({540, 380});
        for (int i = 0; i < 60 && !spear; ++i, Step()) spear = FlyingSpear();
        ASSERT_NE(spear, nullptr) << "the next pull throws";
        EXPECT_EQ(spear->GetSubType(), TYPE_ARROW::Fire);
        Seconds(1);
        EXPECT_EQ(store.GetInt("Fire"), 1);
    }
}
