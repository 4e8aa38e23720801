#pragma once
// An arm and hand target: shoulder, upper arm, forearm and hand of one side.
#include "avatar/targets/HumanoidTarget.h"

namespace Kardel::Humanoid {

class HandTarget : public HumanoidTarget {
    VQ_TYPE(HandTarget, HumanoidTarget)

public:
    HandTarget();

    bool isLeft = true;
    TargetedBone shoulder;
    TargetedBone upperArm;
    TargetedBone forearm;
    TargetedBone hand;

    // Finds the target on the targets rig's hand bone of that side or adds it
    // there; logs and leaves that side empty when the rig has no such bone.
    static void DetermineTarget(HumanoidControl* humanoid, bool isLeft);

    TargetedBone* main() override { return &hand; }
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

private:
    void SetSide(bool left);
};

} // namespace Kardel::Humanoid
