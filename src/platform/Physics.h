// 2D rigid bodies, colliders, hinges and trigger contacts on Box2D.
//
// A static body is posed by its object (animation and code): before every step it is moved
// to the object's world pose. A dynamic body drives its object (and so the object's
// children) after every step. Contacts found during the step (and by sweeping fast bodies
// along their path) are queued and handed to OnTriggerEnter of both objects' components
// after the step, once per entry. Changes asked for while Box2D is stepping are applied
// between steps. Bodies, shapes and hinges are made at the start of the next physics step, so
// their fields can be set right after AddComponent; later changes to a hinge's fields take
// effect with Refresh().
//
// Objects turned 180 degrees about y (characters facing left) are mirrored: their shapes
// and hinge limits are mirrored too, so a left-facing ragdoll falls like a right-facing one.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

class World;
class PhysicsWorld;

enum class BodyType { Static, Dynamic };

class Rigidbody2D : public Component {
  public:
    ~Rigidbody2D() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    BodyType bodyType() const { return bodyType_; }
    void SetBodyType(BodyType type);
    // A body that is not simulated takes no part in physics at all.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);

    Vec2 velocity() const;
    void SetVelocity(const Vec2& v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float mass() const { return mass_; }
    void SetMass(float mass);
    // Fast bodies (projectiles) are swept along each step so they never pass a thin part.
    bool swept() const { return swept_; }
    void SetSwept(bool swept) { swept_ = swept; }

    // A force acts over the next step; an impulse changes the velocity at once.
    void AddForce(const Vec2& force);
    void AddImpulse(const Vec2& impulse);
    Vec2 position() const;  // the body's world position
    // The body's angle in degrees: where its object's x axis points on screen.
    float rotation() const;

  private:
    friend class PhysicsWorld;
    friend class Collider2D;
    friend class HingeJoint2D;
    // What every step reads of every body, in one cache line of its own: a step walks
    // thousands of bodies, and each line it has to fetch per body costs more than its work.
    alignas(64) void* body_ = nullptr;      // b2Body
    Transform* objectTransform_ = nullptr;  // this object's, noted when the body is made
    // Bookkeeping of the physics world: the parent's body for reusing its pose, where physics
    // last put the body or read it, and Transform::changes() at that moment: a body whose pose
    // and objects are as they were then needs no posing or write-back.
    Rigidbody2D* parentBody_ = nullptr;
    uint64_t posed_ = 0;
    uint64_t movedAt_ = 0;  // Transform::changes() when the object last moved in the world
    Vec2 putPosition_{};
    float putAngle_ = 0;
    unsigned worldStamp_ = 0;
    bool worldChanged_ = false;
    bool swept_ = false;
    bool hasParent_ = false;  // the object hangs under another one
    bool mirrored_ = false;
    // The object's world pose as physics last saw or wrote it.
    Mat4 world_{1};
    Quat worldRotation_{1, 0, 0, 0};
    float seen_[6] = {};  // the object's 2D world pose the body was last put at or wrote
    PhysicsWorld* physics_ = nullptr;
    BodyType bodyType_ = BodyType::Dynamic;
    bool simulated_ = true;
    float gravityScale_ = 1;
    float mass_ = 1;
    Vec2 pendingVelocity_{};
    float pendingAngularVelocity_ = 0;
    Vec2 pendingForce_{};
    Vec2 lastPosition_{};
    float lastAngle_ = 0;
    // Creation order and hierarchy depth: bodies are walked parents first.
    uint64_t order_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
    bool cycled_ = false;  // switched off and on again since the last step
};

// The shape of an object for contacts; it belongs to the Rigidbody2D on its own object or
// the nearest parent. A trigger reports contacts but does not push.
class Collider2D : public Component {
  public:
    ~Collider2D() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool isTrigger = false;
    Vec2 offset{};
    float friction = 0.4f;
    float bounciness = 0;
    float density = 1;

  protected:
    friend class PhysicsWorld;
    // Shape points in the object's own space (for polygons and boxes) or a circle.
    virtual void BuildShapes(std::vector<std::vector<Vec2>>& polygons,
                             std::vector<std::pair<Vec2, float>>& circles) const = 0;
    std::vector<void*> fixtures_;  // b2Fixture
    Rigidbody2D* body_ = nullptr;

  private:
    PhysicsWorld* physics_ = nullptr;
    bool dirty_ = false;
    int layer_ = 0;  // the layer the fixtures were filtered with
};

class BoxCollider2D : public Collider2D {
  public:
    Vec2 size{1, 1};

  protected:
    void BuildShapes(std::vector<std::vector<Vec2>>& polygons,
                     std::vector<std::pair<Vec2, float>>& circles) const override;
};

class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;

  protected:
    void BuildShapes(std::vector<std::vector<Vec2>>& polygons,
                     std::vector<std::pair<Vec2, float>>& circles) const override;
};

// A box with round ends along its longer side.
class CapsuleCollider2D : public Collider2D {
  public:
    Vec2 size{0.5f, 1};

  protected:
    void BuildShapes(std::vector<std::vector<Vec2>>& polygons,
                     std::vector<std::pair<Vec2, float>>& circles) const override;
};

// A hinge between this object's body and a connected body. The anchor is in this object's
// space; with autoConfigureConnectedAnchor the connected anchor is placed where the anchor
// is when the joint is made. Limits are passed as the game has them (also lower above upper;
// the hinge sorts them out). A joint whose reaction force passes breakForce breaks: its
// component is destroyed after the step, so every Ref to it reads empty.
class HingeJoint2D : public Component {
  public:
    ~HingeJoint2D() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    Ref<Rigidbody2D> connectedBody;
    Vec2 anchor{};
    Vec2 connectedAnchor{};
    bool autoConfigureConnectedAnchor = true;
    bool useLimits = false;
    float lowerAngle = 0;  // degrees
    float upperAngle = 0;
    float breakForce = std::numeric_limits<float>::infinity();

    // Applies changed fields (limits, anchors, connected body).
    void Refresh();
    // The force the hinge applied in the last step.
    Vec2 reactionForce() const;

  private:
    friend class PhysicsWorld;
    void* joint_ = nullptr;  // b2RevoluteJoint
    Vec2 lastReaction_{};
    PhysicsWorld* physics_ = nullptr;
    bool dirty_ = false;
    bool waiting_ = false;  // enabled, but a body it needs does not exist yet
    // What the b2 joint was made from, so a Refresh that only changes limits keeps it.
    Rigidbody2D* madeConnected_ = nullptr;
    Vec2 madeAnchor_{};
    Vec2 madeConnectedAnchor_{};
    bool madeAuto_ = true;
};

// World-wide settings of the physics.
class Physics2D {
  public:
    static inline Vec2 gravity{0, -9.81f};
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    static void ResetLayerCollisions();  // every layer meets every layer
    static int velocityIterations;
    static int positionIterations;
};

// The Box2D world of a World; made on first use and stepped with it.
class PhysicsWorld {
  public:
    static PhysicsWorld& Of(World& world);
    ~PhysicsWorld();
    int bodyCount() const;
    int jointCount() const;
    bool locked() const;

  private:
    friend class Rigidbody2D;
    friend class Collider2D;
    friend class HingeJoint2D;
    struct Impl;
    explicit PhysicsWorld(World& world);
    Impl* impl_;
};
