/*
 * Draws lines and trails as lists of points and runs particle effects described by JSON presets.
 * Presets are parsed once per engine context, on first use, and a ParticleSystem holds a pointer
 * to the one it plays. Its particles sit in one array split into a block per emitter, where a life
 * of 0 marks a free slot. Play resets the emitters; each late step then ages particles, emits new
 * ones and works out what to draw. Layout must run before the blocks are indexed, and alive_ must
 * match the occupied slots, since it decides when the effect is finished.
 */
#include "platform/Effects.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "platform/Assets.h"
#include "platform/EngineContext.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/World.h"

namespace {
using nlohmann::json;
}  // namespace

// ---- Lines ---------------------------------------------------------------------------------

void LineRenderer::SetPositionCount(int n) {
    // A negative count empties the line; added points start at the origin.
    points.resize(size_t(std::max(0, n)), Vec3(0));
}

void LineRenderer::SetPosition(int i, const Vec3& p) {
    if (i >= 0 && i < positionCount()) points[size_t(i)] = p;
}

// ---- Trails --------------------------------------------------------------------------------

void TrailRenderer::OnEnable() {
    world().JoinLateStep(*this);
    Clear();
    // Room for one point per step over the trail's life plus spare, so that late updates need not
    // reallocate: a time of 1 with steps of 0.25 reserves 4 + 4 = 8.
    size_t wanted = size_t(std::ceil(std::max(time, 0.f) / world().time.deltaTime)) + 4;
    if (points_.capacity() < wanted) points_.reserve(wanted);
}

float TrailRenderer::AgeFraction(const Point& p) const {
    // A trail without length counts as fully aged, which also avoids dividing by zero.
    if (time <= 0) return 1;
    return Clamp01(float(world().time.time - p.born) / time);
}

void TrailRenderer::OnLateUpdate() {
    const double now = world().time.time;
    if (emitting) points_.push_back({transform().position(), now});
    // A little slack so a point exactly `time` old (in float steps) is still kept.
    const double oldest = now - double(time) - 1e-5;
    auto firstKept = std::find_if(points_.begin(), points_.end(),
                                  [&](const Point& p) { return p.born >= oldest; });
    // Points are appended in time order, so the expired ones are all at the front. This runs when
    // not emitting too, and lets the trail shrink away.
    points_.erase(points_.begin(), firstKept);
}

// ---- Particle presets ----------------------------------------------------------------------

