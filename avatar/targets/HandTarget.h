#pragma once
// The target of one hand and its arm: the shoulder, upper arm, forearm and
// hand records, the five fingers, the four arm sensors, the arm, hand and
// finger solvers, the pose mixer, the grab and pinch sockets, the palm frame
// and the touch and grab events. Arm and finger target frames point along
// the limb with `outward`: (-1, 0, 0) on the left, (1, 0, 0) on the right.
//
// Each frame, left hand before right: degrade the confidences, run the four
// sensors, check for let-go, show the pose mix, measure the hand velocity on
// the grab socket, feed the events; then (while body-pose calculation is on)
// the two-handed step, the arm solver, the hand movements and the fingers.
#include <array>
#include <memory>
#include <vector>

#include "avatar/events/EventHandlers.h"
#include "avatar/neighbours/HandPhysics.h"
#include "avatar/neighbours/Sensor.h"
#include "avatar/poses/PoseEvent.h"
#include "avatar/poses/PoseMixer.h"
#include "avatar/solvers/ArmMovements.h"
#include "avatar/solvers/FingerMovements.h"
#include "avatar/solvers/HandMovements.h"
#include "avatar/targets/FingersTarget.h"
#include "avatar/targets/HumanoidTarget.h"
#include "core/services/AvatarServices.h"
#include "engine/core/Routine.h"

namespace Kardel::Humanoid {

class HandTarget : public HumanoidTarget, public IHandTarget {
    VQ_TYPE(HandTarget, HumanoidTarget)

public:
    enum class GrabType { None = 0, Palm = 1, Pinch = 2 };

    // Scene settings: "armSwing" is the arm animator's.
    static void Register(engine::TypeInfo& type);
    bool GetArmSwing() const { return armAnimator && armAnimator->GetArmSwing(); }
    void SetArmSwing(bool on) {
        if (armAnimator) armAnimator->SetArmSwing(on);
    }
    enum class ArmBones { Hand = 0, Forearm = 1, UpperArm = 2, Shoulder = 3 };

    // Arm records: each frame looks along its bone toward the next joint,
    // turned +90 (left) or -90 (right) degrees about its up axis, so that
    // `outward` points along the bone.
    class TargetedShoulderBone : public TargetedBone {
    public:
        explicit TargetedShoulderBone(HandTarget* handTarget);
        HandTarget* handTarget;
        void Init() override;
        // Also stores the bone's rest rotation relative to the torso frame.
        engine::Quaternion DetermineRotation() override;
        float GetTension() override;
    };
    class TargetedUpperArmBone : public TargetedBone {
    public:
        explicit TargetedUpperArmBone(HandTarget* handTarget);
        HandTarget* handTarget;
        void Init() override;
        engine::Quaternion DetermineRotation() override;
        float GetTension() override;
    };
    class TargetedForearmBone : public TargetedBone {
    public:
        explicit TargetedForearmBone(HandTarget* handTarget);
        HandTarget* handTarget;
        void Init() override;
        engine::Quaternion DetermineRotation() override;
        float GetTension() override;
    };
    class TargetedHandBone : public TargetedBone {
    public:
        explicit TargetedHandBone(HandTarget* handTarget);
        HandTarget* handTarget;
        void Init() override;
        engine::Quaternion DetermineRotation() override;
        float GetTension() override;
        // The neck target: hand poses place the hand relative to the neck.
        engine::Transform* GetBasePositionReference() const;
        void DetermineBasePosition() override;
        engine::Vector3 TargetBasePosition() override;
        // Velocity and angular velocity of the grab socket, the linear part smoothed by half.
        void CalculateVelocity() override;
    };

    static constexpr float maxShoulderAngle = 30.0f;
    static constexpr float maxUpperArmAngle = 120.0f;
    static constexpr float maxForearmAngle = 130.0f;
    static constexpr float maxHandAngle = 100.0f;
    static const engine::Vector3 minLeftShoulderAngles, maxLeftShoulderAngles, minRightShoulderAngles,
        maxRightShoulderAngles;
    static const engine::Vector3 minLeftUpperArmAngles, maxLeftUpperArmAngles, minRightUpperArmAngles,
        maxRightUpperArmAngles;
    static const engine::Vector3 minLeftForearmAngles, maxLeftForearmAngles, minRightForearmAngles,
        maxRightForearmAngles;
    static const engine::Vector3 minLeftHandAngles, maxLeftHandAngles, minRightHandAngles, maxRightHandAngles;

