/*
 * Puts the local avatar's hands at fixed places with a matching finger pose: both hands at rest,
 * or the right hand alone for a gesture. A request reads the profile's gender and the seat state
 * afresh, picks its row from a constant table and ends in SetHandPosition, which moves the hand
 * target, sets the mixer's pose and switches the networked hand collider. Hands and seat state
 * come from NeighbourServices::LocalAvatar at each call, so the active gesture is the only state
 * kept. AddTo attaches the component and puts a gesture reader on each hand target.
 */
#include "multiplayer/local_avatar/HumanoidGestures.h"

#include <array>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HandTarget.h"
#include "core/DoNotDestroyData.h"
#include "core/services/NeighbourServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "multiplayer/local_avatar/IxoHumanoidGestures.h"
#include "multiplayer/local_avatar/IxoHumanoidManger.h"

VQ_DEFINE_TYPE(HumanoidGestures)

using engine::Vector3;
using Kardel::Humanoid::HandTarget;
using Pose = HumanoidGestures::Pose;

namespace {

// One hand's goal. SetHandPosition applies position and angles relative to the humanoid's root,
// and falls back to the hand's parent only when the hand's target names no humanoid.
struct Placement {
    Vector3 position; // metres, local to the hand target's parent
    Vector3 angles;   // local Euler angles, degrees
    Pose pose;
    bool handCollider;
};

struct RestPlacement {
    Placement right, left;
};

// [female][seated]
constexpr std::array<std::array<RestPlacement, 2>, 2> kRest{{
    {{
        {{{0.2632f, 1, -0.11f}, {-25, 0.003f, -90}, Pose::HAND_OPEN, false},
         {{-0.2632f, 1, -0.11f}, {-25, 0.003f, 90}, Pose::HAND_OPEN, false}},
        {{{0.1849f, 0.715f, 0.05f}, {-120.907f, 85.937f, -175.265f}, Pose::HAND_OPEN, false},
         {{-0.1849f, 0.715f, 0.05f}, {-74.332f, 104.002f, 0}, Pose::HAND_OPEN, false}},
    }},
    {{
        {{{0.238f, 0.897f, 0.134f}, {334.999f, 0.004f, 269.999f}, Pose::HAND_OPEN_FEMALE, false},
         {{-0.263f, 0.887f, 0.073f}, {335, 0.003f, 90}, Pose::HAND_OPEN_FEMALE, false}},
        {{{0.169f, 0.6f, 0.055f}, {300.907f, 265.937f, 4.735f}, Pose::HAND_OPEN_FEMALE, false},
         {{-0.185f, 0.715f, 0.05f}, {285.668f, 104.002f, 0}, Pose::HAND_OPEN_FEMALE, false}},
    }},
}};

// The female forward gestures share one placement per seating.
constexpr Vector3 kFemaleForward{0.137f, 1.428f, 0.462f}, kFemaleForwardAngles{280.971f, 118.292f, 154.771f};
constexpr Vector3 kFemaleForwardSeated{0.197f, 1.059f, 0.341f},
    kFemaleForwardSeatedAngles{277.054f, 151.287f, 120.405f};
// Shared by the male hand shake, pointing and fist bump, standing and seated alike; between the
// two seatings only the position changes.
constexpr Vector3 kMaleForwardAngles{-94.9f, 0, -90};

// [gesture - 1][female][seated]
constexpr std::array<std::array<std::array<Placement, 2>, 2>, 4> kGestures{{
    // WAVE: seated, the networked hand collider comes to the right hand.
    {{{{{{0.192f, 1.566f, 0.243f}, {10, 250, 80}, Pose::HAND_OPEN, false},
        {{0.178f, 1.164f, 0.249f}, {10, 250, 80}, Pose::HAND_OPEN, true}}},
      {{{{0.205f, 1.506f, 0.302f}, {6.138f, 250.504f, 72.849f}, Pose::HAND_OPEN_FEMALE, false},
        {{0.206f, 1.265f, 0.193f}, {5.58f, 257.493f, 81.461f}, Pose::HAND_OPEN_FEMALE, true}}}}},
    // HAND_SHAKE
    {{{{{{0.201f, 1.503f, 0.3159f}, kMaleForwardAngles, Pose::HAND_OPEN, false},
        {{0.201f, 1.003f, 0.359f}, kMaleForwardAngles, Pose::HAND_OPEN, false}}},
      {{{kFemaleForward, kFemaleForwardAngles, Pose::HAND_OPEN_FEMALE, false},
        {kFemaleForwardSeated, kFemaleForwardSeatedAngles, Pose::HAND_OPEN_FEMALE, false}}}}},
    // POINTING
    {{{{{{0.141f, 1.506f, 0.3629f}, kMaleForwardAngles, Pose::HAND_POINTING, false},
        {{0.141f, 1.003f, 0.359f}, kMaleForwardAngles, Pose::HAND_POINTING, false}}},
      {{{kFemaleForward, kFemaleForwardAngles, Pose::HAND_POINTING_FEMALE, false},
        {kFemaleForwardSeated, kFemaleForwardSeatedAngles, Pose::HAND_POINTING_FEMALE, false}}}}},
    // FIST_BUMP
    {{{{{{0.141f, 1.506f, 0.3629f}, kMaleForwardAngles, Pose::HAND_CLOSED, false},
        {{0.141f, 1.003f, 0.359f}, kMaleForwardAngles, Pose::HAND_CLOSED, false}}},
      {{{kFemaleForward, kFemaleForwardAngles, Pose::HAND_CLOSED_FEMALE, false},
        {kFemaleForwardSeated, kFemaleForwardSeatedAngles, Pose::HAND_CLOSED_FEMALE, false}}}}},
}};

// A profile gender outside 0..4 wears the male body, so its hands take the male rows too.
bool FemaleBody() {
    // Read from the profile at each gesture, so a changed gender takes effect with the next one; a
    // missing profile counts as male.
    DoNotDestroyData* profile = DoNotDestroyData::Instance();
    return profile && profile->Gender >= 1 && profile->Gender <= 4;
}

bool Seated() {
    IIxoHumanoidManger* avatar = NeighbourServices::LocalAvatar();
    IHumanoidBehaviours* behaviours = avatar ? avatar->humanoidBehaviours() : nullptr;
    return behaviours && behaviours->isInSeat();
}

HandTarget* HandTargetOn(engine::Transform* hand) {
    return hand ? hand->gameObject()->GetComponent<HandTarget>() : nullptr;
}

engine::Transform* RightHand() {
    IIxoHumanoidManger* avatar = NeighbourServices::LocalAvatar();
    return avatar ? avatar->rightHandTarget() : nullptr;
}

engine::Transform* LeftHand() {
    IIxoHumanoidManger* avatar = NeighbourServices::LocalAvatar();
    return avatar ? avatar->leftHandTarget() : nullptr;
}

// The scene's own reader entries: closed, open and pointing, as the dev
// avatar's mixers order them.
void WireMixedPoses(IxoHumanoidGestures& gestures) {
    // AddTo calls this right after AddComponent, so the reader must already hold its handTarget by
    // then; without one its poses stay untouched.
    HandTarget* hand = gestures.handTarget.get();
    if (!hand) return;
    const auto& poses = hand->poseMixer_.mixedPoses;
    auto entry = [&poses](Pose ix) {
        const size_t i = static_cast<size_t>(ix);
        // A mixer shorter than the Pose enum yields default poses: with three entries, indices 3
        // to 5 fall out of range and the otherBody poses come out as MixedPose{}.
        return i < poses.size() ? poses[i] : Kardel::Humanoid::MixedPose{};
    };
    gestures.mixedHandClosed = entry(Pose::HAND_CLOSED);
    gestures.mixedHandOpen = entry(Pose::HAND_OPEN);
    gestures.mixedPointerPose = entry(Pose::HAND_POINTING);
    // A female body's tracked hand comes closest to the female poses.
    gestures.otherBodyHandClosed = entry(Pose::HAND_CLOSED_FEMALE);
    gestures.otherBodyHandOpen = entry(Pose::HAND_OPEN_FEMALE);
    gestures.otherBodyPointerPose = entry(Pose::HAND_POINTING_FEMALE);
}

} // namespace

