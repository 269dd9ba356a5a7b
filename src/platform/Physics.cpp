// Box2D behind the physics components.
//
// Box2D is locked while it steps, and game code wants to set a component's fields right after
// AddComponent, so bodies, fixtures and joints are made (and switched off) at the start of the
// next physics step, in that order. Type changes and the simulated switch apply at once unless
// Box2D is stepping. Contacts found in the step are queued and handed out after it.
//
// Every body keeps the world matrix of its object as physics last saw it, so each step walks
// the bodies parents first and reuses the parent's matrix instead of walking up the hierarchy
// again for every part.
#include "platform/Physics.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <utility>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace {

uint32_t gIgnore[32] = {};  // bit b of gIgnore[a]: layers a and b do not meet
unsigned gLayerVersion = 1;
uint64_t gBodyOrder = 0;

int LayerIndex(int layer) {
    return layer < 0 ? 0 : (layer > 31 ? 31 : layer);
}
bool LayersMeet(int a, int b) {
    return ((gIgnore[LayerIndex(a)] >> LayerIndex(b)) & 1u) == 0;
}

b2Vec2 ToB2(const Vec2& v) {
    return {v.x, v.y};
}
Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

// The pose a body takes from its object's world matrix: the position, the angle the object's
// x axis shows on screen, and whether the object is mirrored.
struct Frame {
    b2Vec2 p;
    float angle;
    bool mirrored;
};

Frame FrameOf(const Mat4& w) {
    float det = w[0][0] * w[1][1] - w[1][0] * w[0][1];
    return {{w[3][0], w[3][1]}, std::atan2(w[0][1], w[0][0]), det < 0};
}

b2Transform XfOf(const Frame& f) {
    return b2Transform(f.p, b2Rot(f.angle));
}

// The angle a + 2πk nearest to `near`, so a body posed from its object never jumps a turn
// (a hinge measures the bodies' angles as they are, turns included).
float UnwrapNear(float a, float near) {
    const float turn = 2 * b2_pi;
    return a + turn * std::round((near - a) / turn);
}

// A point of an object's own space, seen from a body's frame. It is turned, then moved by
// the object's offset from the body, never through world coordinates: a shape on the body's
// own object keeps its exact size wherever the body stands.
b2Vec2 ToBody(const b2Transform& body, const Mat4& object, const Vec2& p) {
    const b2Vec2 turned(object[0][0] * p.x + object[1][0] * p.y,
                        object[0][1] * p.x + object[1][1] * p.y);
    const b2Vec2 offset(object[3][0] - body.p.x, object[3][1] - body.p.y);
    return b2MulT(body.q, turned + offset);
}

// The parts of a world matrix a body depends on.
void Keep2D(const Mat4& m, float* seen) {
    seen[0] = m[0][0], seen[1] = m[0][1], seen[2] = m[1][0];
    seen[3] = m[1][1], seen[4] = m[3][0], seen[5] = m[3][1];
}
bool Same2D(const Mat4& m, const float* seen) {
    return m[0][0] == seen[0] && m[0][1] == seen[1] && m[1][0] == seen[2] && m[1][1] == seen[3] &&
           m[3][0] == seen[4] && m[3][1] == seen[5];
}

// Whether this transform or one above it changed after change number `since`.
bool MovedSince(const Transform* t, uint64_t since) {
    for (; t; t = t->parent())
        if (t->changed() > since) return true;
    return false;
}

// A world point in the space of an object whose world matrix is m, in x and y alone: our
// objects turn about z and face left by a turn about y, so x and y never mix with z.
Vec2 LocalPoint2D(const Mat4& m, const b2Vec2& p) {
    const float a = m[0][0], b = m[0][1], c = m[1][0], d = m[1][1];
    const float det = a * d - b * c;
    const float dx = p.x - m[3][0], dy = p.y - m[3][1];
    return {(d * dx - c * dy) / det, (a * dy - b * dx) / det};
}

// The world rotation that shows a body's angle: a plain turn about z, or for a mirrored object
// the turn of 180 degrees about y followed by the turn that puts its x axis at the angle.
// The half angle comes from the body's cosine and sine, which Box2D keeps anyway.
Quat WorldRotationFor(const b2Rot& turn, bool mirrored) {
    float c, s;  // cosine and sine of half the angle, each from the better-conditioned side
    if (turn.c >= 0) {
        c = std::sqrt((1 + turn.c) / 2), s = turn.s / (2 * c);
    } else {
        s = std::copysign(std::sqrt((1 - turn.c) / 2), turn.s), c = turn.s / (2 * s);
    }
    if (!mirrored) return Quat(c, 0, 0, s);
    return Quat(0, c, s, 0);  // Ry(180) * Rz(180 - angle)
}

float Cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull, counter-clockwise, of points (those closer than Box2D welds are merged);
// empty when the points enclose no area Box2D would accept.
void ConvexHull(std::vector<b2Vec2>& pts, std::vector<b2Vec2>& hull) {
    hull.clear();
    std::sort(pts.begin(), pts.end(), [](const b2Vec2& a, const b2Vec2& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    const float weld = 0.5f * b2_linearSlop;
    size_t n = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        bool merged = false;
        for (size_t j = 0; j < n && !merged; ++j)
            merged = b2DistanceSquared(pts[i], pts[j]) < weld * weld;
        if (!merged) pts[n++] = pts[i];
    }
    pts.resize(n);
    if (n < 3) return;
    hull.resize(2 * n);
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    for (size_t i = n - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    hull.resize(k - 1);
    float area = 0;
    for (size_t i = 1; i + 1 < hull.size(); ++i) area += Cross(hull[0], hull[i], hull[i + 1]);
    if (hull.size() < 3 || area < 16 * b2_epsilon) hull.clear();
}

Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

bool SamePair(const Collider2D* a, const Collider2D* b, const Collider2D* x, const Collider2D* y) {
    return (a == x && b == y) || (a == y && b == x);
}

// The world's physics, kept by the world.
struct PhysicsOfWorld {
    PhysicsWorld* physics = nullptr;
};

}  // namespace

int Physics2D::velocityIterations = 8;
int Physics2D::positionIterations = 3;

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    a = LayerIndex(a), b = LayerIndex(b);
    if (ignore) {
        gIgnore[a] |= 1u << b;
        gIgnore[b] |= 1u << a;
    } else {
        gIgnore[a] &= ~(1u << b);
        gIgnore[b] &= ~(1u << a);
    }
    ++gLayerVersion;
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    return !LayersMeet(a, b);
}

