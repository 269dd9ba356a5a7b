/*
 * JSON clip files become shared, read-only clip sets, cached by name in the engine context. Play
 * picks a clip, binds its paths to objects below the animator, applies the pose at time 0 and
 * fires the events there; after that OnLateUpdate moves the clock, samples the tracks and fires
 * the events passed. The bound arrays run parallel to the clip's tracks and events, so Bind must
 * follow a change of clip before posing or firing. A serial number raised by each successful Play
 * tells a running event loop that a handler has started another state.
 */
#include "platform/Animation.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "platform/AssetJson.h"
#include "platform/Assets.h"
#include "platform/EngineContext.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

// Times and values are paired by index and sorted by time before use. An empty channel leaves its
// property of the object untouched.
template <class V>
struct AnimationChannel {
    std::vector<float> times;
    std::vector<V> values;
    bool empty() const { return times.empty(); }
};

struct AnimationTrack {
    std::string path;
    std::vector<std::string> names;  // the path split at '/'
    AnimationChannel<Vec2> position, scale;
    AnimationChannel<float> rotation;
};

struct AnimationEventKey {
    float t = 0;
    std::string name;
    // An empty target means the animator's own object.
    std::string target;
    std::vector<std::string> names;
};

struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEventKey> events;  // by time
};

struct AnimationClipSet {
    std::string defaultState;
    // Animators keep raw pointers to clips in this vector, so it must not change once the set is
    // shared.
    std::vector<AnimationClip> clips;
};

namespace {
using json = AssetJson;

// Empty parts are skipped: "Arm//Hand/" gives Arm and Hand, and an empty path gives no names,
// which FindByPath takes as the root itself.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) names.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return names;
}

Vec2 ReadVec2(const json& j) {
    if (!j.is_array() || j.size() != 2) j.Fail("[x, y]");
    return {j[0].get<float>(), j[1].get<float>()};
}

template <class V>
void SortChannel(AnimationChannel<V>& c) {
    // Indices are sorted instead of the times, so each value moves with its own time. The stable
    // sort keeps keys with equal times in file order, which Sample relies on for a sudden jump.
    std::vector<size_t> order(c.times.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return c.times[a] < c.times[b]; });
    AnimationChannel<V> sorted;
    for (size_t i : order) {
        sorted.times.push_back(c.times[i]);
        sorted.values.push_back(c.values[i]);
    }
    c = std::move(sorted);
}

AnimationClip ParseClip(const json& j) {
    AnimationClip clip;
    clip.name = j["name"].get<std::string>();
    clip.loop = j.value("loop", false);
    float lastKey = 0;
    if (j.contains("tracks")) {
        for (const json& jt : j["tracks"]) {
            AnimationTrack track;
            track.path = jt.value("path", std::string());
            track.names = SplitPath(track.path);
            for (const json& k : jt["keys"]) {
                float t = k["t"].get<float>();
                // Every key counts toward the length, even one that sets no property.
                lastKey = std::max(lastKey, t);
                if (k.contains("pos")) {
                    track.position.times.push_back(t);
                    track.position.values.push_back(ReadVec2(k["pos"]));
                }
                if (k.contains("rot")) {
                    track.rotation.times.push_back(t);
                    track.rotation.values.push_back(k["rot"].get<float>());
                }
                if (k.contains("scale")) {
                    track.scale.times.push_back(t);
                    track.scale.values.push_back(ReadVec2(k["scale"]));
                }
            }
            SortChannel(track.position);
            SortChannel(track.rotation);
            SortChannel(track.scale);
            clip.tracks.push_back(std::move(track));
        }
    }
    if (j.contains("events")) {
        for (const json& je : j["events"]) {
            AnimationEventKey e;
            e.t = je["t"].get<float>();
            e.name = je["name"].get<std::string>();
            e.target = je.value("target", std::string());
            e.names = SplitPath(e.target);
            clip.events.push_back(std::move(e));
        }
        // FireEvents stops at the first event past its range, so the events must be in time order.
        std::stable_sort(
            clip.events.begin(), clip.events.end(),
            [](const AnimationEventKey& a, const AnimationEventKey& b) { return a.t < b.t; });
    }
    // Without a stated length the clip ends at its last track key. Event times do not count, so a
    // clip with events alone gets length 0.
    clip.length = j.contains("length") ? j["length"].get(0.f, 3600.f) : lastKey;
    return clip;
}

