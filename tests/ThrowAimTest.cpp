// What the dotted arc shows is what is thrown, however fast the finger jumps about: the spear
// leaves along the arm's aim at release and flies along the dots.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "platform/Physics.h"
#include "player/ArrowControl.h"
#include "player/Lancor.h"

namespace {

struct ThrowAim : SceneFixture {
    ArrowControl* FlyingSpear() {
        ArrowControl* found = nullptr;
        world->ForEachActive<ArrowControl>([&](ArrowControl& a) {
            if (a.isReleaseBow && !a.isCollision) found = &a;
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

}  // namespace