void Physics2D::ResetLayerCollisions() {
    std::fill(std::begin(gIgnore), std::end(gIgnore), 0u);
    ++gLayerVersion;
}

struct PhysicsWorld::Impl final : WorldSystem,
                                  b2ContactListener,
                                  b2ContactFilter,
                                  b2DestructionListener,
                                  b2QueryCallback {
    Impl(World& w, PhysicsWorld& o) : world(w), owner(o), b2(b2Vec2(0, -9.81f)) {
        b2.SetContactListener(this);
        b2.SetContactFilter(this);
        b2.SetDestructionListener(this);
        b2BodyDef def;  // what a hinge with no connected body holds on to
        ground = b2.CreateBody(&def);
        bodies.reserve(1024);
        colliders.reserve(1024);
        joints.reserve(512);
        changedBodies.reserve(256);
        changedColliders.reserve(256);
        changedJoints.reserve(256);
        massChanged.reserve(256);
        swept.reserve(64);
        contacts.reserve(256);
        delivering.reserve(256);
        sweptPairs.reserve(64);
        found.reserve(64);
        breaking.reserve(32);
        scratch.reserve(64);
        hull.reserve(64);
    }

    ~Impl() override {
        // Normally every component has let go already (the world destroys them first).
        for (Rigidbody2D* rb : bodies) rb->body_ = nullptr, rb->physics_ = nullptr;
        for (Collider2D* c : colliders) c->fixtures_.clear(), c->body_ = nullptr;
        for (HingeJoint2D* j : joints) j->joint_ = nullptr;
    }

    World& world;
    PhysicsWorld& owner;
    b2World b2;
    b2Body* ground = nullptr;

    std::vector<Rigidbody2D*> bodies;    // those with a b2Body, parents before children
    std::vector<Collider2D*> colliders;  // those with fixtures
    std::vector<HingeJoint2D*> joints;   // those with a b2 joint
    std::vector<Rigidbody2D*> changedBodies;
    std::vector<Collider2D*> changedColliders;
    std::vector<HingeJoint2D*> changedJoints;
    std::vector<HingeJoint2D*> waitingJoints;
    std::vector<Rigidbody2D*> massChanged;
    std::vector<Rigidbody2D*> swept;

    struct Contact {
        Ref<Collider2D> a, b;
    };
    std::vector<Contact> contacts, delivering;
    // Pairs the sweep reported, so Box2D's own begin of the same contact a step later is not
    // reported again.
    struct SweptPair {
        const Collider2D* a;
        const Collider2D* b;
        uint64_t step;
    };
    std::vector<SweptPair> sweptPairs;
    std::vector<b2Fixture*> found;
    std::vector<HingeJoint2D*> breaking;
    // Things let go of while Box2D was stepping, destroyed right after the step.
    std::vector<b2Body*> doomedBodies;
    std::vector<b2Joint*> doomedJoints;
    std::vector<std::pair<b2Body*, b2Fixture*>> doomedFixtures;

    std::vector<std::vector<Vec2>> polygons;
    std::vector<std::pair<Vec2, float>> circles;
    std::vector<b2Vec2> scratch, hull;
    std::vector<Collider2D*> attached;
    std::vector<HingeJoint2D*> jointsOfBody;

    unsigned stamp = 0;  // counts pre-step passes; a body's cached matrix is from this one
    uint64_t stepIndex = 0;
    unsigned structure = 1;  // changes when a body is made or destroyed
    unsigned hierarchyStructure = 0;
    uint64_t hierarchySeen = ~uint64_t(0);  // Transform::reparented() when parents were found
    unsigned layerVersion = 0;
    uint64_t layerChangesSeen = 0;  // GameObject::Layer::changes() when layers were last read
    float invDt = 60;

    bool locked() const { return b2.IsLocked(); }
    static b2Body* BodyOf(const Rigidbody2D& rb) { return static_cast<b2Body*>(rb.body_); }
    static b2RevoluteJoint* JointOf(const HingeJoint2D& j) {
        return static_cast<b2RevoluteJoint*>(j.joint_);
    }

    // ---- Change lists ----

    void Mark(Rigidbody2D& rb) {
        if (!rb.dirty_) rb.dirty_ = true, changedBodies.push_back(&rb);
    }
    void Mark(Collider2D& c) {
        if (!c.dirty_) c.dirty_ = true, changedColliders.push_back(&c);
    }
    void Mark(HingeJoint2D& j) {
        if (!j.dirty_) j.dirty_ = true, changedJoints.push_back(&j);
    }
    void MarkMass(Rigidbody2D& rb) {
        if (std::find(massChanged.begin(), massChanged.end(), &rb) == massChanged.end())
            massChanged.push_back(&rb);
    }
    void Unmark(Rigidbody2D& rb) {
        if (rb.dirty_) std::erase(changedBodies, &rb), rb.dirty_ = false;
        std::erase(massChanged, &rb);
        std::erase(swept, &rb);
    }
    void Unmark(Collider2D& c) {
        if (c.dirty_) std::erase(changedColliders, &c), c.dirty_ = false;
    }
    void Unmark(HingeJoint2D& j) {
        if (j.dirty_) std::erase(changedJoints, &j), j.dirty_ = false;
        if (j.waiting_) std::erase(waitingJoints, &j), j.waiting_ = false;
    }

    void ApplyChanges() {
        if (layerVersion != gLayerVersion) {
            layerVersion = gLayerVersion;
            for (Collider2D* c : colliders)
                for (void* f : c->fixtures_) static_cast<b2Fixture*>(f)->Refilter();
        }
        if (layerChangesSeen != GameObject::Layer::changes()) {
            layerChangesSeen = GameObject::Layer::changes();
            for (Collider2D* c : colliders)
                if (int layer = c->gameObject().layer; layer != c->layer_) SetLayer(*c, layer);
        }
        if (changedBodies.empty() && changedColliders.empty() && changedJoints.empty() &&
            massChanged.empty())
            return;
        for (size_t i = 0; i < changedBodies.size(); ++i) {
            Rigidbody2D& rb = *changedBodies[i];
            rb.dirty_ = false;
            SyncBody(rb);
        }
        changedBodies.clear();
        for (size_t i = 0; i < changedColliders.size(); ++i) {
            Collider2D& c = *changedColliders[i];
            c.dirty_ = false;
            SyncCollider(c);
        }
        changedColliders.clear();
        for (Rigidbody2D* rb : massChanged) ApplyMass(*rb);
        massChanged.clear();
        for (size_t i = 0; i < changedJoints.size(); ++i) {
            HingeJoint2D& j = *changedJoints[i];
            j.dirty_ = false;
            SyncJoint(j);
        }
        changedJoints.clear();
    }

    // ---- Bodies ----

    static bool BodyBefore(const Rigidbody2D* a, const Rigidbody2D* b) {
        return a->depth_ != b->depth_ ? a->depth_ < b->depth_ : a->order_ < b->order_;
    }
    static int DepthOf(const Transform& t) {
        int d = 0;
        for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
        return d;
    }

    void SyncBody(Rigidbody2D& rb) {
        bool active = rb.Exists() && rb.isActiveAndEnabled();
        b2Body* b = BodyOf(rb);
        if (!b) {
            if (active) CreateBody(rb);
            return;
        }
        if (active && rb.cycled_ && b->IsEnabled()) b->SetEnabled(false);  // contacts anew
        rb.cycled_ = false;
        bool want = active && rb.simulated_;
        if (b->IsEnabled() != want) {
            if (want) Repose(rb);
            b->SetEnabled(want);
        }
    }

    void CreateBody(Rigidbody2D& rb) {
        Transform& t = rb.transform();
        rb.objectTransform_ = &t;
        Mat4 w = t.WorldMatrix();
        Frame f = FrameOf(w);
        b2BodyDef def;
        def.type = rb.bodyType_ == BodyType::Static ? b2_staticBody : b2_dynamicBody;
        def.position = f.p;
        def.angle = f.angle;
        def.linearVelocity = ToB2(rb.pendingVelocity_);
        def.angularVelocity = rb.pendingAngularVelocity_ * kDegToRad;
        def.gravityScale = rb.gravityScale_;
        def.enabled = rb.simulated_;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
        b2Body* b = b2.CreateBody(&def);
        rb.body_ = b;
        rb.mirrored_ = f.mirrored;
        rb.world_ = w;
        rb.worldRotation_ = t.rotation();
        rb.worldStamp_ = 0;
        Keep2D(w, rb.seen_);
        Put(rb);
        rb.cycled_ = false;
        rb.depth_ = DepthOf(t);
        if (rb.order_ == 0) rb.order_ = ++gBodyOrder;
        if (rb.pendingForce_ != Vec2(0)) b->ApplyForceToCenter(ToB2(rb.pendingForce_), true);
        rb.pendingForce_ = {};
        bodies.insert(std::upper_bound(bodies.begin(), bodies.end(), &rb, BodyBefore), &rb);
        ++structure;
        Adopt(rb.gameObject(), rb);
        for (HingeJoint2D* j : waitingJoints) Mark(*j);
        MarkMass(rb);
    }

    // Colliders on the body's object and below whose nearest body this is.
    void Adopt(GameObject& o, Rigidbody2D& rb) {
        for (auto& comp : o.components())
            if (auto* c = dynamic_cast<Collider2D*>(comp.get()); c && c->Exists())
                if (c->gameObject().GetComponentInParent<Rigidbody2D>() == &rb) Mark(*c);
        for (Transform* child : o.transform().children()) {
            GameObject& co = child->gameObject();
            if (Rigidbody2D* own = co.GetComponent<Rigidbody2D>(); own && own != &rb) continue;
            Adopt(co, rb);
        }
    }

    // Puts a body where its object is now.
    void Repose(Rigidbody2D& rb) {
        b2Body* b = BodyOf(rb);
        Mat4 w = rb.transform().WorldMatrix();
        Frame f = FrameOf(w);
        if (f.mirrored != rb.mirrored_) Remirror(rb, f.mirrored);
        b->SetTransform(f.p, UnwrapNear(f.angle, b->GetAngle()));
        Keep2D(w, rb.seen_);
        rb.world_ = w;
        rb.worldRotation_ = rb.transform().rotation();
        Put(rb);
    }

    // Notes where the body and its object stand now, just put in place: neither moved since.
    static void Put(Rigidbody2D& rb) {
        const b2Body* b = BodyOf(rb);
        rb.putPosition_ = FromB2(b->GetPosition());
        rb.putAngle_ = b->GetAngle();
        rb.posed_ = rb.movedAt_ = Transform::changes();
    }

    void DestroyBody(Rigidbody2D& rb) {
        b2Body* b = BodyOf(rb);
        Unmark(rb);
        if (!b) return;
        rb.body_ = nullptr;
        std::erase(bodies, &rb);
        ++structure;
        if (locked()) {
            b->GetUserData().pointer = 0;
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) LetGo(f);
            for (b2JointEdge* je = b->GetJointList(); je; je = je->next) LetGo(je->joint);
            doomedBodies.push_back(b);
            return;
        }
        b2.DestroyBody(b);  // says goodbye to its fixtures and joints
    }

    void ApplyType(Rigidbody2D& rb) {
        b2Body* b = BodyOf(rb);
        if (!b) return;
        if (locked()) {
            Mark(rb);
            return;
        }
        b2BodyType want = rb.bodyType_ == BodyType::Static ? b2_staticBody : b2_dynamicBody;
        if (b->GetType() == want) return;
        b->SetType(want);  // drops the body's contacts; they begin again
        if (want == b2_dynamicBody) ApplyMass(rb);
    }

    void ApplySimulated(Rigidbody2D& rb) {
        b2Body* b = BodyOf(rb);
        if (!b) return;
        bool want = rb.simulated_ && rb.isActiveAndEnabled();
        if (b->IsEnabled() == want) return;
        if (locked()) {
            Mark(rb);
            return;
        }
        if (want) Repose(rb);
        b->SetEnabled(want);
    }

    // The body's mass as set, its centre and the spread of its inertia as the shapes give them.
    void ApplyMass(Rigidbody2D& rb) {
        b2Body* b = BodyOf(rb);
        if (!b || b->GetType() != b2_dynamicBody) return;
        if (locked()) {
            MarkMass(rb);
            return;
        }
        b->ResetMassData();
        b2MassData md;
        b->GetMassData(&md);
        float mass = rb.mass_ > 1e-6f ? rb.mass_ : 1e-6f;
        float c2 = b2Dot(md.center, md.center);
        float centreI = md.mass > 0 ? (md.I - md.mass * c2) * (mass / md.mass) : 0;
        md.I = centreI > 0 ? centreI + mass * c2 : 0;
        md.mass = mass;
        b->SetMassData(&md);
    }

    // The object turned round (a turn about y): its shapes and hinge limits are rebuilt mirrored.
    void Remirror(Rigidbody2D& rb, bool mirrored) {
        rb.mirrored_ = mirrored;
        attached.clear();
        for (Collider2D* c : colliders)
            if (c->body_ == &rb) attached.push_back(c);
        for (Collider2D* c : attached) {
            DestroyFixtures(*c);
            BuildFixtures(*c, rb);
        }
        ApplyMass(rb);
        jointsOfBody.clear();
        for (b2JointEdge* je = BodyOf(rb)->GetJointList(); je; je = je->next)
            if (auto* j = reinterpret_cast<HingeJoint2D*>(je->joint->GetUserData().pointer))
                jointsOfBody.push_back(j);
        for (HingeJoint2D* j : jointsOfBody) {
            DestroyJoint(*j);
            SyncJoint(*j);
        }
    }

    // ---- Colliders ----

    void SyncCollider(Collider2D& c) {
        DestroyFixtures(c);
        if (!c.Exists() || !c.isActiveAndEnabled()) return;
        Rigidbody2D* rb = c.gameObject().GetComponentInParent<Rigidbody2D>();
        if (rb && BodyOf(*rb)) BuildFixtures(c, *rb);  // otherwise it waits for its body
    }

    void BuildFixtures(Collider2D& c, Rigidbody2D& rb) {
        for (auto& p : polygons) p.clear();
        circles.clear();
        c.BuildShapes(polygons, circles);
        const Mat4 wc = c.transform().WorldMatrix();
        const b2Transform frame = XfOf(FrameOf(rb.transform().WorldMatrix()));
        // From the scales, not the matrix: a turned object's matrix is a hair off scale 1.
        const Vec3 scales = c.transform().lossyScale();
        const float scale = std::sqrt(std::fabs(scales.x * scales.y));
        b2Body* b = BodyOf(rb);
        b2FixtureDef def;
        def.friction = c.friction;
        def.restitution = c.bounciness;
        def.density = c.density;
        def.isSensor = c.isTrigger;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        c.layer_ = c.gameObject().layer;
        def.filter.groupIndex = int16(LayerIndex(c.layer_));
        for (const auto& poly : polygons) {
            if (poly.empty()) continue;
            scratch.clear();
            for (const Vec2& p : poly) scratch.push_back(ToBody(frame, wc, p + c.offset));
            ConvexHull(scratch, hull);
            if (hull.empty()) {
                Log::Warning("A collider on " + c.gameObject().name + " has a shape with no area");
                continue;
            }
            // Box2D takes at most 8 points: bigger hulls are cut into a fan of pieces.
            for (size_t i = 1; i + 1 < hull.size(); i += b2_maxPolygonVertices - 2) {
                b2Vec2 piece[b2_maxPolygonVertices];
                int n = 0;
                piece[n++] = hull[0];
                for (size_t k = i; k < hull.size() && n < b2_maxPolygonVertices; ++k)
                    piece[n++] = hull[k];
                b2PolygonShape shape;
                shape.Set(piece, n);
                def.shape = &shape;
                c.fixtures_.push_back(b->CreateFixture(&def));
            }
        }
        for (const auto& [centre, radius] : circles) {
            float r = radius * scale;
            if (!(r > b2_linearSlop * 0.5f)) continue;
            b2CircleShape shape;
            shape.m_p = ToBody(frame, wc, centre + c.offset);
            shape.m_radius = r;
            def.shape = &shape;
            c.fixtures_.push_back(b->CreateFixture(&def));
        }
        c.body_ = &rb;
        colliders.push_back(&c);
        MarkMass(rb);
    }

    void DestroyFixtures(Collider2D& c) {
        if (c.body_) {
            if (b2Body* b = BodyOf(*c.body_)) {
                for (void* f : c.fixtures_) {
                    if (locked()) {
                        static_cast<b2Fixture*>(f)->GetUserData().pointer = 0;
                        doomedFixtures.emplace_back(b, static_cast<b2Fixture*>(f));
                    } else {
                        b->DestroyFixture(static_cast<b2Fixture*>(f));
                    }
                }
                if (!c.fixtures_.empty()) MarkMass(*c.body_);
            }
            std::erase(colliders, &c);
        }
        c.fixtures_.clear();
        c.body_ = nullptr;
        std::erase_if(sweptPairs, [&](const SweptPair& p) { return p.a == &c || p.b == &c; });
    }

    // A fixture whose body goes (locked or not): its collider forgets it.
    void LetGo(b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (!c) return;
        f->GetUserData().pointer = 0;
        std::erase(c->fixtures_, static_cast<void*>(f));
        if (c->fixtures_.empty()) {
            c->body_ = nullptr;
            std::erase(colliders, c);
            std::erase_if(sweptPairs, [&](const SweptPair& p) { return p.a == c || p.b == c; });
            if (c->Exists()) Mark(*c);  // it may belong to a body further up now
        }
    }
    void LetGo(b2Joint* jt) {
        auto* j = reinterpret_cast<HingeJoint2D*>(jt->GetUserData().pointer);
        if (!j) return;
        jt->GetUserData().pointer = 0;
        j->lastReaction_ = FromB2(jt->GetReactionForce(invDt));
        j->joint_ = nullptr;
        std::erase(joints, j);
    }

    // ---- Hinges ----

    void Wait(HingeJoint2D& j) {
        if (!j.waiting_) j.waiting_ = true, waitingJoints.push_back(&j);
    }

    void SyncJoint(HingeJoint2D& j) {
        bool want = j.Exists() && j.isActiveAndEnabled();
        if (j.waiting_) std::erase(waitingJoints, &j), j.waiting_ = false;
        if (!want) {
            DestroyJoint(j);
            return;
        }
        Rigidbody2D* own = j.gameObject().GetComponent<Rigidbody2D>();
        Rigidbody2D* other = j.connectedBody.get();
        if (!own || !BodyOf(*own) || (other && !BodyOf(*other))) {
            DestroyJoint(j);
            Wait(j);  // made when its bodies are
            return;
        }
        if (other == own) {
            Log::Warning("A hinge on " + j.gameObject().name + " is connected to its own body");
            DestroyJoint(j);
            return;
        }
        if (b2RevoluteJoint* jt = JointOf(j);
            jt && j.madeConnected_ == other && j.madeAnchor_ == j.anchor &&
            j.madeAuto_ == j.autoConfigureConnectedAnchor &&
            (j.autoConfigureConnectedAnchor || j.madeConnectedAnchor_ == j.connectedAnchor)) {
            float lower, upper;
            Limits(j, *own, lower, upper);
            jt->EnableLimit(j.useLimits);
            jt->SetLimits(lower, upper);
            return;
        }
        DestroyJoint(j);
        CreateJoint(j, *own, other);
    }

    // Limits in radians, sorted, and turned round for a mirrored part so it bends the same
    // way on screen.
    static void Limits(const HingeJoint2D& j, const Rigidbody2D& own, float& lower, float& upper) {
        float lo = std::min(j.lowerAngle, j.upperAngle) * kDegToRad;
        float hi = std::max(j.lowerAngle, j.upperAngle) * kDegToRad;
        if (!std::isfinite(lo) || !std::isfinite(hi)) lo = hi = 0;
        if (own.mirrored_) std::swap(lo, hi), lo = -lo, hi = -hi;
        lower = lo, upper = hi;
    }

    void CreateJoint(HingeJoint2D& j, Rigidbody2D& own, Rigidbody2D* other) {
        b2Body* bodyB = BodyOf(own);
        b2Body* bodyA = other ? BodyOf(*other) : ground;
        const Mat4 wb = own.transform().WorldMatrix();
        const Frame fb = FrameOf(wb);
        const glm::vec4 anchorWorld = wb * glm::vec4(j.anchor.x, j.anchor.y, 0, 1);
        const b2Vec2 aw(anchorWorld.x, anchorWorld.y);
        Mat4 wa(1);
        Frame fa{{0, 0}, 0, false};
        if (other) wa = other->transform().WorldMatrix(), fa = FrameOf(wa);
        b2RevoluteJointDef def;
        def.bodyA = bodyA;
        def.bodyB = bodyB;
        def.localAnchorB = b2MulT(XfOf(fb), aw);
        if (j.autoConfigureConnectedAnchor) {
            def.localAnchorA = b2MulT(XfOf(fa), aw);
            j.connectedAnchor = other ? Vec2(glm::inverse(wa) * anchorWorld) : Vec2(aw.x, aw.y);
        } else {
            glm::vec4 cw = wa * glm::vec4(j.connectedAnchor.x, j.connectedAnchor.y, 0, 1);
            def.localAnchorA = b2MulT(XfOf(fa), b2Vec2(cw.x, cw.y));
        }
        float angleB = UnwrapNear(fb.angle, bodyB->GetAngle());
        float angleA = other ? UnwrapNear(fa.angle, bodyA->GetAngle()) : 0;
        def.referenceAngle = angleB - angleA;
        def.enableLimit = j.useLimits;
        Limits(j, own, def.lowerAngle, def.upperAngle);
        def.collideConnected = false;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&j);
        j.joint_ = b2.CreateJoint(&def);
        j.madeConnected_ = other;
        j.madeAnchor_ = j.anchor;
        j.madeConnectedAnchor_ = j.connectedAnchor;
        j.madeAuto_ = j.autoConfigureConnectedAnchor;
        joints.push_back(&j);
    }

    void DestroyJoint(HingeJoint2D& j) {
        b2RevoluteJoint* jt = JointOf(j);
        if (!jt) return;
        LetGo(jt);
        if (locked())
            doomedJoints.push_back(jt);
        else
            b2.DestroyJoint(jt);
    }

    // ---- Box2D callbacks (inside the step: they only read and queue) ----

    // The layer rides in the fixture's filter (Box2D's own group rule is not used), so the
    // broad phase decides without looking at the collider.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return LayersMeet(a->GetFilterData().groupIndex, b->GetFilterData().groupIndex);
    }
    static void SetLayer(Collider2D& c, int layer) {
        c.layer_ = layer;
        b2Filter filter;
        filter.groupIndex = int16(LayerIndex(layer));
        for (void* f : c.fixtures_) static_cast<b2Fixture*>(f)->SetFilterData(filter);  // refilters
    }

    // Another touching contact between the same two colliders (a capsule is three shapes).
    static bool OtherTouching(const b2Body* body, const b2Contact* except, const Collider2D* a,
                              const Collider2D* b) {
        for (const b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next) {
            const b2Contact* c = ce->contact;
            if (c == except || !c->IsTouching()) continue;
            if (SamePair(ColliderOf(c->GetFixtureA()), ColliderOf(c->GetFixtureB()), a, b))
                return true;
        }
        return false;
    }

    bool SweptRecently(const Collider2D* a, const Collider2D* b, uint64_t since) const {
        for (const SweptPair& p : sweptPairs)
            if (p.step >= since && SamePair(p.a, p.b, a, b)) return true;
        return false;
    }

    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (!a || !b || !LayersMeet(a->layer_, b->layer_)) return;
        // Look through the contacts of the moving body: the ground may touch hundreds.
        const b2Body* mover =
            fa->GetBody()->GetType() == b2_staticBody ? fb->GetBody() : fa->GetBody();
        if ((a->fixtures_.size() > 1 || b->fixtures_.size() > 1) &&
            OtherTouching(mover, contact, a, b))
            return;
        if (SweptRecently(a, b, stepIndex - 1)) return;
        contacts.push_back({Ref<Collider2D>(a), Ref<Collider2D>(b)});
    }

    void SayGoodbye(b2Joint* joint) override { LetGo(joint); }
    void SayGoodbye(b2Fixture* fixture) override { LetGo(fixture); }

    bool ReportFixture(b2Fixture* fixture) override {
        found.push_back(fixture);
        return true;
    }

    // ---- The step ----

    void PhysicsStep(World&) override {
        ++stepIndex;
        std::erase_if(sweptPairs, [&](const SweptPair& p) { return p.step + 1 < stepIndex; });
        ApplyChanges();
        PoseBodies();
        float dt = world.time.deltaTime;
        invDt = dt > 0 ? 1 / dt : 0;
        b2.SetGravity(ToB2(Physics2D::gravity));
        b2.Step(dt, Physics2D::velocityIterations, Physics2D::positionIterations);
        DestroyDoomed();
        WriteBack();
        Sweep();
        BreakJoints();
        Deliver();
    }

    void DestroyDoomed() {
        for (auto [b, f] : doomedFixtures) b->DestroyFixture(f);
        doomedFixtures.clear();
        for (b2Joint* jt : doomedJoints) b2.DestroyJoint(jt);
        doomedJoints.clear();
        for (b2Body* b : doomedBodies) b2.DestroyBody(b);
        doomedBodies.clear();
    }

    // The world matrix and rotation of a body's parent object, from the parent's body when it
    // was seen this pass.
    void ParentPose(const Rigidbody2D& rb, const Transform* parent, Mat4& m, Quat& q) const {
        const Rigidbody2D* pb = rb.parentBody_;
        if (pb && pb->worldStamp_ == stamp) {
            m = pb->world_, q = pb->worldRotation_;
        } else {
            m = parent->WorldMatrix(), q = parent->rotation();
        }
    }

    // The walks over every body wait mostly on memory, so each asks for the bodies a few
    // places ahead: their bookkeeping line, then their b2Body and the object's transform, and
    // when writing back, the pose lines of those Box2D moves. (Inlined by force: a call that
    // only prefetches looks free of effects to the compiler, which then drops it.)
    [[gnu::always_inline]] void PrefetchBodies(size_t i, bool writing) const {
        constexpr size_t kLine = 12, kBody = 6, kPose = 3;
        const size_t n = bodies.size();
        if (i + kLine < n) __builtin_prefetch(&bodies[i + kLine]->body_);
        if (i + kBody < n) {
            const Rigidbody2D& rb = *bodies[i + kBody];
            __builtin_prefetch(rb.body_);
            if (!writing) __builtin_prefetch(rb.objectTransform_);
        }
        if (writing && i + kPose < n) {
            const Rigidbody2D& rb = *bodies[i + kPose];
            if (BodyOf(rb)->IsAwake()) {
                __builtin_prefetch(rb.objectTransform_);
                __builtin_prefetch(&rb.world_);
                __builtin_prefetch(&rb.seen_);
            }
        }
    }

    // Static bodies go where their objects are; dynamic ones whose objects were moved by code
    // go along; swept bodies note where they start.
    void PoseBodies() {
        ++stamp;
        swept.clear();
        if (hierarchySeen != Transform::reparented() || hierarchyStructure != structure) {
            hierarchySeen = Transform::reparented();
            hierarchyStructure = structure;
            Rehang();
        }
        for (size_t i = 0; i < bodies.size(); ++i) {
            PrefetchBodies(i, false);
            Rigidbody2D& rb = *bodies[i];
            b2Body* b = BodyOf(rb);
            if (!b->IsEnabled()) continue;
            rb.worldStamp_ = stamp;
            rb.worldChanged_ = false;
            if (ObjectMoved(rb)) Pose(rb, b);
            if (rb.swept_ && b->GetType() == b2_dynamicBody) {
                swept.push_back(&rb);
                rb.lastPosition_ = FromB2(b->GetPosition());
                rb.lastAngle_ = b->GetAngle();
            }
        }
    }

    // Parents and depths anew after objects were hung elsewhere, bodies made or destroyed.
    void Rehang() {
        bool sorted = true;
        for (size_t i = 0; i < bodies.size(); ++i) {
            Rigidbody2D& rb = *bodies[i];
            const Transform* parent = rb.objectTransform_->parent();
            Rigidbody2D* pb = parent ? parent->gameObject().GetComponent<Rigidbody2D>() : nullptr;
            rb.parentBody_ = pb && pb->body_ ? pb : nullptr;
            rb.hasParent_ = parent != nullptr;
            rb.depth_ = DepthOf(*rb.objectTransform_);
            if (i > 0 && BodyBefore(&rb, bodies[i - 1])) sorted = false;
        }
        if (!sorted) SortNearlySorted();
    }

    // After a rehang only the few bodies hung elsewhere are out of place: an insertion sort
    // moves just those, where a full sort would compare every body again (the order is total,
    // so both give the same list).
    void SortNearlySorted() {
        for (size_t i = 1; i < bodies.size(); ++i)
            for (size_t j = i; j > 0 && BodyBefore(bodies[j], bodies[j - 1]); --j)
                std::swap(bodies[j], bodies[j - 1]);
    }

    // Whether the object or one above it changed since physics last saw it. A parent body
    // already seen in this pass knows when its own object last moved.
    bool ObjectMoved(const Rigidbody2D& rb) const {
        const Transform& t = *rb.objectTransform_;
        if (t.changed() > rb.posed_) return true;
        if (const Rigidbody2D* pb = rb.parentBody_; pb && pb->worldStamp_ == stamp)
            return pb->movedAt_ > rb.posed_;
        return MovedSince(t.parent(), rb.posed_);
    }

    // A body whose object (or one above it) was moved since physics last saw it.
    void Pose(Rigidbody2D& rb, b2Body* b) {
        const Transform& t = *rb.objectTransform_;
        if (const Transform* parent = t.parent()) {
            Mat4 pm;
            Quat pq;
            ParentPose(rb, parent, pm, pq);
            rb.world_ = pm * t.LocalMatrix();
            rb.worldRotation_ = pq * t.localRotation();
        } else {
            rb.world_ = t.LocalMatrix();
            rb.worldRotation_ = t.localRotation();
        }
        if (!Same2D(rb.world_, rb.seen_)) {
            Frame f = FrameOf(rb.world_);
            if (f.mirrored != rb.mirrored_) Remirror(rb, f.mirrored);
            b->SetTransform(f.p, UnwrapNear(f.angle, b->GetAngle()));
            Keep2D(rb.world_, rb.seen_);
            b->SetAwake(true);  // a sleeping body moved by code must meet what is there
            // Whatever rests on or hangs from a moved body must notice.
            for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next)
                ce->other->SetAwake(true);
            for (b2JointEdge* je = b->GetJointList(); je; je = je->next) je->other->SetAwake(true);
        }
        Put(rb);
    }

    // A dynamic body moves its object when Box2D moved it (also in the step it fell asleep),
    // or when its parent was just moved by its own body and would carry the object off.
    bool Drives(const Rigidbody2D& rb, const b2Body& b) const {
        if (b.GetType() != b2_dynamicBody) return false;
        if (FromB2(b.GetPosition()) != rb.putPosition_ || b.GetAngle() != rb.putAngle_) return true;
        if (const Rigidbody2D* pb = rb.parentBody_; pb && pb->worldStamp_ == stamp)
            return pb->worldChanged_;
        return rb.hasParent_ && MovedSince(rb.objectTransform_->parent(), rb.posed_);
    }

    // Dynamic bodies move their objects, parents first.
    void WriteBack() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            PrefetchBodies(i, true);
            Rigidbody2D& rb = *bodies[i];
            b2Body* b = BodyOf(rb);
            if (rb.worldStamp_ != stamp || !b->IsEnabled()) continue;
            const Rigidbody2D* pb = rb.parentBody_;
            if (Drives(rb, *b)) {
                Transform& t = *rb.objectTransform_;
                const Transform* parent = t.parent();
                const b2Vec2 p = b->GetPosition();
                const Quat q = WorldRotationFor(b->GetTransform().q, rb.mirrored_);
                if (parent) {
                    Mat4 pm;
                    Quat pq;
                    ParentPose(rb, parent, pm, pq);
                    const Vec2 local = LocalPoint2D(pm, p);
                    t.SetLocalPosition({local.x, local.y, t.localPosition().z});
                    t.SetLocalRotation(glm::inverse(pq) * q);
                    rb.world_ = pm * t.LocalMatrix();
                    rb.worldRotation_ = pq * t.localRotation();
                } else {
                    t.SetLocalPosition({p.x, p.y, t.localPosition().z});
                    t.SetLocalRotation(q);
                    rb.world_ = t.LocalMatrix();
                    rb.worldRotation_ = t.localRotation();
                }
                Keep2D(rb.world_, rb.seen_);
                Put(rb);
                rb.worldChanged_ = true;
            } else if (pb && pb->worldStamp_ == stamp && pb->worldChanged_) {
                // Carried along by a parent body: next step's posing moves this body too.
                const Transform& t = *rb.objectTransform_;
                rb.world_ = pb->world_ * t.LocalMatrix();
                rb.worldRotation_ = pb->worldRotation_ * t.localRotation();
                rb.movedAt_ = Transform::changes();
                rb.worldChanged_ = true;
            } else if (rb.hasParent_ && !pb) {
                rb.worldStamp_ =
                    0;  // a parent without a body may have been carried: children look up
            }
        }
    }

    // Touching contacts of a body between these two colliders.
    static bool Touching(const b2Body* body, const Collider2D* a, const Collider2D* b) {
        return OtherTouching(body, nullptr, a, b);
    }

    static bool JointedApart(const b2Body* a, const b2Body* b) {
        for (const b2JointEdge* je = a->GetJointList(); je; je = je->next)
            if (je->other == b && !je->joint->GetCollideConnected()) return true;
        return false;
    }

    // Fast bodies are cast along the path they took this step: every shape they crossed that
    // they did not already touch is a contact, even if the step jumped right over it.
    void Sweep() {
        for (Rigidbody2D* rb : swept) {
            b2Body* b = BodyOf(*rb);
            if (!b || !b->IsEnabled() || b->GetType() != b2_dynamicBody) continue;
            const b2Transform from(ToB2(rb->lastPosition_), b2Rot(rb->lastAngle_));
            const b2Vec2 d = b->GetPosition() - from.p;
            if (d.LengthSquared() < 1e-10f) continue;
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                Collider2D* cf = ColliderOf(f);
                if (!cf) continue;
                b2AABB start, end, box;
                f->GetShape()->ComputeAABB(&start, from, 0);
                end.lowerBound = start.lowerBound + d;
                end.upperBound = start.upperBound + d;
                box.Combine(start, end);
                found.clear();
                b2.QueryAABB(this, box);
                for (b2Fixture* g : found) {
                    b2Body* other = g->GetBody();
                    Collider2D* cg = ColliderOf(g);
                    if (other == b || !cg || cg == cf || !LayersMeet(cf->layer_, cg->layer_))
                        continue;
                    if (JointedApart(b, other) || Touching(b, cf, cg) ||
                        SweptRecently(cf, cg, stepIndex))
                        continue;
                    b2ShapeCastInput in;
                    in.proxyA.Set(g->GetShape(), 0);
                    in.proxyB.Set(f->GetShape(), 0);
                    in.transformA = other->GetTransform();
                    in.transformB = from;
                    in.translationB = d;
                    b2ShapeCastOutput out;
                    if (!b2ShapeCast(&out, &in)) continue;
                    contacts.push_back({Ref<Collider2D>(cf), Ref<Collider2D>(cg)});
                    sweptPairs.push_back({cf, cg, stepIndex});
                }
            }
        }
    }

    void BreakJoints() {
        breaking.clear();
        constexpr size_t kHinge = 12, kJoint = 6;  // asked for ahead, as with the bodies
        for (size_t i = 0; i < joints.size(); ++i) {
            if (i + kHinge < joints.size()) __builtin_prefetch(&joints[i + kHinge]->breakForce);
            if (i + kJoint < joints.size())  // its impulse, just past the b2Joint part
                __builtin_prefetch(static_cast<const char*>(joints[i + kJoint]->joint_) +
                                   sizeof(b2Joint) + 2 * sizeof(b2Vec2));
            const HingeJoint2D* j = joints[i];
            if (!std::isfinite(j->breakForce)) continue;
            b2Vec2 f = JointOf(*j)->GetReactionForce(invDt);
            if (f.Length() > j->breakForce) breaking.push_back(joints[i]);
        }
        for (HingeJoint2D* j : breaking) {
            DestroyJoint(*j);
            world.Destroy(*j);  // every Ref to it reads empty from now on
        }
    }

    static void Tell(GameObject& o, GameObject& other) {
        const auto& comps = o.components();
        for (size_t i = 0; i < comps.size(); ++i) {
            if (!o.Exists() || !o.activeInHierarchy()) return;
            Component* c = comps[i].get();
            if (c->Exists()) c->OnTriggerEnter(other);
        }
    }

    static bool Present(const Collider2D* c) {
        return c && c->enabled() && c->gameObject().activeInHierarchy();
    }

    void Deliver() {
        std::swap(contacts, delivering);
        for (const Contact& e : delivering) {
            Collider2D* a = e.a.get();
            Collider2D* b = e.b.get();
            if (!Present(a) || !Present(b)) continue;
            GameObject& oa = a->gameObject();
            GameObject& ob = b->gameObject();
            Tell(oa, ob);
            // The contact happened: the other side hears of it unless it was itself switched off.
            if (Present(e.b.get())) Tell(ob, oa);
        }
        delivering.clear();
    }

    void OnWorldDestroyed(World& w) override {
        w.RemoveSystem(this);
        w.kept.Get<PhysicsOfWorld>().physics = nullptr;
        delete &owner;  // and with it this
    }
};