std::shared_ptr<const AnimationClipSet> ParseClipSet(const json& j) {
    auto set = std::make_shared<AnimationClipSet>();
    set->defaultState = j.value("default", std::string());
    for (const json& jc : j["clips"]) set->clips.push_back(ParseClip(jc));
    return set;
}

// Every clip set read so far, by name; a file that could not be read is kept as null so
// its error is logged once.
struct ClipSets {
    std::unordered_map<std::string, std::shared_ptr<const AnimationClipSet>> byName;
};
std::unordered_map<std::string, std::shared_ptr<const AnimationClipSet>>& ClipCache() {
    return EngineContext::Current().kept.Get<ClipSets>().byName;
}

// A clip set that cannot be read is reported (file, place, what was expected) and left out:
// its animators stand still and the game plays on.
std::shared_ptr<const AnimationClipSet> ParseOrLog(const std::function<json()>& read) {
    try {
        // The read runs inside the try, so an asset error from loading is handled like one from
        // parsing.
        return ParseClipSet(read());
    } catch (const AssetError& e) {
        Log::Error(std::string("Malformed animation clips: ") + e.what());
        return nullptr;
    }
}

std::shared_ptr<const AnimationClipSet> LoadClipSet(const std::string& name) {
    auto& cache = ClipCache();
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    std::string file = "animations/" + name + ".json";
    std::shared_ptr<const AnimationClipSet> set;
    set = ParseOrLog([&] { return AssetJson::Load(file); });
    cache[name] = set;
    return set;
}

template <class V>
V Lerp(const V& a, const V& b, float f) {
    return a + (b - a) * f;
}

