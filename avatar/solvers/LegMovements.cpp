/*
 * Poses one leg from its foot target. Update runs the ground test, lets SelectMode weigh the
 * tracking confidences, and hands over to one of three solvers. Each solver works from the thigh
 * down to the toes, because turning a bone carries those below it. The joint limits keep their
 * memory in the foot target's legMovements, so the static functions still depend on earlier steps
 * through it.
 */
#include "avatar/solvers/LegMovements.h"

#include <cmath>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/FootTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "avatar/tracking_data/EngineAngles.h"
#include "engine/math/Mathf.h"

namespace Kardel::Humanoid {

using engine::Quaternion;
using engine::Vector3;

namespace {
// A target without a transform leaves its bone as it is.
void CopyTarget(HumanoidTarget::TargetedBone& b) {
    if (engine::Transform* t = b.target->transform.get()) b.SetBoneRotation(t->rotation());
}
} // namespace

void LegMovements::Update(FootTarget* f) {
    if (!f || !f->humanoid || !f->foot.bone->transform || !f->humanoid->calculateBodyPose) return;
    // Comes before SelectMode and the solvers, which read the ground state.
    f->CheckGrounded();
    switch (SelectMode(f)) {
    case Mode::FullInverseKinematics:
        FullInverseKinematics(f);
        break;
    case Mode::LowerLegForwardKinematics:
        LowerLegForwardKinematics(f);
        break;
    case Mode::FullForwardKinematics:
        FullForwardKinematics(f);
        break;
    }
}

LegMovements::Mode LegMovements::SelectMode(FootTarget* f) {
    HumanoidControl* h = f->humanoid.get();
    // An animated leg without a tracked foot position follows the animation, whatever the rotation
    // confidences are.
    if (h && h->targetsRig && h->targetsRig->hasController() && f->foot.target->confidence.position == 0.0f)
        return Mode::FullForwardKinematics;
    float fr = f->foot.target->confidence.rotation;
    float fp = f->foot.target->confidence.position;
    float lr = f->lowerLeg.target->confidence.rotation;
    // The foot must be tracked at least as well as the lower leg. With foot rotation 0.5, foot
    // position 0 and lower leg 0.4, a grounded foot still gets inverse kinematics, while one in
    // the air falls to full forward kinematics. All zero also selects inverse kinematics.
    if (fr >= lr && (fp >= lr || f->ground)) return Mode::FullInverseKinematics;
    if (lr > fr) return Mode::LowerLegForwardKinematics;
    return Mode::FullForwardKinematics;
}

void LegMovements::FullForwardKinematics(FootTarget* f) {
    CopyTarget(f->upperLeg);
    CopyTarget(f->lowerLeg);
    CopyTarget(f->foot);
    CopyTarget(f->toes);
}

void LegMovements::LowerLegForwardKinematics(FootTarget* f) {
    engine::Transform* upper = f->upperLeg.bone->transform.get();
    engine::Transform* knee = f->lowerLeg.target->transform.get();
    if (upper && knee) {
        // Runs from the thigh bone to the knee target, so the thigh points at the tracked knee
        // even if its own length doesn't match.
        Vector3 v = knee->position() - upper->position();
        // LookRotation puts forward along the leg; the 270 degree turn about right then brings the
        // bone's down axis there instead.
        Quaternion q = Quaternion::LookRotation(v, Vector3::Cross(v, knee->rotation() * Vector3::right)) *
                       Quaternion::AngleAxis(270.0f, Vector3::right);
        if (f->upperLeg.bone->jointLimitations)
            q = LimitAngle(&f->upperLeg, f->legMovements.lastLocalUpperLegRotation, q);
        f->upperLeg.SetBoneRotation(q);
    }
    CopyTarget(f->lowerLeg);
    CopyTarget(f->foot);
    CopyTarget(f->toes);
}

// The foot target must have a transform; FullInverseKinematics checks that first. On the ground,
// with physics on, the goal is shifted along the humanoid's up by groundDistance.
Vector3 LegMovements::NaturalFootPosition(FootTarget* f) {
    Vector3 p = f->foot.target->transform->position();
    if (f->ground && f->physics) p = p + f->humanoid->up() * f->groundDistance;
    return p;
}

float LegMovements::CalculateKneeAngle(const Vector3& upper, const Vector3& footPosition, float u, float l) {
    float d = Vector3::Distance(upper, footPosition);
    // The acos term is the inner angle at the knee, so 180 minus it is the bend. With both lengths
    // 0.4 and a distance of 0.566 the inner angle is 90 and the bend 90; at distance 0.8 the bend
    // is 0.
    float k = 180.0f - std::acos((u * u + l * l - d * d) / (2.0f * u * l)) * engine::Mathf::Rad2Deg;
    return std::isnan(k) ? 0.0f : k;
}

Quaternion LegMovements::CalculateUpperLegRotation(const Vector3& upper, const Vector3& footPosition,
                                                   const Vector3& hipsRight, float u, float l) {
    Vector3 v = footPosition - upper;
    float d = v.magnitude();
    Vector3 w = Vector3::Cross(v, hipsRight);
    // The angle at the hip between thigh and hip-to-foot line: 45 degrees for lengths 0.4 and 0.4
    // at distance 0.566. An unreachable foot gives NaN, replaced by 0, so the thigh points
    // straight at it.
    float a = std::acos((u * u + d * d - l * l) / (2.0f * u * d)) * engine::Mathf::Rad2Deg;
    if (std::isnan(a)) a = 0.0f;
    Quaternion q = Quaternion::LookRotation(v, w);
    q = Quaternion::AngleAxis(a, q * Vector3::left) * q;
    return q * Quaternion::Euler(270, 0, 0);
}

Quaternion LegMovements::DetermineFootOrientation(FootTarget* f) {
    engine::Transform* footTarget = f->foot.target->transform.get();
    engine::Transform* upperTarget = f->upperLeg.target->transform.get();
    // A better tracked thigh supplies the yaw, while pitch and roll stay the foot's.
    if (upperTarget && f->upperLeg.target->confidence.rotation > f->foot.target->confidence.rotation) {
        Vector3 e = footTarget->rotation().eulerAngles();
        return Quaternion::Euler(e.x, upperTarget->rotation().eulerAngles().y, e.z);
    }
    // Lays the foot's up axis on the ground normal and keeps the target's heading.
    if (f->ground)
        return Quaternion::LookRotation(f->groundNormal, footTarget->rotation() * Vector3::back) *
               Quaternion::Euler(90, 0, 0);
    return footTarget->rotation();
}

void LegMovements::FullInverseKinematics(FootTarget* f) {
    if (!f->foot.target->transform) return;
    HumanoidControl* h = f->humanoid.get();
    float u = f->upperLeg.bone->length;
    float l = f->lowerLeg.bone->length;
    Vector3 p = NaturalFootPosition(f);
    engine::Transform* upper = f->upperLeg.bone->transform.get();
    if (upper) {
        HipsTarget* hips = h->hipsTarget.get();
        engine::Transform* hipsTarget = hips ? hips->hips.target->transform.get() : nullptr;
        // The right axis fixes the plane the knee bends in; without a hips target the humanoid's
        // own is used.
        Vector3 right = hipsTarget ? hipsTarget->right() : h->transform()->right();
        Quaternion q = CalculateUpperLegRotation(upper->position(), p, right, u, l);
        if (f->upperLeg.bone->jointLimitations)
            q = LimitAngle(&f->upperLeg, f->legMovements.lastLocalUpperLegRotation, q);
        f->upperLeg.SetBoneRotation(q);
        float k = CalculateKneeAngle(upper->position(), p, u, l);
        if (f->lowerLeg.bone->jointLimitations) k = Tracking::EngineAngles::Clamp(k, 0.0f, f->lowerLeg.bone->maxAngle);
        // Built on the thigh rotation after its limit, so the knee bends from where the thigh
        // really is.
        f->lowerLeg.SetBoneRotation(q * Quaternion::AngleAxis(k, Vector3::right));
    }
    Quaternion footRotation = DetermineFootOrientation(f);
    if (f->foot.bone->jointLimitations)
        footRotation = LimitAngle(&f->foot, f->legMovements.lastLocalFootRotation, footRotation);
    f->foot.SetBoneRotation(footRotation);
    if (f->toes.bone->transform) {
        // Read after the foot was set, so the toes follow the limited foot rotation.
        Quaternion o = f->foot.bone->targetRotation();
        if (f->ground) o = Quaternion::LookRotation(f->groundNormal, o * Vector3::back) * Quaternion::Euler(90, 0, 0);
        f->toes.SetBoneRotation(o);
    }
}

} // namespace Kardel::Humanoid
