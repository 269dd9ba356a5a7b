/*
 * Turns a chain of local poses into world poses and keeps both ends of a parent link in step.
 * Setters that take world values convert them into the parent's space and store them as local
 * ones. The world matrix, its inverse and the world rotation are cached with the change number
 * they were worked out at, and UnchangedSince tells a getter whether its copy still holds, so a
 * setter has nothing to clear: numbering the change is enough.
 */
#include "platform/Transform.h"

#include <algorithm>

#include "platform/Assert.h"
#include "platform/GameObject.h"

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Refusing a parent from below this transform keeps the chain free of loops; the walks up it
    // would not end otherwise.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // A hierarchy lives in one world: activity and destruction walk it there.
    if (parent && !GAME_ASSERT(&parent->gameObject().world() == &gameObject_->world())) return;
    // Read before the links change: afterwards these getters would answer through the new parent.
    Vec3 pos = position();
    Quat rot = rotation();
    Vec3 scale = lossyScale();
    bool wasActive = gameObject_->activeInHierarchy();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    Touch();
    reparented_ = changes_;
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1);
        // A world scale of 2 under a parent scaled by 4 is stored as 0.5.
        SetLocalScale(scale / parentScale);
    }
    gameObject_->HierarchyActivityMayHaveChanged(wasActive);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// Translation times rotation times scale, written out: the rotation's columns scaled, the
// position as the last column.
Mat4 Transform::LocalMatrix() const {
    Mat4 m = glm::mat4_cast(localRotation_);
    m[0] *= localScale_.x;
    m[1] *= localScale_.y;
    m[2] *= localScale_.z;
    m[3] = glm::vec4(localPosition_, 1);
    return m;
}

Mat4 Transform::WorldMatrix() const {
    if (!UnchangedSince(worldAt_)) {
        world_ = parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
        worldAt_ = changes_;
    }
    return world_;
}

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    if (!UnchangedSince(rotationAt_)) {
        rotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
        rotationAt_ = changes_;
    }
    return rotation_;
}

Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vec3& world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const Quat& world) {
    // rotation() gives parent * local, so the local part is the parent's inverse times the wanted
    // rotation.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(WorldMatrix() * glm::vec4(local, 1));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    if (!UnchangedSince(inverseAt_)) {
        inverse_ = glm::inverse(WorldMatrix());
        inverseAt_ = changes_;
    }
    return Vec3(inverse_ * glm::vec4(world, 1));
}
