// Tweens: easing curves, landing on the end value, delays, completions, kills and fades.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/Tween.h"
#include "platform/UI.h"
#include "platform/World.h"

namespace {

// Checks the tween library through numbers that can be worked out in advance. The easing test
// calls Evaluate directly; the others build a World, start tweens on its objects and step it by
// hand, so elapsed time is a count of steps: 60 make one second unless a test sets deltaTime
// itself. Between steps they read positions, scales, colours, handles and the active count, and
// completion callbacks record when they ran and what they saw. Those callbacks write to locals by
// reference, so the locals are declared before the tweens that use them.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(TweenTest, EasingCurvesStartAtZeroEndAtOneAndMatchTheirFormulas) {
    // The start is compared with a tolerance because a curve such as OutBack reaches 0 by
    // cancelling terms (1 - 2.70158 + 1.70158), which may leave a rounding error. The end must be
    // exactly 1.
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::OutBack, Ease::InOutBack, Ease::OutElastic}) {
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-6) << int(e);
        EXPECT_EQ(Evaluate(e, 1), 1) << int(e);
    }
    // Worked by hand from the curves (c1 = 1.70158, c2 = c1 * 1.525 = 2.5949095).
    const EaseCase cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.1f, 0.19f},
        {Ease::OutBack, 0.5f, 1.0876975f},      // 1 - 2.70158 / 8 + 1.70158 / 4
        {Ease::InOutBack, 0.25f, -0.0996818f},  // 0.25 * (3.5949095 / 2 - 2.5949095) / 2
        {Ease::InOutBack, 0.75f, 1.0996818f},   // the mirror image of t = 0.25
        {Ease::OutElastic, 0.5f, 1.015625f},    // 2^-5 * sin(5 pi / 6) + 1
    };
    for (const EaseCase& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5) << int(c.ease) << " at " << c.t;

    // The back and elastic curves must leave the 0 to 1 range. The bounds below are looser than
    // the true peaks, so sampling at hundredths is fine enough to find them.
    float outBackMax = 0, inOutBackMin = 0, elasticMax = 0;
    for (int i = 0; i <= 100; ++i) {
        float t = i / 100.f;
        outBackMax = std::max(outBackMax, Evaluate(Ease::OutBack, t));
        // Only the first half is sampled: InOutBack dips below zero there, while its mirrored
        // second half overshoots above one.
        if (t < 0.5f) inOutBackMin = std::min(inOutBackMin, Evaluate(Ease::InOutBack, t));
        elasticMax = std::max(elasticMax, Evaluate(Ease::OutElastic, t));
    }
    EXPECT_GT(outBackMax, 1.05f);
    EXPECT_LT(inOutBackMin, -0.05f);
    EXPECT_GT(elasticMax, 1.2f);
}

TEST(TweenTest, SnappedElasticSlideLandsExactlyOnTheEndInItsLastStep) {
    World world;
    GameObject& label = world.CreateObject("label");
    label.transform().SetPosition({-500, 40, 0});
    int completions = 0;
    uint64_t completedFrame = 0;
    // Starts at 1, not 0, so that the later check for 0 can pass only if the callback ran and saw
    // the final position.
    float xAtCompletion = 1;
    Tween slide = Tweens::Move(label.transform(), {0, 40, 0}, 1)
                      .SetEase(Ease::OutElastic)
                      .SetSnapping(true)
                      .OnComplete([&] {
                          ++completions;
                          completedFrame = world.time.frameCount;
                          xAtCompletion = label.transform().position().x;
                      });
    EXPECT_EQ(Tweens::ActiveCount(world), 1);
    float maxX = -500;
    // 59 steps are one short of the full second, so the slide must still be running after the
    // loop. Snapping has to give whole numbers at each of these steps, not just at the end.
    for (int i = 0; i < 59; ++i) {
        world.Step();
        float x = label.transform().position().x;
        EXPECT_EQ(x, std::round(x)) << "step " << i + 1;
        maxX = std::max(maxX, x);
    }
    EXPECT_GT(maxX, 0);  // the swing past the end
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(slide.active());

    world.Step();
    EXPECT_EQ(label.transform().position(), Vec3(0, 40, 0));
    EXPECT_EQ(completions, 1);
    // The callback runs inside the 60th step and already sees that step's frame number.
    EXPECT_EQ(completedFrame, 60u);
    EXPECT_EQ(xAtCompletion, 0);
    EXPECT_FALSE(slide.active());
    EXPECT_EQ(Tweens::ActiveCount(world), 0);

    // Stepping on past the end would expose a second completion or a late write to the position.
    world.StepFrames(30);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(label.transform().position(), Vec3(0, 40, 0));
}