// Box2D reads the clock a dozen times a step and more per island, only to fill in
// b2World::GetProfile, which the game never asks for; that was a tenth of its step. Its own
// timer is replaced by one that does nothing (Box2D calls it through the dynamic linker, and a
// static link takes these in place of its own). The browser's Box2D already has no clock.
#if !defined(__EMSCRIPTEN__)
b2Timer::b2Timer() {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
    return 0;
}
#endif

// ---- PhysicsWorld ----

PhysicsWorld& PhysicsWorld::Of(World& world) {
    PhysicsWorld*& physics = world.kept.Get<PhysicsOfWorld>().physics;
    if (physics) return *physics;
    physics = new PhysicsWorld(world);
    world.AddSystem(physics->impl_);
    return *physics;
}

PhysicsWorld::PhysicsWorld(World& world) : impl_(new Impl(world, *this)) {}
PhysicsWorld::~PhysicsWorld() {
    delete impl_;
}
int PhysicsWorld::bodyCount() const {
    return impl_->b2.GetBodyCount() - 1;
}  // not the anchor
int PhysicsWorld::jointCount() const {
    return impl_->b2.GetJointCount();
}
bool PhysicsWorld::locked() const {
    return impl_->locked();
}

// ---- Rigidbody2D ----

namespace {
b2Body* B(const Rigidbody2D*, void* body) {
    return static_cast<b2Body*>(body);
}
}  // namespace

