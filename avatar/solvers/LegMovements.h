#pragma once
// The leg solver: after the ground test it copies the leg targets (forward
// kinematics), aims the thigh at a tracked knee, or solves the leg towards
// the foot target by the rule of cosines with the knee bent to the hips'
// front and the foot and toes laid on the ground.
#include "avatar/solvers/Movements.h"

namespace Kardel::Humanoid {

class FootTarget;

class LegMovements : public Movements {
public:
    enum class Mode { FullForwardKinematics, LowerLegForwardKinematics, FullInverseKinematics };

    static void Update(FootTarget* footTarget);
    // How the step solves the leg, from the confidences and the ground found.
    static Mode SelectMode(FootTarget* footTarget);

    static void FullForwardKinematics(FootTarget* footTarget);
    static void LowerLegForwardKinematics(FootTarget* footTarget);
    static void FullInverseKinematics(FootTarget* footTarget);

    // Degrees; 0 (a straight leg) when the goal is out of reach or degenerate.
    static float CalculateKneeAngle(const engine::Vector3& upperLegPosition, const engine::Vector3& footPosition,
                                    float upperLegLength, float lowerLegLength);
    // Thigh orientation (leg frame) by the rule of cosines, knee towards hipsRight × leg.
    static engine::Quaternion CalculateUpperLegRotation(const engine::Vector3& upperLegPosition,
                                                        const engine::Vector3& footPosition,
                                                        const engine::Vector3& hipsRight, float upperLegLength,
                                                        float lowerLegLength);
    static engine::Vector3 NaturalFootPosition(FootTarget* footTarget);
    static engine::Quaternion DetermineFootOrientation(FootTarget* footTarget);

    engine::Quaternion lastLocalUpperLegRotation = engine::Quaternion::identity;
    engine::Quaternion lastLocalFootRotation = engine::Quaternion::identity;
};

} // namespace Kardel::Humanoid
