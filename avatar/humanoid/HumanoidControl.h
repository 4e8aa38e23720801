#pragma once
// The root component of every avatar, local or remote: a pawn whose body is
// six targets (hips, head, two hands, two feet) over an invisible targets
// rig, solved onto the visible avatar model each frame in the order
// trackers → targets → solvers → velocity → animation parameters → pose event.
// Anything that feeds a target must write it before the solver step.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "avatar/events/IAnimatorParameters.h"
#include "avatar/humanoid/HumanoidPose.h"
#include "avatar/pawn/PawnControl.h"
#include "avatar/poses/Pose.h"
#include "avatar/targets/HumanoidTarget.h"
#include "avatar/tracking_data/Bone.h"
#include "core/services/AvatarServices.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"

namespace engine {
class Camera;
class CapsuleCollider;
class Rigidbody;
} // namespace engine

namespace Kardel {
class TraditionalDevice;
class Controller;
} // namespace Kardel

namespace Kardel::Humanoid {

class HeadTarget;
class HandTarget;
class HipsTarget;
class FootTarget;
class IHumanoidNetworking;
class HumanoidTracker;

class HumanoidControl : public Pawn::PawnControl, public IHumanoidControl, public IAnimatorParameters {
    VQ_TYPE(HumanoidControl, Pawn::PawnControl)

public:
    enum class ScalingType { None = 0, SetHeightToAvatar = 1, ScaleTrackingToAvatar = 2, ScaleAvatarToTracking = 3 };
    enum class PrimaryTarget { Head = 0, Hips = 1 };
    using TargetedBone = HumanoidTarget::TargetedBone;

    // The resource the targets rig is made from.
    static constexpr const char* kTargetsRigResource = "HumanoidTargetsRig";
    static constexpr int kBoneCount = static_cast<int>(Tracking::Bone::Count);

    HumanoidControl();
    ~HumanoidControl() override;

    engine::Ref<HeadTarget> headTarget;
    engine::Ref<HandTarget> leftHandTarget;
    engine::Ref<HandTarget> rightHandTarget;
    engine::Ref<HipsTarget> hipsTarget;
    engine::Ref<FootTarget> leftFootTarget;
    engine::Ref<FootTarget> rightFootTarget;
    engine::Ref<engine::Transform> ixoHeadHeadTarget;
    PrimaryTarget primaryTarget = PrimaryTarget::Head;

    // The invisible rig of target transforms, and the visible model.
    engine::Ref<engine::Animator> targetsRig;
    engine::Ref<engine::Animator> avatarRig;
    float avatarNeckHeight = 0.0f;
    bool calculateBodyPose = true;
    bool animatorEnabled = true;
    std::shared_ptr<engine::AnimatorController> animatorController;
    // A stored pose shown on the whole body at the start of every frame while set.
    engine::Ref<Pose> pose;
    IHumanoidNetworking* humanoidNetworking = nullptr;
    // The model remote copies of this avatar load (a template).
    engine::Ref<engine::GameObject> remoteAvatar;
    int32_t humanoidId = -1;

    // ---- remote look: set by the avatar networking before a remote avatar's
    // first model change; every change dresses the new model with them ----
    std::string nameTag;
    std::string companyNameTag;
    int32_t gender = 0; // 0 the male body, 1 to 4 the female bodies
    // Texture resource names.
    std::string skinColor, shirtColor, pantsColor, shoesColor;
    std::string femaleEyeColor, femaleHairStyle, femaleSkinColor, femaleShoeColor, femaleOutfit;
    bool generateColliders = true;
    bool haptics = false; // hands vibrate when hand physics pushes them hard
    ScalingType scaling = ScalingType::SetHeightToAvatar;

    std::shared_ptr<HumanoidTracker> engine;
    std::shared_ptr<HumanoidTracker> oculus;
    // The game-pad reader, made when the trackers start, and its binding.
    std::unique_ptr<TraditionalDevice> traditionalInput;
    Controller* controller = nullptr;
    int32_t gameControllerIndex = 0;
    bool gameControllerEnabled = true;

    float lastNeckHeight = 0.0f;
    engine::Vector3 lastHeadPosition;
    engine::Quaternion lastHeadRotation{0.0f, 0.0f, 0.0f, 0.0f};
    float lastHeadDirection = 0.0f;
    engine::Vector3 targetVelocity; // walking request, hips-target axes
    float turningVelocity = 0.0f;   // degrees per second
    float lastTime = 0.0f;
    std::string animatorParameterForward;
    std::string animatorParameterSideward;
    std::string animatorParameterRotation;
    std::string animatorParameterHeight;

