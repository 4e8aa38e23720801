#pragma once
// Canned hand gestures for attendees without tracked hands: a rest pose for
// both hands and four right-hand gestures, placed at fixed local poses chosen
// by the body (male or female) and by whether the avatar sits, each with a
// hand pose picked from the hand's pose mixer by index.
#include "core/services/MultiplayerServices.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

class IxoHumanoidManger;
namespace engine {
class GameObject;
}
namespace Kardel::Humanoid {
class HandTarget;
}

class HumanoidGestures : public engine::Behaviour, public IHumanoidGestures {
    VQ_TYPE(HumanoidGestures, engine::Behaviour)

public:
    // Indices into both hands' pose mixers; the mixers hold the poses in this order.
    enum class Pose {
        HAND_CLOSED = 0,
        HAND_OPEN = 1,
        HAND_POINTING = 2,
        HAND_CLOSED_FEMALE = 3,
        HAND_OPEN_FEMALE = 4,
        HAND_POINTING_FEMALE = 5
    };

    HumanoidGestures() = default;
    HumanoidGestures(const HumanoidGestures& other) = default;

    ActiveGesture activeGesture_ = ActiveGesture::DEFAULT_POSE;
    ActiveGesture activeGesture() const override { return activeGesture_; }

    void Start() override { DefaultPose(); }

    // Position (metres) and Euler angles (degrees) of the hand target relative
    // to the avatar's root; the collider flag is always about the networked
    // hand collider that follows the right hand.
    void SetRightHandPosition(const engine::Vector3& position, const engine::Vector3& angles, Pose pose,
                              bool enableHandCollider);
    void SetLeftHandPosition(const engine::Vector3& position, const engine::Vector3& angles, Pose pose,
                             bool enableHandCollider);

    void DefaultPose() override;
    void Wave() override;
    void HandShake() override;
    void Point() override;
    void FistBump() override;
    // The right hand's detected gesture state; NONE without one.
    HandState currentHandState() const override;

    // Puts the gestures on the humanoid and both hands' gesture readers on
    // the registry's hand targets, and wires them into the registry.
    static HumanoidGestures* AddTo(engine::GameObject* humanoid, IxoHumanoidManger& registry);

    static void Register(engine::TypeInfo& type);

private:
    void PlayRightHandGesture(ActiveGesture gesture);
    static void SetHandPosition(engine::Transform* hand, const engine::Vector3& position, const engine::Vector3& angles,
                                Pose pose, bool enableHandCollider);
    static void SetRightArmAnimator(bool on);
};
