// What our physics layer costs on top of Box2D: N ragdolls (a static body on the character
// and 10 dynamic parts under it, 9 hinges, built from GameObjects and our components, half of
// them facing left) fall from staggered heights
// onto a row of ground boxes (parts meet the ground, not each other, as in the game). The same
// bodies, shapes, joints and starting poses are built once more straight in Box2D, and both worlds
// are stepped in turns (each first every other step), so each size prints our full step (posing,
// step, sweep, contacts, write-back) against the bare step, for the median of five rounds:
//   ragdolls N: ours X ms, raw Y ms, ratio R (rounds lowest-highest)
// The sizes up to 200 start stacked in rows of 40; last, 300 start side by side in one row, as
// the game spreads its characters:
//   ragdolls 300 in one row: ...
// Heap allocations during our steps once warm, and how far apart the two worlds end (they stay
// bit for bit alike), go to stderr.
#include <box2d/box2d.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/Physics.h"
#include "platform/World.h"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kPartLayer = 8, kRootLayer = 9;

enum class Shape { Box, Circle, Capsule };

struct PartShape {
    const char* name;
    int parent;  // index into kParts, -1: the character root
    Vec2 pos;
    float rot;
    Shape shape;
    Vec2 size;  // box and capsule size, or (radius, 0)
    Vec2 offset;
    bool hinge;
    bool limits;
    float lower, upper;
};

// The game's figure: origins at the joints, limbs hanging down, limits as the game has them.
const PartShape kParts[] = {
    {"body", -1, {0, -0.03f}, 0, Shape::Box, {0.28f, 0.48f}, {0, 0}, false, false, 0, 0},
    {"head", 0, {0, 0.23f}, 0, Shape::Circle, {0.2f, 0}, {0, 0.18f}, true, true, 0, 45},
    {"leftArm",
     0,
     {0.025f, 0.18f},
     15,
     Shape::Capsule,
     {0.09f, 0.22f},
     {0, -0.08f},
     true,
     false,
     0,
     0},
    {"rightArm",
     0,
     {-0.01f, 0.17f},
     7,
     Shape::Capsule,
     {0.09f, 0.22f},
     {0, -0.08f},
     true,
     false,
     0,
     0},
    {"leftHand",
     2,
     {0, -0.16f},
     10,
     Shape::Capsule,
     {0.09f, 0.25f},
     {0, -0.11f},
     true,
     true,
     45,
     -45},
    {"rightHand",
     3,
     {0, -0.16f},
     8,
     Shape::Capsule,
     {0.09f, 0.25f},
     {0, -0.11f},
     true,
     true,
     45,
     -45},
    {"leftLeg",
     0,
     {-0.03f, -0.212f},
     -7,
     Shape::Capsule,
     {0.12f, 0.29f},
     {0, -0.115f},
     true,
     false,
     0,
     0},
    {"rightLeg",
     0,
     {0.015f, -0.212f},
     6,
     Shape::Capsule,
     {0.12f, 0.29f},
     {0, -0.115f},
     true,
     false,
     0,
     0},
    {"leftLegBot",
     6,
     {0, -0.23f},
     3,
     Shape::Capsule,
     {0.11f, 0.33f},
     {0, -0.14f},
     true,
     true,
     -70,
     -110},
    {"rightLegBot",
     7,
     {0, -0.23f},
     -3,
     Shape::Capsule,
     {0.11f, 0.33f},
     {0, -0.14f},
     true,
     true,
     -70,
     -110},
};
constexpr int kPartCount = sizeof(kParts) / sizeof(kParts[0]);
constexpr Vec2 kRootBox{0.1f, 0.1f};
constexpr Vec2 kGroundBox{1.2f, 0.3f};

// Where ragdolls start: stacked, rows of 40 above each other (Box2D's own pairs grow about
// quadratically as the piles meet), or all in one row, as the game spreads its characters.
enum class Layout { Stacked, OneRow };