namespace {
std::string NumberText(double v) {
    std::ostringstream text;
    text << v;
    return text.str();
}

// A number of the preset, within [low, high]: an endless lifetime or rate would ask for
// endless particles.
float ReadNumber(const json& v, const char* key, float low, float high) {
    // The range test is negated as a whole so that NaN, for which both comparisons are false, is
    // refused as well.
    if (!v.is_number() || !(v.get<double>() >= low && v.get<double>() <= high))
        throw std::runtime_error(std::string(key) + ": expected a finite number between " +
                                 NumberText(low) + " and " + NumberText(high) + ", got " +
                                 (v.is_number() ? NumberText(v.get<double>()) : v.dump()));
    return v.get<float>();
}

float ReadNumber(const json& j, const char* key, float fallback, float low, float high) {
    return j.contains(key) ? ReadNumber(j[key], key, low, high) : fallback;
}

Vec2 ReadRange(const json& j, const char* key, Vec2 fallback, float low, float high) {
    if (!j.contains(key)) return fallback;
    const json& v = j[key];
    // A single number sets both ends, and Rand then returns it without drawing.
    if (v.is_number()) return Vec2(ReadNumber(v, key, low, high));
    if (v.is_array() && v.size() == 2)
        return {ReadNumber(v[0], key, low, high), ReadNumber(v[1], key, low, high)};
    throw std::runtime_error(std::string("'") + key + "' must be a number or [min, max]");
}

Color ReadColor(const json& v) {
    if (!v.is_string()) throw std::runtime_error("colours are \"#RRGGBB\" or \"#RRGGBBAA\"");
    std::string s = v.get<std::string>();
    if (s.size() != 7 && s.size() != 9) throw std::runtime_error("bad colour " + s);
    return Color::FromHex(s.c_str());
}

ParticleEmitter ParseEmitter(const json& j) {
    ParticleEmitter e;
    e.sprite = Sprites::Get(j.value("sprite", std::string("effects/dot")));
    e.burst = int(ReadNumber(j, "burst", 0, 0, 1000));
    e.rate = ReadNumber(j, "rate", 0, 0, 1000);
    e.duration = ReadNumber(j, "duration", 1, 1e-3f, 60);
    e.loop = j.value("loop", false);
    e.lifetime = ReadRange(j, "lifetime", {1, 1}, 1e-3f, 60);
    // A reversed pair such as [2, 1] becomes 2 to 2, so y is the longest life and can be used for
    // the capacity below.
    e.lifetime.y = std::max(e.lifetime.y, e.lifetime.x);
    e.speed = ReadRange(j, "speed", {0, 0}, -100, 100);
    e.direction = ReadNumber(j, "direction", 90, -3600, 3600);
    e.spread = ReadNumber(j, "spread", 360, 0, 3600);
    e.alignToObject = j.value("alignToObject", false);
    e.radius = ReadNumber(j, "radius", 0, 0, 100);
    e.gravity = ReadNumber(j, "gravity", 0, -1000, 1000);
    e.drag = ReadNumber(j, "drag", 0, 0, 1000);
    e.startSize = ReadRange(j, "startSize", {0.1f, 0.1f}, 0, 100);
    // Start and end sizes are drawn separately, so a particle keeps its size by default only when
    // startSize is a single number.
    e.endSize = ReadRange(j, "endSize", e.startSize, 0, 100);
    if (j.contains("startColor")) {
        e.startColors.clear();
        const json& c = j["startColor"];
        if (c.is_array())
            for (const json& one : c) e.startColors.push_back(ReadColor(one));
        else
            e.startColors.push_back(ReadColor(c));
        if (e.startColors.empty()) throw std::runtime_error("'startColor' is an empty list");
    }
    e.endColor = j.contains("endColor") ? ReadColor(j["endColor"]) : e.startColors.front();
    // Kept below 1 because OnLateUpdate divides by 1 - fadeFrom.
    e.fadeFrom = std::min(ReadNumber(j, "fadeFrom", 0, 0, 1), 0.999f);
    e.rotation = ReadRange(j, "rotation", {0, 0}, -3600, 3600);
    e.rotationSpeed = ReadRange(j, "rotationSpeed", {0, 0}, -36000, 36000);
    e.alignToVelocity = j.value("alignToVelocity", false);
    e.spin = ReadRange(j, "spin", {0, 0}, -100, 100);
    e.flicker = ReadNumber(j, "flicker", 0, 0, 1);
    // Enough slots for every particle that can be alive at once.
    int bursts = e.loop ? int(std::ceil(e.lifetime.y / e.duration)) + 1 : 1;
    // For a looping emitter with lifetime 2.5, duration 1, burst 10 and rate 20, there are 3 + 1 =
    // 4 bursts and 50 + 1 = 51 from the rate, so 40 + 51 = 91 slots. The extra one also keeps the
    // capacity above 0, which Emit needs for its remainders.
    int fromRate = int(std::ceil(e.rate * e.lifetime.y)) + 1;
    e.capacity = j.contains("maxParticles")
                     ? int(ReadNumber(j["maxParticles"], "maxParticles", 1, 4096))
                     : std::min(512, e.burst * bursts + fromRate);
    return e;
}

ParticlePreset ParsePreset(std::string name, const json& j) {
    ParticlePreset p;
    p.name = std::move(name);
    if (!j.is_object()) throw std::runtime_error("a preset is an object of emitter fields");
    if (j.contains("emitters")) {
        // Fields beside "emitters" are shared by every emitter unless it sets its own.
        json shared = j;
        shared.erase("emitters");
        for (const json& one : j["emitters"]) {
            json merged = shared;
            // The emitter's own fields overwrite shared ones whole; nested values are not merged.
            // An entry that is not an object throws, which rejects the preset.
            merged.update(one);
            p.emitters.push_back(ParseEmitter(merged));
        }
    } else {
        p.emitters.push_back(ParseEmitter(j));
    }
    if (p.emitters.empty()) throw std::runtime_error("no emitters");
    for (const ParticleEmitter& e : p.emitters) {
        // One looping emitter makes the whole preset loop; its duration is that of the longest
        // emitter.
        p.loop = p.loop || e.loop;
        p.duration = std::max(p.duration, e.duration);
        p.capacity += e.capacity;
    }
    return p;
}

struct PresetTable {
    std::unordered_map<std::string, std::unique_ptr<ParticlePreset>> byName;
    std::unordered_set<std::string> reported;
    bool loaded = false;

