/*
 * Drives the targets of one leg, tracks the ground under the foot and holds a grounded foot in
 * place. DetermineTarget attaches the component to the targets rig and gives it a side, which
 * fixes bone ids, names and links. StartTarget measures the sole thickness that CheckGrounded
 * relies on. UpdateTarget then runs sensors, ground movement, slide prevention, velocity and
 * events in that order, while UpdateMovements hands over to the leg solver separately. The ground,
 * the foot's confidence and the last positions carry state between these steps.
 */
#include "avatar/targets/FootTarget.h"

#include <cmath>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/TrackingFactories.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "avatar/tracking_data/Rotations.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace Kardel::Humanoid {

using engine::Quaternion;
using engine::Vector3;

VQ_DEFINE_TYPE(FootTarget)

namespace {
// Prefers the hips bone, then the avatar's own rotation, and gives identity without a humanoid.
Quaternion HipsRotation(FootTarget* f) {
    HumanoidControl* h = f->humanoid.get();
    HipsTarget* hips = h ? h->hipsTarget.get() : nullptr;
    if (hips && hips->hips.bone->transform) return hips->hips.bone->targetRotation();
    return h ? h->transform()->rotation() : Quaternion::identity;
}
} // namespace

Quaternion FootTarget::TargetedLegBone::DetermineRotation() {
    if (!footTarget || !bone->transform || !nextBone || !nextBone->bone->transform) return Quaternion::identity;
    Vector3 down = nextBone->bone->transform->position() - bone->transform->position();
    // LookRotation aims forward down the bone with the hips' forward as its up. The -90 degree
    // pitch then swaps the two, so that local up points back along the bone and local forward to
    // the front.
    return Quaternion::LookRotation(down, HipsRotation(footTarget) * Vector3::forward) * Quaternion::Euler(-90, 0, 0);
}

Quaternion FootTarget::TargetedFootBone::DetermineRotation() {
    if (!footTarget || !footTarget->humanoid) return Quaternion::identity;
    HumanoidControl* h = footTarget->humanoid.get();
    Vector3 up = h->up();
    // The toes share this class, so the check limits this to the foot. Its direction to the toes
    // is stored in the avatar's frame, independent of the avatar's heading, and does not affect
    // the returned rotation.
    if (this == &footTarget->foot && bone->transform && footTarget->toes.bone->transform)
        bone->baseRotation =
            Quaternion::Inverse(h->transform()->rotation()) *
            Quaternion::LookRotation(footTarget->toes.bone->transform->position() - bone->transform->position(), up);
    return Quaternion::AngleAxis(HipsRotation(footTarget).eulerAngles().y, up);
}

FootTarget::FootTarget() : legAnimator(TrackingFactories::NewLegAnimator()) {
    groundEvent.id = 1;
    groundEvent.label = "Ground Event";
    groundEvent.tooltip = "Call function based on ground standing\nParameter: the ground object";
    groundEvent.eventTypeLabels = {"Never",          "On Grounded",        "On not Grounded",
                                   "While Grounded", "While not Grounded", "When Ground Changes",
                                   "Always"};
    groundEvent.fromEventLabel = "ground.gameObject";
    upperLeg.footTarget = lowerLeg.footTarget = foot.footTarget = toes.footTarget = this;
    // Left is only the starting side. No humanoid is set yet, so the upper leg gets its hips
    // parent when InitSubTargets runs again later.
    SetSide(true);
}

void FootTarget::SetSide(bool left) {
    isLeft = left;
    upperLeg.boneId = left ? Bone::LeftUpperLeg : Bone::RightUpperLeg;
    lowerLeg.boneId = left ? Bone::LeftLowerLeg : Bone::RightLowerLeg;
    foot.boneId = left ? Bone::LeftFoot : Bone::RightFoot;
    toes.boneId = left ? Bone::LeftToes : Bone::RightToes;
    for (TargetedBone* b : {static_cast<TargetedBone*>(&upperLeg), static_cast<TargetedBone*>(&lowerLeg),
                            static_cast<TargetedBone*>(&foot), static_cast<TargetedBone*>(&toes)})
        b->name = std::string(Tracking::BoneName(b->boneId));
    InitSubTargets();
}

