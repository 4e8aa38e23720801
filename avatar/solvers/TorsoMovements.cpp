/*
 * Poses the hips, spine and chest between the hips target and the neck. Update saves the neck
 * bone's pose, chooses a solver by tracking confidence and settings, and then restores the neck.
 * Within the solvers rotations come before the final hips position, because that position is
 * worked out from the chain as already turned. hipsBaseHeight is kept on the hips target from one
 * update to the next.
 */
#include "avatar/solvers/TorsoMovements.h"

#include <cmath>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "avatar/tracking_data/EngineAngles.h"
#include "avatar/tracking_data/Rotations.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace Kardel::Humanoid {

using engine::Quaternion;
using engine::Vector3;
using TargetedBone = HumanoidTarget::TargetedBone;

namespace {
// Accepts null, but a non-null b must have its bone set.
bool HasBone(const TargetedBone* b) { return b && b->bone->transform; }

// The chest, else the spine: the bone whose top meets the neck.
TargetedBone* TopBone(HipsTarget* t) {
    if (HasBone(&t->chest)) return &t->chest;
    if (HasBone(&t->spine)) return &t->spine;
    return nullptr;
}
} // namespace

void Breathing::Update() {
    f = CalculateF();
    // One sine wave per cycle: a quarter of the way through, v equals intensity.
    v = std::sin(2.0f * engine::Mathf::PI * f) * intensity;
}

// Changes lastBreathStart as well as returning the phase. With speed 4, one second after the start
// gives 0.25; at 4.5 seconds the ratio is 1.125, so a new cycle starts at 0 and the excess is
// dropped. speed is a divisor and must be nonzero.
float Breathing::CalculateF() {
    float now = engine::Time::realtimeSinceStartup();
    float t = (now - lastBreathStart) / speed;
    if (t > 1.0f) {
        lastBreathStart = now;
        return 0.0f;
    }
    return t;
}

void TorsoMovements::Start(HumanoidControl*, HipsTarget* target) { hipsTarget_ = target; }

void TorsoMovements::Update(HipsTarget* t) {
    HumanoidControl* h = t ? t->humanoid.get() : nullptr;
    if (!h || !HasBone(&t->hips) || !h->calculateBodyPose) return;
    HeadTarget* head = h->headTarget.get();
    // Without head and neck bones there is nothing for the torso to meet.
    if (!head || (!HasBone(&head->neck) && !HasBone(&head->head))) return;
    // A height near zero counts as not yet measured. The first update with a hips target stores
    // how far the bone stands above it, for example 0.1 for a bone at 1.0 and a target at 0.9;
    // later updates keep that value.
    if (engine::Transform* hipsTarget = t->hips.target->transform.get();
        std::fabs(t->hipsBaseHeight) < 0.00001f && hipsTarget)
        t->hipsBaseHeight = t->hips.bone->transform->position().y - hipsTarget->position().y;

    // The head bone stands in as the chain's upper end when there is no neck bone.
    TargetedBone* neck = HasBone(&head->neck) ? static_cast<TargetedBone*>(&head->neck) : &head->head;
    engine::Transform* neckBone = neck->bone->transform.get();
    // Taken before any torso bone moves, since each such move can carry the neck along.
    Vector3 p = neckBone->position();
    Quaternion r = neckBone->rotation();
    Quaternion n = r * neck->bone->toTargetRotation * Quaternion::Inverse(head->neck.bone->baseRotation);

    bool animated = h->targetsRig && h->targetsRig->hasController();
    // An animated body without tracked positions returns before the neck is restored, so neck and
    // head go along with the animated torso.
    if (animated && t->hips.target->confidence.position == 0.0f && head->head.target->confidence.position == 0.0f) {
        CharacterNoIK(t, p);
        return;
    }
    // Copying takes all three rotations above 0.5; one weaker target sends the whole torso to a
    // solver.
    if (t->hips.target->confidence.rotation > 0.5f && t->spine.target->confidence.rotation > 0.5f &&
        t->chest.target->confidence.rotation > 0.5f)
        CharacterNoIK(t, p);
    else if (t->newSpineIK)
        SimpleIK(t);
    else
        NewIK(t, p, n);
    t->torsoMovements.breathing().Update();
    neckBone->SetPositionAndRotation(p, r);
}

