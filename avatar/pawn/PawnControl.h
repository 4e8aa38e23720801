#pragma once
// The controller-only player body and the base of HumanoidControl: an
// optional character capsule, up to three targets (a head and two hands),
// the engine's XR tracker and the locomotion state. Movement requests only
// write inputMovement (in the pawn's own axes); the next physics step applies
// and clears it, so a second step in a frame moves nothing and requests made
// in a frame without a step carry over. The pawn's position is its feet.
#include <memory>
#include <optional>
#include <vector>

#include "avatar/neighbours/EngineTracker.h"
#include "avatar/neighbours/IPawnNetworking.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/CharacterController.h"

namespace Kardel::Pawn {

class PawnHead;
class PawnHand;

class PawnControl : public engine::Behaviour {
    VQ_TYPE(PawnControl, engine::Behaviour)

public:
    enum class StartPosition { AvatarPosition = 0, PlayerPosition = 1 };
    enum class MatchingType { None = 0, SetHeightToCharacter = 1 };
    enum class TargetId { HeadTarget = 0, LeftHandTarget = 1, RightHandTarget = 2 };

    static void Register(engine::TypeInfo& type);

    PawnControl();
    // A copy gets its own engine tracker; target references are remapped into the copied tree.
    PawnControl(const PawnControl& other);
    ~PawnControl() override;

    bool showRealObjects = true;
    bool physics = false;
    bool useGravity = true;
    float stepOffset = 0.3f; // metres above and below the feet
    bool bodyPull = false;
    bool proximitySpeed = false;
    float proximitySpeedRate = 0.8f;
    StartPosition startPosition = StartPosition::AvatarPosition;
    MatchingType avatarMatching = MatchingType::SetHeightToCharacter;
    bool calibrateAtStart = false;
    bool dontDestroyOnLoad = false;
    engine::Ref<engine::CharacterController> characterController;
    std::shared_ptr<EngineTracker> engineTracker;
    float forwardSpeed = 1.0f;  // m/s
    float backwardSpeed = 0.6f; // m/s
    float sidewardSpeed = 1.0f; // m/s
    float maxAcceleration = 1.0f;
    float rotationSpeed = 60.0f; // degrees per second
    engine::Vector3 velocity;
    engine::Vector3 gravitationalVelocity;
    engine::Vector3 inputMovement; // m/s, own axes, for the next physics step
    engine::Ref<engine::Transform> ground;
    engine::Ref<engine::Transform> lastGround;
    engine::Vector3 groundVelocity;
    float groundAngularVelocity = 0.0f; // degrees per second, in (-180, 180] per frame time
    engine::Vector3 lastGroundPosition;
    float lastGroundAngle = 0.0f;
    float lastVelocityTime = 0.0f;
    engine::Vector3 lastPosition;
    // The networking component, while it exists; nothing in the system assigns it, the scene may.
    IPawnNetworking* networking() const;
    void SetNetworking(engine::Component* networkingComponent);
    bool isRemote = false;
    uint64_t nwId = 0;
    int32_t id = -1;

    PawnHead* headTarget() const;
    PawnHand* leftHandTarget() const;
    PawnHand* rightHandTarget() const;
    // Scene set-up of the three targets.
    void SetHeadTarget(PawnHead* head);
    void SetLeftHandTarget(PawnHand* hand);
    void SetRightHandTarget(PawnHand* hand);
    // The tracking-space origin: the child "Real World", found or made on first use.
    engine::Transform* realWorld();
    // Made on first use.
    std::vector<std::shared_ptr<Tracker>>& trackers();
    void DetermineNeckHeight();
    void set_bodyPull(bool value) { bodyPull = value; }

    // Routines for StartCoroutine; each ends at the end of a frame.
    engine::Routine RotateTo(engine::Quaternion targetRotation);
    engine::Routine LookAt(engine::Vector3 targetPosition);
    // No timeout: an unreachable point keeps it walking.
    engine::Routine WalkTo(engine::Vector3 targetPosition);
    engine::Routine WalkTo(engine::Vector3 targetPosition, engine::Quaternion targetRotation);

    // ---- virtual operations, in slot order ----
    void Awake() override;
    virtual engine::CharacterController* GetCharacter();
    virtual float neckHeight() const { return _neckHeight; }
    virtual float height() const;
    // Reads GetCharacter() and changes nothing.
    virtual float radius();
    virtual float GetCharacterSoleThickness();
    virtual void UpdateCharacter();
    virtual void NewTargetComponents();
    virtual void InitTargets();
    virtual void StartTargets();
    virtual void UpdateTargets();
    virtual void InitTrackers();
    virtual void StartTrackers();
    virtual void UpdateTrackers();
    virtual void StartSensors();
    virtual void StopSensors() {}
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    virtual void Calibrate();
    // A calibration asked for by name: once a frame, however many components
    // of the avatar's object hear the same request.
    void CalibrateByName();
    virtual void SetStartPosition();
    virtual void SetTrackingHeightToAvatar();
    virtual void AdjustTracking(const engine::Vector3& delta);
    virtual void MoveForward(float z);
    virtual void MoveSideward(float x);
    virtual void Stop();
    virtual void Rotate(float angularSpeed);
    virtual void Rotation(float yAngle);
    virtual void Jump(float takeoffVelocity);
    virtual void CalculateMovement();
    virtual void CalculateMovement2();
    virtual void Fall();
    virtual void CheckGround();
    virtual void CheckGrounded();
    virtual void CheckGroundMovement();
    // Height of the nearest ground within maxDistance above or below position
    // (negative below); -maxDistance and no ground when there is none.
    virtual float GetDistanceToGroundAt(const engine::Vector3& position, float maxDistance,
                                        engine::Ref<engine::Transform>& ground, engine::Vector3& normal);
    virtual void CalculateVelocity();

    void RemapReferences(const engine::ObjectRemap& remap) override;

protected:
    float _neckHeight = 0.0f;
    engine::Ref<PawnHead> _headTarget;
    engine::Ref<PawnHand> _leftHandTarget;
    engine::Ref<PawnHand> _rightHandTarget;
    engine::Ref<engine::Transform> _realWorld;
    std::optional<std::vector<std::shared_ptr<Tracker>>> _trackers;
    engine::Ref<engine::Component> _networking;

private:
    int calibratedByNameFrame_ = -1;
    // The head's camera sensor transform while it tracks with an XR device.
    engine::Transform* TrackingCameraTransform() const;
    engine::Transform* CameraSensorTransform() const;
};

} // namespace Kardel::Pawn
