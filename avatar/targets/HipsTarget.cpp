#include "avatar/targets/HipsTarget.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace Kardel::Humanoid {

VQ_DEFINE_TYPE(HipsTarget)

HipsTarget::HipsTarget() : spine(&chest), chest() {
    hips.name = "Hips";
    hips.boneId = Bone::Hips;
    hips.nextBone = &spine;
    spine.name = "Spine";
    spine.boneId = Bone::Spine;
    spine.parent = &hips;
    chest.name = "Chest";
    chest.boneId = Bone::Chest;
    chest.parent = &spine;
}

void HipsTarget::DetermineTarget(HumanoidControl* humanoid) {
    if (!humanoid || humanoid->hipsTarget) return;
    engine::Transform* bone =
        humanoid->targetsRig ? humanoid->targetsRig->GetBoneTransform(engine::HumanBodyBones::Hips) : nullptr;
    if (!bone) {
        engine::Debug::LogError("Could not find hips bone in targets rig");
        return;
    }
    auto* target = bone->gameObject()->GetComponent<HipsTarget>();
    if (!target) target = bone->gameObject()->AddComponent<HipsTarget>();
    if (!target->humanoid || target->humanoid.get() != humanoid) target->humanoid = humanoid;
    humanoid->hipsTarget = target;
}

engine::Transform* HipsTarget::GetDefaultTarget(HumanoidControl* h) {
    engine::Ref<engine::Transform> t;
    if (h && h->targetsRig) GetDefaultBone(h->targetsRig.get(), t, Bone::Hips);
    return t.get();
}

void HipsTarget::RetrieveBones() { RetrieveChain({&hips, &spine, &chest}); }

void HipsTarget::InitAvatar() {
    // A chain whose next bone is missing skips it, so lengths still measure.
    spine.nextBone = chest.bone->transform ? &chest : nullptr;
    InitChain({&hips, &spine, &chest});
}

void HipsTarget::MatchTargetsToAvatar() { MatchChain({&hips, &spine, &chest}); }

void HipsTarget::UpdateTarget() {
    hips.target->confidence.Degrade();
    spine.target->confidence = {};
    chest.target->confidence = {};
}

void HipsTarget::UpdateMovements(HumanoidControl* h) {
    if (!h || !h->calculateBodyPose) return;
    if (hips.bone->transform && hips.target->transform) {
        hips.SetBonePosition(hips.target->transform->position());
        hips.SetBoneRotation(hips.target->transform->rotation());
    }
    SolveForward({&spine, &chest});
}

} // namespace Kardel::Humanoid