Vec2 StartOf(int i, Layout layout) {
    if (layout == Layout::OneRow) return {i * 0.5f, 1.5f + (i % 3) * 0.35f};
    return {(i % 40) * 0.5f, 1.5f + (i / 40) * 1.6f + (i % 3) * 0.35f};
}
float GroundX(int i) {
    return -1 + i * kGroundBox.x;
}
// Ground boxes from x = -1 to past the last ragdoll.
int GroundCount(int n, Layout layout) {
    const float last = layout == Layout::OneRow ? (n - 1) * 0.5f : 19.5f;
    return int(std::ceil((last + 2) / kGroundBox.x)) + 1;
}

void AddShape(GameObject& o, Shape shape, Vec2 size, Vec2 offset) {
    if (shape == Shape::Box) {
        auto& c = o.AddComponent<BoxCollider2D>();
        c.size = size, c.offset = offset;
    } else if (shape == Shape::Circle) {
        auto& c = o.AddComponent<CircleCollider2D>();
        c.radius = size.x, c.offset = offset;
    } else {
        auto& c = o.AddComponent<CapsuleCollider2D>();
        c.size = size, c.offset = offset;
    }
}

// A body of the bare world, built from the same object: its pose and its shapes.
struct Part {
    GameObject* object;
    Shape shape;
    Vec2 size, offset;
    int layer;
    int connected = -1;  // index of the part it hangs from
    const PartShape* def = nullptr;
};

void BuildOurs(World& world, int n, Layout layout, std::vector<Part>& parts) {
    Physics2D::ResetLayerCollisions();
    // The game's matrix: parts meet neither each other nor the root bodies.
    Physics2D::IgnoreLayerCollision(kPartLayer, kPartLayer);
    Physics2D::IgnoreLayerCollision(kPartLayer, kRootLayer);
    for (int g = 0; g < GroundCount(n, layout); ++g) {
        GameObject& ground = world.CreateObject("ground");
        ground.transform().SetPosition({GroundX(g), 0, 0});
        ground.AddComponent<Rigidbody2D>().SetBodyType(BodyType::Static);
        ground.AddComponent<BoxCollider2D>().size = kGroundBox;
    }
    for (int i = 0; i < n; ++i) {
        GameObject& root = world.CreateObject("character");
        Vec2 at = StartOf(i, layout);
        root.transform().SetPosition({at.x, at.y, 0});
        if (i % 2) root.transform().SetEulerAngles({0, 180, 0});  // facing left
        root.layer = kRootLayer;
        // The character's own body stays where the game puts it (posed every step); the
        // parts under it are the ones that fall.
        root.AddComponent<Rigidbody2D>().SetBodyType(BodyType::Static);
        root.AddComponent<BoxCollider2D>().size = kRootBox;
        size_t first = parts.size();
        parts.push_back({&root, Shape::Box, kRootBox, {}, kRootLayer});
        for (const PartShape& def : kParts) {
            GameObject* parent = def.parent < 0 ? &root : parts[first + 1 + def.parent].object;
            GameObject& o = world.CreateObject(def.name, &parent->transform());
            o.transform().SetLocalPosition({def.pos.x, def.pos.y, 0});
            o.transform().SetLocalEulerAngles({0, 0, def.rot});
            o.layer = kPartLayer;
            o.AddComponent<Rigidbody2D>();
            AddShape(o, def.shape, def.size, def.offset);
            Part part{&o, def.shape, def.size, def.offset, kPartLayer};
            part.def = &def;
            if (def.hinge) {
                part.connected = int(first + 1 + def.parent);
                auto& hinge = o.AddComponent<HingeJoint2D>();
                hinge.connectedBody = parts[part.connected].object->GetComponent<Rigidbody2D>();
                hinge.useLimits = def.limits;
                hinge.lowerAngle = def.lower;
                hinge.upperAngle = def.upper;
                hinge.breakForce = 1e6f;  // checked every step, never reached
            }
            parts.push_back(part);
        }
    }
}

b2Filter FilterFor(int layer) {
    b2Filter f;
    f.categoryBits = layer == kPartLayer ? 0x2 : (layer == kRootLayer ? 0x4 : 0x1);
    f.maskBits = layer == kPartLayer ? 0x1 : (layer == kRootLayer ? 0x5 : 0xffff);
    return f;
}