void FootTarget::InitSubTargets() {
    HipsTarget* hips = humanoid ? humanoid->hipsTarget.get() : nullptr;
    upperLeg.parent = hips ? &hips->hips : nullptr;
    upperLeg.nextBone = &lowerLeg;
    lowerLeg.parent = &upperLeg;
    lowerLeg.nextBone = &foot;
    foot.parent = &lowerLeg;
    foot.nextBone = &toes;
    toes.parent = &foot;
    toes.nextBone = nullptr;
}

void FootTarget::DetermineTarget(HumanoidControl* humanoid, bool isLeft) {
    if (!humanoid) return;
    engine::Ref<FootTarget>& field = isLeft ? humanoid->leftFootTarget : humanoid->rightFootTarget;
    // A target that is already assigned is kept as it is, and its side is not set again.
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
    // Must come before SetSide, which reads the humanoid through InitSubTargets to link the upper
    // leg to the hips.
    target->humanoid = humanoid;
    target->SetSide(isLeft);
    field = target;
}

engine::Transform* FootTarget::GetDefaultTarget(HumanoidControl* h) {
    engine::TransformLink t;
    if (h && h->targetsRig) GetDefaultBone(h->targetsRig.get(), t, foot.boneId);
    return t.get();
}

FootTarget* FootTarget::otherFoot() const {
    if (!humanoid) return nullptr;
    return isLeft ? humanoid->rightFootTarget.get() : humanoid->leftFootTarget.get();
}

void FootTarget::RetrieveBones() { RetrieveChain({&upperLeg, &lowerLeg, &foot, &toes}); }

void FootTarget::InitAvatar() {
    InitSubTargets();
    InitChain({&upperLeg, &lowerLeg, &foot, &toes});
}

void FootTarget::MatchTargetsToAvatar() {
    MatchChain({&upperLeg, &lowerLeg, &foot});
    if (foot.target->transform)
        transform()->SetPositionAndRotation(foot.target->transform->position(), foot.target->transform->rotation());
    // Matched last, because moving this transform carries along whatever hangs beneath it.
    toes.MatchTargetToAvatar();
}

FootTarget::~FootTarget() = default;

void FootTarget::InitSensors() {
    // Filled once, so StartTarget and StartSensors can both call this. The list holds plain
    // pointers; legAnimator owns the sensor.
    if (sensors_.empty()) sensors_ = {legAnimator.get()};
}

void FootTarget::StartSensors() {
    InitSensors();
    for (LegSensor* s : sensors_) s->Start(humanoid.get(), transform());
}

void FootTarget::UpdateSensors() {
    for (LegSensor* s : sensors_) s->Update();
}

void FootTarget::UpdateSensorsFromTarget() {
    for (LegSensor* s : sensors_) s->UpdateSensorTransformFromTarget(transform());
}

// Every sensor: leaving out the last would leave the leg animator's models alone.
void FootTarget::ShowControllers(bool shown) {
    for (LegSensor* s : sensors_) s->ShowSensor(shown);
}

void FootTarget::UpdateEvents() { groundEvent.SetValue(ground ? ground->gameObject() : nullptr); }

void FootTarget::StartTarget() {
    InitSensors();
    if (!humanoid) return;
    MeasureSoles();
    legMovements.Start(humanoid.get(), this);
}

void FootTarget::MeasureSoles() {
    if (!humanoid) return;
    float rootY = humanoid->transform()->position().y;
    // The foot target stands in when there is no foot bone. A foot at y 1.08 over a root at y 1.00
    // gives a thickness of 0.08.
    engine::Transform* f = foot.bone->transform ? foot.bone->transform.get() : foot.target->transform.get();
    soleThicknessFoot = f ? f->position().y - rootY : 0.0f;
    soleThicknessToes = toes.bone->transform && ground ? toes.bone->transform->position().y - rootY : soleThicknessFoot;
}

void FootTarget::UpdateTarget() {
    // Cleared before the sensors run, so that SlidePrevention does not weigh a foot confidence
    // left from the previous frame.
    upperLeg.target->confidence = {};
    lowerLeg.target->confidence = {};
    foot.target->confidence = {};
    UpdateSensors();
    CheckGroundMovement();
    if (slidePrevention) SlidePrevention();
    // Comes after slide prevention, which may have moved the foot target.
    foot.CalculateVelocity();
    UpdateEvents();
}

