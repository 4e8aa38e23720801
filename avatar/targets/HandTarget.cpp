#include "avatar/targets/HandTarget.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace Kardel::Humanoid {

VQ_DEFINE_TYPE(HandTarget)

HandTarget::HandTarget() {
    shoulder.nextBone = &upperArm;
    upperArm.nextBone = &forearm;
    upperArm.parent = &shoulder;
    forearm.nextBone = &hand;
    forearm.parent = &upperArm;
    hand.parent = &forearm;
    SetSide(true);
}

void HandTarget::SetSide(bool left) {
    isLeft = left;
    shoulder.boneId = left ? Bone::LeftShoulder : Bone::RightShoulder;
    upperArm.boneId = left ? Bone::LeftUpperArm : Bone::RightUpperArm;
    forearm.boneId = left ? Bone::LeftForearm : Bone::RightForearm;
    hand.boneId = left ? Bone::LeftHand : Bone::RightHand;
    for (TargetedBone* b : {&shoulder, &upperArm, &forearm, &hand})
        b->name = std::string(Tracking::BoneName(b->boneId));
}

void HandTarget::DetermineTarget(HumanoidControl* humanoid, bool isLeft) {
    if (!humanoid) return;
    engine::Ref<HandTarget>& field = isLeft ? humanoid->leftHandTarget : humanoid->rightHandTarget;
    if (field) return;
    engine::Transform* bone = humanoid->targetsRig
                                  ? humanoid->targetsRig->GetBoneTransform(isLeft ? engine::HumanBodyBones::LeftHand
                                                                                  : engine::HumanBodyBones::RightHand)
                                  : nullptr;
    if (!bone) {
        engine::Debug::LogError("Could not find hand bone in targets rig");
        return;
    }
    auto* target = bone->gameObject()->GetComponent<HandTarget>();
    if (!target) target = bone->gameObject()->AddComponent<HandTarget>();
    target->SetSide(isLeft);
    field = target;
}

engine::Transform* HandTarget::GetDefaultTarget(HumanoidControl* h) {
    engine::Ref<engine::Transform> t;
    if (h && h->targetsRig) GetDefaultBone(h->targetsRig.get(), t, hand.boneId);
    return t.get();
}

void HandTarget::RetrieveBones() { RetrieveChain({&shoulder, &upperArm, &forearm, &hand}); }

void HandTarget::InitAvatar() { InitChain({&shoulder, &upperArm, &forearm, &hand}); }

void HandTarget::MatchTargetsToAvatar() { MatchChain({&shoulder, &upperArm, &forearm, &hand}); }

void HandTarget::UpdateTarget() {
    for (TargetedBone* b : {&shoulder, &upperArm, &forearm, &hand}) b->target->confidence.Degrade();
}

void HandTarget::UpdateMovements(HumanoidControl* h) {
    if (!h || !h->calculateBodyPose) return;
    SolveForward({&shoulder, &upperArm, &forearm, &hand});
}

} // namespace Kardel::Humanoid
