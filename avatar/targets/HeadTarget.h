#pragma once
// The head and neck target. A remote avatar's extra head object
// ("IxoHeadTarget") follows this target's position every frame. Four head
// sensors write it each frame in a fixed order (predictor, headset, engine
// XR head, procedural animator); the headset one sets `tracking`.
#include <memory>
#include <vector>

#include "avatar/events/EventHandlers.h"
#include "avatar/neighbours/Sensor.h"
#include "avatar/solvers/HeadMovements.h"
#include "avatar/targets/HumanoidTarget.h"

namespace engine {
class SkinnedMeshRenderer;
}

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

    // What the head target needs of the interaction layer's head collision
    // handler, added by its registered name when that layer is present.
    class ICollisionHandler {
    public:
        virtual ~ICollisionHandler() = default;
        // Gives the head object its trigger sphere (and kinematic body).
        virtual void AddHeadCollider(engine::GameObject* headObject) = 0;
        virtual void Initialize(HumanoidControl* humanoid) = 0;
    };
    static constexpr const char* kCollisionHandlerType = "HeadCollisionHandler";

    HeadTarget();
    ~HeadTarget() override;

    // The headset reported tracking during this frame's sensor pass.
    bool tracking = false;
    std::unique_ptr<HeadSensor> engine; // the engine XR head, made switched off
    std::unique_ptr<HeadSensor> headAnimator;
    std::unique_ptr<HeadSensor> oculus;
    std::unique_ptr<HeadSensor> headPredictor; // runs first; the animator last
    // Run in this order every frame; made by InitSensors.
    std::vector<HeadSensor*> sensors;
    BoolEventHandlers trackingEvent;
    FloatEventHandlers audioEvent;
    BoolEventHandlers insideColliderEvent;
    bool collisionFader = false;
    bool isInsideCollider = false; // kept by the head collision handler
    engine::Ref<engine::Rigidbody> headRigidbody;

    TargetedNeckBone neck;
    TargetedHeadBone head;
    HeadMovements headMovements;
    float audioEnergy = 0.0f;
    engine::Vector3 lookDirection = engine::Vector3::forward;
    engine::Vector3 localLookDirection = engine::Vector3::forward;
    engine::Vector3 neck2eyes; // eye offset from the neck, yaw removed
    engine::Vector3 head2eyes; // eye offset from the head target, yaw removed

    // A camera on or below this object, else the avatar's eye bones'
    // midpoint, else a fixed offset before the neck.
    engine::Vector3 GetEyePosition();
    engine::Vector3 GetNeckEyeDelta();
    engine::Vector3 GetHeadEyeDelta();
    engine::Vector3 GetNeckHeadDelta();
    void TurnTo(const engine::Vector3& position, float confidence = 1.0f);
    void LookTo(const engine::Vector3& position) { TurnTo(position, 1.0f); }
    void SetLookDirection(const engine::Vector3& direction, float confidence);
    // -1 to 1 of the pitch (1 degree) and yaw (70 degrees) ranges, about the root.
    void RotationX(float angle);
    void RotationY(float angle);
    // Destroys the first-person camera object (or another camera component)
    // and an audio listener on or below the target.
    static void RemoveFirstPersonCamara(HeadTarget* headTarget);
    // Before an avatar change: the neck and head bones of the old model forgotten.
    static void ClearBones(HeadTarget* headTarget);
    // The mesh's blend-shape names and one last blank entry; empty without a mesh.
    static std::vector<std::string> GetBlendshapes(engine::SkinnedMeshRenderer* renderer);
    static void FindBlendshapeWith(const std::vector<std::string>& blendshapes, std::string_view part1,
                                   std::string_view part2, int& blendshape);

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
    void StartTarget() override;
    void InitSensors() override;
    void StartSensors() override;
    void UpdateSensors() override;
    void UpdateTarget() override;
    // Each sensor re-places its device object from this target.
    void UpdateSensorsFromTarget();
    // Shows or hides the device models of every sensor.
    void ShowControllers(bool shown);
    void UpdateMovements(HumanoidControl* humanoid) override;
    void MatchTargetsToAvatar() override;
    void CopyTargetToRig() override { CopyMainToRig(); }
    void CopyRigToTarget() override { CopyRigToMain(); }
    Sensor* animator() override { return headAnimator.get(); }

protected:
    void UpdateEvents();

private:
    std::unique_ptr<HumanoidTracker> engineTracker_; // the engine head's tracker when it has none
};

} // namespace Kardel::Humanoid