void AddRawFixture(b2Body* body, const b2Shape& shape, int layer) {
    b2FixtureDef def;
    def.shape = &shape;
    def.friction = 0.4f;
    def.density = 1;
    def.filter = FilterFor(layer);
    body->CreateFixture(&def);
}

// The same world straight in Box2D, made in the order our layer makes it: the empty anchor
// body our hinges may hold on to, every body (the ground first), then every body's shapes
// (polygons before circles), the masses, then the hinges. Bodies stand at the objects'
// starting poses, shapes where the objects show them (mirrored ones mirrored), hinges with
// sorted (and mirrored) limits.
std::vector<b2Body*> BuildRaw(b2World& raw, const std::vector<Part>& parts, int groundCount) {
    b2BodyDef anchor;
    raw.CreateBody(&anchor);
    std::vector<b2Body*> grounds, bodies;
    for (int g = 0; g < groundCount; ++g) {
        b2BodyDef def;
        def.position.Set(GroundX(g), 0);
        grounds.push_back(raw.CreateBody(&def));
    }
    std::vector<Mat4> worlds;
    std::vector<bool> mirrored;
    for (const Part& p : parts) {
        const Mat4 w = p.object->transform().WorldMatrix();
        b2BodyDef def;
        def.type = p.def ? b2_dynamicBody : b2_staticBody;
        def.position.Set(w[3][0], w[3][1]);
        def.angle = std::atan2(w[0][1], w[0][0]);
        bodies.push_back(raw.CreateBody(&def));
        worlds.push_back(w);
        mirrored.push_back(w[0][0] * w[1][1] - w[1][0] * w[0][1] < 0);
    }
    for (b2Body* ground : grounds) {
        // Corners in the order our boxes give them, so contacts meet the same edges first.
        const float hx = kGroundBox.x / 2, hy = kGroundBox.y / 2;
        const b2Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
        b2PolygonShape box;
        box.Set(corners, 4);
        AddRawFixture(ground, box, 0);
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        const Part& p = parts[i];
        b2Body* body = bodies[i];
        const Mat4& w = worlds[i];
        const b2Transform frame = body->GetTransform();
        auto local = [&](Vec2 q) {  // turned, then moved by the offset from the body
            q += p.offset;
            const b2Vec2 turned(w[0][0] * q.x + w[1][0] * q.y, w[0][1] * q.x + w[1][1] * q.y);
            const b2Vec2 offset(w[3][0] - frame.p.x, w[3][1] - frame.p.y);
            return b2MulT(frame.q, turned + offset);
        };
        auto box = [&](Vec2 half) {
            b2Vec2 v[4] = {local({-half.x, -half.y}), local({half.x, -half.y}),
                           local({half.x, half.y}), local({-half.x, half.y})};
            b2PolygonShape shape;
            shape.Set(v, 4);
            AddRawFixture(body, shape, p.layer);
        };
        auto circle = [&](Vec2 centre, float r) {
            b2CircleShape shape;
            shape.m_p = local(centre);
            shape.m_radius = r;
            AddRawFixture(body, shape, p.layer);
        };
        if (p.shape == Shape::Box) {
            box(p.size * 0.5f);
        } else if (p.shape == Shape::Circle) {
            circle({0, 0}, p.size.x);
        } else {  // upright capsules: the box between two circles, then the circles
            float r = p.size.x / 2, half = p.size.y / 2 - r;
            box({r, half});
            circle({0, half}, r);
            circle({0, -half}, r);
        }
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i].def) continue;
        // Mass 1 with the shapes' centre and spread, as our bodies have by default.
        b2MassData md;
        bodies[i]->GetMassData(&md);
        const float mass = 1, c2 = b2Dot(md.center, md.center);
        md.I = (md.I - md.mass * c2) * (mass / md.mass) + mass * c2;
        md.mass = mass;
        bodies[i]->SetMassData(&md);
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        const Part& p = parts[i];
        if (p.connected < 0) continue;
        b2RevoluteJointDef def;
        def.Initialize(bodies[p.connected], bodies[i], bodies[i]->GetPosition());
        float lo = std::min(p.def->lower, p.def->upper) * kDegToRad;
        float hi = std::max(p.def->lower, p.def->upper) * kDegToRad;
        if (mirrored[i]) std::swap(lo, hi), lo = -lo, hi = -hi;
        def.enableLimit = p.def->limits;
        def.lowerAngle = lo;
        def.upperAngle = hi;
        raw.CreateJoint(&def);
    }
    return bodies;
}

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// One round: both worlds built afresh and stepped `steps` times.
struct Round {
    double ours, raw;  // ms per step
    long long allocations;
    int bodies;
    float drift;  // how far apart any part of the two worlds ends
};

