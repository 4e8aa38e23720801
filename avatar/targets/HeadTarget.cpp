#include "avatar/targets/HeadTarget.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HipsTarget.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace Kardel::Humanoid {

VQ_DEFINE_TYPE(HeadTarget)

namespace {
// The body's forward as the hips carry it, else the root's.
engine::Vector3 BodyForward(HeadTarget* t) {
    HumanoidControl* h = t->humanoid.get();
    HipsTarget* hips = h ? h->hipsTarget.get() : nullptr;
    if (hips && hips->hips.bone->transform) return hips->hips.bone->targetRotation() * engine::Vector3::forward;
    return h ? h->transform()->forward() : engine::Vector3::forward;
}
engine::Quaternion Frame(const engine::Vector3& dir, const engine::Vector3& forward) {
    return engine::Quaternion::LookRotation(dir, -forward) *
           engine::Quaternion::AngleAxis(90.0f, engine::Vector3::right);
}
} // namespace

engine::Quaternion HeadTarget::TargetedNeckBone::DetermineRotation() {
    if (!headTarget || !headTarget->humanoid) return engine::Quaternion::identity;
    engine::Vector3 dir = engine::Vector3::up;
    if (headTarget->head.bone->transform && bone->transform)
        dir = headTarget->head.bone->transform->position() - bone->transform->position();
    engine::Quaternion frame = Frame(dir, BodyForward(headTarget));
    bone->baseRotation = engine::Quaternion::Inverse(headTarget->humanoid->transform()->rotation()) * frame;
    return frame;
}

engine::Quaternion HeadTarget::TargetedHeadBone::DetermineRotation() {
    if (!headTarget || !headTarget->humanoid) return engine::Quaternion::identity;
    return Frame(engine::Vector3::up, BodyForward(headTarget));
}

HeadTarget::HeadTarget() {
    neck.headTarget = this;
    head.headTarget = this;
    head.bone->length = 0.1f;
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
    (void)h;
    HeadMovements::Update(this);
}

} // namespace Kardel::Humanoid