Rigidbody2D::~Rigidbody2D() {
    if (physics_) physics_->impl_->DestroyBody(*this);
}

void Rigidbody2D::OnEnable() {
    if (!physics_) physics_ = &PhysicsWorld::Of(world());
    physics_->impl_->Mark(*this);
}

void Rigidbody2D::OnDisable() {
    if (!physics_) return;
    cycled_ = true;
    physics_->impl_->Mark(*this);
}

void Rigidbody2D::OnDestroy() {
    if (physics_) physics_->impl_->DestroyBody(*this);
}

void Rigidbody2D::SetBodyType(BodyType type) {
    bodyType_ = type;
    if (physics_) physics_->impl_->ApplyType(*this);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    simulated_ = simulated;
    if (physics_) physics_->impl_->ApplySimulated(*this);
}

Vec2 Rigidbody2D::velocity() const {
    return body_ ? FromB2(B(this, body_)->GetLinearVelocity()) : pendingVelocity_;
}

void Rigidbody2D::SetVelocity(const Vec2& v) {
    pendingVelocity_ = v;
    if (body_) B(this, body_)->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? B(this, body_)->GetAngularVelocity() * kRadToDeg : pendingAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    pendingAngularVelocity_ = degreesPerSecond;
    if (body_) B(this, body_)->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) B(this, body_)->SetGravityScale(scale);
}

