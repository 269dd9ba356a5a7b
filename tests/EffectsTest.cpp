// Lines, trails and particle effects, simulated headless with the fixed step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "LogLines.h"
#include "platform/Assets.h"
#include "platform/Effects.h"
#include "platform/EngineContext.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/World.h"

namespace {

int StepsFor(const World& world, float seconds) {
    return int(std::ceil(seconds / world.time.deltaTime)) + 1;
}

// ---- Lines and trails ------------------------------------------------------------------

TEST(LineRenderer, PositionCountGrowsAndShrinksAndIgnoresOutOfRangeSets) {
    World world;
    auto& line = world.CreateObject("aim").AddComponent<LineRenderer>();
    line.SetPositionCount(3);
    line.SetPosition(2, {1, 2, 0});
    // With three points the valid indices are 0 to 2, so 3 is the first one past the end. Neither
    // this set nor the one at -1 may grow the line or touch its points.
    line.SetPosition(3, {9, 9, 0});
    line.SetPosition(-1, {9, 9, 0});
    ASSERT_EQ(line.positionCount(), 3);
    EXPECT_EQ(line.points[2], Vec3(1, 2, 0));
    line.SetPositionCount(1);
    EXPECT_EQ(line.positionCount(), 1);
    // A negative count is taken as zero.
    line.SetPositionCount(-4);
    EXPECT_EQ(line.positionCount(), 0);
}

TEST(TrailRenderer, KeepsOnlyPointsYoungerThanItsTimeThenEmptiesWhenNotEmitting) {
    World world;
    GameObject& spear = world.CreateObject("spear");
    auto& trail = spear.AddComponent<TrailRenderer>();
    trail.time = 0.25f;
    const float dt = world.time.deltaTime;
    // The loop must run well past the trail's time, or no point would grow old enough to be
    // dropped and the age check would prove nothing.
    for (int i = 0; i < 90; ++i) {
        spear.transform().Translate({0.2f, 0, 0});
        world.Step();
        ASSERT_FALSE(trail.points().empty());
        // Points are kept in order of birth, so the front one is the oldest; if it is young
        // enough, so are the rest.
        double oldestAge = world.time.time - trail.points().front().born;
        EXPECT_LE(oldestAge, trail.time + 1e-4) << "step " << i;
    }
    // One point per step over the trail's time, both ends included.
    EXPECT_NEAR(trail.pointCount(), trail.time / dt + 1, 1.0);
    // The newest point is recorded after the move made before the step, so the trail's head sits
    // on the spear and not one step behind it.
    EXPECT_NEAR(trail.points().back().position.x, spear.transform().position().x, 1e-4);

    // Turning emission off keeps the points already there. They still have to age out, which takes
    // the trail's whole time.
    trail.emitting = false;
    world.StepFrames(StepsFor(world, trail.time));
    EXPECT_EQ(trail.pointCount(), 0);
}

TEST(TrailRenderer, RecordsNothingWhenToldToForgetOrNotToEmit) {
    struct Case {
        const char* name;
        bool emitting;
        bool clearAfter;
        bool reactivateAfter;  // a pooled spear handed back and spawned again
    };
    const Case cases[] = {
        {"not emitting", false, false, false},
        {"cleared", true, true, false},
        {"deactivated and activated", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        GameObject& spear = world.CreateObject("spear");
        auto& trail = spear.AddComponent<TrailRenderer>();
        trail.emitting = c.emitting;
        for (int i = 0; i < 10; ++i) {
            spear.transform().Translate({0.3f, 0.1f, 0});
            world.Step();
        }
        // No step follows, so the count below shows what Clear itself left, with no help from
        // ageing.
        if (c.clearAfter) trail.Clear();
        if (c.reactivateAfter) {
            spear.SetActive(false);
            // The spear moves while it is off, as when a pool places it for its next throw. A
            // point kept from before would draw a streak from the old place to the new one.
            spear.transform().SetPosition({-40, 3, 0});
            spear.SetActive(true);
        }
        EXPECT_EQ(trail.pointCount(), 0);
    }
}

// ---- Particles -------------------------------------------------------------------------

// What assets/config/particles.json says about a preset, read straight from the file.
struct PresetFacts {
    int burst = 0;
    float longestLife = 0;
    bool loop = false;
    float rate = 0;
};

PresetFacts ReadPreset(const std::string& name) {
    PresetFacts f;
    auto file = Assets::LoadJson("config/particles.json");
    if (!file || !(*file)["presets"].contains(name)) return f;
    const nlohmann::json& p = (*file)["presets"][name];
    std::vector<nlohmann::json> emitters;
    // A preset without a list of emitters is itself the only one.
    if (p.contains("emitters"))
        for (const auto& e : p["emitters"]) emitters.push_back(e);
    else
        emitters.push_back(p);
    // An emitter's own value wins over the preset's, and null means neither has it. A shared value
    // counts for each emitter that leaves it out: a preset burst of 5 over two such emitters adds
    // 10.
    auto field = [&](const nlohmann::json& e, const char* key) -> nlohmann::json {
        return e.contains(key) ? e[key] : p.contains(key) ? p[key] : nlohmann::json();
    };
    for (const auto& e : emitters) {
        f.burst += field(e, "burst").is_number() ? field(e, "burst").get<int>() : 0;
        f.rate += field(e, "rate").is_number() ? field(e, "rate").get<float>() : 0;
        f.loop = f.loop || (field(e, "loop").is_boolean() && field(e, "loop").get<bool>());
        // A lifetime is a single number or a range whose second entry is the longest. It must be
        // given somewhere, since get<float>() throws on null.
        nlohmann::json life = field(e, "lifetime");
        float longest = life.is_array() ? life[1].get<float>() : life.get<float>();
        f.longestLife = std::max(f.longestLife, longest);
    }
    return f;
}

// The preset is named before Play, which starts whatever the component names at that moment. The
// object owns the component; the reference is only for looking at it.
ParticleSystem& AddEffect(GameObject& o, const std::string& preset) {
    auto& fx = o.AddComponent<ParticleSystem>();
    fx.preset = preset;
    fx.Play();
    return fx;
}

TEST(ParticleSystem, BurstPresetsSpawnTheirCountAndAllDieWithinTheirLifetime) {
    for (const char* name :
         {"blood", "ice", "explosion", "coin", "getitem", "magicexplosion", "smoke"}) {
        SCOPED_TRACE(name);
        const PresetFacts facts = ReadPreset(name);
        // The exact counts below hold only for a pure burst: a loop or a steady rate would add
        // particles after the first step.
        ASSERT_GT(facts.burst, 0);
        ASSERT_FALSE(facts.loop);
        ASSERT_EQ(facts.rate, 0);
        Random::Seed(7);
        World world;
        GameObject& hit = world.CreateObject("hit");
        hit.transform().SetPosition({1, 2, 0});
        auto& fx = AddEffect(hit, name);
        int finished = 0;
        fx.onFinished = [&] { ++finished; };
        world.Step();
        EXPECT_EQ(fx.aliveCount(), facts.burst);
        int most = fx.aliveCount();
        // Runs past the longest lifetime and keeps the highest count on the way, so a second burst
        // in between would show even though all are dead at the end.
        for (int i = StepsFor(world, facts.longestLife); i > 0; --i) {
            world.Step();
            most = std::max(most, fx.aliveCount());
        }
        EXPECT_EQ(most, facts.burst);
        EXPECT_EQ(fx.aliveCount(), 0);
        EXPECT_FALSE(fx.isPlaying());
        // Extra steps after the end, to catch onFinished being called again.
        world.StepFrames(30);
        EXPECT_EQ(finished, 1);
    }
}

TEST(ParticleSystem, BurstStaysWhereItHappenedWhenTheObjectMoves) {
    Random::Seed(3);
    World world;
    GameObject& effect = world.CreateObject("ice");
    // Off before the component is added, so that nothing plays until the preset is named and the
    // object is switched on.
    effect.SetActive(false);
    auto& fx = effect.AddComponent<ParticleSystem>();
    fx.preset = "ice";
    // A pooled effect is switched on first and placed right after, in the same step.
    effect.SetActive(true);
    effect.transform().SetPosition({-3, 1, 0});
    world.Step();
    ASSERT_GT(fx.aliveCount(), 0);
    const float dt = world.time.deltaTime;
    float maxStep = 0;  // the furthest a particle may travel in one step
    // Top speed plus one step's gain from gravity, times the step, plus the radius particles may
    // start within. Speed 3, gravity 10, radius 0.1 and a step of 0.02 give (3 + 0.2) * 0.02 + 0.1
    // = 0.164.
    for (const auto& e : fx.presetData()->emitters)
        maxStep = std::max(maxStep, (e.speed.y + std::fabs(e.gravity) * dt) * dt + e.radius);
    std::vector<Vec3> before;
    for (const auto& p : fx.particles())
        if (p.life > 0) {
            EXPECT_LT(glm::distance(p.position, Vec3(-3, 1, 0)), maxStep + 1e-4f);
            before.push_back(p.position);
        }

    // A jump of about 8.6 units. Particles that followed the object would move by that much, not
    // by one step's travel.
    effect.transform().SetPosition({4, 6, 0});
    world.Step();
    // Pairs living particles with their earlier positions by array order, which works only while
    // none dies or is born in this step; the final count confirms it.
    size_t k = 0;
    for (const auto& p : fx.particles()) {
        if (p.life > 0) {
            EXPECT_LT(glm::distance(p.position, before[k++]), maxStep + 1e-4f);
        }
    }
    EXPECT_EQ(k, before.size());
}

TEST(ParticleSystem, LoopingPresetsKeepGoingUntilStoppedWithoutGrowing) {
    for (const char* name : {"fire", "poison"}) {
        SCOPED_TRACE(name);
        const PresetFacts facts = ReadPreset(name);
        ASSERT_TRUE(facts.loop);
        World world;
        GameObject& burning = world.CreateObject("burning");
        auto& fx = AddEffect(burning, name);
        // Runs through a full lifetime first, so the array has its working size before its address
        // is noted.
        world.StepFrames(StepsFor(world, facts.longestLife));
        const auto* storage = fx.particles().data();
        for (int second = 0; second < 5; ++second) {
            burning.transform().Translate({0.5f, 0, 0});
            world.StepSeconds(1);
            EXPECT_GT(fx.aliveCount(), 0);
            EXPECT_TRUE(fx.isPlaying());
        }
        // Replays reuse the array sized on the first one.
        fx.Play();
        world.StepSeconds(1);
        // The same address after the replay means the particles were not moved to a new
        // allocation.
        EXPECT_EQ(fx.particles().data(), storage);

        fx.Stop();
        EXPECT_TRUE(fx.isPlaying());  // what is in the air lives out its time
        world.StepFrames(StepsFor(world, facts.longestLife));
        EXPECT_EQ(fx.aliveCount(), 0);
        EXPECT_FALSE(fx.isPlaying());
    }
}

TEST(ParticleSystem, SwitchedOffObjectStopsAndClearsAndReplaysWhenShownAgain) {
    World world;
    GameObject& torch = world.CreateObject("torch");
    auto& fx = torch.AddComponent<ParticleSystem>();
    fx.preset = "fire";  // plays on enable
    world.StepSeconds(0.5f);
    ASSERT_GT(fx.aliveCount(), 0);
    torch.SetActive(false);
    // Read without a step in between: switching off clears the particles at once and does not let
    // them live out their time as Stop does.
    EXPECT_EQ(fx.aliveCount(), 0);
    EXPECT_FALSE(fx.isPlaying());
    world.StepSeconds(0.5f);
    EXPECT_EQ(fx.aliveCount(), 0);
    torch.SetActive(true);
    world.StepSeconds(0.25f);
    EXPECT_GT(fx.aliveCount(), 0);
    EXPECT_TRUE(fx.isPlaying());
}

TEST(ParticleSystem, UnknownPresetLogsOnceAndDoesNothing) {
    EngineContext engine(EngineContext::Setup{});  // nothing told about it yet
    LogLines log;
    World world;
    GameObject& o = world.CreateObject("o");
    // Two components ask for the same unknown name and run for several steps, so an error logged
    // per component or per step would push the count above one.
    auto& a = AddEffect(o, "no-such-effect");
    auto& b = AddEffect(o, "no-such-effect");
    world.StepFrames(3);
    EXPECT_EQ(log.Count(LogLevel::Error, "no-such-effect"), 1);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_EQ(b.aliveCount(), 0);
}

}  // namespace
