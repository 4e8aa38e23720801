/*
 * Turns headset input into a pose for the avatar's hand bone target, plus finger rotations or
 * controller input. Init and Start tie the sensor to the humanoid's headset tracker, and Start
 * picks up the OculusController that CreateSensorTransform put on the sensor object. Update then
 * branches: with hand tracking on, the skeleton sets wrist and fingers and the controller is not
 * read; otherwise the controller's pose is applied first, the arm model then replaces the position
 * for remotes, and input is copied last.
 */
#include "tracking/oculus/OculusHand.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/HandSkeleton.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "avatar/tracking_data/Controllers.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "tracking/oculus/OculusController.h"
#include "tracking/oculus/OculusHandSkeleton.h"

namespace Kardel::Humanoid {

using engine::Quaternion;
using engine::Vector3;
using Tracking::Finger;
using Tracking::FingerBone;

namespace {

const char* FingerName(Finger f) {
    static const char* names[] = {"Thumb", "Index", "Middle", "Ring", "Little"};
    int i = static_cast<int>(f);
    return i >= 0 && i < 5 ? names[i] : "";
}

const char* FingerBoneName(FingerBone b) {
    static const char* names[] = {"Metacarpal", "Proximal", "Intermediate", "Distal", "Tip"};
    int i = static_cast<int>(b);
    return i >= 0 && i < 5 ? names[i] : "";
}

// Falls back to the target's length when there is no avatar bone or its length is not positive.
float BoneLength(const HumanoidTarget::TargetedBone& b) {
    return b.bone && b.bone->length > 0.0f ? b.bone->length : b.target->length;
}

// The hand target's rotation for a tracked wrist: the runtime's hand bones
// run along the wrist's -x (right) or +x (left), the hand's along its outward.
Quaternion HandFromWrist(const Quaternion& wrist, bool isLeft) {
    // Both turns negate x. The right one also negates z and keeps y, the left one negates y and
    // keeps z, so the two hands end up mirrored.
    return wrist * (isLeft ? Quaternion::Euler(180.0f, 180.0f, 0.0f) : Quaternion::Euler(0.0f, 180.0f, 0.0f));
}

// The rotation-only devices: Start turns positional tracking off for them and Update adds the arm
// model.
bool IsRemote(OculusHumanoidTracker::AndroidDeviceType type) {
    return type == OculusHumanoidTracker::AndroidDeviceType::GearVR ||
           type == OculusHumanoidTracker::AndroidDeviceType::OculusGo;
}

} // namespace

const char* OculusHand::ModelName(DeviceType type, bool left) {
    switch (type) {
    case DeviceType::OculusQuest:
        return left ? "Left Quest Controller" : "Right Quest Controller";
    case DeviceType::OculusGo:
        return "OculusGo Controller";
    case DeviceType::GearVR:
        return "GearVR Controller";
    }
    // Reached by device types without a case above.
    return left ? "Left Touch Controller" : "Right Touch Controller";
}

bool OculusHand::isLeft() const {
    HandTarget* hand = handTarget();
    // Without a hand target the side counts as left.
    return hand ? hand->isLeft : true;
}

OculusHand::DeviceType OculusHand::deviceType() const {
    // Without a headset tracker the Quest is assumed, which is not a remote, so the arm model
    // stays out of play.
    return oculusTracker ? oculusTracker->androidDeviceType : DeviceType::OculusQuest;
}

void OculusHand::Init(HandTarget* hand) {
    target = hand;
    if (hand && hand->humanoid) {
        // The cast gives null when the humanoid's tracker is of another type; Update and Start
        // both stop on a null tracker.
        oculusTracker = dynamic_cast<OculusHumanoidTracker*>(hand->humanoid->oculus.get());
        tracker = oculusTracker;
    }
}

void OculusHand::Start(HumanoidControl* h, engine::Transform* targetTransform) {
    ArmController::Start(h, targetTransform);
    oculusTracker = h ? dynamic_cast<OculusHumanoidTracker*>(h->oculus.get()) : nullptr;
    tracker = oculusTracker;
    // A null h has left tracker null, so this return also guards the h-> access below.
    if (!tracker || !tracker->enabled || !enabled) return;
    SetSensor2Target();
    CheckSensorTransform();
    HandTarget* hand = handTarget();
    bool shown = h->showRealObjects && hand && hand->showRealObjects();
    ShowSensor(shown);
    if (handSkeleton) handSkeleton->show = shown;
    if (!sensorTransform) return;
    // Stays null when the sensor object lacks the component; Update then follows the bare sensor
    // transform and reads no input.
    oculusController = sensorTransform->gameObject()->GetComponent<Kardel::Tracking::OculusController>();
    if (!oculusController) return;
    oculusController->positionalTracking = !IsRemote(deviceType());
    oculusController->StartComponent(tracker->trackerTransform.get());
}

void OculusHand::CreateSensorTransform() {
    bool left = isLeft();
    Vector3 position = left ? Vector3(-0.1f, -0.05f, 0.04f) : Vector3(0.1f, -0.05f, 0.04f);
    Quaternion rotation = left ? Quaternion::Euler(180.0f, 90.0f, 90.0f) : Quaternion::Euler(180.0f, -90.0f, -90.0f);
    ArmSensor::CreateSensorTransform(ModelName(deviceType(), left), position, rotation);
    if (!sensorTransform) return;
    auto* controller = sensorTransform->gameObject()->GetComponent<Kardel::Tracking::OculusController>();
    // A model that already carries the component keeps it; the side is set below in both cases.
    if (!controller) controller = sensorTransform->gameObject()->AddComponent<Kardel::Tracking::OculusController>();
    controller->isLeft = left;
}

HandSkeleton* OculusHand::FindHandSkeleton(bool left) {
    if (!tracker || !tracker->trackerTransform) return nullptr;
    // Looks at direct children, which is where CreateHandSkeleton puts a new skeleton.
    for (engine::Transform* child : tracker->trackerTransform->children())
        if (auto* skeleton = child->gameObject()->GetComponent<HandSkeleton>(); skeleton && skeleton->isLeft == left)
            return skeleton;
    return nullptr;
}

HandSkeleton* OculusHand::CreateHandSkeleton(bool left, bool showRealObjects) {
    if (!tracker || !tracker->trackerTransform) return nullptr;
    engine::GameObject* go = engine::GameObject::Create(left ? "Left Hand Skeleton" : "Right Hand Skeleton");
    go->transform()->SetParent(tracker->trackerTransform.get(), false);
    go->transform()->SetLocalPositionAndRotation(Vector3::zero, Quaternion::identity);
    auto* skeleton = go->AddComponent<Kardel::Tracking::OculusHandSkeleton>();
    // Must be set before the skeleton first updates: it asks the plugin for the bones of this side
    // and builds them once.
    skeleton->isLeft = left;
    skeleton->show = showRealObjects && humanoid && humanoid->showRealObjects;
    return skeleton;
}

Tracker::Status OculusHand::status() const {
    // While hand tracking is on, an existing skeleton outranks the controller even when it has
    // lost the hand.
    if (oculusTracker && oculusTracker->handTracking && handSkeleton) return handSkeleton->status;
    if (oculusController) return oculusController->status;
    return Tracker::Status::Unavailable;
}

void OculusHand::SetStatus(Tracker::Status value) {
    // Reaches the controller alone, so status() keeps giving the skeleton's value while hand
    // tracking is on and a skeleton exists.
    if (oculusController) oculusController->status = value;
}

void OculusHand::Vibrate(float length, float strength) {
    if (oculusController) oculusController->Vibrate(length, strength);
}

void OculusHand::Update() {
    if (!tracker || !tracker->enabled || !enabled) return;
    HandTarget* hand = handTarget();
    if (!hand) return;
    auto& handBone = *hand->hand.target;
    if (oculusTracker && oculusTracker->handTracking) {
        // Made on the first frame that needs it, so hand tracking may be switched on after Start.
        if (!handSkeleton) handSkeleton = CreateHandSkeleton(hand->isLeft, hand->showRealObjects());
        if (handSkeleton && handSkeleton->status == Tracker::Status::Tracking) {
            // The tracked fingers make the hand's shape: the mixer only
            // recognises it, or it would score the poses it had just shown.
            hand->poseMixer_.poseMode = PoseMixer::PoseMode::Detect;
            UpdateHandFromSkeleton();
            handBone.confidence.position = 0.9f;
            handBone.confidence.rotation = 0.9f;
            if (oculusController) oculusController->SetShow(false);
            return;
        }
        hand->poseMixer_.poseMode = PoseMixer::PoseMode::Set;
        // Controllers are not read while hand tracking is on; their models
        // show again while the hand is lost.
        if (oculusController) oculusController->SetShow(true);
        // The hand stays where it was last put; zero confidence marks that pose as no longer
        // tracked.
        handBone.confidence.position = 0.0f;
        handBone.confidence.rotation = 0.0f;
        return;
    }
    hand->poseMixer_.poseMode = PoseMixer::PoseMode::Set;
    if (!oculusController) {
        UpdateTarget(&handBone, sensorTransform.get());
        return;
    }
    oculusController->UpdateComponent();
    // A controller that is not tracking leaves the hand's pose and the input table untouched this
    // frame.
    if (oculusController->status != Tracker::Status::Tracking) return;
    UpdateTarget(&handBone, oculusController.get());
    // The component's pose is the controller model's; the hand sits at the offsets from it.
    if (engine::Transform* t = handBone.transform.get();
        t && oculusController->rotationConfidence + oculusController->positionConfidence > 0.0f) {
        // One confidence above zero is enough: rotation 0.9 with position 0 still gets here, while
        // 0 and 0 skips both lines.
        t->SetRotation(GetTargetRotation(oculusController->transform()));
        t->SetPosition(GetTargetPosition(oculusController->transform()));
    }
    // Has to follow the rotation written above, because the arm model works out the position from
    // it.
    if (IsRemote(deviceType())) CalculateHandPosition();
    UpdateInput();
}

void OculusHand::UpdateHandFromSkeleton() {
    HandTarget* hand = handTarget();
    if (!handSkeleton || !hand || !hand->hand.target->transform) return;
    engine::Transform* wrist = handSkeleton->transform();
    engine::Transform* t = hand->hand.target->transform.get();
    // The wrist sets the hand's position and rotation before the fingers, whose rotations are then
    // written in world space.
    t->SetPosition(wrist->position());
    t->SetRotation(HandFromWrist(wrist->rotation(), hand->isLeft));
    UpdateThumbFromSkeleton();
    for (Finger f : {Finger::Index, Finger::Middle, Finger::Ring, Finger::Little}) UpdateFingerFromSkeleton(f);
}

void OculusHand::UpdateFingerBoneFromSkeleton(TargetTransform* targetTransform, Finger finger, FingerBone fingerBone) {
    HandTarget* hand = handTarget();
    if (!handSkeleton || !hand || !targetTransform || !targetTransform->transform) return;
    engine::Transform* bone = handSkeleton->GetBone(finger, fingerBone);
    if (!bone) {
        LogMissingBone(finger, fingerBone);
        return;
    }
    // A bone's direction runs to the next joint, for example Proximal (1) to Intermediate (2).
    // Without a next joint the target keeps its rotation.
    engine::Transform* next = handSkeleton->GetBone(finger, static_cast<FingerBone>(static_cast<int>(fingerBone) + 1));
    if (!next) return;
    // The bend from the wrist: the turn that takes the hand's finger axis onto
    // the bone, in the hand's frame. A look rotation about the hand's forward
    // has no defined roll where the bone runs along that forward (a thumb),
    // and flips half a turn as the bone crosses it.
    const Quaternion handRotation = HandFromWrist(handSkeleton->transform()->rotation(), hand->isLeft);
    const Vector3 along = Quaternion::Inverse(handRotation) * (next->position() - bone->position());
    // The bend is relative to the hand, so the hand's rotation goes back in front to make it a
    // world rotation. A bone lying exactly along outward gives no bend, and its target simply
    // takes the hand's rotation.
    targetTransform->transform->SetRotation(handRotation * Quaternion::FromToRotation(hand->outward, along));
}

void OculusHand::LogMissingBone(Finger finger, FingerBone fingerBone) {
    // A different skeleton object starts with a clean record, so its gaps are logged again.
    if (loggedSkeleton_ != handSkeleton.get()) {
        loggedSkeleton_ = handSkeleton.get();
        loggedBones_.clear();
    }
    // Bone indices stay below 8, so each finger and bone pair has its own key: finger 2 with bone
    // 3 gives 19. The insert reports false for a key already present, which ends the call without
    // logging.
    if (!loggedBones_.insert(static_cast<int>(finger) * 8 + static_cast<int>(fingerBone)).second) return;
    engine::Debug::Log(std::string(FingerName(finger)) + " " + FingerBoneName(fingerBone) + " ");
}

bool OculusHand::PlaceHandByArmModel(HandTarget* hand) {
    HumanoidControl* h = hand ? hand->humanoid.get() : nullptr;
    HipsTarget* hips = h ? h->hipsTarget.get() : nullptr;
    if (!hips || !hand->hand.target->transform) return false;
    // Uses the hips target's own transform when the hips bone target has none.
    engine::Transform* hipsBone = hips->hips.target->transform ? hips->hips.target->transform.get() : hips->transform();
    engine::Transform* handBone = hand->hand.target->transform.get();
    bool left = hand->isLeft;
    Vector3 up = h->transform()->up();

    // Takes just the heading from the hips, so leaning forward or sideways does not swing the
    // shoulder point.
    Quaternion yaw = Quaternion::AngleAxis(hipsBone->eulerAngles().y, up);
    // With the hips at (0, 1, 0) and no yaw, the right shoulder point is (0.25, 1.15, -0.05); the
    // left one mirrors x.
    Vector3 shoulder = hipsBone->position() + yaw * Vector3(left ? -0.25f : 0.25f, 0.15f, -0.05f);
    // A quarter turn, opposite for the two sides, that makes pointing's forward run along the
    // hand's own x axis.
    Quaternion pointing = handBone->rotation() * Quaternion::Euler(0.0f, left ? -90.0f : 90.0f, 0.0f);
    Vector3 d = hipsBone->InverseTransformDirection(pointing * Vector3::forward);
    // Here d is the pointing direction in the hips' frame. With d.x = -0.2 and d.y = 0 the factor
    // is 0.6, which moves the shoulder point 0.09 forward.
    if (d.x < 0.0f || d.y > 0.0f)
        shoulder += (yaw * Vector3::forward) * engine::Mathf::Lerp(0.0f, 0.15f, d.y - 3.0f * d.x);
    // Raising the remote lifts the shoulder point as well: d.y = 0.5 adds 0.1.
    if (d.y > 0.0f) shoulder += (yaw * Vector3::up) * engine::Mathf::Lerp(0.0f, 0.2f, d.y);
    // Keeps the forearm pointing ahead of the hips: a d.z of -0.5 becomes 0.2 and the direction is
    // rebuilt from it. This changes where the hand is placed, not how it is turned.
    if (d.z < 0.2f) {
        d.z = 0.2f;
        pointing = Quaternion::LookRotation(hipsBone->TransformDirection(d), pointing * Vector3::up);
    }
    handBone->SetPosition(shoulder + (pointing * Vector3::forward) * BoneLength(hand->forearm));
    return true;
}

void OculusHand::CalculateHandPosition() {
    HandTarget* hand = handTarget();
    if (!PlaceHandByArmModel(hand)) return;
    // Brings the sensor object along to the estimated hand, using the negated sensor-to-target
    // offset in the hand's frame.
    if (sensorTransform)
        sensorTransform->SetPosition(hand->hand.target->transform->TransformPoint(-sensor2TargetPosition));
}

void OculusHand::UpdateInput() {
    if (!controllerInput || !oculusController) return;
    UpdateInputSide(isLeft() ? controllerInput->left : controllerInput->right);
}

void OculusHand::UpdateInputSide(ControllerSide& side) {
    const Kardel::Tracking::OculusController& c = *oculusController;
    side.stickHorizontal = c.joystick.x;
    side.stickVertical = c.joystick.y;
    // Buttons are ORed in, so a press already in the table survives a false from this controller;
    // the stick axes and triggers are overwritten.
    side.stickButton |= c.joystick.z > 0.5f;
    // The joystick's z carries press and touch together: 1 sets both flags, 0 sets touch alone,
    // and -1 sets neither.
    side.stickTouch |= c.joystick.z > -0.5f;
    side.buttons[0] |= c.buttonAX > 0.5f;
    side.buttons[1] |= c.buttonBY > 0.5f;
    side.trigger1 = c.indexTrigger;
    side.trigger2 = c.handTrigger;
    side.option = c.option > 0.0f;
}

} // namespace Kardel::Humanoid
