#pragma once
// The torso target: hips, spine and chest. The hips carry the body's
// position; spine and chest bend between hips and head.
#include <memory>

#include "avatar/neighbours/Sensor.h"
#include "avatar/solvers/TorsoMovements.h"
#include "avatar/targets/HumanoidTarget.h"

namespace Kardel::Humanoid {

class HipsTarget : public HumanoidTarget {
    VQ_TYPE(HipsTarget, HumanoidTarget)

public:
    // Torso frames: up along the bone, forward to the body's front.
    class TargetedHipsBone : public TargetedBone {
    public:
        HipsTarget* hipsTarget = nullptr;
        void Init() override;
        engine::Quaternion DetermineRotation() override;
        // Across the upper legs when both exist, else the root's forward.
        engine::Vector3 GetForward() const;
    };
    class TargetedSpineBone : public TargetedBone {
    public:
        HipsTarget* hipsTarget = nullptr;
        void Init() override;
        engine::Quaternion DetermineRotation() override;
    };
    class TargetedChestBone : public TargetedBone {
    public:
        HipsTarget* hipsTarget = nullptr;
        void Init() override;
        engine::Quaternion DetermineRotation() override;
    };

    HipsTarget();

    float hipsBaseHeight = 0.0f;
    bool newSpineIK = false;
    TorsoMovements torsoMovements;
    float bendingFactor = 1.0f;
    float torsoLength = 0.0f;
    // The procedural hips, the target's only sensor.
    std::unique_ptr<TorsoSensor> torsoAnimator;
    engine::Quaternion spine2HipsRotation{0.0f, 0.0f, 0.0f, 0.0f};
    TargetedChestBone chest;
    TargetedSpineBone spine;
    TargetedHipsBone hips;

    void InitComponent() override;
    void InitSubTargets();
    float DetermineTorsoLength() const;
    engine::Quaternion DetermineSpine2HipsRotation() const;

    // Finds the target on the targets rig's hips bone or adds it there;
    // logs and leaves the humanoid without one when the rig has no hips.
    static void DetermineTarget(HumanoidControl* humanoid);

    TargetedBone* main() override { return &hips; }
    engine::Transform* GetDefaultTarget(HumanoidControl* humanoid) override;
    void InitAvatar() override;
    void RetrieveBones();
    void StartTarget() override { torsoMovements.Start(humanoid.get(), this); }
    void InitSensors() override {}
    void StartSensors() override;
    void UpdateTarget() override;
    void UpdateMovements(HumanoidControl* humanoid) override;
    void MatchTargetsToAvatar() override;
    void CopyTargetToRig() override { CopyMainToRig(); }
    void CopyRigToTarget() override { CopyRigToMain(); }
    Sensor* animator() override { return torsoAnimator.get(); }
};

} // namespace Kardel::Humanoid
