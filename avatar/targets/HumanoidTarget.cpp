/*
 * Binds each targeted bone's node in the targets rig to a bone of the avatar model, then measures,
 * matches and drives the pair. RetrieveChain finds both transforms, InitChain records the rotation
 * offsets and lengths, and MatchChain comes after that, because matching reads the measured
 * offset. From then on pose data flows from the target through SetBoneRotation to the bone. The
 * rest pose is stored in the reference's frame, so the base getters follow the body as it moves.
 */
#include "avatar/targets/HumanoidTarget.h"

#include <cmath>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/TransformExtension.h"
#include "avatar/tracking_data/BoneReference.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace Kardel::Humanoid {

VQ_DEFINE_TYPE(HumanoidTarget)

namespace {
// Compares without tolerance: exact zero marks an unmeasured rest position, so a very small
// measured offset must still count as measured.
bool IsExactlyZero(const engine::Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }
} // namespace

// Valid only once CalculateTarget2BoneRotation has filled toTargetRotation, which starts as all
// zeros and would make the product zero too.
engine::Quaternion HumanoidTarget::BoneTransform::targetRotation() const {
    engine::Transform* t = transform.get();
    return t ? t->rotation() * toTargetRotation : toTargetRotation;
}

HumanoidTarget::TargetedBone::TargetedBone()
    : target(std::make_unique<TargetTransform>()), bone(std::make_unique<BoneTransform>()) {}

HumanoidTarget::TargetedBone::TargetedBone(TargetedBone* next) : TargetedBone() { nextBone = next; }

engine::Quaternion HumanoidTarget::TargetedBone::DetermineRotation() {
    engine::Transform* t = target->transform.get();
    return t ? t->rotation() : engine::Quaternion::identity;
}

// A parent bone without a target transform yields null, hence world space; the scene parent is
// consulted only when no parent bone is set.
engine::Transform* HumanoidTarget::TargetedBone::ReferenceTransform() const {
    if (parent) return parent->target->transform.get();
    return target->transform ? target->transform->parent() : nullptr;
}

void HumanoidTarget::TargetedBone::MatchTargetToAvatar() {
    engine::Transform* b = bone->transform.get();
    engine::Transform* t = target->transform.get();
    if (!b || !t) return;
    // The running application always copies; the authoring tool's thresholds do not apply.
    t->SetPosition(b->position());
    // The offset turns the bone's axes into target axes. Both writes come before the rest pose is
    // determined, since that is read back from this transform.
    t->SetRotation(bone->targetRotation());
    DetermineBasePosition();
    DetermineBaseRotation();
}

void HumanoidTarget::TargetedBone::DetermineBasePosition() {
    engine::Transform* t = target->transform.get();
    if (!t || !IsExactlyZero(target->basePosition)) return;
    engine::Transform* reference = ReferenceTransform();
    target->basePosition = reference ? reference->InverseTransformPoint(t->position()) : t->position();
}

void HumanoidTarget::TargetedBone::DetermineBaseRotation() {
    engine::Transform* t = target->transform.get();
    if (!t || target->baseRotation != engine::Quaternion::identity) return;
    engine::Transform* reference = ReferenceTransform();
    engine::Quaternion r = reference ? reference->rotation() : engine::Quaternion::identity;
    // Rest rotation as seen from the reference. With the reference at 30° and the target at 50°
    // about the same axis this stores 20°; when the reference later stands at 90°,
    // TargetBaseRotation returns 110°.
    target->baseRotation = engine::Quaternion::Inverse(r) * t->rotation();
}

engine::Vector3 HumanoidTarget::TargetedBone::TargetBasePosition() {
    engine::Transform* reference = ReferenceTransform();
    return reference ? reference->TransformPoint(target->basePosition) : target->basePosition;
}

engine::Quaternion HumanoidTarget::TargetedBone::TargetBaseRotation() {
    engine::Transform* reference = ReferenceTransform();
    return reference ? reference->rotation() * target->baseRotation : target->baseRotation;
}