Round RunRound(int n, Layout layout, int steps) {
    World world;
    std::vector<Part> parts;
    parts.reserve(size_t(n) * (kPartCount + 1));
    BuildOurs(world, n, layout, parts);
    b2World raw(b2Vec2(Physics2D::gravity.x, Physics2D::gravity.y));
    const std::vector<b2Body*> rawBodies = BuildRaw(raw, parts, GroundCount(n, layout));
    const float dt = world.time.deltaTime;
    world.Step();  // makes every body, fixture and hinge
    raw.Step(dt, Physics2D::velocityIterations, Physics2D::positionIterations);

    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, bare{};
    long long allocations = 0;
    auto stepOurs = [&] {
        auto t0 = Clock::now();
        long long before = gAllocations.load();
        world.Step();
        allocations += gAllocations.load() - before;
        ours += Clock::now() - t0;
    };
    auto stepRaw = [&] {
        auto t0 = Clock::now();
        raw.Step(dt, Physics2D::velocityIterations, Physics2D::positionIterations);
        bare += Clock::now() - t0;
    };
    for (int s = 0; s < steps; ++s) {
        // In turns, and each first every other step: whichever goes second finds its data
        // still in the caches less often, which alone makes two bare worlds 5-9 % apart.
        if (s % 2)
            stepOurs(), stepRaw();
        else
            stepRaw(), stepOurs();
    }
    float drift = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const Vec3 p = parts[i].object->transform().position();
        const b2Vec2 q = rawBodies[i]->GetPosition();
        drift = std::max(drift, std::hypot(p.x - q.x, p.y - q.y));
    }
    return {Ms(ours) / steps, Ms(bare) / steps, allocations, PhysicsWorld::Of(world).bodyCount(),
            drift};
}

// Five rounds of n ragdolls; a busy machine slows single rounds of either world, so the
// median round is the figure.
void Measure(int n, Layout layout, const char* label) {
    const int steps = 300, rounds = 5;
    std::vector<Round> all;
    for (int r = 0; r < rounds; ++r) all.push_back(RunRound(n, layout, steps));
    std::sort(all.begin(), all.end(),
              [](const Round& a, const Round& b) { return a.ours / a.raw < b.ours / b.raw; });
    const Round& m = all[rounds / 2];
    std::printf("ragdolls %d%s: ours %.3f ms, raw %.3f ms, ratio %.2f (rounds %.2f-%.2f)\n", n,
                label, m.ours, m.raw, m.ours / m.raw, all.front().ours / all.front().raw,
                all.back().ours / all.back().raw);
    std::fflush(stdout);
    float drift = 0;
    long long allocations = 0;
    for (const Round& r : all) drift = std::max(drift, r.drift), allocations += r.allocations;
    std::fprintf(stderr,
                 "ragdolls %d%s: %lld heap allocations in %d steps of ours (%d bodies), "
                 "parts at most %.6f apart\n",
                 n, label, allocations, rounds * steps, m.bodies, drift);
}

}  // namespace

// With the argument `row`, only the row of 300 (quicker when profiling the layer there).
int main(int argc, char** argv) {
    const bool rowOnly = argc > 1 && std::strcmp(argv[1], "row") == 0;
    if (!rowOnly)
        for (int n : {10, 25, 50, 100, 200}) Measure(n, Layout::Stacked, "");
    Measure(300, Layout::OneRow, " in one row");
    Physics2D::ResetLayerCollisions();
    return 0;
}
