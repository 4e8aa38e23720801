/*
 * Sets up and runs the torso target, a chain of hips, spine and chest that ends at the head
 * target's neck or head. The links skip missing bones and depend on the humanoid's head target, so
 * InitSubTargets runs again after construction, whenever the component or an avatar is
 * initialised. The hips lead: spine and chest take their forward from them, and torso length and
 * spine-to-hips rotation are measured from hips to neck. In each update the sensors write the
 * targets and TorsoMovements then moves the body.
 */
#include "avatar/targets/HipsTarget.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/TrackingFactories.h"
#include "avatar/targets/FootTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace Kardel::Humanoid {

using engine::Quaternion;
using engine::Vector3;

VQ_DEFINE_TYPE(HipsTarget)

namespace {
// Accepts null because nextBone may be null when no head target is known.
bool HasBone(const HumanoidTarget::TargetedBone* b) { return b && b->bone->transform; }

// Up along dir, forward along forward (made perpendicular).
Quaternion TorsoFrame(const Vector3& dir, const Vector3& forward) {
    // A direction that leans forward by 45 degrees, (0, 1, 1) with forward along z, gives an up of
    // about (0, 0.71, 0.71) and a forward of about (0, -0.71, 0.71).
    return Quaternion::LookRotation(dir, -forward) * Quaternion::AngleAxis(90.0f, Vector3::right);
}

Quaternion RootRotation(const HumanoidTarget* t) {
    return t && t->humanoid ? t->humanoid->transform()->rotation() : Quaternion::identity;
}
} // namespace

HipsTarget::HipsTarget() : torsoAnimator(TrackingFactories::NewTorsoAnimator()) {
    hips.name = "Hips";
    spine.name = "Spine";
    chest.name = "Chest";
    // DetermineTarget sets the humanoid only after this constructor has run, so links to the head
    // target are made by a later InitSubTargets.
    InitSubTargets();
}

void HipsTarget::InitSubTargets() {
    // The back pointers come first, since each Init reads through hipsTarget without a null check.
    hips.hipsTarget = spine.hipsTarget = chest.hipsTarget = this;
    hips.Init();
    spine.Init();
    chest.Init();
}

void HipsTarget::TargetedHipsBone::Init() {
    boneId = Bone::Hips;
    parent = nullptr;
    HeadTarget* head = hipsTarget->humanoid ? hipsTarget->humanoid->headTarget.get() : nullptr;
    // Links to the nearest bone the model has: with a chest but no spine the hips lead straight to
    // the chest, with neither they lead to the neck.
    if (HasBone(&hipsTarget->spine))
        nextBone = &hipsTarget->spine;
    else if (HasBone(&hipsTarget->chest))
        nextBone = &hipsTarget->chest;
    else
        nextBone = head ? &head->neck : nullptr;
}

void HipsTarget::TargetedSpineBone::Init() {
    boneId = Bone::Spine;
    parent = &hipsTarget->hips;
    HeadTarget* head = hipsTarget->humanoid ? hipsTarget->humanoid->headTarget.get() : nullptr;
    if (HasBone(&hipsTarget->chest))
        nextBone = &hipsTarget->chest;
    else
        nextBone = head ? &head->neck : nullptr;
}

void HipsTarget::TargetedChestBone::Init() {
    boneId = Bone::Chest;
    parent = &hipsTarget->spine;
    HeadTarget* head = hipsTarget->humanoid ? hipsTarget->humanoid->headTarget.get() : nullptr;
    // A model without a neck bone links the chest to the head. The cast gives both branches one
    // pointer type, as neck and head are of different classes.
    nextBone = head ? (HasBone(&head->neck) ? static_cast<TargetedBone*>(&head->neck) : &head->head) : nullptr;
}

