#pragma once
// A leg target: upper leg, lower leg, foot and toes of one side. The leg
// reaches the foot target with its knee bent to the avatar's front, and each
// solve probes the ground below the foot; the next frame's target update
// keeps an untracked foot on that (previous frame's) ground.
#include "avatar/targets/HumanoidTarget.h"

namespace Kardel::Humanoid {

class FootTarget : public HumanoidTarget {
    VQ_TYPE(FootTarget, HumanoidTarget)

public:
    FootTarget();

    bool isLeft = true;
    TargetedBone upperLeg;
    TargetedBone lowerLeg;
    TargetedBone foot;
    TargetedBone toes;

    // Ground found by the last solve: the object and the foot's height above it.
    engine::Ref<engine::Transform> ground;
    float groundDistance = 0.0f;
    engine::Vector3 groundNormal = engine::Vector3::up;
    // Height of the foot bone above its sole, measured at the rest pose.
    float soleThickness = 0.0f;

    // Finds the target on the targets rig's foot bone of that side or adds it
    // there; logs and leaves that side empty when the rig has no such bone.
    static void DetermineTarget(HumanoidControl* humanoid, bool isLeft);

    TargetedBone* main() override { return &foot; }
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

    bool grounded() const { return ground && groundDistance <= 0.02f; }

    // Upper-leg and lower-leg world rotations (in target axes) that put the
    // foot at footPosition with the knee bent towards bendForward: the
    // two-bone rule of cosines, the leg stretched when it is out of reach.
    static void SimpleIK(const engine::Vector3& hipPosition, float upperLength, float lowerLength,
                         const engine::Vector3& footPosition, const engine::Vector3& bendForward,
                         const engine::Vector3& up, engine::Vector3& kneePosition);

private:
    void SetSide(bool left);
    void FindGround(HumanoidControl* humanoid);
};

} // namespace Kardel::Humanoid
