// A frame is listed again only when something it is drawn from may have changed: a pose,
// a component coming alive or going, the screen, something that moves by itself (particles,
// a fading trail, a picture still being made or yet to prepare, a zoom settling) or the look
// of something drawn. A still title or pause panel then costs a check per step, not a listing.
#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

#include "platform/Effects.h"
#include "platform/EngineImpl.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/UI.h"
#include "platform/World.h"

namespace {
// Mixes the fields the painters read into one number: two looks that draw differently give
// two numbers but for a chance of one in 2^64.
class LookHash {
  public:
    void Add(uint64_t v) { h_ = (std::rotl(h_, 5) ^ v) * 0x9E3779B97F4A7C15ull; }
    void Add(const void* p) { Add(uint64_t(reinterpret_cast<uintptr_t>(p))); }
    void Add(float f) {
        uint32_t bits;  // the phone browser's standard library has no std::bit_cast yet
        std::memcpy(&bits, &f, sizeof bits);
        Add(uint64_t(bits));
    }
    void Add(bool b) { Add(uint64_t(b)); }
    void Add(int i) { Add(uint64_t(uint32_t(i))); }
    void Add(Vec2 v) { Add(v.x), Add(v.y); }
    void Add(const Vec3& v) { Add(v.x), Add(v.y), Add(v.z); }
    void Add(const Color& c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
    void Add(const std::string& s) { Add(uint64_t(std::hash<std::string>()(s))); }
    template <class... Fields>
    void AddAll(const Fields&... fields) {
        (Add(fields), ...);
    }
    uint64_t value() const { return h_; }

  private:
    uint64_t h_ = 0;
};
}  // namespace

FrameInputs Engine::Impl::Inputs(World& world) const {
    return {&world,        Transform::changes(), world.liveChanges(),
            Screen::width, Screen::height,       fastPaths};
}

bool Engine::Impl::SomethingMoves(World& world) const {
    // Pictures being made, or other scenery yet to prepare once the first frame is shown.
    if (!making.empty() || (presented && !prepared) || zoom != 1.f) return true;
    bool moves = false;
    world.ForEachActive<ParticleSystem>(
        [&moves](const ParticleSystem& p) { moves = moves || p.aliveCount() > 0; });
    world.ForEachActive<TrailRenderer>(
        [&moves](const TrailRenderer& t) { moves = moves || Fades(t); });
    return moves;
}

// A ribbon fades with the time its points have lived, unless they all lie on one point (a
// spear held still keeps adding its own place): then nothing of it is drawn.
bool Engine::Impl::Fades(const TrailRenderer& trail) {
    const auto& points = trail.points();
    if (points.empty()) return false;
    const Vec3 first = points.front().position;
    if (trail.emitting && trail.transform().position() != first) return true;
    return std::any_of(points.begin(), points.end(),
                       [&first](const TrailRenderer::Point& p) { return p.position != first; });
}

// Every field of a live component that the world and interface painters read. A field a
// painter starts to read belongs here too.
uint64_t Engine::Impl::Looks(World& world) {
    LookHash h;
    world.ForEachActive<Camera>(
        [&h](const Camera& c) { h.AddAll(&c, c.orthographicSize, c.background, c.viewOffset); });
    world.ForEachActive<SpriteRenderer>([&h](const SpriteRenderer& s) {
        h.AddAll(&s, s.sprite, s.color, s.flipX, s.sortingOrder);
    });
    world.ForEachActive<TextMesh>([&h](const TextMesh& t) {
        h.AddAll(&t, t.text, t.color, t.characterSize, t.sortingOrder, t.anchor);
    });
    world.ForEachActive<LineRenderer>([&h](const LineRenderer& l) {
        h.AddAll(&l, l.width, l.color, l.sortingOrder, int(l.points.size()));
        for (const Vec3& p : l.points) h.Add(p);
    });
    world.ForEachActive<Canvas>([&h](const Canvas& c) { h.AddAll(&c, c.sortingOrder); });
    world.ForEachActive<CanvasGroup>([&h](const CanvasGroup& g) { h.AddAll(&g, g.alpha); });
    world.ForEachActive<UIRect>(
        [&h](const UIRect& r) { h.AddAll(&r, r.size, r.pivot, r.fillCanvas, r.margin); });
    world.ForEachActive<UIImage>([&h](const UIImage& i) {
        h.AddAll(&i, i.sprite, i.color, i.radius, i.borderWidth, i.borderColor, i.fillAmount,
                 i.preserveAspect);
    });
    world.ForEachActive<UIText>([&h](const UIText& t) {
        h.AddAll(&t, t.text, t.color, t.fontSize, int(t.align), int(t.valign), t.shadow, t.outline,
                 t.minFontScale);
    });
    return h.value();
}

bool Engine::Impl::FrameMayHaveChanged(World& world) {
    if (!listedInputs || *listedInputs != Inputs(world) || SomethingMoves(world)) {
        listedLooks.reset();
        return true;
    }
    // The looks are known only from the second still frame on: the first is listed and
    // its looks kept.
    const uint64_t looks = Looks(world);
    if (listedLooks == looks) return false;
    listedLooks = looks;
    return true;
}

// Listing moves the camera by its shake and back: the inputs are read after it.
void Engine::Impl::NoteListed(World& world) {
    listedInputs = Inputs(world);
}
