// Lines, trails and particle effects. These components only simulate and describe what to
// show; the Engine draws them (sorted with the sprites by sortingOrder), so everything here
// runs the same headless and in tests.
//
// Trails and particle systems step late in each fixed step (after physics and delayed calls
// have moved things), so a trail ends where its object is and a burst starts where the
// object was placed (a pooled effect may be activated first and moved right after).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

struct Sprite;
class World;

// A polyline of world-space points drawn as a ribbon of the given width (world units).
class LineRenderer : public Component {
  public:
    std::vector<Vec3> points;  // world space
    float width = 0.05f;
    Color color{};
    int sortingOrder = 0;

    void SetPositionCount(int n);  // new points start at the origin
    int positionCount() const { return int(points.size()); }
    void SetPosition(int i, const Vec3& p);  // ignored outside [0, positionCount)
};

// A fading ribbon behind a moving object: its world position is recorded every step while
// emitting, and points older than `time` are dropped. Width and colour go from start (at
// the object) to end (the oldest point) by age.
class TrailRenderer : public Component {
  public:
    float time = 0.25f;  // seconds a point lives
    float startWidth = 0.06f, endWidth = 0.0f;
    Color startColor{1, 1, 1, 0.8f}, endColor{1, 1, 1, 0};
    int sortingOrder = 0;
    bool emitting = true;

    void OnEnable() override;

    // Forgets every point (a pooled spear reused elsewhere must not streak across the
    // screen). Also done each time the object becomes active.
    void Clear() { points_.clear(); }
    int pointCount() const { return int(points_.size()); }

    struct Point {
        Vec3 position;
        double born;  // world time it was recorded
    };
    // Oldest first.
    const std::vector<Point>& points() const { return points_; }
    // 0 for a point recorded now, 1 for one as old as `time`.
    float AgeFraction(const Point& p) const;

    // Run by the world once per fixed step.
    void OnLateUpdate() override;

  private:
    std::vector<Point> points_;
};

// One emitter of a particle preset (see assets/config/particles.json for the fields).
struct ParticleEmitter {
    const Sprite* sprite = nullptr;
    int burst = 0;       // emitted at once when played (and each loop)
    float rate = 0;      // per second while emitting
    float duration = 1;  // seconds of emission per cycle
    bool loop = false;
    Vec2 lifetime{1, 1};         // seconds, [min, max]
    Vec2 speed{0, 0};            // units per second
    float direction = 90;        // degrees, 0 = right, 90 = up
    float spread = 360;          // degrees, the whole cone
    bool alignToObject = false;  // direction turns (and mirrors) with the object
    float radius = 0;            // particles start within this distance of the object
    float gravity = 0;           // vertical acceleration, units/s^2 (negative pulls down)
    float drag = 0;              // velocity lost per second (exponential)
    Vec2 startSize{0.1f, 0.1f}, endSize{0.1f, 0.1f};  // sprite height, world units
    std::vector<Color> startColors{Color{}};          // one is picked per particle
    Color endColor{};              // the colour (and alpha) each particle moves to over its life,
    float fadeFrom = 0;            // starting at this fraction of it
    Vec2 rotation{0, 0};           // degrees at birth
    Vec2 rotationSpeed{0, 0};      // degrees per second
    bool alignToVelocity = false;  // the sprite's up points where it flies
    Vec2 spin{0, 0};               // turns per second about the vertical axis (coins)
    float flicker = 0;             // 0..1, quick size and brightness wobble (fire)
    int capacity = 0;              // particles this emitter can have alive at once
};

struct ParticlePreset {
    std::string name;
    std::vector<ParticleEmitter> emitters;  // drawn back to front in this order
    bool loop = false;
    float duration = 0;  // the longest emitter's
    int capacity = 0;
};

// A small pooled particle effect built from a named preset. Particles live in world space
// in a fixed array sized when the preset is first played. The object's scale scales the
// particles' size, speed and start area; its rotation turns them only for presets with
// alignToObject.
class ParticleSystem : public Component {
  public:
    std::string preset;  // a name in assets/config/particles.json
    bool playOnEnable = true;
    int sortingOrder = 20;
    // Called once when a non-looping effect has finished (emission over, no particle left).
    std::function<void()> onFinished;

    ~ParticleSystem() override;
    void OnEnable() override;
    void OnDisable() override;

    // Starts (or restarts) emission; bursts come out at the object's position at the end of
    // this step. Particles already alive carry on.
    void Play();
    // Stops emitting; particles already alive live out their lifetime.
    void Stop();
    // Removes every particle at once.
    void Clear();
    // True while emitting or while any particle is alive.
    bool isPlaying() const { return emitting_ || alive_ > 0; }
    bool isEmitting() const { return emitting_; }
    int aliveCount() const { return alive_; }

    struct Particle {
        Vec3 position;
        Vec2 velocity;
        float age = 0, life = 0;  // alive while life > 0
        float startSize = 0, endSize = 0;
        float rotation = 0, rotationSpeed = 0;
        float spin = 0, phase = 0;
        Color startColor;
        // What to draw, updated every step.
        float size = 0;    // sprite height, world units
        float angle = 0;   // degrees
        float scaleX = 1;  // spinning coins narrow to an edge and show their back
        Color color;
    };
    // Alive particles have life > 0; the array is grouped by emitter.
    const std::vector<Particle>& particles() const { return particles_; }
    const ParticlePreset* presetData() const { return data_; }
    // Presets by name, read once from assets/config/particles.json. Unknown: null and one
    // error.
    static const ParticlePreset* FindPreset(std::string_view name);

    // Run by the world once per fixed step.
    void OnLateUpdate() override;

  private:
    struct EmitterState {
        float elapsed = 0;  // since Play, this cycle
        float carry = 0;    // fractional particles owed by the rate
        bool burstDone = false;
        int offset = 0;  // first slot of this emitter
        int next = 0;    // slot search start
    };
    bool Resolve();
    void Layout();
    void Emit(int emitter, int count, const Vec3& from, const Vec3& to);
    void Simulate(float dt);

    const ParticlePreset* data_ = nullptr;
    std::string resolvedName_;
    std::vector<Particle> particles_;
    std::vector<EmitterState> states_;
    int alive_ = 0;
    bool emitting_ = false;
    bool finishedReported_ = true;
    bool playWhenNamed_ = false;  // enabled before its preset was set
    bool hasLastPosition_ = false;
    Vec3 lastPosition_{};
};