void HumanoidTarget::TargetedBone::CalculateVelocity() {
    engine::Transform* t = target->transform.get();
    if (!t) return;
    float now = engine::Time::time();
    float dt = engine::Time::deltaTime();
    // A sample without time passed (same stamp, zero frame time) is skipped.
    if (lastTime > 0.0f && lastRotation != engine::Quaternion::identity && now > lastTime && dt > 0.0f) {
        velocity = (t->position() - lastPosition) / (now - lastTime);
        // Current times inverse of last is the turn in world axes, so angularVelocity is in world
        // space as well.
        engine::Quaternion d = t->rotation() * engine::Quaternion::Inverse(lastRotation);
        // The shortest arc: a change across hemispheres would read as 360 − θ the other way.
        if (d.w < 0.0f) d = {-d.x, -d.y, -d.z, -d.w};
        float angle = 0.0f;
        engine::Vector3 axis;
        d.ToAngleAxis(angle, axis);
        // A turn of 3° in a frame of 0.02 s gives 3 × 0.01745 / 0.02, about 2.6 radians per
        // second.
        angularVelocity = axis * (angle * engine::Mathf::Deg2Rad) / dt;
    }
    // Stored even when no velocity was computed, so the next call has a starting sample; the
    // velocities themselves keep their former values on a skipped sample.
    lastTime = now;
    lastPosition = t->position();
    lastRotation = t->rotation();
}

void HumanoidTarget::TargetedBone::RetrieveBones(HumanoidControl* humanoid) {
    if (!humanoid) return;
    // With a targets rig the target link is filled in any case, by a new node if need be, while
    // the avatar link may stay empty.
    if (humanoid->targetsRig) GetDefaultTargetBone(humanoid->targetsRig.get(), target->transform, boneId);
    if (humanoid->avatarRig) GetDefaultBone(humanoid->avatarRig.get(), bone->transform, boneId);
}

void HumanoidTarget::TargetedBone::RetrieveBone(HumanoidControl* humanoid, engine::HumanBodyBones id) {
    if (!humanoid || bone->transform || !humanoid->avatarRig) return;
    bone->transform = humanoid->avatarRig->GetBoneTransform(id);
}

void HumanoidTarget::TargetedBone::SetTargetPositionToAvatar() {
    if (bone->transform && target->transform) target->transform->SetPosition(bone->transform->position());
}

void HumanoidTarget::TargetedBone::DoMeasurements() {
    CalculateTarget2BoneRotation();
    CalculateBoneLengths();
}

// Freezes the present difference between target and bone, so both must show the same pose when
// this runs. With the target at 90° and the bone at 120° about one axis, toBoneRotation is 30° and
// toTargetRotation −30°; SetBoneRotation with 90° then gives 120° again. DetermineRotation is
// virtual, so a subclass chooses the target axes.
void HumanoidTarget::TargetedBone::CalculateTarget2BoneRotation() {
    engine::Transform* b = bone->transform.get();
    if (!b) return;
    engine::Quaternion r = DetermineRotation();
    target->toBoneRotation = engine::Quaternion::Inverse(r) * b->rotation();
    bone->toTargetRotation = engine::Quaternion::Inverse(b->rotation()) * r;
}

void HumanoidTarget::TargetedBone::CalculateBoneLengths() {
    if (bone->transform && target->transform && nextBone && nextBone->bone->transform && nextBone->target->transform) {
        bone->length = engine::Vector3::Distance(bone->transform->position(), nextBone->bone->transform->position());
        // The negated test reports NaN as well as zero; the measured length is kept either way.
        if (!(bone->length > 0.0f)) engine::Debug::Log("zero bone");
        target->length =
            engine::Vector3::Distance(target->transform->position(), nextBone->target->transform->position());
        return;
    }
    // Reached at the chain's end or when one of the four transforms is absent; target->length
    // keeps its earlier value here.
    bone->length = 0.02f;
}

void HumanoidTarget::TargetedBone::SetBonePosition(const engine::Vector3& position) {
    if (engine::Transform* b = bone->transform.get()) b->SetPosition(position);
}

void HumanoidTarget::TargetedBone::SetBoneRotation(const engine::Quaternion& rotation) {
    // Before measuring, the offset is identity and the bone would simply take the target's axes as
    // its own.
    if (engine::Transform* b = bone->transform.get()) b->SetRotation(rotation * target->toBoneRotation);
}

float HumanoidTarget::TargetedBone::GetTension(const engine::Quaternion& restRotation, TargetedBone* targetedBone) {
    if (!targetedBone || !targetedBone->bone->transform) return 0.0f;
    float angle = engine::Quaternion::Angle(restRotation, targetedBone->bone->targetRotation());
    return GetTensionFromAngle(angle, targetedBone->bone->maxAngle);
}

