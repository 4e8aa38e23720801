#pragma once
// The torso solver: turns and places the hips, spine and chest bones so the
// chain meets the neck. Tracked torso targets are copied; otherwise the
// torso bends between the neck and the hips (head-led) or stacks on the hips
// (hips-led). The neck bone is put back where it was, so the torso never
// drags the head.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Kardel::Humanoid {

class HumanoidControl;
class HipsTarget;

// A breathing cycle on unscaled time; nothing reads its value yet.
class Breathing {
public:
    float speed = 4.0f; // seconds per cycle
    float intensity = 1.0f;
    float v = 0.0f;
    void Update();
    float CalculateF();
    float phase() const { return f; }

private:
    float f = 0.0f;
    float lastBreathStart = 0.0f;
};

class TorsoMovements {
public:
    void Start(HumanoidControl* humanoid, HipsTarget* target);
    static void Update(HipsTarget* hipsTarget);

    static void CharacterNoIK(HipsTarget* hipsTarget, const engine::Vector3& neckBonePosition);
    static void SimpleIK(HipsTarget* hipsTarget);
    static void NewIK(HipsTarget* hipsTarget, const engine::Vector3& neckBonePosition,
                      const engine::Quaternion& neckBoneTargetRotation);
    static engine::Quaternion CalculateHipsRotation(HipsTarget* hipsTarget, const engine::Vector3& neckBonePosition);
    // The hips' yaw turned towards where both hands point.
    static engine::Quaternion
    CalculateHipsRotation(const engine::Vector3& hipsPosition, const engine::Quaternion& hipsRotation,
                          const engine::Quaternion& leftHandRotation, const engine::Quaternion& rightHandRotation,
                          const engine::Vector3& leftFoot, const engine::Vector3& rightFoot,
                          const engine::Quaternion& neckRotation, const engine::Vector3& neckPosition);

    Breathing& breathing() { return breathing_; }

private:
    static void CalculateHipsPositionFromHead(HipsTarget* hipsTarget, const engine::Vector3& neckBonePosition);
    HipsTarget* hipsTarget_ = nullptr;
    Breathing breathing_;
};

} // namespace Kardel::Humanoid