void FootTarget::UpdateMovements(HumanoidControl* h) {
    if (h && h->calculateBodyPose) LegMovements::Update(this);
}

void FootTarget::CheckGrounded() {
    engine::Transform* t = foot.target->transform.get();
    if (!t || !humanoid) return;
    Vector3 up = humanoid->up();
    float s = humanoid->stepOffset;
    // The probe point lies one step offset above the sole, not at the foot joint.
    Vector3 q = t->position() - up * (soleThicknessFoot - s);
    float d = humanoid->GetDistanceToGroundAt(q, 1.2f * s, ground, groundNormal);
    // Adding the offset back makes the distance relative to the sole. With s at 0.3, a d of -0.31
    // gives -0.01 and keeps the ground, while -0.35 gives -0.05 and drops it. Only the ground is
    // cleared then; the distance and normal keep the probe's results.
    groundDistance = d + s;
    if (groundDistance < -0.02f) ground = nullptr;
}

void FootTarget::CheckGroundMovement() {
    // The exact origin stands for having no earlier position.
    bool lastAtZero = lastGroundPosition_.x == 0.0f && lastGroundPosition_.y == 0.0f && lastGroundPosition_.z == 0.0f;
    // Needs the same ground in two successive calls; otherwise stepping from one object to another
    // would show up as a jump. A platform going from x 2.0 to 2.1 gives 0.1 in x.
    if (ground && ground == lastGround_ && !lastAtZero)
        groundTranslation = ground->position() - lastGroundPosition_;
    else
        groundTranslation = Vector3::zero;
    lastGround_ = ground;
    lastGroundPosition_ = ground ? ground->position() : Vector3::zero;
}

void FootTarget::SlidePrevention() {
    engine::Transform* t = foot.target->transform.get();
    if (!t || !humanoid) return;
    // Taken relative to the avatar's root, so that moving the foot and avatar together does not
    // count as a slide.
    Vector3 r = t->position() - humanoid->transform()->position();
    if (!ground) {
        // Kept current while off the ground, so that on landing the foot is compared with the
        // previous call and not with where it last stood.
        lastPosition_ = r;
        return;
    }
    FootTarget* other = otherFoot();
    // False only when the other foot is grounded and strictly lower; at equal height both feet
    // pass.
    bool lower = !(other && other->ground && other->foot.target->transform &&
                   other->foot.target->transform->position().y < t->position().y);
    Vector3 delta(r.x - lastPosition_.x, 0.0f, r.z - lastPosition_.z);
    float slide = delta.magnitude();
    // Shifts up to 1 mm are ignored, and those of 15 cm or more pass uncorrected.
    if (slide > 0.001f && slide < 0.15f) {
        float fp = foot.target->confidence.position;
        HipsTarget* hips = humanoid->hipsTarget.get();
        HeadTarget* head = humanoid->headTarget.get();
        // The foot needs some confidence and at least as much as hips and head, so a tie goes to
        // the foot.
        bool leads = fp > 0.0f && (!hips || fp >= hips->hips.target->confidence.position) &&
                     (!head || fp >= head->head.target->confidence.position);
        // A leading foot stays put and the avatar gives way: a slide of 3 cm along x moves the
        // avatar by -3 cm. Otherwise only the foot target is put back.
        if (leads && lower)
            humanoid->transform()->Translate(-delta, engine::Space::World);
        else
            t->SetPosition(t->position() - delta);
    }
    lastPosition_ = r;
}

bool FootTarget::IsInTPose() const {
    engine::Transform* f = foot.bone->transform.get();
    engine::Transform* u = upperLeg.bone->transform.get();
    engine::Transform* l = lowerLeg.bone->transform.get();
    if (!f || !u || !l) return false;
    Vector3 dir = (f->position() - u->position()).normalized();
    // On a unit direction, 0.1 allows a lean of about 5.7 degrees along world x or z.
    if (std::fabs(dir.x) > 0.1f || std::fabs(dir.z) > 0.1f) return false;
    if (Tracking::Vectors::DistanceToRay(engine::Ray(u->position(), dir), l->position()) > 0.05f) return false;
    // A thigh of 0.42 asks for at least 0.37 between hip and foot, which rules out a strongly
    // folded leg.
    return Vector3::Distance(u->position(), f->position()) >= upperLeg.bone->length - 0.05f;
}

} // namespace Kardel::Humanoid
