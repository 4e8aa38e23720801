#pragma once
// A leg target: upper leg, lower leg, foot and toes of one side. The leg
// solver probes the ground below the foot at the start of its step, so the
// target update, slide prevention and ground movement of a frame work with
// the ground found in the previous frame.
#include <memory>
#include <vector>

#include "avatar/events/EventHandlers.h"
#include "avatar/neighbours/Sensor.h"
#include "avatar/solvers/LegMovements.h"
#include "avatar/targets/HumanoidTarget.h"

namespace Kardel::Humanoid {

class FootTarget : public HumanoidTarget {
    VQ_TYPE(FootTarget, HumanoidTarget)

public:
    // Leg frames: up along the leg towards the hip, forward to the knee's front.
    class TargetedLegBone : public TargetedBone {
    public:
        FootTarget* footTarget = nullptr;
        engine::Quaternion DetermineRotation() override;
    };
    // Heading of the hips about the avatar's up.
    class TargetedFootBone : public TargetedBone {
    public:
        FootTarget* footTarget = nullptr;
        engine::Quaternion DetermineRotation() override;
    };

    FootTarget();
    ~FootTarget() override;

    // The procedural stepping animator, the leg's only sensor.
    std::unique_ptr<LegSensor> legAnimator;
    // The ground's object while grounded, none while not, every target update.
    GameObjectEventHandlers groundEvent;

    bool isLeft = true;
    bool slidePrevention = false;
    bool physics = true;
    TargetedLegBone upperLeg;
    TargetedLegBone lowerLeg;
    TargetedFootBone foot;
    TargetedFootBone toes;
    LegMovements legMovements;

    engine::Ref<engine::Transform> ground;
    engine::Vector3 groundNormal = engine::Vector3::up;
    engine::Vector3 groundTranslation;
    float groundDistance = 0.0f; // ground above the sole (positive: sole sunk in)
    float soleThicknessFoot = 0.0f;
    float soleThicknessToes = 0.0f;

    // Finds the target on the targets rig's foot bone of that side or adds it
    // there; logs and leaves that side empty when the rig has no such bone.
    static void DetermineTarget(HumanoidControl* humanoid, bool isLeft);

    TargetedBone* main() override { return &foot; }
    engine::Transform* GetDefaultTarget(HumanoidControl* humanoid) override;
    void InitSubTargets();
    void InitAvatar() override;
    void RetrieveBones();
    void StartTarget() override;
    // Sole heights above the avatar's root, from the foot (and toes) as they stand now.
    void MeasureSoles();
    void InitSensors() override;
    void StartSensors() override;
    void UpdateSensors() override;
    void UpdateTarget() override;
    void UpdateSensorsFromTarget();
    // Shows or hides the device models of every sensor.
    void ShowControllers(bool shown);
    void UpdateMovements(HumanoidControl* humanoid) override;
    void MatchTargetsToAvatar() override;
    void CopyTargetToRig() override { CopyMainToRig(); }
    void CopyRigToTarget() override { CopyRigToMain(); }
    Sensor* animator() override { return legAnimator.get(); }

    FootTarget* otherFoot() const;
    void CheckGrounded();
    void CheckGroundMovement();
    void SlidePrevention();
    // Legs hanging straight down, stretched to at least the thigh's length less 5 cm.
    bool IsInTPose() const;

protected:
    void UpdateEvents();

private:
    void SetSide(bool left);
    std::vector<LegSensor*> sensors_;
    engine::Ref<engine::Transform> lastGround_;
    engine::Vector3 lastGroundPosition_;
    engine::Vector3 lastPosition_;
};

} // namespace Kardel::Humanoid
