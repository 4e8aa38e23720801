#include "avatar/targets/FootTarget.h"

#include <algorithm>
#include <cmath>

#include "avatar/humanoid/HumanoidControl.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace Kardel::Humanoid {

using engine::Quaternion;
using engine::Vector3;

VQ_DEFINE_TYPE(FootTarget)

FootTarget::FootTarget() {
    upperLeg.nextBone = &lowerLeg;
    lowerLeg.nextBone = &foot;
    lowerLeg.parent = &upperLeg;
    foot.nextBone = &toes;
    foot.parent = &lowerLeg;
    toes.parent = &foot;
    SetSide(true);
}

void FootTarget::SetSide(bool left) {
    isLeft = left;
    upperLeg.boneId = left ? Bone::LeftUpperLeg : Bone::RightUpperLeg;
    lowerLeg.boneId = left ? Bone::LeftLowerLeg : Bone::RightLowerLeg;
    foot.boneId = left ? Bone::LeftFoot : Bone::RightFoot;
    toes.boneId = left ? Bone::LeftToes : Bone::RightToes;
    for (TargetedBone* b : {&upperLeg, &lowerLeg, &foot, &toes}) b->name = std::string(Tracking::BoneName(b->boneId));
}

void FootTarget::DetermineTarget(HumanoidControl* humanoid, bool isLeft) {
    if (!humanoid) return;
    engine::Ref<FootTarget>& field = isLeft ? humanoid->leftFootTarget : humanoid->rightFootTarget;
    if (field) return;
    engine::Transform* bone = humanoid->targetsRig
                                  ? humanoid->targetsRig->GetBoneTransform(isLeft ? engine::HumanBodyBones::LeftFoot
                                                                                  : engine::HumanBodyBones::RightFoot)
                                  : nullptr;
    if (!bone) {
        engine::Debug::LogError("Could not find foot bone in targets rig");
        return;
    }
    auto* target = bone->gameObject()->GetComponent<FootTarget>();
    if (!target) target = bone->gameObject()->AddComponent<FootTarget>();
    target->SetSide(isLeft);
    field = target;
}

engine::Transform* FootTarget::GetDefaultTarget(HumanoidControl* h) {
    engine::Ref<engine::Transform> t;
    if (h && h->targetsRig) GetDefaultBone(h->targetsRig.get(), t, foot.boneId);
    return t.get();
}

void FootTarget::RetrieveBones() { RetrieveChain({&upperLeg, &lowerLeg, &foot, &toes}); }

void FootTarget::InitAvatar() {
    InitChain({&upperLeg, &lowerLeg, &foot, &toes});
    if (foot.bone->transform && humanoid)
        soleThickness = Vector3::Dot(foot.bone->transform->position() - humanoid->transform()->position(),
                                     humanoid->transform()->up());
}

void FootTarget::MatchTargetsToAvatar() { MatchChain({&upperLeg, &lowerLeg, &foot, &toes}); }

void FootTarget::UpdateTarget() {
    upperLeg.target->confidence = {};
    lowerLeg.target->confidence = {};
    foot.target->confidence = {};
    // An untracked foot stands on the ground the last solve found.
    engine::Transform* t = foot.target->transform.get();
    if (!t || !humanoid || !ground) return;
    Vector3 up = humanoid->up();
    float lift = Vector3::Dot(t->position() - humanoid->transform()->position(), up);
    if (lift > soleThickness + 0.05f) return; // a step or a jump, not standing
    t->SetPosition(t->position() - up * (groundDistance));
}

void FootTarget::SimpleIK(const Vector3& hip, float l1, float l2, const Vector3& footPosition,
                          const Vector3& bendForward, const Vector3& up, Vector3& knee) {
    Vector3 toFoot = footPosition - hip;
    float d = toFoot.magnitude();
    Vector3 dir = d > 1e-6f ? toFoot / d : -up;
    d = std::clamp(d, std::fabs(l1 - l2) + 1e-6f, l1 + l2);
    float c = (l1 * l1 + d * d - l2 * l2) / (2.0f * l1 * d);
    // Acos outside [-1, 1] would give NaN; a NaN angle counts as a straight leg.
    float hipAngle = std::acos(std::clamp(c, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
    if (!std::isfinite(hipAngle)) hipAngle = 0.0f;
    Vector3 axis = Vector3::Cross(dir, bendForward);
    if (axis.sqrMagnitude() < 1e-10f) axis = Vector3::Cross(dir, Vector3::Cross(up, dir));
    axis = axis.normalized();
    // Turning dir about (dir × forward) by the hip angle swings it towards forward.
    knee = hip + (Quaternion::AngleAxis(hipAngle, axis) * dir) * l1;
}

void FootTarget::FindGround(HumanoidControl* h) {
    engine::Transform* b = foot.bone->transform.get();
    if (!b) return;
    Vector3 normal;
    float d = h->GetDistanceToGroundAt(b->position() - h->up() * soleThickness, h->stepOffset, ground, normal);
    // Positive: ground above the sole; the foot's height above it is the negation.
    groundDistance = ground ? -d : 0.0f;
    groundNormal = normal;
}

void FootTarget::UpdateMovements(HumanoidControl* h) {
    if (!h) return;
    if (h->calculateBodyPose) {
        engine::Transform* hipBone = upperLeg.bone->transform.get();
        engine::Transform* kneeBone = lowerLeg.bone->transform.get();
        engine::Transform* footBone = foot.bone->transform.get();
        engine::Transform* footTarget = foot.target->transform.get();
        if (hipBone && kneeBone && footBone && footTarget) {
            Vector3 knee;
            SimpleIK(hipBone->position(), upperLeg.bone->length, lowerLeg.bone->length, footTarget->position(),
                     footTarget->rotation() * Vector3::forward, h->up(), knee);
            hipBone->SetRotation(
                Quaternion::FromToRotation(kneeBone->position() - hipBone->position(), knee - hipBone->position()) *
                hipBone->rotation());
            kneeBone->SetRotation(Quaternion::FromToRotation(footBone->position() - kneeBone->position(),
                                                             footTarget->position() - kneeBone->position()) *
                                  kneeBone->rotation());
            foot.SetBoneRotation(footTarget->rotation());
        }
        SolveForward({&toes});
    }
    FindGround(h);
}

} // namespace Kardel::Humanoid