void Rigidbody2D::SetMass(float mass) {
    mass_ = mass;
    if (physics_ && body_) physics_->impl_->ApplyMass(*this);
}

void Rigidbody2D::AddForce(const Vec2& force) {
    if (body_)
        B(this, body_)->ApplyForceToCenter(ToB2(force), true);
    else
        pendingForce_ += force;
}

void Rigidbody2D::AddImpulse(const Vec2& impulse) {
    if (body_)
        B(this, body_)->ApplyLinearImpulseToCenter(ToB2(impulse), true);
    else
        pendingVelocity_ += impulse / (mass_ > 1e-6f ? mass_ : 1e-6f);
}

Vec2 Rigidbody2D::position() const {
    if (body_) return FromB2(B(this, body_)->GetPosition());
    Vec3 p = transform().position();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    if (body_) return B(this, body_)->GetAngle() * kRadToDeg;
    return FrameOf(transform().WorldMatrix()).angle * kRadToDeg;
}

// ---- Colliders ----

Collider2D::~Collider2D() {
    if (!physics_) return;
    physics_->impl_->Unmark(*this);
    physics_->impl_->DestroyFixtures(*this);
}

void Collider2D::OnEnable() {
    if (!physics_) physics_ = &PhysicsWorld::Of(world());
    physics_->impl_->Mark(*this);
}

