// The animation player: keyframe poses, loops, events and the clip files' error cases.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LogLines.h"
#include "platform/Animation.h"
#include "platform/Assets.h"
#include "platform/EngineContext.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace {

// Counts the named operations it is asked to run, by animation event or otherwise.
struct Listener : Component {
    // Names are kept in call order with repeats, so a count of 2 means the operation really ran
    // twice.
    std::vector<std::string> heard;
    explicit Listener(std::vector<std::string> names) {
        // The handler copies n because the loop reference is gone by the time an event runs it. It
        // also holds this, so a call writes into this listener's own list and two listeners with
        // the same name count separately.
        for (auto& n : names) DefineOperation(n, [this, n] { heard.push_back(n); });
    }
    int Heard(std::string_view name) const {
        return int(std::count(heard.begin(), heard.end(), name));
    }
};

// Brings an angle into the range from 0 up to 360. fmod keeps the sign of its input, so -10 stays
// -10 and needs the extra turn to become 350, while 370 gives 10 directly.
float Wrap360(float deg) {
    float w = std::fmod(deg, 360.f);
    return w < 0 ? w + 360.f : w;
}

// Takes the shorter way round the circle. For 359 and 1 the plain difference is 358, and 360 - 358
// gives the true distance of 2.
float AngleDistance(float a, float b) {
    float d = std::fabs(Wrap360(a) - Wrap360(b));
    return std::min(d, 360.f - d);
}

// A character root with body/arm/hand below it.
struct Rig {
    // Members are built in declaration order, so the world must come first, each parent before its
    // child, and the root before the animator that is added to it.
    World world;
    GameObject& root = world.CreateObject("thrower");
    GameObject& body = world.CreateObject("body", &root.transform());
    GameObject& arm = world.CreateObject("arm", &body.transform());
    GameObject& hand = world.CreateObject("hand", &arm.transform());
    Animator& animator = root.AddComponent<Animator>();

    explicit Rig(const char* clipSet) { animator.clipSet = clipSet; }
    void StepClipSeconds(float seconds) {
        // Rounds to the nearest whole frame. The float division can land a hair under a whole
        // number, and cutting it off would then lose a frame; 0 seconds steps no frames at all.
        world.StepFrames(int(std::lround(seconds / world.time.deltaTime)));
    }
};

// The middle key carries only a rotation. Position and scale must therefore ignore it and run from
// the key at 0 to the key at 1, while rotation bends at 0.5.
TEST(Animator, InterpolatesEachChannelBetweenItsOwnKeys) {
    ASSERT_TRUE(Animator::DefineClipSet("test-poses", R"({"clips": [{
        "name": "Swing", "length": 1, "tracks": [
          {"path": "body/arm", "keys": [
            {"t": 0, "pos": [0, 0], "rot": 350, "scale": [1, 1]},
            {"t": 0.5, "rot": 30},
            {"t": 1, "pos": [2, -4], "rot": 50, "scale": [3, 1]}]}]}]})"));
    struct Case {
        float t;
        Vec2 pos;  // pos and scale run straight from key 0 to key 1
        Vec2 scale;
        float rot;  // 350 -> 30 goes up through 0, then 30 -> 50
    };
    // At 0.25 the position is a quarter of (2, -4), so (0.5, -1), and scale x is 1 + 0.25 * 2 =
    // 1.5. Rotation is halfway from 350 to 30 the short way, 350 + 20 = 370, which is 10. At 0.75
    // it is halfway from 30 to 50, so 40.
    const Case cases[] = {
        {0.25f, {0.5f, -1}, {1.5f, 1}, 10},
        {0.5f, {1, -2}, {2, 1}, 30},
        {0.75f, {1.5f, -3}, {2.5f, 1}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        // A new rig per row starts the clip from zero, so c.t is the whole time played and not a
        // step added to the previous row.
        Rig rig("test-poses");
        rig.animator.Play("Swing");
        rig.StepClipSeconds(c.t);
        // The clock is asserted before the pose, so a wrong frame count stops here and does not
        // show up as a row of interpolation failures.
        ASSERT_NEAR(rig.animator.stateTime(), c.t, 1e-3);
        Transform& arm = rig.arm.transform();
        EXPECT_NEAR(arm.localPosition().x, c.pos.x, 1e-3);
        EXPECT_NEAR(arm.localPosition().y, c.pos.y, 1e-3);
        EXPECT_NEAR(arm.localScale().x, c.scale.x, 1e-3);
        EXPECT_NEAR(arm.localScale().y, c.scale.y, 1e-3);
        // Compared round the circle, since 10 and 370 are the same pose and a plain difference
        // would fail on the second.
        EXPECT_LT(AngleDistance(arm.localEulerAngles().z, c.rot), 0.05f);
        // Untouched parts stay where they were.
        EXPECT_EQ(rig.body.transform().localPosition(), Vec3(0));
    }
}