    HandTarget();
    ~HandTarget() override;

    bool isLeft = true;
    Tracking::Side side = Tracking::Side::Left;
    engine::Vector3 outward{-1.0f, 0.0f, 0.0f};
    bool rotationSpeedLimitation = false;

    // The arm sensors, made with the target; `sensors` lists them in update order.
    std::unique_ptr<ArmSensor> armPredictor;
    std::unique_ptr<ArmSensor> armAnimator;
    std::unique_ptr<ArmController> engine;
    std::unique_ptr<ArmController> oculus;
    std::vector<ArmSensor*> sensors;
    // Borrowed from grabbed tracked objects by the interaction library.
    std::vector<engine::Ref<engine::Component>> sensorComponents;
    std::vector<engine::Ref<engine::Component>> trackedRigidbodies;
    engine::Ref<engine::Transform> stretchlessTarget;

    bool physics = true;
    IAdvancedHandPhysics::PhysicsMode physicsMode = IAdvancedHandPhysics::PhysicsMode::HybridKinematic;
    float strength = 100.0f;
    bool grabbing = true;
    bool touchInteraction = true;
    PoseMixer poseMixer_;

    // Made by the interaction library at start (none without it or without a hand bone).
    engine::Ref<engine::Component> grabSocket;
    engine::Ref<engine::Component> pinchSocket;
    engine::Ref<engine::Component> inputModule;

    // Grab state, written by the interaction library.
    engine::Ref<engine::GameObject> touchedObject;
    engine::Ref<engine::GameObject> grabbedObject;
    engine::Ref<engine::Component> grabbedHandle;
    engine::Vector3 targetToHandle;
    GrabType grabType = GrabType::None;
    bool grabbedRigidbody = false;
    bool grabbedKinematicRigidbody = false;
    ColliderList colliders;
    bool twoHandedGrab = false;
    engine::Vector3 targetToSecondaryHandle;

    PoseEventList poseEvent;
    GameObjectEventHandlers touchEvent;
    GameObjectEventHandlers grabEvent;

    engine::Ref<engine::Transform> handPalm;
    engine::Ref<engine::Rigidbody> handRigidbody;
    engine::Ref<engine::Component> handPhysicsComponent;
    HandMovements handMovements;
    ArmMovements armMovements;
    engine::Vector3 _localPalmPosition;
    engine::Quaternion localPalmRotation = engine::Quaternion::identity;
    bool directFingerMovements = true;

    TargetedShoulderBone shoulder;
    TargetedUpperArmBone upperArm;
    TargetedForearmBone forearm;
    TargetedHandBone hand;
    std::array<TargetedBone*, 4> subTargets;
    FingersTarget fingers;
    // The finger solver's table of this hand's phalanx slots.
    FingerMovements::Slots fingerSlots;

    // ---- set-up ----
    // Makes sure the humanoid has this side's hand target (on the targets
    // rig's hand bone); logs and leaves the side empty when the rig has none.
    static void DetermineTarget(HumanoidControl* humanoid, bool isLeft);
    static HandTarget* Constructor(HumanoidControl* humanoid, bool isLeft, engine::Transform* handTargetTransform);
    // Before an avatar change: the hand back under the forearm, the arm and
    // finger bones and the palm frame forgotten.
    static void ClearBones(HandTarget* handTarget);
    // The hand's colliders off for that many seconds (after a let-go).
    static void TmpDisableCollisions(HandTarget* handTarget, float duration);

    void NewComponent(HumanoidControl* humanoid) override;
    void InitComponent() override;
    void InitSubTargets();
    void RetrieveBones();
    void InitAvatar() override;
    void MatchTargetsToAvatar() override;
    void StartTarget() override;
    void InitSensors() override;
    void StartSensors() override;
    void UpdateSensors() override;
    void StopSensors() override;
    void UpdateSensorsFromTarget();

