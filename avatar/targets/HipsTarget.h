#pragma once
// The torso target: hips, spine and chest. The hips carry the body's
// position; spine and chest bend between hips and head.
#include "avatar/targets/HumanoidTarget.h"

namespace Kardel::Humanoid {

class HipsTarget : public HumanoidTarget {
    VQ_TYPE(HipsTarget, HumanoidTarget)

public:
    HipsTarget();

    TargetedBone hips;
    TargetedBone spine;
    TargetedBone chest;

    // Finds the target on the targets rig's hips bone or adds it there;
    // logs and leaves the humanoid without one when the rig has no hips.
    static void DetermineTarget(HumanoidControl* humanoid);

    TargetedBone* main() override { return &hips; }
    engine::Transform* GetDefaultTarget(HumanoidControl* humanoid) override;
    void InitAvatar() override;
    void RetrieveBones();
    void StartTarget() override {}
    void InitSensors() override {}
    void UpdateTarget() override;
    void UpdateMovements(HumanoidControl* humanoid) override;
    void MatchTargetsToAvatar() override;
    void CopyTargetToRig() override { CopyMainToRig(); }
    void CopyRigToTarget() override { CopyRigToMain(); }
    Sensor* animator() override { return nullptr; }
};

} // namespace Kardel::Humanoid
