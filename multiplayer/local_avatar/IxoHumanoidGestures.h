#pragma once
// Tracked hands the other way round: the pose that a hand's pose mixer
// detects becomes a simple hand state (read by the gesture teleporter), and
// a hand that holds a joystick is limited to the closed and open poses.
#include <vector>

#include "avatar/poses/PoseMixer.h"
#include "core/services/MultiplayerServices.h"
#include "engine/core/Behaviour.h"

namespace Kardel::Humanoid {
class HandTarget;
}

class IxoHumanoidGestures : public engine::Behaviour, public IHandGestureState {
    VQ_TYPE(IxoHumanoidGestures, engine::Behaviour)

public:
    using HandState = IHumanoidGestures::HandState;
    static constexpr const char* kCurrentPoseLog = "Current Pose = ";

    IxoHumanoidGestures() = default;
    IxoHumanoidGestures(const IxoHumanoidGestures& other) = default;

    // Copies of entries of the hand's pose mixer, wired by the scene; an
    // entry without a pose is not wired.
    Kardel::Humanoid::MixedPose mixedHandClosed;
    Kardel::Humanoid::MixedPose mixedGunPose;
    Kardel::Humanoid::MixedPose mixedHandOpen;
    Kardel::Humanoid::MixedPose mixedPointerPose;
    Kardel::Humanoid::MixedPose mixedThumbsUpPose;
    // The same shapes as the other body has them: the mixer holds both bodies'
    // hand poses, and a hand detected closest to one of these reads as its shape.
    Kardel::Humanoid::MixedPose otherBodyHandClosed;
    Kardel::Humanoid::MixedPose otherBodyHandOpen;
    Kardel::Humanoid::MixedPose otherBodyPointerPose;
    engine::Ref<Kardel::Humanoid::Pose> currentPose;
    engine::Ref<Kardel::Humanoid::Pose> previousPose;
    engine::Ref<Kardel::Humanoid::HandTarget> handTarget;

    HandState currentHandState() const override { return currentHandState_; }

    void Awake() override;
    void Update() override;

    void SetLeftHandJoystickActive();
    void SetRightHandJoystickActive();
    // On: the hand mixes the closed and open poses only. Off: it gets back
    // the list it had before it was limited.
    void LimitPoses(bool joystickActive);

    static const char* HandStateName(HandState state);

    void RemapReferences(const engine::ObjectRemap& remap) override { remap(handTarget); }
    static void Register(engine::TypeInfo& type);

private:
    HandState StateOf(const Kardel::Humanoid::Pose* pose) const;

    HandState currentHandState_ = HandState::NONE;
    // The mixer's list as the scene wired it, kept while the hand is limited.
    std::vector<Kardel::Humanoid::MixedPose> wiredPoses_;
    bool limited_ = false;
};
