/*
 * Turns the pose a hand's mixer detects into a hand state, and can shorten the list of poses that
 * mixer chooses from. Awake finds the hand target on the same object; Update then polls its mixer
 * and, on a new pose, stores it, translates it and logs the name. The joystick toggles flip flags
 * shared by all instances and pass the new value to LimitPoses, which edits the same mixer's list.
 */
#include "multiplayer/local_avatar/IxoHumanoidGestures.h"

#include <string>

#include "avatar/targets/HandTarget.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

VQ_DEFINE_TYPE(IxoHumanoidGestures)

using Kardel::Humanoid::MixedPose;
using Kardel::Humanoid::Pose;

void IxoHumanoidGestures::Register(engine::TypeInfo& type) {
    type.Field("handTarget", &IxoHumanoidGestures::handTarget)
        .Method("SetLeftHandJoystickActive", &IxoHumanoidGestures::SetLeftHandJoystickActive)
        .Method("SetRightHandJoystickActive", &IxoHumanoidGestures::SetRightHandJoystickActive);
}

const char* IxoHumanoidGestures::HandStateName(HandState state) {
    switch (state) {
    case HandState::NONE:
        return "NONE";
    case HandState::HAND_CLOSED:
        return "HAND_CLOSED";
    case HandState::POINTING:
        return "POINTING";
    case HandState::HANDGUN:
        return "HANDGUN";
    case HandState::THUMBSUP:
        return "THUMBSUP";
    case HandState::HAND_OPEN:
        return "HAND_OPEN";
    }
    return "NONE";
}

void IxoHumanoidGestures::Awake() { handTarget = gameObject()->GetComponent<Kardel::Humanoid::HandTarget>(); }

// Compares pose pointers, not entries, so the scene's copies still match the mixer's own. The
// first match in the table wins. A pose that matches no entry reads as HAND_OPEN, so NONE remains
// only until the first detection.
IxoHumanoidGestures::HandState IxoHumanoidGestures::StateOf(const Pose* pose) const {
    const std::pair<const MixedPose*, HandState> order[] = {
        {&mixedHandClosed, HandState::HAND_CLOSED}, {&mixedGunPose, HandState::HANDGUN},
        {&mixedHandOpen, HandState::HAND_OPEN},     {&mixedPointerPose, HandState::POINTING},
        {&mixedThumbsUpPose, HandState::THUMBSUP},  {&otherBodyHandClosed, HandState::HAND_CLOSED},
        {&otherBodyHandOpen, HandState::HAND_OPEN}, {&otherBodyPointerPose, HandState::POINTING},
    };
    for (const auto& [entry, state] : order)
        if (pose && entry->pose.get() == pose) return state;
    return HandState::HAND_OPEN;
}

void IxoHumanoidGestures::Update() {
    if (!handTarget) return;
    Pose* detected = handTarget->poseMixer_.detectedPose.get();
    // No detection keeps the last state, and an unchanged pose stops here, so the log gets one
    // line per change.
    if (!detected || detected == currentPose.get()) return;
    previousPose = currentPose;
    currentPose = detected;
    currentHandState_ = StateOf(detected);
    engine::Debug::Log(std::string(kCurrentPoseLog) + HandStateName(currentHandState_));
}

void IxoHumanoidGestures::SetLeftHandJoystickActive() {
    // Each call flips the flag: from false, the first call limits this component's hand and the
    // second restores it.
    Ixo_OvrInputUtility::isLeftHandJoystickActive = !Ixo_OvrInputUtility::isLeftHandJoystickActive;
    LimitPoses(Ixo_OvrInputUtility::isLeftHandJoystickActive);
}

void IxoHumanoidGestures::SetRightHandJoystickActive() {
    Ixo_OvrInputUtility::isRightHandJoystickActive = !Ixo_OvrInputUtility::isRightHandJoystickActive;
    LimitPoses(Ixo_OvrInputUtility::isRightHandJoystickActive);
}

void IxoHumanoidGestures::LimitPoses(bool joystickActive) {
    if (!handTarget) return;
    std::vector<MixedPose>& poses = handTarget->poseMixer_.mixedPoses;
    if (!joystickActive) {
        // Putting back the whole wired list keeps the gun and thumbs-up poses,
        // which a list rebuilt from the reader's entries would lose for good.
        if (limited_) poses = std::move(wiredPoses_);
        wiredPoses_.clear();
        limited_ = false;
        return;
    }
    // Saved only on the first limit; saving again while limited would replace the full list with
    // the short one.
    if (!limited_) wiredPoses_ = poses;
    limited_ = true;
    std::vector<MixedPose> held;
    for (const MixedPose* entry : {&mixedHandClosed, &mixedHandOpen})
        if (entry->pose) held.push_back(*entry);
    poses = std::move(held);
}
