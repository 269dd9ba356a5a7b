// Position, rotation and scale of an object relative to its parent, and the world pose
// that follows from the chain of parents.
#pragma once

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
    void SetLocalPosition(const Vec3& p) { localPosition_ = p; }
    void SetLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); }
    void SetLocalScale(const Vec3& s) { localScale_ = s; }
    void SetLocalEulerAngles(const Vec3& degrees) { localRotation_ = QuatFromEuler(degrees); }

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

  private:
    friend class GameObject;
    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
};
