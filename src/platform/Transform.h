// Position, rotation and scale of an object relative to its parent, and the world pose
// that follows from the chain of parents.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Math.h"

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}

    GameObject& gameObject() const { return *gameObject_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    // With worldPositionStays the object keeps its world pose; otherwise its local pose.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform* other) const;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalPosition(const Vec3& p) {
        if (p != localPosition_) localPosition_ = p, Touch();
    }
    void SetLocalRotation(const Quat& q) { SetRotationExactly(glm::normalize(q)); }
    void SetLocalScale(const Vec3& s) {
        if (s != localScale_) localScale_ = s, Touch();
    }
    void SetLocalEulerAngles(const Vec3& degrees) { SetRotationExactly(QuatFromEuler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }

    Mat4 LocalMatrix() const;
    Mat4 WorldMatrix() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    // The direction the object's x axis points in the world (its "right").
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

    // Every change of a local pose or a parent is numbered, so physics can tell which bodies
    // were moved since it last put them or read them: changes() is the newest number, and
    // changed() the one of this transform's last change.
    static uint64_t changes() { return changes_; }
    uint64_t changed() const { return changed_; }
    // The number of the last SetParent anywhere: depths and parents may be different since.
    static uint64_t reparented() { return reparented_; }
    // Whether neither this transform nor one above it changed after change number `at`.
    bool UnchangedSince(uint64_t at) const {
        if (at == changes_) return true;
        for (const Transform* t = this; t; t = t->parent_)
            if (t->changed_ > at) return false;
        return at != kNever;
    }
    static constexpr uint64_t kNever = ~uint64_t(0);

  private:
    friend class GameObject;
    void Touch() { changed_ = ++changes_; }
    void SetRotationExactly(const Quat& q) {
        if (q != localRotation_) localRotation_ = q, Touch();
    }
    static inline uint64_t changes_ = 0;
    static inline uint64_t reparented_ = 0;
    uint64_t changed_ = 0;
    // The world pose as worked out at change number worldAt_ (rotationAt_, inverseAt_): it
    // holds while this transform and those above it stay as they were. Reading a pose walks
    // every parent, and the same ones are read many times a step.
    mutable uint64_t worldAt_ = kNever, rotationAt_ = kNever, inverseAt_ = kNever;
    mutable Mat4 world_;
    mutable Mat4 inverse_;
    mutable Quat rotation_;
    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
};