// Copies the rotations first, because the position taken from the head depends on where the turned
// chest or spine ends. Without a tracked head position the hips go to their target, raised by
// hipsBaseHeight along the world's up axis.
void TorsoMovements::CharacterNoIK(HipsTarget* t, const Vector3& neckBonePosition) {
    for (TargetedBone* b : {static_cast<TargetedBone*>(&t->hips), static_cast<TargetedBone*>(&t->spine),
                            static_cast<TargetedBone*>(&t->chest)})
        if (engine::Transform* bt = b->target->transform.get()) b->SetBoneRotation(bt->rotation());
    HeadTarget* head = t->humanoid->headTarget.get();
    if (head && head->head.target->confidence.position > 0.0f)
        CalculateHipsPositionFromHead(t, neckBonePosition);
    else if (engine::Transform* hipsTarget = t->hips.target->transform.get())
        t->hips.SetBonePosition(hipsTarget->position() + Vector3::up * t->hipsBaseHeight);
}

void TorsoMovements::CalculateHipsPositionFromHead(HipsTarget* t, const Vector3& neckBonePosition) {
    TargetedBone* top = TopBone(t);
    if (!top) return;
    Vector3 topPoint =
        top->bone->transform->position() + (top->bone->targetRotation() * Vector3::up) * top->bone->length;
    // Moves the hips by the gap between the chain's top and the neck. With hips at 0.9, chest top
    // at 1.4 and neck at 1.5, the offset is 0.5 and the hips go to 1.0. Without chest and spine
    // bones they stay put.
    t->hips.SetBonePosition(neckBonePosition - (topPoint - t->hips.bone->transform->position()));
}

void TorsoMovements::NewIK(HipsTarget* t, const Vector3& p, const Quaternion& n) {
    HumanoidControl* h = t->humanoid.get();
    if (h->primaryTarget == HumanoidControl::PrimaryTarget::Hips) {
        HeadTarget* head = h->headTarget.get();
        engine::Transform* headTarget = head ? head->head.target->transform.get() : nullptr;
        // Led by the hips, the torso leans towards the head target; the neck bone's position
        // serves if there is none.
        Vector3 neckPoint = headTarget ? headTarget->position() : p;
        Quaternion q = CalculateHipsRotation(t, neckPoint);
        t->hips.SetBoneRotation(q);
        t->spine.SetBoneRotation(q);
        t->chest.SetBoneRotation(q);
        if (engine::Transform* hipsTarget = t->hips.target->transform.get())
            t->hips.SetBonePosition(hipsTarget->position());
        return;
    }
    Quaternion q = CalculateHipsRotation(t, p);
    t->hips.SetBoneRotation(q);
    // Taking out the hips' base rotation makes body comparable with n; each bone's own base
    // rotation is put back after its blend.
    Quaternion body = q * Quaternion::Inverse(t->hips.bone->baseRotation);
    // The share of the way from neck to body. With bendingFactor 1 and the neck pitched 40 degrees
    // over a body at 0, the spine gets 24 and the chest 28; without a chest bone the spine uses
    // 0.3 and also gets 28.
    float spineT = (HasBone(&t->chest) ? 0.4f : 0.3f) * t->bendingFactor;
    t->spine.SetBoneRotation(Quaternion::Slerp(n, body, spineT) * t->spine.bone->baseRotation);
    t->chest.SetBoneRotation(Quaternion::Slerp(n, body, 0.3f * t->bendingFactor) * t->chest.bone->baseRotation);
    // Has to come last, as it measures the chain with all three rotations applied.
    CalculateHipsPositionFromHead(t, p);
}

