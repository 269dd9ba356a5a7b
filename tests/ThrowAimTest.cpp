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
#include "platform/Physics.h"
#include "player/ArrowControl.h"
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
        Lancor& thrower = *gm().spear;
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
        Lancor& thrower = *gm().spear;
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
