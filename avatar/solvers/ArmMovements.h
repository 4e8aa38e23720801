#pragma once
// The arm solver. Each frame it fills in an untracked hand from a tracked
// forearm (or from the hand's rotation alone), then chooses by the targets'
// confidences between full inverse kinematics (the hand target drives the
// arm), forearm forward kinematics and full forward kinematics. In inverse
// kinematics the shoulder rises toward an out-of-reach hand, the upper arm
// is solved by the rule of cosines about an elbow axis from the hand's
// orientation and position, the forearm bends by the elbow angle, and a
// stretchless copy of the hand target is kept within the arm's reach.
// The static IK helpers serve the arm sensor too.
#include "avatar/solvers/Movements.h"

namespace Kardel::Humanoid {

class HandTarget;

class ArmMovements : public Movements {
public:
    engine::Quaternion lastLocalShoulderRotation = engine::Quaternion::identity;
    engine::Quaternion lastLocalUpperArmRotation = engine::Quaternion::identity;
    engine::Quaternion lastLocalHandRotation = engine::Quaternion::identity;

    static void Update(HandTarget* handTarget);

    void FullInverseKinematics(HandTarget* handTarget, bool speedLimitation);
    void ForearmForwardKinematics(HandTarget* handTarget);
    void FullForwardKinematics(HandTarget* handTarget);

    // ---- steps ----
    static engine::Vector3 NaturalHandPosition(HandTarget* handTarget);
    static engine::Vector3 GetHandPosition(HandTarget* handTarget);
    static engine::Vector3 HandLimitations(HandTarget* handTarget, const engine::Vector3& position);
    static engine::Quaternion NaturalHandRotation(HandTarget* handTarget);
    static engine::Quaternion HandRotationLimitations(HandTarget*, const engine::Quaternion& rotation) {
        return rotation;
    }
    engine::Quaternion NaturalShoulderOrientation(HandTarget* handTarget,
                                                  engine::Quaternion& lastLocalShoulderRotation);
    static void CalculateStretchlessTarget(HandTarget* handTarget);
    engine::Quaternion NaturalUpperArmOrientation(HandTarget* handTarget, const engine::Vector3& handPosition,
                                                  const engine::Quaternion& handOrientation, bool speedLimitation);
    engine::Quaternion CalculateUpperArmRotation(HandTarget* handTarget, const engine::Vector3& handPosition,
                                                 const engine::Quaternion& handRotation);
    // Not normalised: y in [0.01, 1], z in [-0.1, 0.1] in the hips' frame.
    static engine::Vector3 CalculateElbowAxis(HandTarget* handTarget, const engine::Vector3& handPosition,
                                              const engine::Quaternion& handRotation);
    static engine::Vector3 GetElbowAxis(HandTarget* handTarget, const engine::Vector3& handPosition,
                                        const engine::Quaternion& handRotation) {
        return CalculateElbowAxis(handTarget, handPosition, handRotation);
    }
    engine::Quaternion CalculateUpperArmRotation2(HandTarget* handTarget, const engine::Vector3& upperArmUp,
                                                  const engine::Vector3& handPosition);
    engine::Quaternion NaturalForearmOrientation(HandTarget* handTarget, const engine::Quaternion& upperArmRotation,
                                                 const engine::Vector3& handPosition, bool speedLimitation);
    // The elbow bend in degrees: positive on the left arm, negative on the right, 0 straight.
    static float CalculateForearmAngle(HandTarget* handTarget, const engine::Vector3& upperArmPosition,
                                       const engine::Vector3& handPosition, float upperArmLength, float forearmLength);
    engine::Quaternion CalculateHandOrientation(HandTarget* handTarget, const engine::Quaternion& forearmOrientation,
                                                const engine::Quaternion& notUsed);
    engine::Quaternion CalculateHandOrientation(HandTarget* handTarget);
    static void PlaceHandOnForearm(HandTarget* handTarget, const engine::Quaternion& forearmRotation);
    static engine::Vector3 CalculateHandPosition(HandTarget* handTarget);
    static engine::Vector3 CalculateHandPositionFromForearm(HandTarget* handTarget,
                                                            const engine::Quaternion& forearmRotation);
    static engine::Vector3 CalculateHandPositionFromForearmRotation(HandTarget* handTarget,
                                                                    const engine::Quaternion& forearmRotation);

    // ---- IK helpers ----
    // Degrees between sides a and b of a triangle with third side c; 0 when there is no such triangle.
    static float ConsineRule(float a, float b, float c);
    static engine::Quaternion UpperArmRotationIK(const engine::Vector3& upperArmPosition,
                                                 const engine::Vector3& handPosition, const engine::Vector3& elbowAxis,
                                                 float upperArmLength, float forearmLength, bool isLeft);
    static engine::Quaternion ForearmRotationIK(const engine::Vector3& forearmPosition,
                                                const engine::Vector3& handPosition, const engine::Vector3& elbowAxis,
                                                bool isLeft);
    static engine::Quaternion ForearmRotationIK(const engine::Vector3& forearmPosition,
                                                const engine::Vector3& handPosition,
                                                const engine::Quaternion& handRotation,
                                                const engine::Quaternion& upperArmRotation, bool isLeft);
    static engine::Quaternion ArmBoneRotationIK(const engine::Vector3& bonePosition,
                                                const engine::Vector3& targetPosition, const engine::Vector3& upAxis,
                                                bool isLeft);
    static engine::Vector3 CalculateUpperArmUp(const engine::Quaternion& forearmRotation);
    static engine::Quaternion CalculateUpperArmRotation(const engine::Vector3& upperArmPosition,
                                                        const engine::Vector3& upperArmUp,
                                                        const engine::Vector3& forearmPosition, bool isLeft);
    static engine::Quaternion IK(const engine::Vector3& bone1Position, float bone1Length,
                                 const engine::Vector3& bone1Up, float bone2Length,
                                 const engine::Vector3& targetPosition, bool isLeft);
    static engine::Quaternion CalculateBoneRotation(const engine::Vector3& bonePosition,
                                                    const engine::Vector3& parentBonePosition);
    static engine::Quaternion CalculateBoneRotation(const engine::Vector3& bonePosition,
                                                    const engine::Vector3& parentBonePosition,
                                                    const engine::Vector3& upDirection);

private:
    // The fallback mode's information line is written once until the mode changes.
    bool fallbackLogged_ = false;
};

} // namespace Kardel::Humanoid
