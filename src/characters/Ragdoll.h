// The ragdoll figure as one value: its sixteen parts, each with its object, its rigid body
// (eleven parts have one), the hinge it hangs from (nine do), how that hinge is made (from
// assets/prefabs/ragdoll_physics.json) and its rest pose. The prefab fills it once; play
// poses it, lets it fall and, after a tear, makes the lost hinges again the same way.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "config/Enums.h"
#include "platform/Assert.h"
#include "platform/Math.h"
#include "platform/Object.h"

class GameObject;
class HingeJoint2D;
class Rigidbody2D;
enum class BodyType;

// Numbered as the hit parts (TYPE_COLLISION), so a part is also the hit it takes.
enum class RagdollPart : int32_t {
    Head,
    LeftArm,
    LeftHand,
    LeftHand1,
    LeftFinger,
    RightArm,
    RightHand,
    RightHand1,
    RightFinger,
    Body,
    RightLeg,
    RightLegBot,
    RightFoot,
    LeftLeg,
    LeftLegBot,
    LeftFoot,
};
inline constexpr size_t kRagdollParts = 16;

// The part's name in assets/prefabs/ragdoll.json and ragdoll_physics.json.
std::string_view PartName(RagdollPart part);
std::optional<RagdollPart> PartNamed(std::string_view name);

// How a part hangs from another; a torn hinge is made again the same way.
struct HingeSetup {
    RagdollPart to = RagdollPart::Body;
    bool useLimits = false;
    float lowerAngle = 0;  // degrees
    float upperAngle = 0;
};

struct RagdollLimb {
    GameObject* object = nullptr;
    Rigidbody2D* body = nullptr;
    Ref<HingeJoint2D> hinge;
    std::optional<HingeSetup> hingeSetup;
    Vec3 restPosition{};
    Quat restRotation{1, 0, 0, 0};
};

class Ragdoll {
  public:
    using Parts = std::initializer_list<RagdollPart>;

    RagdollLimb& operator[](RagdollPart p) { return limbs_[Index(p)]; }
    const RagdollLimb& operator[](RagdollPart p) const { return limbs_[Index(p)]; }
    GameObject* part(RagdollPart p) const { return (*this)[p].object; }
    Rigidbody2D* body(RagdollPart p) const { return (*this)[p].body; }
    const Ref<HingeJoint2D>& hinge(RagdollPart p) const { return (*this)[p].hinge; }
    // The torso's body: the root every other body hangs from.
    Rigidbody2D* root() const { return body(RagdollPart::Body); }

    // Physics takes these changes in the order given (contacts and joints are solved in
    // the order they were made), so each caller keeps the order its body has always fallen by.
    void SetBodyTypes(Parts parts, BodyType type) const;
    void SwitchHinges(Parts parts, bool on) const;
    // The joints the engine tore off (hinge empty but specified) are made again, in order.
    void RebuildTornHinges(Parts parts);
    // Makes the part's hinge from its setup (at build and after a tear).
    void MakeHinge(RagdollPart p);

    void SaveRestPose();
    void RestoreRestPose(Parts parts) const;

  private:
    static size_t Index(RagdollPart p) {
        GAME_ASSERT(size_t(p) < kRagdollParts);
        return size_t(p);
    }
    std::array<RagdollLimb, kRagdollParts> limbs_{};
};
