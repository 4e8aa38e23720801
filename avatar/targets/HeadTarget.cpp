#include "avatar/targets/HeadTarget.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace Kardel::Humanoid {

VQ_DEFINE_TYPE(HeadTarget)

HeadTarget::HeadTarget() {
    neck.name = "Neck";
    neck.boneId = Bone::Neck;
    neck.nextBone = &head;
    head.name = "Head";
    head.boneId = Bone::Head;
    head.parent = &neck;
}

void HeadTarget::DetermineTarget(HumanoidControl* humanoid) {
    if (!humanoid || humanoid->headTarget) return;
    engine::Transform* bone =
        humanoid->targetsRig ? humanoid->targetsRig->GetBoneTransform(engine::HumanBodyBones::Head) : nullptr;
    if (!bone) {
        engine::Debug::LogError("Could not find head bone in targets rig");
        return;
    }
    auto* target = bone->gameObject()->GetComponent<HeadTarget>();
    if (!target) target = bone->gameObject()->AddComponent<HeadTarget>();
    // A target left in place by another avatar's rig would drive that avatar.
    if (target->humanoid.get() != humanoid) target->humanoid = humanoid;
    humanoid->headTarget = target;
}

engine::Transform* HeadTarget::GetDefaultTarget(HumanoidControl* h) {
    engine::Ref<engine::Transform> t;
    if (h && h->targetsRig) GetDefaultBone(h->targetsRig.get(), t, Bone::Head);
    return t.get();
}

void HeadTarget::RetrieveBones() { RetrieveChain({&neck, &head}); }

void HeadTarget::InitAvatar() { InitChain({&neck, &head}); }

void HeadTarget::MatchTargetsToAvatar() { MatchChain({&neck, &head}); }

void HeadTarget::UpdateTarget() {
    neck.target->confidence.Degrade();
    head.target->confidence.Degrade();
}

void HeadTarget::UpdateMovements(HumanoidControl* h) {
    if (!h || !h->calculateBodyPose) return;
    SolveForward({&neck, &head});
}

} // namespace Kardel::Humanoid