Quaternion TorsoMovements::CalculateHipsRotation(HipsTarget* t, const Vector3& neckBonePosition) {
    engine::Transform* target = t->hips.target->transform.get();
    if (!target) return Quaternion::identity;
    Vector3 d = neckBonePosition - target->position();
    d = Tracking::Rotations::Rotate(t->spine2HipsRotation, target->rotation()) * d;
    // A neck exactly on the hips target gives no direction to look along, so identity is returned,
    // as it is without a target.
    if (d.sqrMagnitude() == 0.0f) return Quaternion::identity;
    // Lays the hips' up axis along d, with the front turned towards the target's forward.
    return Quaternion::LookRotation(d, -target->forward()) * Quaternion::AngleAxis(90.0f, Vector3::right);
}

void TorsoMovements::SimpleIK(HipsTarget* t) {
    HumanoidControl* h = t->humanoid.get();
    HeadTarget* head = h->headTarget.get();
    engine::Transform* hipsTarget = t->hips.target->transform.get();
    // Needs the neck bone and its target.
    if (!head || !HasBone(&head->neck) || !head->neck.target->transform || !hipsTarget) return;
    Vector3 nt = head->neck.target->transform->position();
    Quaternion neckRotation = head->neck.bone->transform->rotation();
    Vector3 d = nt - hipsTarget->position();
    // With the two targets within 0.01 of each other the direction is unreliable, so the
    // humanoid's up is used.
    if (d.sqrMagnitude() <= 0.0001f) d = h->up();
    Quaternion q = Quaternion::LookRotation(d, hipsTarget->rotation() * Vector3::back) * Quaternion::Euler(90, 0, 0);
    t->hips.SetBoneRotation(q);
    // Measured down from the neck target, so the torso keeps its length whatever the distance to
    // the hips target: a neck at 1.5 and torsoLength 0.5 put upright hips at 1.0.
    t->hips.SetBonePosition(nt - (q * Vector3::up) * t->torsoLength);
    head->neck.bone->transform->SetRotation(neckRotation);
}

Quaternion TorsoMovements::CalculateHipsRotation(const Vector3&, const Quaternion& hipsRotation,
                                                 const Quaternion& leftHandRotation,
                                                 const Quaternion& rightHandRotation, const Vector3&, const Vector3&,
                                                 const Quaternion& neckRotation, const Vector3&) {
    Vector3 e = hipsRotation.eulerAngles();
    auto flat = [](const Vector3& v) { return Vector3(v.x, 0.0f, v.z); };
    Vector3 l = flat(leftHandRotation * Vector3::left);
    Vector3 r = flat(rightHandRotation * Vector3::right);
    Vector3 f = flat(hipsRotation * Vector3::forward);
    // A hand pointing almost straight up or down has little length left on the ground plane, so
    // its angle counts as 0.
    float aL = l.sqrMagnitude() > 0.1f ? Tracking::EngineAngles::SignedAngle(f, l) : 0.0f;
    float aR = r.sqrMagnitude() > 0.1f ? Tracking::EngineAngles::SignedAngle(f, r) : 0.0f;
    float a = 0.0f;
    // Both hands must turn the same way, and the smaller turn wins: 20 and 50 give 20, while -20
    // and 50 give 0.
    if ((aL >= 0.0f) == (aR >= 0.0f)) a = std::fabs(aL) < std::fabs(aR) ? aL : aR;
    float y = e.y + a;
    float diff = Tracking::EngineAngles::Difference(neckRotation.eulerAngles().y, y);
    // The turned yaw is taken if it differs from the neck's by less than 90 degrees either way;
    // otherwise the hips keep their own yaw. Pitch and roll pass through unchanged.
    float yaw = diff > -90.0f && diff < 90.0f ? y : e.y;
    return Quaternion::Euler(e.x, yaw, e.z);
}

} // namespace Kardel::Humanoid