    // ---- frame ----
    void CopyTargetToRig() override;
    void UpdateTarget() override;
    void UpdateMovements(HumanoidControl* humanoid) override;
    void CopyRigToTarget() override;
    // Held object without a body or with a kinematic one.
    bool GrabbedStaticObject() const;

    TargetedBone* main() override { return &hand; }
    engine::Transform* GetDefaultTarget(HumanoidControl* humanoid) override;
    Sensor* animator() override { return armAnimator.get(); }
    HandTarget* otherHand() const;
    IAdvancedHandPhysics* handPhysics() const;
    IPoseMixer* poseMixer() override { return &poseMixer_; }

    // ---- palm and axes ----
    engine::Vector3 localPalmPosition();
    engine::Vector3 palmPosition();
    engine::Quaternion palmRotation();
    // Across the hand: little to index proximal (left), index to little (right).
    engine::Vector3 HandBoneRightAxis() const;
    // From the wrist toward the middle (else index) proximal.
    engine::Vector3 HandBoneOutwardAxis() const;

    // ---- fingers, poses, interaction ----
    float HandCurl();
    float GetFingerCurl(Tracking::Finger fingerID);
    float GetFingerCurl(FingersTarget::TargetedFinger& finger) { return finger.CalculateCurl(); }
    void AddFingerCurl(Tracking::Finger fingerID, float curlValue);
    void SetFingerCurl(Tracking::Finger fingerID, float curlValue);
    void SetFingerGroupCurl(FingersTarget::FingerGroup fingerGroupID, float curlValue);
    void DetermineFingerCurl(Tracking::Finger fingerID);
    bool SetPose(Pose* pose, float weight) { return poseMixer_.SetPoseValue(pose, weight); }
    bool SetPose1(Pose* pose) { return SetPose(pose, 1.0f); }
    void Grab(engine::GameObject* obj, bool rangeCheck = true);
    void LetGo();
    // Every sensor in order, for 0.1 s.
    void Vibrate(float strength);
    TargetedBone* GetTargetBone(ArmBones boneID);
    void AddSensorComponent(engine::Component* sensorComponent);
    void RemoveSensorComponent(engine::Component* sensorComponent);
    void AddTrackedRigidbody(engine::Component* trackedRigidbody);
    void RemoveTrackedRigidbody(engine::Component* trackedRigidbody);
    void ShowSensors(bool shown, bool refresh);

    // Finds or makes "Stretchless Target" under the hand bone's target.
    void CheckStretchlessTarget();

    // ---- for scene use ----
    // A new "Left Hand Target" or "Right Hand Target" under the humanoid at
    // the old target's pose, set up and stored as that side's hand target.
    static HandTarget* CreateTarget(HandTarget* oldTarget);
    // The target on that transform (else on the rig's hand bone) becomes
    // that side's hand target; the current one when there is neither.
    static HandTarget* SetTarget(HumanoidControl* humanoid, engine::Transform* targetTransform, bool isLeft);
    // Both hand targets exist, with their humanoid and their hand bone's target.
    static bool IsInitialized(HumanoidControl* humanoid);
    // The sensors, the hand body and missing sockets.
    void InitTarget();
    // The hand bone's rigid body (added when missing) with the hand body settings.
    void CheckRigidbody();
    void UpdateUsingTrackedRigidbody(engine::Component* trackedRigidbody);
    // Across the primary's up (its forward when d lies along up) and d = secondary − primary.
    static engine::Vector3 Orthagonal(engine::Transform* primaryTransform, engine::Transform* secondaryTransform);

protected:
    void UpdateEvents();

private:
    void SetSide(bool left);
    void SetTargetPositionsToAvatar();
    void DoMeasurements();
    void MatchHandTargetToAvatar();
    void TwoHandedStep();
    void CalculatePalm();
    void CheckColliders();
    void GenerateColliders();
    engine::Routine DisableCollisionsFor(engine::Ref<engine::GameObject> handObj, float duration);

    // The colliders a running switch-off turned off, and how many runs overlap.
    std::vector<engine::Ref<engine::Collider>> disabledColliders_;
    int disableRuns_ = 0;
};

} // namespace Kardel::Humanoid
