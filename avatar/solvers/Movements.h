#pragma once
// Base of the bone solvers (arm, hand, head, leg): the start step, the
// joint-limit step and the rotation-speed limit, and the angle functions of
// the limit checks, which bring angles into [-180, 180] (both ends kept).
// Every solver belongs to the body target that creates it and keeps, per
// limited bone, one last local rotation (identity at creation) that only
// LimitAngle changes.
#include "avatar/targets/HumanoidTarget.h"

namespace Kardel::Humanoid {

class Movements {
public:
    // Degrees per second, shared by every solver.
    static constexpr float maxAngularSpeed = 360.0f;

    virtual ~Movements() = default;
    virtual void Start(HumanoidControl* humanoid, HumanoidTarget* target) {
        (void)humanoid;
        (void)target;
    }

    // local = inverse(reference) × bone rotation, each Euler angle clamped by
    // Angle180 between the limits; the bone's world rotation is set from them.
    static void ClampRotation(engine::Transform* bone, const engine::Quaternion& referenceRotation,
                              const engine::Vector3& ROMnegative, const engine::Vector3& ROMpositive);
    // Per axis AxisTension of the same local Euler angles.
    static engine::Vector3 MuscleTension(engine::Transform* bone, const engine::Quaternion& referenceRotation,
                                         const engine::Vector3& ROMnegative, const engine::Vector3& ROMpositive);
    static engine::Vector3 Euler180(const engine::Vector3& eulerAngles);
    // Into [-180, 180]; 180 and -180 stay. Non-finite angles come back unchanged.
    static float Angle180(float angle);
    // b - a into [-180, 180].
    static float AngleDifference(float a, float b);

protected:
    // The wanted world rotation of the bone, limited by its tension and
    // maximum angle from its parent's target rotation; rewrites the last local rotation.
    static engine::Quaternion LimitAngle(HumanoidTarget::TargetedBone* targetedBone,
                                         engine::Quaternion& lastLocalBoneRotation,
                                         const engine::Quaternion& boneRotation);
    // At most maxAngularSpeed × frame time degrees from the old rotation.
    static engine::Quaternion LimitRotationSpeed(const engine::Quaternion& oldRotation,
                                                 const engine::Quaternion& newRotation);
    engine::Quaternion LimitRotationSpeed(const engine::Quaternion& oldRotation, const engine::Quaternion& newRotation,
                                          float thisMaxAngularSpeed) const;
    engine::Quaternion MeasureRotationSpeed(const engine::Quaternion& oldRotation,
                                            const engine::Quaternion& newRotation) const {
        (void)oldRotation;
        return newRotation;
    }
    engine::Vector3 LimitAngles(HumanoidTarget::TargetedBone* bone, const engine::Vector3& angles) const;

private:
    static float AxisTension(float angle, float ROMnegative, float ROMpositive);
    static float AxisTension(float angle, float ROMnegative, float ROMpositive, float MaxTension);
    static engine::Vector3 LocalEuler180(engine::Transform* bone, const engine::Quaternion& referenceRotation);
};

} // namespace Kardel::Humanoid