    void Load() {
        // Set before reading, so a missing or malformed file is not tried again at each lookup.
        loaded = true;
        const std::string file = "config/particles.json";
        auto j = Assets::LoadJson(file);
        if (!j) return;
        if (!j->contains("presets") || !(*j)["presets"].is_object()) {
            Log::Error("Malformed particle presets in " + Assets::Path(file) +
                       ": expected {\"presets\": {name: {...}}}");
            return;
        }
        for (auto& [name, body] : (*j)["presets"].items()) {
            try {
                // A preset that throws is logged and the others still load. The right side is
                // evaluated first, so the failure leaves no empty entry under the name.
                byName[name] = std::make_unique<ParticlePreset>(ParsePreset(name, body));
            } catch (const std::exception& e) {
                Log::Error("Malformed particle preset '" + name + "' in " + Assets::Path(file) +
                           ": " + e.what());
            }
        }
    }
};

PresetTable& Presets() {
    PresetTable& table = EngineContext::Current().kept.Get<PresetTable>();
    if (!table.loaded) table.Load();
    return table;
}

float Rand(Vec2 range) {
    // Equal ends use up no random number, so a fixed value does not shift the sequence for the
    // draws after it.
    return range.x == range.y ? range.x : Random::Looks().Range(range.x, range.y);
}
}  // namespace

const ParticlePreset* ParticleSystem::FindPreset(std::string_view name) {
    PresetTable& t = Presets();
    auto it = t.byName.find(std::string(name));
    if (it != t.byName.end()) return it->second.get();
    // insert reports whether the name is new, so a missing preset is logged once, not on each
    // Play.
    if (t.reported.insert(std::string(name)).second)
        Log::Error("No particle preset '" + std::string(name) + "' in config/particles.json");
    return nullptr;
}

// ---- Particle systems ----------------------------------------------------------------------

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::OnEnable() {
    world().JoinLateStep(*this);
    // Added in code and named just after: play once the name is there.
    playWhenNamed_ = playOnEnable && preset.empty();
    if (playOnEnable && !playWhenNamed_) Play();
}

void ParticleSystem::OnDisable() {
    Stop();
    Clear();
    finishedReported_ = true;  // switched off, not finished
}

bool ParticleSystem::Resolve() {
    // With no data the lookup is repeated on each call. A changed name also drops the living
    // particles, since their slots follow the previous preset's blocks.
    if (preset != resolvedName_ || !data_) {
        resolvedName_ = preset;
        Clear();
        data_ = preset.empty() ? nullptr : FindPreset(preset);
        if (!data_) return false;
    }
    Layout();
    return true;
}

void ParticleSystem::Layout() {
    // The array is grouped by emitter; it only grows (on the first Play of a bigger preset).
    if (particles_.size() < size_t(data_->capacity)) particles_.resize(size_t(data_->capacity));
    if (states_.size() != data_->emitters.size()) states_.resize(data_->emitters.size());
    // Each block starts where the one before ends: capacities 40, 91 and 10 give offsets 0, 40 and
    // 131. Simulate and OnLateUpdate walk the array with the same running sum.
    int offset = 0;
    for (size_t i = 0; i < states_.size(); ++i) {
        states_[i].offset = offset;
        offset += data_->emitters[i].capacity;
    }
}

void ParticleSystem::Play() {
    if (!Resolve()) return;
    // Particles still alive from an earlier Play are kept; only the emitters start over.
    for (EmitterState& s : states_) {
        s.elapsed = 0;
        s.carry = 1;  // a steady effect shows its first particle at once
        s.burstDone = false;
    }
    emitting_ = true;
    finishedReported_ = false;
    // Otherwise a replay after a move would strew its first particles along the way from the old
    // place.
    hasLastPosition_ = false;
}

void ParticleSystem::Stop() {
    // Living particles play out, and onFinished follows when the last is gone; only Clear removes
    // them at once.
    emitting_ = false;
    playWhenNamed_ = false;
}

