/*
 * Shared limits for the bone solvers. LimitAngle works step by step on a stored local rotation,
 * while the clamp and tension functions judge a bone's present angles against a reference
 * rotation. Those angles first pass through Angle180, since a limit such as -30 can't be compared
 * with an angle given as 350.
 */
#include "avatar/solvers/Movements.h"

#include <cmath>

#include "avatar/tracking_data/EngineAngles.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace Kardel::Humanoid {

engine::Quaternion Movements::LimitAngle(HumanoidTarget::TargetedBone* b, engine::Quaternion& last,
                                         const engine::Quaternion& wanted) {
    // Without a parent bone there is no frame to measure in: the wanted rotation passes and last
    // stays unchanged.
    if (!b || !b->parent || !b->parent->bone->transform) return wanted;
    engine::Quaternion q = b->parent->bone->targetRotation();
    engine::Quaternion local = engine::Quaternion::Inverse(q) * wanted;
    // Back toward rest is never slowed.
    if (engine::Quaternion::Angle(q, wanted) < engine::Quaternion::Angle(engine::Quaternion::identity, last)) {
        last = local;
        return wanted;
    }
    // The tension of the bone's current rotation slows the step away from rest.
    engine::Quaternion step = engine::Quaternion::Inverse(last) * local;
    float t = b->GetTension();
    // Tension 0 lets the whole step through, 0.5 lets 0.75 through, and 1 or more stops it. From
    // 20 degrees towards 30 about one axis at tension 0.5, last becomes 27.5.
    float f = engine::Mathf::Clamp(1.0f - t * t, 0.0f, 1.0f);
    step = engine::Quaternion::Slerp(engine::Quaternion::identity, step, f);
    last = last * step;
    // Caps the total turn from the parent, not the step: with maxAngle 25 the 27.5 becomes 25.
    last = engine::Quaternion::RotateTowards(engine::Quaternion::identity, last, b->bone->maxAngle);
    return q * last;
}

engine::Quaternion Movements::LimitRotationSpeed(const engine::Quaternion& oldRotation,
                                                 const engine::Quaternion& newRotation) {
    // At 360 degrees per second a frame of 0.02 s allows 7.2 degrees; a nearer goal is reached
    // without overshoot.
    return engine::Quaternion::RotateTowards(oldRotation, newRotation, maxAngularSpeed * engine::Time::deltaTime());
}

engine::Quaternion Movements::LimitRotationSpeed(const engine::Quaternion& oldRotation,
                                                 const engine::Quaternion& newRotation,
                                                 float thisMaxAngularSpeed) const {
    return engine::Quaternion::RotateTowards(oldRotation, newRotation, thisMaxAngularSpeed * engine::Time::deltaTime());
}

// Without a bone there are no limits to apply, so the angles come back as given.
engine::Vector3 Movements::LimitAngles(HumanoidTarget::TargetedBone* bone, const engine::Vector3& angles) const {
    if (!bone) return angles;
    return Tracking::EngineAngles::Clamp(angles, bone->bone->minAngles, bone->bone->maxAngles);
}

// Dereferences bone; both callers test it for null first.
engine::Vector3 Movements::LocalEuler180(engine::Transform* bone, const engine::Quaternion& referenceRotation) {
    engine::Quaternion local = engine::Quaternion::Inverse(referenceRotation) * bone->rotation();
    return Euler180(local.eulerAngles());
}

void Movements::ClampRotation(engine::Transform* bone, const engine::Quaternion& referenceRotation,
                              const engine::Vector3& neg, const engine::Vector3& pos) {
    if (!bone) return;
    engine::Vector3 a = LocalEuler180(bone, referenceRotation);
    engine::Vector3 c{engine::Mathf::Clamp(a.x, neg.x, pos.x), engine::Mathf::Clamp(a.y, neg.y, pos.y),
                      engine::Mathf::Clamp(a.z, neg.z, pos.z)};
    bone->SetRotation(referenceRotation * engine::Quaternion::Euler(c));
}

engine::Vector3 Movements::MuscleTension(engine::Transform* bone, const engine::Quaternion& referenceRotation,
                                         const engine::Vector3& neg, const engine::Vector3& pos) {
    if (!bone) return engine::Vector3::zero;
    engine::Vector3 a = LocalEuler180(bone, referenceRotation);
    return {AxisTension(a.x, neg.x, pos.x), AxisTension(a.y, neg.y, pos.y), AxisTension(a.z, neg.z, pos.z)};
}

// The square of the share of the limit used on the angle's side: -15 against -30 gives 0.25, the
// limit itself 1, and beyond it more than 1. The limit is a divisor, so it has to be nonzero.
float Movements::AxisTension(float angle, float neg, float pos) {
    float r = angle < 0.0f ? neg : pos;
    float x = angle / r;
    return x * x;
}

float Movements::AxisTension(float angle, float neg, float pos, float maxTension) {
    return AxisTension(angle, neg, pos) * maxTension;
}

engine::Vector3 Movements::Euler180(const engine::Vector3& e) { return {Angle180(e.x), Angle180(e.y), Angle180(e.z)}; }

float Movements::Angle180(float angle) {
    // fmod in place of the 360-step loops, which never end for infinite or
    // very large angles; same results on finite input.
    if (!std::isfinite(angle)) return angle;
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 350
    // becomes -10, -190 becomes 170.
    float r = std::fmod(angle, 360.0f);
    if (r > 180.0f) r -= 360.0f;
    if (r < -180.0f) r += 360.0f;
    return r;
}

// Takes the short way round: from 350 to 10 the raw -340 becomes 20.
float Movements::AngleDifference(float a, float b) { return Angle180(b - a); }

} // namespace Kardel::Humanoid