// Turns the shorter way round: from 350 to 10 the difference of -340 becomes 20, and halfway is
// 360. fmod leaves the difference within one turn, so a single correction is enough.
float LerpAngle(float a, float b, float f) {
    float d = std::fmod(b - a, 360.f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return a + d * f;
}

template <class V, class L>
V Sample(const AnimationChannel<V>& c, float t, L lerp) {
    const auto& ts = c.times;
    // Times outside the keys hold the first or last value. The channel must not be empty, which
    // ApplyPose checks before calling.
    if (t <= ts.front()) return c.values.front();
    if (t >= ts.back()) return c.values.back();
    // With keys at 0, 0.5 and 1, time 0.75 gives i = 2 and f = 0.5. Between two middle keys at the
    // same time, the search lands past both, so the later one takes over at that moment.
    size_t i =
        size_t(std::upper_bound(ts.begin(), ts.end(), t) - ts.begin());  // ts[i-1] <= t < ts[i]
    float span = ts[i] - ts[i - 1];
    float f = span > 0 ? (t - ts[i - 1]) / span : 1.f;
    return lerp(c.values[i - 1], c.values[i], f);
}

// Each name is looked for among direct children only, and the first living match wins, so with
// siblings of the same name the later ones are not reached.
GameObject* FindByPath(GameObject& root, const std::vector<std::string>& names) {
    GameObject* at = &root;
    for (const std::string& n : names) {
        GameObject* next = nullptr;
        for (Transform* child : at->transform().children())
            if (child->gameObject().name == n && child->gameObject().Exists()) {
                next = &child->gameObject();
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

}  // namespace

Animator::~Animator() = default;

void Animator::OnCreate() {
    Resolve();
}

void Animator::OnEnable() {
    world().JoinLateStep(*this);
    // Remembers an animator enabled before it was given clips, so that OnLateUpdate can start the
    // default state later.
    defaultPending_ = state_.empty() && clipSet.empty();
    // An animator switched on again already has a state, so it goes on from where it stood instead
    // of starting over.
    if (state_.empty() && Resolve() && !clips_->defaultState.empty()) Play(clips_->defaultState);
}

bool Animator::DefineClipSet(std::string_view name, std::string_view text) {
    std::string where = "clip set '" + std::string(name) + "'";
    auto set = ParseOrLog([&] { return AssetJson::Parse(text, where); });
    if (!set) return false;
    // Replaces the cached set of that name. Animators using the old one keep it alive through
    // their shared pointer until their next Resolve; text that fails to parse leaves the cache as
    // it was.
    ClipCache()[std::string(name)] = set;
    return true;
}

bool Animator::Resolve() {
    if (clipSet.empty()) {
        clips_.reset();
        resolvedName_.clear();
        return false;
    }
    auto set = LoadClipSet(clipSet);
    // The pointer is compared as well as the name, so a set redefined under the same name is
    // noticed. The current clip belongs to the old set and has to be dropped with it.
    if (set != clips_ || resolvedName_ != clipSet) {
        clips_ = set;
        resolvedName_ = clipSet;
        clip_ = nullptr;
        playing_ = false;
    }
    return clips_ != nullptr;
}

const AnimationClip* Animator::FindClip(std::string_view state) const {
    if (!clips_) return nullptr;
    for (const AnimationClip& c : clips_->clips)
        if (c.name == state) return &c;
    return nullptr;
}

float Animator::StateLength(std::string_view state) {
    const AnimationClip* c = Resolve() ? FindClip(state) : nullptr;
    // An unknown state and a clip of no length both give 0.
    return c ? c->length : 0.f;
}

void Animator::Play(std::string_view state) {
    if (!Resolve()) return;  // the missing or broken file was reported when it was read
    const AnimationClip* clip = FindClip(state);
    if (!clip) {
        // Each missing name is reported once per animator, since a game may ask for it again and
        // again. The state asked for is ignored and the current one is kept.
        if (std::find(warned_.begin(), warned_.end(), state) == warned_.end()) {
            warned_.emplace_back(state);
            Log::Warning("Animator on " + gameObject().name + ": no state '" + std::string(state) +
                         "' in animations/" + clipSet + ".json");
        }
        return;
    }
    // Raised even when the same state is played again, so an event loop still running for the
    // earlier play stops.
    ++serial_;
    clip_ = clip;
    if (state_ != state) state_ = state;
    time_ = 0;
    // A clip of length 0 that does not loop is a still pose: it is applied once below and needs no
    // further steps.
    playing_ = clip->length > 0 || clip->loop;
    Bind();
    ApplyPose(0);
    // Events at time 0 must fire here because a normal step leaves out its starting time. This
    // comes last since a handler may itself call Play.
    if (isActiveAndEnabled()) FireEvents(0, 0, true);
}

// Paths are looked up once per Play, not at each step, so an object added later under an animated
// path is picked up only by the next Play. A path not found leaves a null entry, which posing and
// firing skip.
void Animator::Bind() {
    tracks_.resize(clip_->tracks.size());
    for (size_t i = 0; i < tracks_.size(); ++i) {
        const AnimationTrack& t = clip_->tracks[i];
        GameObject* o = FindByPath(gameObject(), t.names);
        tracks_[i].object = o;
        if (!o && std::find(warned_.begin(), warned_.end(), t.path) == warned_.end()) {
            warned_.push_back(t.path);
            Log::Warning("Animator on " + gameObject().name + ": clip '" + clip_->name +
                         "' animates '" + t.path + "', which is not there");
        }
    }
    eventTargets_.resize(clip_->events.size());
    for (size_t i = 0; i < eventTargets_.size(); ++i) {
        const AnimationEventKey& e = clip_->events[i];
        GameObject* o = FindByPath(gameObject(), e.names);
        eventTargets_[i].object = o;
        if (!o && std::find(warned_.begin(), warned_.end(), e.target) == warned_.end()) {
            warned_.push_back(e.target);
            Log::Warning("Animator on " + gameObject().name + ": event '" + e.name + "' targets '" +
                         e.target + "', which is not there");
        }
    }
}

void Animator::ApplyPose(float t) {
    for (size_t i = 0; i < tracks_.size(); ++i) {
        GameObject* o = tracks_[i].object.get();
        if (!o) continue;
        const AnimationTrack& track = clip_->tracks[i];
        Transform& tr = o->transform();
        if (!track.position.empty()) {
            Vec2 p = Sample(track.position, t, Lerp<Vec2>);
            // Clips move x and y only; the object's own depth is kept.
            Vec3 local = tr.localPosition();
            tr.SetLocalPosition({p.x, p.y, local.z});
        }
        if (!track.rotation.empty()) {
            float z = Sample(track.rotation, t, LerpAngle);
            Quat q = tr.localRotation();
            // With x and y of the quaternion near zero the object is turned about z alone, so its
            // rotation can be replaced outright.
            if (std::fabs(q.x) < 1e-6f && std::fabs(q.y) < 1e-6f) {
                tr.SetLocalRotation(glm::angleAxis(z * kDegToRad, Vec3(0, 0, 1)));
            } else {
                // Keep a mirror turn about y (or any tilt) and set only the z angle.
                Vec3 e = tr.localEulerAngles();
                tr.SetLocalEulerAngles({e.x, e.y, z});
            }
        }
        if (!track.scale.empty()) {
            Vec2 s = Sample(track.scale, t, Lerp<Vec2>);
            tr.SetLocalScale({s.x, s.y, tr.localScale().z});
        }
    }
}

// Covers the times after from up to and including to. For steps 0.1 to 0.2 and 0.2 to 0.3, an
// event at 0.2 fires in the first and not again in the second; includeFrom adds the starting time
// for a fresh start or a new round.
void Animator::FireEvents(float from, float to, bool includeFrom) {
    if (!clip_ || clip_->events.empty()) return;
    auto hold = clips_;  // a handler may switch clip sets; this clip stays alive meanwhile
    const AnimationClip* clip = clip_;
    const unsigned serial = serial_;
    for (size_t i = 0; i < clip->events.size(); ++i) {
        const AnimationEventKey& e = clip->events[i];
        if (e.t > to) break;
        if (e.t < from || (!includeFrom && e.t == from)) continue;
        GameObject* target = e.names.empty() ? &gameObject() : eventTargets_[i].object.get();
        if (!target) continue;
        const auto& components = target->components();
        // Goes by index and reads the size anew each time, because a handler may add components
        // and an iterator could then be invalid.
        for (size_t c = 0; c < components.size(); ++c) {
            Component* comp = components[c].get();
            if (!comp->Exists()) continue;
            comp->OnAnimationEvent(e.name);
            // The handler played another state, or switched this animator off.
            if (serial_ != serial || !Exists() || !isActiveAndEnabled()) return;
        }
    }
}

void Animator::OnLateUpdate() {
    if (defaultPending_ && !clipSet.empty()) {
        // Added in code and given its clips just after: start the default state now.
        defaultPending_ = false;
        if (state_.empty() && Resolve() && !clips_->defaultState.empty()) {
            Play(clips_->defaultState);
            return;
        }
    }
    if (!playing_ || !clip_) return;
    float dt = world().time.deltaTime * speed;
    // A speed of zero or below halts the clip, as it cannot play backwards; written this way, the
    // test also stops on NaN.
    if (!(dt > 0)) return;
    const float length = clip_->length;
    const float start = time_;
    float end = time_ + dt;
    int wraps = 0;
    if (clip_->loop && length > 0) {
        if (end >= length) {
            // With length 0.5, a step of 0.3 from 0.4 reaches 0.7: one wrap, and the clock goes on
            // at 0.2.
            wraps = int(end / length);
            end -= float(wraps) * length;
            // Rounding can leave the remainder just outside the clip, so it is set back to the
            // start.
            if (end < 0 || end >= length) end = 0;
        }
    } else if (end >= length) {
        // A clip that does not loop stops exactly on its end, so the last pose stays and events
        // placed there still fire below.
        end = length;
        playing_ = false;
    }
    time_ = end;
    // The pose comes before the events, so handlers see the objects where this step puts them.
    ApplyPose(end);

    const unsigned serial = serial_;
    if (wraps == 0) {
        FireEvents(start, end, false);
        return;
    }
    // To the end of the clip, whole extra rounds (a very fast animator), then the rest.
    FireEvents(start, length, false);
    // Three wraps mean two whole rounds between the first and last parts. The limit of 4 allows at
    // most three such rounds, so a huge step cannot fire events without end.
    for (int i = 1; i < std::min(wraps, 4) && serial_ == serial; ++i) FireEvents(0, length, true);
    // The new round includes time 0, so events at the very start fire on each loop.
    if (serial_ == serial) FireEvents(0, end, true);
}