Vector3 HipsTarget::TargetedHipsBone::GetForward() const {
    HumanoidControl* h = hipsTarget->humanoid.get();
    if (!h) return Vector3::forward;
    FootTarget* l = h->leftFootTarget.get();
    FootTarget* r = h->rightFootTarget.get();
    // The line from left to right upper leg crossed with up gives the front: (1, 0, 0) x (0, 1, 0)
    // = (0, 0, 1). Measured on the legs, it follows hips that are turned against the root.
    if (l && r && HasBone(&l->upperLeg) && HasBone(&r->upperLeg))
        return Vector3::Cross(r->upperLeg.bone->transform->position() - l->upperLeg.bone->transform->position(),
                              h->up())
            .normalized();
    return h->transform()->forward();
}

Quaternion HipsTarget::TargetedHipsBone::DetermineRotation() {
    // A hips bone without a measurable next bone points along the avatar's up.
    Vector3 dir = HasBone(nextBone) && bone->transform
                      ? nextBone->bone->transform->position() - bone->transform->position()
                      : (hipsTarget->humanoid ? hipsTarget->humanoid->up() : Vector3::up);
    Quaternion frame = TorsoFrame(dir, GetForward());
    bone->baseRotation = Quaternion::Inverse(RootRotation(hipsTarget)) * frame;
    return frame;
}

Quaternion HipsTarget::TargetedSpineBone::DetermineRotation() {
    Vector3 dir = hipsTarget->humanoid ? hipsTarget->humanoid->up() : Vector3::up;
    if (HasBone(nextBone) && bone->transform) dir = nextBone->bone->transform->position() - bone->transform->position();
    // Forward comes from the hips bone and not the root, so the spine's frame turns with the hips.
    Quaternion frame = TorsoFrame(dir, hipsTarget->hips.bone->targetRotation() * Vector3::forward);
    bone->baseRotation = Quaternion::Inverse(RootRotation(hipsTarget)) * frame;
    return frame;
}

Quaternion HipsTarget::TargetedChestBone::DetermineRotation() {
    // With no next bone to measure to, baseRotation keeps its earlier value.
    if (!HasBone(nextBone) || !bone->transform) return Quaternion::identity;
    Vector3 dir = (nextBone->bone->transform->position() - bone->transform->position()).normalized();
    Quaternion frame = TorsoFrame(dir, hipsTarget->hips.bone->targetRotation() * Vector3::forward);
    bone->baseRotation = Quaternion::Inverse(RootRotation(hipsTarget)) * frame;
    return frame;
}

void HipsTarget::DetermineTarget(HumanoidControl* humanoid) {
    // A humanoid that already has a hips target is left as it is, so repeated calls change
    // nothing.
    if (!humanoid || humanoid->hipsTarget) return;
    engine::Transform* bone =
        humanoid->targetsRig ? humanoid->targetsRig->GetBoneTransform(engine::HumanBodyBones::Hips) : nullptr;
    if (!bone) {
        engine::Debug::LogError("Could not find hips bone in targets rig");
        return;
    }
    auto* target = bone->gameObject()->GetComponent<HipsTarget>();
    if (!target) target = bone->gameObject()->AddComponent<HipsTarget>();
    target->humanoid = humanoid;
    humanoid->hipsTarget = target;
}

engine::Transform* HipsTarget::GetDefaultTarget(HumanoidControl* h) {
    engine::TransformLink t;
    if (h && h->targetsRig) GetDefaultBone(h->targetsRig.get(), t, Bone::Hips);
    return t.get();
}

void HipsTarget::RetrieveBones() { RetrieveChain({&hips, &spine, &chest}); }

float HipsTarget::DetermineTorsoLength() const {
    HeadTarget* head = humanoid ? humanoid->headTarget.get() : nullptr;
    // Bones give the avatar's real proportions, so they are preferred to the targets; 0.5 serves
    // when neither pair is complete.
    if (head && HasBone(&head->neck) && HasBone(&hips))
        return Vector3::Distance(head->neck.bone->transform->position(), hips.bone->transform->position());
    if (head && head->neck.target->transform && hips.target->transform)
        return Vector3::Distance(head->neck.target->transform->position(), hips.target->transform->position());
    return 0.5f;
}

