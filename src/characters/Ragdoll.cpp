/*
 * Applies pose, body and hinge changes to lists of parts, passing over a part that lacks the
 * object, body or hinge concerned. MakeHinge works from the setup kept in the limb, so
 * RebuildTornHinges can call it again once the hinge reference reads empty. SaveRestPose has to
 * run before RestoreRestPose, which otherwise puts parts at the zero position with no rotation.
 */
#include "characters/Ragdoll.h"

#include "config/GameConfig.h"
#include "platform/Assert.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"

namespace {
// Indexed by the value of RagdollPart, so the order here must follow that enumeration: "body" is
// entry 9, as Body is 9.
constexpr std::array<std::string_view, kRagdollParts> kNames = {
    "head",      "leftArm",    "leftHand",    "leftHand1", "leftFinger", "rightArm",
    "rightHand", "rightHand1", "rightFinger", "body",      "rightLeg",   "rightLegBot",
    "rightFoot", "leftLeg",    "leftLegBot",  "leftFoot"};

// Checks the two numberings at three points only; a swap between other parts still compiles.
static_assert(int(TYPE_COLLISION::LEFT_FOOT) == int(RagdollPart::LeftFoot) &&
              int(TYPE_COLLISION::BODY) == int(RagdollPart::Body) &&
              int(TYPE_COLLISION::RIGHT_FINGER) == int(RagdollPart::RightFinger));
}  // namespace

std::string_view PartName(RagdollPart part) {
    GAME_ASSERT(size_t(part) < kRagdollParts);
    return kNames[size_t(part)];
}

std::optional<RagdollPart> PartNamed(std::string_view name) {
    for (size_t i = 0; i < kRagdollParts; ++i)
        if (kNames[i] == name) return RagdollPart(i);
    return std::nullopt;
}

void Ragdoll::SetBodyTypes(Parts parts, BodyType type) const {
    for (RagdollPart p : parts)
        if (Rigidbody2D* b = body(p)) b->SetBodyType(type);
}

void Ragdoll::SwitchHinges(Parts parts, bool on) const {
    for (RagdollPart p : parts)
        if (const Ref<HingeJoint2D>& h = hinge(p)) h->SetEnabled(on);
}

void Ragdoll::MakeHinge(RagdollPart p) {
    RagdollLimb& limb = (*this)[p];
    // A limb without an object or a setup gets no joint and its hinge reference stays as it was.
    if (!GAME_ASSERT(limb.object && limb.hingeSetup)) return;
    const HingeSetup& setup = *limb.hingeSetup;
    auto& joint = limb.object->AddComponent<HingeJoint2D>();
    joint.connectedBody = body(setup.to);
    joint.breakForce = float(GameConfig::HingeForceBreak);
    joint.useLimits = setup.useLimits;
    if (setup.useLimits) {
        joint.lowerAngle = setup.lowerAngle;
        joint.upperAngle = setup.upperAngle;
    }
    joint.Refresh();
    limb.hinge = &joint;
}

void Ragdoll::RebuildTornHinges(Parts parts) {
    // The three conditions pick parts whose hinge is gone but was specified, and they meet what
    // MakeHinge requires.
    for (RagdollPart p : parts)
        if (!hinge(p) && (*this)[p].hingeSetup && part(p)) MakeHinge(p);
}

void Ragdoll::SaveRestPose() {
    for (RagdollLimb& limb : limbs_)
        if (limb.object) {
            limb.restPosition = limb.object->transform().localPosition();
            limb.restRotation = limb.object->transform().localRotation();
        }
}

void Ragdoll::RestoreRestPose(Parts parts) const {
    for (RagdollPart p : parts)
        if (GameObject* o = part(p)) {
            o->transform().SetLocalRotation((*this)[p].restRotation);
            o->transform().SetLocalPosition((*this)[p].restPosition);
        }
}