void HumanoidGestures::Register(engine::TypeInfo& type) {
    type.Field("activeGesture", &HumanoidGestures::activeGesture_)
        .Method("DefaultPose", &HumanoidGestures::DefaultPose)
        .Method("Wave", &HumanoidGestures::Wave)
        .Method("HandShake", &HumanoidGestures::HandShake)
        .Method("Point", &HumanoidGestures::Point)
        .Method("FistBump", &HumanoidGestures::FistBump);
}

// Handles either hand. Each of the three effects has its own null check, so the collider flag is
// applied even when there is no hand to move.
void HumanoidGestures::SetHandPosition(engine::Transform* hand, const Vector3& position, const Vector3& angles,
                                       Pose pose, bool enableHandCollider) {
    if (hand) {
        // The tables hold the hand's place on the avatar (1 m up at rest, 1.566 m
        // in a wave): relative to the avatar's root, whatever rig node the hand
        // target hangs under.
        HandTarget* target = HandTargetOn(hand);
        engine::Transform* root = target && target->humanoid ? target->humanoid->transform() : hand->parent();
        if (root) {
            // With an unrotated, unscaled root at (2, 0, 3), the male standing wave's (0.192,
            // 1.566, 0.243) becomes the world point (2.192, 1.566, 3.243). The root's rotation
            // stands on the left of the product, so the table angles turn with the avatar.
            hand->SetPositionAndRotation(root->TransformPoint(position),
                                         root->rotation() * engine::Quaternion::Euler(angles));
        } else {
            hand->SetLocalPosition(position);
            hand->SetLocalEulerAngles(angles);
        }
    }
    if (HandTarget* target = HandTargetOn(hand)) target->poseMixer_.SetPoseValue(static_cast<int>(pose), 1.0f);
    // There is one collider flag for the avatar, not one per hand, so the last call wins when both
    // hands are placed.
    if (IIxoHumanoidManger* avatar = NeighbourServices::LocalAvatar()) avatar->EnableHandCollider(enableHandCollider);
}