Quaternion HipsTarget::DetermineSpine2HipsRotation() const {
    // When the angle can't be measured the stored value is returned, so assigning the result back
    // keeps the last known rotation.
    if (!HasBone(&hips)) return spine2HipsRotation;
    HeadTarget* head = humanoid ? humanoid->headTarget.get() : nullptr;
    if (!head) return spine2HipsRotation;
    Vector3 n = HasBone(&head->neck) ? head->neck.bone->transform->position()
                                     : (head->neck.target->transform ? head->neck.target->transform->position()
                                                                     : hips.bone->transform->position());
    Quaternion hipsRotation = hips.bone->targetRotation();
    Quaternion f = TorsoFrame(n - hips.bone->transform->position(), hipsRotation * Vector3::forward);
    // This is the hips' rotation as seen from the frame of the hips-to-neck line, so that frame
    // times the result gives the hips' rotation back. Hips whose up already lies on the line give
    // the identity.
    return Quaternion::Inverse(f) * hipsRotation;
}

void HipsTarget::InitComponent() {
    if (!humanoid) return;
    InitSubTargets();
    RetrieveBones();
    for (TargetedBone* b :
         {static_cast<TargetedBone*>(&hips), static_cast<TargetedBone*>(&spine), static_cast<TargetedBone*>(&chest)})
        b->SetTargetPositionToAvatar();
    HeadTarget* head = humanoid->headTarget.get();
    if (head) {
        // The torso is measured up to the neck, so the neck's bone is fetched here if the head
        // target has not done so yet.
        if (!HasBone(&head->neck)) head->neck.RetrieveBones(humanoid.get());
        head->neck.SetTargetPositionToAvatar();
    }
    InitChain({&hips, &spine, &chest});
    if (head && HasBone(&head->neck) && HasBone(&hips))
        torsoLength = Vector3::Distance(head->neck.bone->transform->position(), hips.bone->transform->position());
    else if (head && head->neck.target->transform && hips.target->transform)
        torsoLength = Vector3::Distance(head->neck.target->transform->position(), hips.target->transform->position());
    else
        return;
    // Reached only when a length was measured; otherwise the method has returned and both torso
    // values keep what they held.
    spine2HipsRotation = DetermineSpine2HipsRotation();
}

void HipsTarget::InitAvatar() {
    // The new avatar may have or lack a spine or chest, so the links are rebuilt before the chain
    // is initialised and measured.
    InitSubTargets();
    InitChain({&hips, &spine, &chest});
    torsoLength = DetermineTorsoLength();
    spine2HipsRotation = DetermineSpine2HipsRotation();
}

void HipsTarget::MatchTargetsToAvatar() {
    hips.MatchTargetToAvatar();
    if (HasBone(&hips) && hips.target->transform)
        transform()->SetPositionAndRotation(hips.target->transform->position(), hips.target->transform->rotation());
    spine.MatchTargetToAvatar();
    chest.MatchTargetToAvatar();
}

HipsTarget::~HipsTarget() = default;

void HipsTarget::InitSensors() {
    if (sensors_.empty()) sensors_ = {torsoAnimator.get()};
}

void HipsTarget::StartTarget() {
    // Fills the sensor list that StartSensors and the update methods loop over, so StartTarget has
    // to come first.
    InitSensors();
    torsoMovements.Start(humanoid.get(), this);
}

void HipsTarget::StartSensors() {
    torsoAnimator->Start(humanoid.get(), transform());
    for (TorsoSensor* s : sensors_) s->Start(humanoid.get(), transform());
}

void HipsTarget::UpdateSensors() {
    for (TorsoSensor* s : sensors_) s->Update();
}

void HipsTarget::UpdateSensorsFromTarget() {
    for (TorsoSensor* s : sensors_) s->UpdateSensorTransformFromTarget(transform());
}

void HipsTarget::UpdateTarget() {
    // The hips' confidence fades from frame to frame, while spine and chest start from a default
    // one and so hold just what this frame's sensors write.
    hips.target->confidence.Degrade();
    spine.target->confidence = {};
    chest.target->confidence = {};
    UpdateSensors();
}

// The humanoid's calculateBodyPose flag is not tested here, unlike in the head target.
void HipsTarget::UpdateMovements(HumanoidControl*) { TorsoMovements::Update(this); }

} // namespace Kardel::Humanoid