TEST(TweenTest, OneSecondEndsOnTheStepThatCompletesTheSecondAtAnyRate) {
    for (int rate : {60, 50, 30}) {
        World world;
        // Fifty such steps may add up to slightly less than 1, and a strict comparison would then
        // finish on step 51.
        world.time.deltaTime = 1.f / rate;  // 1/50 s is a hair short in floats
        GameObject& dot = world.CreateObject("dot");
        uint64_t completedFrame = 0;
        Tweens::MoveX(dot.transform(), 1, 1).OnComplete([&] {
            completedFrame = world.time.frameCount;
        });
        // The five spare steps let a late completion show up as a wrong frame number instead of a
        // bare 0.
        world.StepFrames(rate + 5);
        EXPECT_EQ(completedFrame, uint64_t(rate)) << rate << " steps a second";
    }
}

TEST(TweenTest, DelayHoldsTheValueAndTheStartIsReadWhenItEnds) {
    World world;
    GameObject& coin = world.CreateObject("coin");
    bool done = false;
    Tweens::MoveX(coin.transform(), 10, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] {
        done = true;
    });
    coin.transform().SetPosition({4, 2, 0});  // moved during the wait: the slide starts here
    // The delay lasts 30 steps, so after 29 the tween has not yet touched the position.
    world.StepFrames(29);
    EXPECT_EQ(coin.transform().position(), Vec3(4, 2, 0));
    world.StepFrames(16);  // a quarter of the way
    // 45 steps less the 30 of delay leave 15, or 0.25 s: 4 + (10 - 4) * 0.25 = 5.5. A start read
    // when the tween was created would give 2.5.
    EXPECT_NEAR(coin.transform().position().x, 5.5f, 1e-4);
    EXPECT_EQ(coin.transform().position().y, 2);
    // This makes 89 steps in all; delay and slide together take 90, so the next single step must
    // complete it.
    world.StepFrames(44);
    EXPECT_FALSE(done);
    world.Step();
    EXPECT_TRUE(done);
    EXPECT_EQ(coin.transform().position(), Vec3(10, 2, 0));
}

TEST(TweenTest, EndValueIsWrittenExactlyAndZeroDurationJumpsThereOnTheNextStep) {
    World world;
    GameObject& bar = world.CreateObject("bar");
    bar.transform().SetPosition({-3.3f, 0, 0});  // -3.3 + 3.6 * 1 is not quite 0.3 in floats
    // A list rather than a single value, so a repeated completion would appear as an extra
    // element.
    std::vector<float> seenAtCompletion;
    Tweens::MoveX(bar.transform(), 0.3f, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
        seenAtCompletion.push_back(bar.transform().position().x);
    });
    world.StepFrames(40);
    EXPECT_EQ(seenAtCompletion, std::vector<float>{0.3f});

    Tweens::MoveY(bar.transform(), 7, 0).OnComplete([&] {
        seenAtCompletion.push_back(bar.transform().position().y);
    });
    // Even with zero duration nothing is written by the call itself; the value changes in the next
    // step.
    EXPECT_EQ(bar.transform().position().y, 0);
    world.Step();
    EXPECT_EQ(seenAtCompletion, (std::vector<float>{0.3f, 7}));
}

TEST(TweenTest, CompletionMayKillTweensOfItsObjectAndChainANewOne) {
    World world;
    GameObject& panel = world.CreateObject("panel");
    bool scaleDone = false, chainDone = false;
    Tweens::Scale(panel.transform(), {3, 3, 1}, 2).OnComplete([&] { scaleDone = true; });
    Tweens::MoveX(panel.transform(), 10, 0.5f).OnComplete([&] {
        // The kill comes before the new tween is made; in the other order it would remove the
        // chained slide too. It also ends the scale tween, which is still running at this point.
        Tweens::Kill(panel);
        Tweens::MoveY(panel.transform(), 5, 0.5f).OnComplete([&] { chainDone = true; });
    });
    world.StepFrames(30);
    EXPECT_EQ(panel.transform().position(), Vec3(10, 0, 0));
    EXPECT_EQ(Tweens::ActiveCount(world), 1);  // only the chained one
    Vec3 scaleWhenKilled = panel.transform().localScale();
    world.StepFrames(30);
    EXPECT_TRUE(chainDone);
    EXPECT_EQ(panel.transform().position(), Vec3(10, 5, 0));
    // Brings the total to 150 steps, past the 120 the scale would have needed, so a surviving
    // scale tween would have finished and been noticed.
    world.StepFrames(90);
    EXPECT_FALSE(scaleDone);
    EXPECT_EQ(panel.transform().localScale(), scaleWhenKilled);
    EXPECT_EQ(Tweens::ActiveCount(world), 0);
}