void ParticleSystem::Clear() {
    for (Particle& p : particles_) p.life = 0;
    alive_ = 0;
}

// Starts count particles of one emitter, spread between from and to. Each takes a slot in that
// emitter's block, so a busy emitter cannot push out another's particles.
void ParticleSystem::Emit(int index, int count, const Vec3& from, const Vec3& to) {
    const ParticleEmitter& e = data_->emitters[size_t(index)];
    EmitterState& s = states_[size_t(index)];
    const Quat turn = transform().rotation();
    // A scaled-up object (a boss, a big fire) gets a bigger effect.
    const Vec3 lossy = glm::abs(transform().lossyScale());
    // An object scaled to zero in both x and y gets an effect of normal size.
    const float scale = std::max(lossy.x, lossy.y) > 0 ? std::max(lossy.x, lossy.y) : 1.f;
    for (int k = 0; k < count; ++k) {
        // A free slot, or (when all are taken) the one the search is at.
        int slot = s.offset + s.next % e.capacity;
        // The search starts after the slot last used and wraps round the block, so it usually ends
        // quickly and, when the block is full, overwrites slots in turn.
        for (int tries = 0; tries < e.capacity; ++tries) {
            int i = s.offset + (s.next + tries) % e.capacity;
            if (particles_[size_t(i)].life <= 0) {
                slot = i;
                break;
            }
        }
        s.next = (slot - s.offset + 1) % e.capacity;
        Particle& p = particles_[size_t(slot)];
        // Taking over a living particle's slot leaves the count as it is.
        if (p.life <= 0) ++alive_;

        // Four particles land at 0.125, 0.375, 0.625 and 0.875 of the path, evenly spaced across
        // steps too. A single one goes to the end.
        float f = count > 1 ? (k + 0.5f) / count : 1.f;  // spread along the step's path
        p.position = from + (to - from) * f;
        if (e.radius > 0) {
            float a = Random::Looks().Range(0.f, 360.f) * kDegToRad;
            // The square root spreads particles evenly over the disc: a quarter of the draws fall
            // below 0.25, and these land within half the radius, a quarter of the area.
            float r = e.radius * scale * std::sqrt(Random::Looks().Range(0.f, 1.f));
            p.position += Vec3(std::cos(a) * r, std::sin(a) * r, 0);
        }
        // The spread is centred on the direction: 90 with a spread of 60 gives angles from 60 to
        // 120 degrees.
        float angle = (e.direction + Random::Looks().Range(-0.5f, 0.5f) * e.spread) * kDegToRad;
        Vec3 dir(std::cos(angle), std::sin(angle), 0);
        if (e.alignToObject) dir = turn * dir;
        p.velocity = Vec2(dir) * Rand(e.speed) * scale;
        p.age = 0;
        p.life = Rand(e.lifetime);
        p.startSize = Rand(e.startSize) * scale;
        p.endSize = Rand(e.endSize) * scale;
        p.rotation = Rand(e.rotation);
        p.rotationSpeed = Rand(e.rotationSpeed);
        p.spin = Rand(e.spin);
        // A random phase keeps particles born together from flickering and spinning in step.
        p.phase = Random::Looks().Range(0.f, 6.2831853f);
        int pick =
            e.startColors.size() > 1 ? Random::Looks().Range(0, int(e.startColors.size())) : 0;
        p.startColor = e.startColors[size_t(pick)];
    }
}

void ParticleSystem::Simulate(float dt) {
    int offset = 0;
    for (const ParticleEmitter& e : data_->emitters) {
        // Exponential decay stays positive for any drag and does not depend on how time is cut:
        // two steps of dt / 2 slow a particle as much as one of dt.
        const float damping = e.drag > 0 ? std::exp(-e.drag * dt) : 1.f;
        for (int i = offset; i < offset + e.capacity; ++i) {
            Particle& p = particles_[size_t(i)];
            if (p.life <= 0) continue;
            p.age += dt;
            if (p.age >= p.life) {
                // Frees the slot for Emit, and the count must drop with it or the effect would not
                // finish.
                p.life = 0;
                --alive_;
                continue;
            }
            p.velocity.y += e.gravity * dt;
            p.velocity *= damping;
            p.position += Vec3(p.velocity * dt, 0);
        }
        offset += e.capacity;
    }
}