    // Listeners of the new standing neck height (metres).
    std::vector<std::function<void(float)>> OnNewNeckHeightEvent;
    // Listeners of every new avatar.
    static std::vector<std::function<void(HumanoidControl*)>>& onNewHumanoid();

    // ---- registry: weak handles; a destroyed avatar's entry and id stay ----
    static const std::vector<engine::Ref<HumanoidControl>>& allHumanoids();
    void AddHumanoid();
    static bool HumanoidExists(HumanoidControl* humanoid);
    static void ExtendHumanoids(HumanoidControl* humanoid);
    void RemoveHumanoid();
    static void RemoveHumanoid(HumanoidControl* humanoid);
    // Registered, living avatars whose head target lies on the camera's
    // screen, in front of it.
    static std::vector<HumanoidControl*> AllVisibleHumanoids(engine::Camera* camera);
    bool IsVisible(engine::Camera* camera) const;

    // ---- bones table ----
    // Empty for ids of Count or more and for bones no target carries.
    TargetedBone* GetBone(Tracking::Bone boneId);
    TargetedBone* GetBone(Tracking::Side side, Tracking::SideBone sideBoneId);

    engine::Vector3 up() const;
    float trackingNeckHeight() const;
    static void CheckTargetRig(HumanoidControl* humanoid);
    engine::Animator* GetAvatar(engine::GameObject* avatarRoot);
    float GetAvatarNeckHeight();
    void EnableTrackers(bool enabled);
    // Binds the game-pad reader, when there is one, to that controller number.
    static void SetControllerID(HumanoidControl* humanoid, int controllerID);
    // The first direct child of the tracking space with that name.
    static engine::Transform* FindTrackerObject(engine::Transform* realWorld, std::string_view trackerName);
    std::vector<std::shared_ptr<Tracker>>& humanoidTrackers() { return trackers(); }

    // ---- the pawn's operations ----
    void Awake() override;
    void NewTargetComponents() override;
    void InitTargets() override;
    void StartTargets() override;
    void UpdateTargets() override;
    void InitTrackers() override;
    void StartTrackers() override;
    void UpdateTrackers() override;
    void StartSensors() override;
    void StopSensors() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void Calibrate() override;
    void Stop() override;

    void DetermineTargets();
    void RetrieveBones();
    void InitAvatar();
    void MatchTargetsToAvatar();
    void CopyTargetsToRig();
    void CopyRigToTargets();
    void UpdateMovements();
    void UpdateTargetsAndMovements();
    void CalculateVelocityAcceleration();
    void UpdateAnimation();
    void PostAnimationCorrection();
    void CheckUpright();
    virtual void UpdatePose();
    // Listeners of the per-frame pose snapshot, made at the engine time.
    std::vector<std::function<void(const HumanoidPose&)>> onHumanoidPose;
    virtual void UpdatePoseEvent();
    void Move(const engine::Vector3& velocity) override;
    // The probe of the pawn with the avatar's up; the head target is no ground.
    float GetDistanceToGroundAt(const engine::Vector3& position, float maxDistance,
                                engine::Ref<engine::Transform>& ground, engine::Vector3& normal) override;
    float GetDistanceToGroundAt(const engine::Vector3& position, float maxDistance);

    // ---- calibration and scaling (HumanoidCalibration.cpp) ----
    void SetStartPosition() override;
    void SetTrackingHeightToAvatar() override;
    void AdjustTracking(const engine::Vector3& translation) override;
    void AdjustTracking(const engine::Vector3& translation, const engine::Quaternion& rotation);
    void AdjustTrackingHeight(float deltaY);
    // Factors that are not finite and positive, or divisors at or below
    // 1e-4 m, skip the scaling with a warning.
    void ScaleTrackingToAvatar();
    void ScaleTracking(float scaleFactor);
    void ScaleAvatarToTracking();
    void ScaleAvatar(float scaleFactor);
    void ScaleAvatarToHeight(float height);
    // Retrieves and matches the model's bones anew; the model's animator
    // stays switched off while the targets rig carries the animation.
    void InitializeAvatar();
    // The player's neck: the neck target, or from the first-person camera
    // when an XR device runs.
    engine::Vector3 PlayerNeckPosition();
    // To the bone's only child; 0 without one or with more.
    static float GetBoneLength(engine::Transform* bone);