TEST(TweenTest, KillStopsWhereItIsWithoutCompletion) {
    World world;
    GameObject& button = world.CreateObject("button");
    UIImage& image = button.AddComponent<UIImage>();
    GameObject& other = world.CreateObject("other");
    int completions = 0;
    auto count = [&] { ++completions; };
    Tweens::Move(button.transform(), {100, 0, 0}, 1).OnComplete(count);
    Tweens::Fade(image, 0, 1).OnComplete(count);
    Tween single = Tweens::MoveX(other.transform(), 50, 1).OnComplete(count);
    Tween kept = Tweens::MoveY(other.transform(), 50, 1).SetEase(Ease::Linear);
    world.StepFrames(20);
    Vec3 where = button.transform().position();
    float alpha = image.color.a;

    // Killing by object stops both the move on its transform and the fade on its image, while
    // killing through a handle, as below, leaves the other tween of the same object running.
    Tweens::Kill(button);
    single.Kill();
    EXPECT_FALSE(single.active());
    EXPECT_TRUE(kept.active());
    EXPECT_EQ(Tweens::ActiveCount(world), 1);
    float otherX = other.transform().position().x;
    world.StepFrames(60);
    // The one tween left to finish has no callback, so any count here would come from a killed
    // one.
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(button.transform().position(), where);
    EXPECT_EQ(image.color.a, alpha);
    EXPECT_EQ(other.transform().position(), Vec3(otherX, 50, 0));
}

TEST(TweenTest, DestroyedTargetsAreDroppedWithoutTheirCompletion) {
    World world;
    GameObject& enemy = world.CreateObject("enemy");
    GameObject& hud = world.CreateObject("hud");
    UIText& label = hud.AddComponent<UIText>();
    bool completed = false;
    Tween move =
        Tweens::Move(enemy.transform(), {5, 5, 0}, 1).OnComplete([&] { completed = true; });
    Tween fade = Tweens::Fade(label, 0, 1).OnComplete([&] { completed = true; });
    world.StepFrames(10);
    world.Destroy(enemy);
    // Destroys only the text component; its object stays, and the fade must still be dropped. Both
    // handles read inactive at once, before another step.
    world.Destroy(label);
    EXPECT_FALSE(move.active());
    EXPECT_FALSE(fade.active());
    EXPECT_EQ(Tweens::ActiveCount(world), 0);
    world.StepFrames(60);
    EXPECT_FALSE(completed);
}

TEST(TweenTest, FadesChangeOnlyTheAlpha) {
    World world;
    GameObject& panel = world.CreateObject("panel");
    UIImage& image = panel.AddComponent<UIImage>();
    UIText& text = panel.AddComponent<UIText>();
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    image.color = {0.2f, 0.4f, 0.6f, 1};
    text.color = {0.9f, 0.8f, 0.7f, 0};
    Tweens::Fade(image, 0, 1).SetEase(Ease::Linear);
    Tweens::Fade(text, 1, 1).SetEase(Ease::Linear);
    Tweens::Fade(group, 0.5f, 1).SetEase(Ease::Linear);
    world.StepFrames(30);
    // The expected colour borrows the current alpha, so this line tests only red, green and blue;
    // the alpha is checked on its own next.
    EXPECT_EQ(image.color, (Color{0.2f, 0.4f, 0.6f, image.color.a}));
    EXPECT_NEAR(image.color.a, 0.5f, 1e-4);
    EXPECT_NEAR(text.color.a, 0.5f, 1e-4);
    // Halfway from the group's initial alpha of 1 to 0.5.
    EXPECT_NEAR(group.alpha, 0.75f, 1e-4);
    world.StepFrames(30);
    EXPECT_EQ(image.color, (Color{0.2f, 0.4f, 0.6f, 0}));
    EXPECT_EQ(text.color, (Color{0.9f, 0.8f, 0.7f, 1}));
    EXPECT_EQ(group.alpha, 0.5f);
}

TEST(TweenTest, ScaleFollowsTheCurveAndEndsOnTheTarget) {
    World world;
    GameObject& star = world.CreateObject("star");
    star.transform().SetPosition({3, 3, 0});
    Tweens::Scale(star.transform(), {2, 3, 1}, 1);  // out-quad: three quarters at half time
    world.StepFrames(30);
    Vec3 s = star.transform().localScale();
    // From a scale of 1 at three quarters of the way: x is 1 + 1 * 0.75 = 1.75 and y is 1 + 2 *
    // 0.75 = 2.5. The z target equals its start, so it must not move.
    EXPECT_NEAR(s.x, 1.75f, 1e-4);
    EXPECT_NEAR(s.y, 2.5f, 1e-4);
    EXPECT_EQ(s.z, 1);
    world.StepFrames(30);
    EXPECT_EQ(star.transform().localScale(), Vec3(2, 3, 1));
    EXPECT_EQ(star.transform().position(), Vec3(3, 3, 0));
}

}  // namespace