// Walk moves the root and Fall turns the body. As the two clips share no part, the test can tell
// which of them is still writing after the switch.
TEST(Animator, LoopWrapsAndNonLoopingClipHoldsItsLastPose) {
    ASSERT_TRUE(Animator::DefineClipSet("test-loops", R"({"clips": [
        {"name": "Walk", "length": 1, "loop": true, "tracks": [
          {"path": "", "keys": [{"t": 0, "pos": [0, 0]}, {"t": 1, "pos": [4, 0]}]}]},
        {"name": "Fall", "length": 0.5, "tracks": [
          {"path": "body", "keys": [{"t": 0, "rot": 0}, {"t": 0.5, "rot": 80}]}]}]})"));
    Rig rig("test-loops");
    rig.animator.Play("Walk");
    rig.StepClipSeconds(1.25f);
    EXPECT_TRUE(rig.animator.isPlaying());
    // 1.25 seconds into a one-second loop leaves 0.25, and a quarter of the way from 0 to 4 puts
    // the root at x = 1.
    EXPECT_NEAR(rig.animator.stateTime(), 0.25f, 1e-3);
    EXPECT_NEAR(rig.root.transform().localPosition().x, 1.f, 1e-2);

    rig.animator.Play("Fall");
    EXPECT_EQ(rig.animator.state(), "Fall");
    rig.StepClipSeconds(0.25f);
    EXPECT_TRUE(rig.animator.isPlaying());
    // This brings Fall to 0.75 seconds, past its length of 0.5. The clock must stop at the length
    // itself and not at the time stepped.
    rig.StepClipSeconds(0.5f);
    EXPECT_FALSE(rig.animator.isPlaying());
    EXPECT_NEAR(rig.animator.stateTime(), 0.5f, 1e-5);
    EXPECT_NEAR(rig.body.transform().localEulerAngles().z, 80, 1e-2);
    // The walk stopped where it was when the fall began.
    const float x = rig.root.transform().localPosition().x;
    rig.StepClipSeconds(1);
    EXPECT_NEAR(rig.body.transform().localEulerAngles().z, 80, 1e-2);
    EXPECT_EQ(rig.root.transform().localPosition().x, x);
    // Playing it again starts it over.
    rig.animator.Play("Fall");
    EXPECT_TRUE(rig.animator.isPlaying());
    // No frame is stepped after Play, so the first pose has to be applied by Play itself;
    // otherwise the body would still stand at 80.
    EXPECT_NEAR(rig.body.transform().localEulerAngles().z, 0, 1e-2);
}

// The clip lists Release at 0.4 before Draw at 0, so firing must go by the event times and not by
// their order in the list.
TEST(Animator, EventsFireOnceWhenPassedAndAgainOnEveryLoop) {
    ASSERT_TRUE(Animator::DefineClipSet("test-events", R"({"clips": [
        {"name": "Shoot", "length": 1, "loop": true,
         "events": [{"t": 0.4, "name": "Release"}, {"t": 0, "name": "Draw"}]}]})"));
    Rig rig("test-events");
    auto& listener = rig.root.AddComponent<Listener>(std::vector<std::string>{"Draw", "Release"});
    rig.animator.Play("Shoot");
    struct Check {
        float until;  // clip seconds since Play
        int draws, releases;
    };
    // The last row has wrapped at 1 and 2, so Draw was heard at 0, 1 and 2, and Release at 0.4,
    // 1.4 and 2.4.
    const Check checks[] = {
        {0, 1, 0},                                                  // an event at 0 fires on Play
        {0.35f, 1, 0}, {0.45f, 1, 1}, {0.9f, 1, 1}, {1.05f, 2, 1},  // the loop wrapped
        {1.45f, 2, 2}, {2.45f, 3, 3},
    };
    float at = 0;
    for (const Check& c : checks) {
        SCOPED_TRACE(c.until);
        // The rows hold running totals, so just the difference is stepped. The first row steps no
        // frames, which leaves Play as the one source of its Draw.
        rig.StepClipSeconds(c.until - at);
        at = c.until;
        EXPECT_EQ(listener.Heard("Draw"), c.draws);
        EXPECT_EQ(listener.Heard("Release"), c.releases);
    }
}