void HumanoidGestures::SetRightHandPosition(const Vector3& position, const Vector3& angles, Pose pose,
                                            bool enableHandCollider) {
    SetHandPosition(RightHand(), position, angles, pose, enableHandCollider);
}

void HumanoidGestures::SetLeftHandPosition(const Vector3& position, const Vector3& angles, Pose pose,
                                           bool enableHandCollider) {
    SetHandPosition(LeftHand(), position, angles, pose, enableHandCollider);
}

// Off while a gesture holds the right hand, on again in the rest pose; a missing hand, target or
// animator is passed over.
void HumanoidGestures::SetRightArmAnimator(bool on) {
    HandTarget* right = HandTargetOn(RightHand());
    if (right && right->armAnimator) right->armAnimator->enabled = on;
}

void HumanoidGestures::DefaultPose() {
    SetRightArmAnimator(true);
    activeGesture_ = ActiveGesture::DEFAULT_POSE;
    // The bools index as 0 and 1: a seated male body reads kRest[0][1], which rests the right hand
    // 0.715 m up.
    const RestPlacement& rest = kRest[FemaleBody()][Seated()];
    SetRightHandPosition(rest.right.position, rest.right.angles, rest.right.pose, rest.right.handCollider);
    // Placed last, so this row's collider flag is the one that stays; the rest rows all hold
    // false, which ends the collider a seated wave switched on.
    SetLeftHandPosition(rest.left.position, rest.left.angles, rest.left.pose, rest.left.handCollider);
}

void HumanoidGestures::PlayRightHandGesture(ActiveGesture gesture) {
    SetRightArmAnimator(false);
    activeGesture_ = gesture;
    // ActiveGesture must number the gestures from 1 in the order of kGestures, and DEFAULT_POSE
    // must not come here because it has no row. HAND_SHAKE as 2 gives row 1, and a seated female
    // body then reads kGestures[1][1][1], the kFemaleForwardSeated placement.
    const Placement& p = kGestures[static_cast<size_t>(gesture) - 1][FemaleBody()][Seated()];
    SetRightHandPosition(p.position, p.angles, p.pose, p.handCollider);
}

void HumanoidGestures::Wave() { PlayRightHandGesture(ActiveGesture::WAVE); }
void HumanoidGestures::HandShake() { PlayRightHandGesture(ActiveGesture::HAND_SHAKE); }
void HumanoidGestures::Point() { PlayRightHandGesture(ActiveGesture::POINTING); }
void HumanoidGestures::FistBump() { PlayRightHandGesture(ActiveGesture::FIST_BUMP); }

IHumanoidGestures::HandState HumanoidGestures::currentHandState() const {
    engine::Transform* right = RightHand();
    auto* reader = right ? right->gameObject()->GetComponent<IxoHumanoidGestures>() : nullptr;
    return reader ? reader->currentHandState() : HandState::NONE;
}

HumanoidGestures* HumanoidGestures::AddTo(engine::GameObject* humanoid, IxoHumanoidManger& registry) {
    if (!humanoid) return nullptr;
    // A hand that already carries a reader is skipped and keeps its wiring.
    for (engine::Transform* hand : {registry.leftHandTarget_.get(), registry.rightHandTarget_.get()}) {
        if (!hand || hand->gameObject()->GetComponent<IxoHumanoidGestures>()) continue;
        auto* reader = hand->gameObject()->AddComponent<IxoHumanoidGestures>();
        WireMixedPoses(*reader);
    }
    auto* gestures = humanoid->AddComponent<HumanoidGestures>();
    // HumanoidMovement reaches the gestures through this registry and skips its gesture input
    // while it finds none there.
    registry.humanoidGestures_ = gestures;
    return gestures;
}