void Collider2D::OnDisable() {
    if (physics_) physics_->impl_->Mark(*this);
}

void Collider2D::OnDestroy() {
    if (!physics_) return;
    physics_->impl_->Unmark(*this);
    physics_->impl_->DestroyFixtures(*this);
}

void BoxCollider2D::BuildShapes(std::vector<std::vector<Vec2>>& polygons,
                                std::vector<std::pair<Vec2, float>>&) const {
    Vec2 h = size * 0.5f;
    polygons.resize(std::max<size_t>(polygons.size(), 1));
    polygons[0] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
}

void CircleCollider2D::BuildShapes(std::vector<std::vector<Vec2>>&,
                                   std::vector<std::pair<Vec2, float>>& circles) const {
    circles.emplace_back(Vec2(0), radius);
}

void CapsuleCollider2D::BuildShapes(std::vector<std::vector<Vec2>>& polygons,
                                    std::vector<std::pair<Vec2, float>>& circles) const {
    // Round ends on the longer side: two circles and the box between their centres.
    bool upright = size.y >= size.x;
    float r = (upright ? size.x : size.y) * 0.5f;
    float half = std::max(0.f, (upright ? size.y : size.x) * 0.5f - r);
    Vec2 axis = upright ? Vec2(0, half) : Vec2(half, 0);
    circles.emplace_back(axis, r);
    circles.emplace_back(-axis, r);
    if (half > b2_linearSlop) {
        Vec2 h = upright ? Vec2(r, half) : Vec2(half, r);
        polygons.resize(std::max<size_t>(polygons.size(), 1));
        polygons[0] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    }
}

// ---- HingeJoint2D ----

HingeJoint2D::~HingeJoint2D() {
    if (!physics_) return;
    physics_->impl_->Unmark(*this);
    physics_->impl_->DestroyJoint(*this);
}

void HingeJoint2D::OnEnable() {
    if (!physics_) physics_ = &PhysicsWorld::Of(world());
    physics_->impl_->Mark(*this);
}

void HingeJoint2D::OnDisable() {
    if (physics_) physics_->impl_->Mark(*this);
}

void HingeJoint2D::OnDestroy() {
    if (!physics_) return;
    physics_->impl_->Unmark(*this);
    physics_->impl_->DestroyJoint(*this);
}

void HingeJoint2D::Refresh() {
    if (physics_ && isActiveAndEnabled()) physics_->impl_->Mark(*this);
}

Vec2 HingeJoint2D::reactionForce() const {
    if (joint_ && physics_)
        return FromB2(static_cast<b2Joint*>(joint_)->GetReactionForce(physics_->impl_->invDt));
    return lastReaction_;
}