    // ---- locomotion, ground and body colliders (HumanoidLocomotion.cpp) ----
    // The body-contact handler's registered type, added to the hips bone.
    static constexpr const char* kCollisionHandlerType = "HumanoidCollisionHandler";
    float curProximitySpeed = 1.0f;
    bool triggerEntered = false; // set and cleared by the body-contact handler
    bool collided = false;
    engine::Vector3 hitNormal;
    engine::Ref<engine::Rigidbody> humanoidRigidbody;
    engine::Ref<engine::Rigidbody> characterRigidbody;
    engine::Ref<engine::CapsuleCollider> bodyCapsule;
    engine::Ref<engine::CapsuleCollider> bodyCollider;
    float colliderRadius = 0.15f; // metres
    bool useLegLengthCorrection = false;
    float legLengthCorrection = 0.0f; // metres
    float lastLocalHipY = 0.0f;

    enum class MovementType { Teleport = 0, Dash = 1, Walk = 2 };
    // Through the interaction library's movements; without them logged and
    // nothing happens. Walk does nothing.
    void MoveTo(const engine::Vector3& position, MovementType movementType);
    void Teleport(const engine::Vector3& position) { MoveTo(position, MovementType::Teleport); }
    void Dash(const engine::Vector3& position) { MoveTo(position, MovementType::Dash); }
    // Along the hips target's forward direction.
    void TeleportForward(float distance);
    void MoveForward(float z) override;
    void MoveSideward(float x) override;
    void Rotate(float angularSpeed) override;
    void Rotation(float yAngle) override;
    void Jump(float takeoffVelocity) override;
    // The physics step's movement part, in this order.
    void DetermineCollision();
    void CalculateMovement() override;
    engine::Vector3 CheckMovement();
    void CheckBodyPull();
    void CheckGround() override;
    void CheckGrounded() override;
    void CheckGroundMovement() override;
    void Fall() override;
    float CalculateProximitySpeed(engine::CapsuleCollider* capsule, float current);
    float CheckDecreaseProximitySpeed(engine::CapsuleCollider* capsule, float current);
    float CheckIncreaseProximitySpeed(engine::CapsuleCollider* capsule, float current);
    void TranslateBody(engine::Transform* root, const engine::Vector3& translation);
    static float EaseIn(float start, float distance, float elapsedTime, float duration);
    bool IsMyRigidbody(const engine::Rigidbody* rigidbody) const;
    void AddCharacterColliders();

    // ---- avatar change and remote look (HumanoidAvatarChange.cpp) ----
    // Names of the model objects a remote look dresses.
    static constexpr const char* kNameTag = "AvatarNameTag";
    static constexpr const char* kCompanyNameTag = "AvatarCompanyNameTag";
    static constexpr const char* kNotSuitable = "Could not detect suitable avatar";
    void ChangeAvatar(engine::GameObject* fpAvatarPrefab);
    // The local user sees fp; the other peers are told tp's name (fp's without tp).
    void ChangeAvatar(engine::GameObject* fpAvatarPrefab, engine::GameObject* tpAvatarPrefab);
    // Replaces the model without telling the network. False, with the old
    // model kept, for a template without a humanoid animator or when the old
    // model cannot be told apart from the avatar's own objects.
    bool LocalChangeAvatar(engine::GameObject* avatarPrefab);
    // As InitializeAvatar, with the model looked for below avatarRoot and the
    // targets not matched to it again.
    void InitializeAvatar2(engine::GameObject* avatarRoot);
    // The remote look, on remote avatars only.
    void ApplyCustomizations(engine::Transform* avatar);
    // The name tags show plain text: a peer's name is never markup.
    void ApplyCompanyData();
    void ApplyMaleCustomizations(engine::Transform* avatar);
    void ApplyFemaleCustomization(engine::Transform* avatar);

    // ---- IHumanoidControl ----
    engine::Vector3 GetHumanoidPosition() const override;
    std::shared_ptr<IEngineVRTracker> engineTracker() const override;
    // Only a humanoid tracker is taken (it replaces `engine`, the trackers
    // list is rebuilt and the new one started); anything else is refused.
    void SetEngineTracker(std::shared_ptr<IEngineVRTracker> tracker) override;

    // ---- IAnimatorParameters: the targets rig's controller ----
    void SetAnimationParameterTrigger(std::string_view name) override;
    void SetAnimationParameterFloat(std::string_view name, float value) override;
    void SetAnimationParameterInt(std::string_view name, int value) override;
    void SetAnimationParameterBool(std::string_view name, bool value) override;

private:
    void BuildBonesTable();
    std::unique_ptr<std::array<TargetedBone*, kBoneCount>> _bones;
    bool uprightScaleWarned_ = false;
};

} // namespace Kardel::Humanoid