// The target is a path below the animator's object. Both listeners on the hand must answer, while
// the one on the root, which knows the same name, must stay silent.
TEST(Animator, EventWithATargetCallsThatChildsComponentsOnly) {
    ASSERT_TRUE(Animator::DefineClipSet("test-target", R"({"clips": [
        {"name": "Throw", "length": 0.6,
         "events": [{"t": 0.3, "name": "ShootSpear", "target": "body/arm/hand"}]}]})"));
    Rig rig("test-target");
    auto& onRoot = rig.root.AddComponent<Listener>(std::vector<std::string>{"ShootSpear"});
    auto& onHand = rig.hand.AddComponent<Listener>(std::vector<std::string>{"ShootSpear"});
    auto& alsoOnHand = rig.hand.AddComponent<Listener>(std::vector<std::string>{"ShootSpear"});
    rig.animator.Play("Throw");
    rig.StepClipSeconds(0.25f);
    EXPECT_EQ(onHand.Heard("ShootSpear"), 0);
    // Runs on to 1.25 seconds, well past the clip's end at 0.6. A count of 1 therefore also shows
    // that a finished clip does not fire its event again.
    rig.StepClipSeconds(1);
    EXPECT_EQ(onHand.Heard("ShootSpear"), 1);
    EXPECT_EQ(alsoOnHand.Heard("ShootSpear"), 1);
    EXPECT_EQ(onRoot.Heard("ShootSpear"), 0);
}

TEST(Animator, UnknownStateWarnsOnceAndChangesNothing) {
    ASSERT_TRUE(Animator::DefineClipSet("test-unknown", R"({"clips": [
        {"name": "Idle", "length": 1, "loop": true, "tracks": [
          {"path": "body", "keys": [{"t": 0, "pos": [0, 0]}, {"t": 1, "pos": [0, 1]}]}]}]})"));
    Rig rig("test-unknown");
    rig.animator.Play("Idle");
    rig.StepClipSeconds(0.5f);
    const Vec3 pose = rig.body.transform().localPosition();
    const float time = rig.animator.stateTime();
    // Starts listening after Idle is running, so the total of one line below covers just the two
    // failed Play calls.
    LogLines log;
    rig.animator.Play("Dance");
    rig.animator.Play("Dance");
    EXPECT_EQ(log.Count(LogLevel::Warning, "Dance"), 1);
    EXPECT_EQ(log.All().size(), 1u);
    EXPECT_EQ(rig.animator.state(), "Idle");
    // Exact comparison works here because no frame is stepped between the two readings; a restart
    // or a jump in time would show at once.
    EXPECT_EQ(rig.animator.stateTime(), time);
    EXPECT_EQ(rig.body.transform().localPosition(), pose);
    EXPECT_TRUE(rig.animator.isPlaying());
}

TEST(Animator, MissingOrMalformedClipFileGivesOneErrorAndAnAnimatorThatDoesNothing) {
    // A scratch asset folder with the broken files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("anim-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "animations");
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before an animator reads it. This file breaks off in mid-JSON; the next one is valid JSON
    // whose clip has no name.
    std::ofstream(dir / "animations" / "cut-short.json") << R"({"clips": [{"name": "Idle", )";
    std::ofstream(dir / "animations" / "nameless.json") << R"({"clips": [{"length": 1}]})";
    {
        // The inner block ends this context, with its asset folder set to the scratch one, before
        // that folder is deleted.
        EngineContext broken({.assets = dir.string()});
        for (const char* clipSet : {"not-there", "cut-short", "nameless"}) {
            SCOPED_TRACE(clipSet);
            LogLines log;
            Rig a(clipSet);
            // Two animators ask for the same broken set, yet one error is expected in total: the
            // failure is reported per clip set, not per animator or per Play.
            Rig b(clipSet);
            // Moves the body off zero, so an animator that wrote a default pose would be caught by
            // the position check at the end.
            a.body.transform().SetLocalPosition({1, 2, 0});
            a.animator.Play("Idle");
            b.animator.Play("Idle");
            a.StepClipSeconds(0.5f);
            EXPECT_EQ(log.Count(LogLevel::Error, clipSet), 1);
            EXPECT_EQ(log.All().size(), 1u);
            EXPECT_FALSE(a.animator.isPlaying());
            EXPECT_EQ(a.animator.state(), "");
            EXPECT_EQ(a.body.transform().localPosition(), Vec3(1, 2, 0));
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(Animator, DemoClipsAnimateTheRagdollPartsTheyName) {
    // The sample file plays its default state on enable and every track finds its part.
    World world;
    GameObject& root = world.CreateObject("thrower");
    GameObject& body = world.CreateObject("body", &root.transform());
    GameObject& arm = world.CreateObject("rightArm", &body.transform());
    world.CreateObject("rightHand", &arm.transform());
    world.CreateObject("leftArm", &body.transform());
    world.CreateObject("head", &body.transform());
    // Listens before the animator exists, so complaints raised while the clips load or look up
    // their parts are caught as well.
    LogLines log;
    auto& animator = root.AddComponent<Animator>();
    animator.clipSet = "demo";
    // The clip set is named after the component was added, so switching it off and on runs the
    // enable step again with the name in place. Nothing calls Play before Idle is checked.
    animator.SetEnabled(false);
    animator.SetEnabled(true);
    EXPECT_EQ(animator.state(), "Idle");
    animator.Play("Throw");
    world.StepSeconds(animator.StateLength("Throw") + 0.1f);
    EXPECT_FALSE(animator.isPlaying());
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.All().empty()) << log.All().front().second;
}

}  // namespace