void ParticleSystem::OnLateUpdate() {
    if (playWhenNamed_ && !preset.empty()) {
        playWhenNamed_ = false;
        if (playOnEnable) Play();
    }
    // A finished effect costs nothing more. Until finishedReported_ is set the step goes on, so
    // that the end below is reached.
    if (!data_ || (!emitting_ && alive_ == 0 && finishedReported_)) return;
    Layout();  // cheap, and keeps up with a preset defined again meanwhile
    const float dt = world().time.deltaTime;
    // Before emitting, so new particles are first drawn at age 0 and where they were born.
    Simulate(dt);

    const Vec3 here = transform().position();
    if (emitting_) {
        // Without a previous position the path has no length and all particles start here.
        const Vec3 from = hasLastPosition_ ? lastPosition_ : here;
        bool any = false;
        for (size_t i = 0; i < states_.size(); ++i) {
            const ParticleEmitter& e = data_->emitters[i];
            EmitterState& s = states_[i];
            if (!e.loop && s.elapsed >= e.duration) continue;  // this emitter is done
            any = true;
            if (!s.burstDone) {
                s.burstDone = true;
                Emit(int(i), e.burst, here, here);
            }
            if (e.rate > 0) {
                // The fraction is carried over: at rate 30 and dt 0.02 each step adds 0.6, so from
                // 1 the carry becomes 1.6, which emits 1 and keeps 0.6; the next step reaches 1.2,
                // emits 1 and keeps 0.2.
                s.carry += e.rate * dt;
                int n = int(s.carry);
                s.carry -= float(n);
                Emit(int(i), n, from, here);
            }
            s.elapsed += dt;
            if (e.loop && s.elapsed >= e.duration) {
                // Subtracting instead of zeroing keeps the overshoot, so repeated bursts do not
                // drift: with duration 1, an elapsed 1.01 continues from 0.01.
                s.elapsed -= e.duration;
                s.burstDone = false;
            }
        }
        if (!any) emitting_ = false;
    }
    // Recorded even when not emitting, so the path covers one step only.
    lastPosition_ = here;
    hasLastPosition_ = true;

    // What to draw this frame.
    int offset = 0;
    for (const ParticleEmitter& e : data_->emitters) {
        for (int i = offset; i < offset + e.capacity; ++i) {
            Particle& p = particles_[size_t(i)];
            if (p.life <= 0) continue;
            float t = p.age / p.life;
            // The colour holds until fadeFrom, then moves to endColor over the rest of the life:
            // with fadeFrom 0.5, an age fraction of 0.75 is halfway.
            float fade = t <= e.fadeFrom ? 0.f : (t - e.fadeFrom) / (1 - e.fadeFrom);
            p.size = p.startSize + (p.endSize - p.startSize) * t;
            p.color = Color::Lerp(p.startColor, e.endColor, fade);
            if (e.flicker > 0) {
                // At full flicker the size swings by 30 percent either way and the alpha between
                // 65 and 100 percent of its value.
                p.size *= 1 + e.flicker * 0.3f * std::sin(p.phase + p.age * 31.f);
                p.color.a *=
                    1 - e.flicker * 0.35f * (0.5f + 0.5f * std::sin(p.phase * 1.7f + p.age * 23.f));
            }
            // A particle almost at rest has no usable direction, so it falls back to its own
            // rotation.
            if (e.alignToVelocity && glm::dot(p.velocity, p.velocity) > 1e-8f)
                p.angle = AngleOf(p.velocity) - 90.f;
            else
                p.angle = p.rotation + p.rotationSpeed * p.age;
            // The cosine of the turn squeezes the width like a coin seen spinning, with negative
            // values on the reverse side; a spin of 1 is one full turn a second.
            p.scaleX = p.spin != 0 ? std::cos(p.phase + p.age * p.spin * 6.2831853f) : 1.f;
        }
        offset += e.capacity;
    }

    if (!emitting_ && alive_ == 0 && !finishedReported_) {
        // Set before the call because onFinished may call Play, which clears it again; set
        // afterwards, it would hide the end of the new run.
        finishedReported_ = true;
        if (onFinished) onFinished();
    }
}
