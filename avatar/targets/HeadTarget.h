#pragma once
// The head and neck target. A remote avatar's extra head object
// ("IxoHeadTarget") follows this target's position every frame.
#include "avatar/solvers/HeadMovements.h"
#include "avatar/targets/HumanoidTarget.h"

namespace Kardel::Humanoid {

class HeadTarget : public HumanoidTarget {
    VQ_TYPE(HeadTarget, HumanoidTarget)

public:
    // Frames with up along the neck (world up for the head) and forward to the body's front.
    class TargetedNeckBone : public TargetedBone {
    public:
        HeadTarget* headTarget = nullptr;
        engine::Quaternion DetermineRotation() override;
    };
    class TargetedHeadBone : public TargetedBone {
    public:
        HeadTarget* headTarget = nullptr;
        engine::Quaternion DetermineRotation() override;
    };

    HeadTarget();

    TargetedNeckBone neck;
    TargetedHeadBone head;
    HeadMovements headMovements;

    // Finds the target on the targets rig's head bone or adds it there; a
    // target found in place belongs to this humanoid afterwards. Logs and
    // leaves the humanoid without one when the rig has no head.
    static void DetermineTarget(HumanoidControl* humanoid);

    TargetedBone* main() override { return &head; }
    engine::Transform* GetDefaultTarget(HumanoidControl* humanoid) override;
    // Keeps the humanoid set by DetermineTarget.
    void NewComponent(HumanoidControl*) override {}
    void InitAvatar() override;
    void RetrieveBones();
    void StartTarget() override { headMovements.Start(humanoid.get(), this); }
    void InitSensors() override {}
    void UpdateTarget() override;
    void UpdateMovements(HumanoidControl* humanoid) override;
    void MatchTargetsToAvatar() override;
    void CopyTargetToRig() override { CopyMainToRig(); }
    void CopyRigToTarget() override { CopyRigToMain(); }
    Sensor* animator() override { return nullptr; }
};

} // namespace Kardel::Humanoid