float HumanoidTarget::TargetedBone::GetTensionFromAngle(float angle, float max) {
    // Share of the joint limit in use: 30° away from rest with a limit of 60° gives 0.5, and 90°
    // gives 1.5, since nothing clamps it. A limit of zero yields no tension instead of a division
    // by zero.
    return max == 0.0f ? 0.0f : std::fabs(angle) / max;
}

engine::Transform* HumanoidTarget::TargetedBone::NewTargetTransform(std::string_view name) {
    engine::GameObject* go = engine::GameObject::Create(std::string(name));
    go->transform()->SetRotation(engine::Quaternion::identity);
    return go->transform();
}

void HumanoidTarget::NewComponent(HumanoidControl* h) { humanoid = h; }

void HumanoidTarget::RetrieveChain(std::initializer_list<TargetedBone*> bones) {
    for (TargetedBone* b : bones) b->RetrieveBones(humanoid.get());
}

void HumanoidTarget::InitChain(std::initializer_list<TargetedBone*> bones) {
    for (TargetedBone* b : bones) b->DoMeasurements();
}

// Parents belong before their children: a child's rest pose is measured against its parent's
// target, which must already sit on its bone.
void HumanoidTarget::MatchChain(std::initializer_list<TargetedBone*> bones) {
    for (TargetedBone* b : bones) b->MatchTargetToAvatar();
}

void HumanoidTarget::CopyMainToRig() {
    TargetedBone* m = main();
    engine::Transform* t = m ? m->target->transform.get() : nullptr;
    if (!t || t == transform()) return;
    if (humanoid && humanoid->animatorEnabled && humanoid->targetsRig && humanoid->targetsRig->hasController()) return;
    t->SetPositionAndRotation(transform()->position(), transform()->rotation());
}

// Unlike CopyMainToRig, this has no check for an animation controller, so a pose animated on the
// rig reaches this object.
void HumanoidTarget::CopyRigToMain() {
    TargetedBone* m = main();
    engine::Transform* t = m ? m->target->transform.get() : nullptr;
    if (!t || t == transform()) return;
    transform()->SetPositionAndRotation(t->position(), t->rotation());
}

// List parents first. These are world rotations, and turning a bone carries its scene children
// along, which would spoil a child set before it.
void HumanoidTarget::SolveForward(std::initializer_list<TargetedBone*> bones) {
    for (TargetedBone* b : bones)
        if (engine::Transform* t = b->target->transform.get(); t && b->bone->transform)
            b->SetBoneRotation(t->rotation());
}

void HumanoidTarget::SetRotation(engine::Transform* transform, const Tracking::Rotation& rotation) {
    if (transform) transform->SetRotation(ToQuaternion(rotation));
}

void HumanoidTarget::GetDefaultBone(engine::Animator* rig, engine::TransformLink& boneTransform, Bone boneId,
                                    const std::vector<std::string>& boneNames) {
    GetDefaultBone(rig, boneTransform, Tracking::BoneReference::HumanBodyBone(boneId), boneNames);
}

void HumanoidTarget::GetDefaultBone(engine::Animator* rig, engine::TransformLink& boneTransform,
                                    engine::HumanBodyBones boneId, const std::vector<std::string>& boneNames) {
    // A link already set is kept, so retrieving again does not replace a bone chosen earlier.
    if (boneTransform || !rig) return;
    boneTransform = rig->GetBoneTransform(boneId);
    if (boneTransform) return;
    for (const auto& name : boneNames)
        if (engine::Transform* hit = TransformExtension::FindDeepChild(rig->transform(), name)) {
            boneTransform = hit;
            return;
        }
}

void HumanoidTarget::GetDefaultTargetBone(engine::Animator* rig, engine::TransformLink& boneTransform, Bone boneId,
                                          const std::vector<std::string>& boneNames) {
    GetDefaultBone(rig, boneTransform, boneId, boneNames);
    // Also reached with no rig at all. The new node has no scene parent, so unless a parent bone
    // is set, its rest pose is measured in world space.
    if (!boneTransform) boneTransform = TargetedBone::NewTargetTransform(Tracking::BoneName(boneId));
}

void HumanoidTarget::GetDefaultBone(engine::Animator* rig, engine::TransformLink& boneTransform,
                                    const std::vector<std::string>& boneNames) {
    if (boneTransform || !rig) return;
    for (const auto& name : boneNames)
        if (!name.empty())
            if (engine::Transform* hit = TransformExtension::FindDeepChild(rig->transform(), name)) {
                boneTransform = hit;
                return;
            }
}

} // namespace Kardel::Humanoid
