// The arm sensor and the arm controller: a hand target's record-driven and
// skeleton-driven updates.
#include <algorithm>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/HandSkeleton.h"
#include "avatar/neighbours/Sensor.h"
#include "avatar/solvers/ArmMovements.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/tracking_data/BoneReference.h"
#include "avatar/tracking_data/Controllers.h"

namespace Kardel::Humanoid {

using engine::Quaternion;
using engine::Vector3;
using Tracking::Finger;
using Tracking::FingerBone;

namespace {

Vector3 ToVector3(const Tracking::Vector& v) { return HumanoidTarget::ToVector3(v); }
Quaternion ToQuaternion(const Tracking::Rotation& r) { return HumanoidTarget::ToQuaternion(r); }

// The avatar bone's length wins when it is positive; without a bone, or with a zero length, the
// target bone's own length stands in. The target must exist, as it is read unchecked.
float BoneLength(const HumanoidTarget::TargetedBone& b) {
    return b.bone && b.bone->length > 0.0f ? b.bone->length : b.target->length;
}

// One limb bone from its record; a bone without a record position sits at
// its parent's end along d.
void CopyLimbBone(HumanoidTarget::TargetedBone& bone, const Tracking::TargetData& record,
                  const HumanoidTarget::TargetedBone* parent, const Vector3& d) {
    engine::Transform* t = bone.target->transform.get();
    if (!t) return;
    // A confidence of zero marks the position as absent. The parent's end is used then: with the
    // parent at (0, 1.4, 0), unrotated, 0.1 long and d = (1, 0, 0), this bone lands at (0.1, 1.4,
    // 0). With no parent passed, the position is left as it was.
    if (record.confidence.position > 0.0f) {
        t->SetPosition(ToVector3(record.position));
    } else if (parent && parent->target->transform) {
        engine::Transform* p = parent->target->transform.get();
        t->SetPosition(p->position() + (p->rotation() * d) * BoneLength(*parent));
    }
    if (record.confidence.rotation > 0.0f) t->SetRotation(ToQuaternion(record.rotation));
    // The whole confidence is copied, zeros included, so a position worked out from the parent
    // still counts as unmeasured in later comparisons.
    bone.target->confidence = record.confidence;
}

} // namespace

HandTarget* ArmSensor::handTarget() const { return dynamic_cast<HandTarget*>(target.get()); }

void ArmSensor::Start(HumanoidControl* h, engine::Transform* targetTransform) {
    HumanoidSensor::Start(h, targetTransform);
    target = targetTransform ? targetTransform->gameObject()->GetComponent<HandTarget>() : nullptr;
}

void ArmSensor::Init(HandTarget* hand) { target = hand; }

void ArmSensor::CheckSensor(HandTarget* hand) {
    if (!target) target = hand;
}

void ArmSensor::CheckSensor(HandTarget* hand, HumanoidTracker* t) {
    if (!target) target = hand;
    HandTarget* h = handTarget();
    if (!h) return;
    if (!tracker) tracker = t;
    // The skeleton is kept only while the sensor and its tracker are both enabled. Dropping the
    // reference here makes the creation below run again once both are back on.
    if (!enabled || !tracker || !tracker->enabled) {
        handSkeleton = nullptr;
        return;
    }
    if (!handSkeleton) handSkeleton = CreateHandSkeleton(h->isLeft, h->showRealObjects());
}

void ArmSensor::CheckSensorTransform(TargetTransform* targetTransform, bool isLeft) {
    if (enabled && !sensorTransform)
        CreateSensorTransform(targetTransform, isLeft);
    else if (!enabled && sensorTransform)
        RemoveSensorTransform();
}

void ArmSensor::CreateSensorTransform(std::string_view resourceName, const Vector3& position,
                                      const Quaternion& rotation) {
    HandTarget* h = handTarget();
    if (!h) return;
    EngineSensor::CreateSensorTransform(h->hand.target->transform.get(), resourceName, position, rotation);
}

// Records the fixed offset from sensor to hand target at their present poses, for
// UpdateHandTargetTransform to replay. The position is kept in the target's frame: with the target
// at the origin and the sensor at (0, 0, 0.1), both unrotated and unscaled, it is (0, 0, -0.1),
// which added to the sensor's position gives the target back.
void ArmSensor::SetSensor2Target() {
    engine::Transform* s = sensorTransform.get();
    HandTarget* h = handTarget();
    if (!s || !h) return;
    engine::Transform* t = h->transform();
    sensor2TargetRotation = Quaternion::Inverse(s->rotation()) * t->rotation();
    sensor2TargetPosition = -t->InverseTransformPoint(s->position());
}

void ArmSensor::SetSensor2Target(const Vector3& targetPosition, const Quaternion& targetRotation) {
    engine::Transform* s = sensorTransform.get();
    if (!s) return;
    sensor2TargetRotation = Quaternion::Inverse(s->rotation()) * targetRotation;
    sensor2TargetPosition = -(Quaternion::Inverse(targetRotation) * (s->position() - targetPosition));
}

void ArmSensor::UpdateArm(const Tracking::ArmSensor& arm) {
    HandTarget* h = handTarget();
    if (!h) return;
    // Both rotations must be good for the product to stay high: 0.9 and 0.8 give 0.72. When that
    // at least equals the hand's position confidence, the recorded arm is followed from the
    // shoulder down; otherwise the hand's position stands and the arm is solved to reach it. With
    // all confidences zero the first path is taken.
    float armConfidence = arm.upperArm.confidence.rotation * arm.forearm.confidence.rotation;
    if (armConfidence >= h->hand.target->confidence.position) {
        // Order matters: a bone without a recorded position is placed from its parent's pose, so
        // the parent has to be updated first.
        UpdateShoulder(arm);
        UpdateUpperArm(arm);
        UpdateForearm(arm);
        UpdateHand(arm);
        return;
    }
    engine::Transform* handT = h->hand.target->transform.get();
    engine::Transform* upperT = h->upperArm.target->transform.get();
    engine::Transform* foreT = h->forearm.target->transform.get();
    if (!handT) return;
    Vector3 p = handT->position();
    Quaternion r = handT->rotation();
    Vector3 elbowAxis = ToQuaternion(arm.upperArm.rotation) * Vector3::up;
    // A bone whose target already has a rotation confidence of 0.9 or more keeps its rotation. The
    // upper arm goes first, because turning it moves the forearm, whose position the next solve
    // reads.
    if (upperT && h->upperArm.target->confidence.rotation < 0.9f) {
        upperT->SetRotation(ArmMovements::UpperArmRotationIK(
            upperT->position(), p, elbowAxis, h->upperArm.target->length, h->forearm.target->length, h->isLeft));
        h->upperArm.target->confidence = arm.upperArm.confidence;
    }
    if (foreT && h->forearm.target->confidence.rotation < 0.9f) {
        foreT->SetRotation(ArmMovements::ForearmRotationIK(foreT->position(), p, elbowAxis, h->isLeft));
        h->forearm.target->confidence = arm.forearm.confidence;
    }
    // The chain moved the hand with it; the hand keeps its pose.
    handT->SetPositionAndRotation(p, r);
    h->hand.target->confidence.rotation = arm.hand.confidence.rotation;
}

void ArmSensor::UpdateShoulder(const Tracking::ArmSensor& arm) {
    HandTarget* h = handTarget();
    if (h) CopyLimbBone(h->shoulder, arm.shoulder, nullptr, Vector3::zero);
}

void ArmSensor::UpdateUpperArm(const Tracking::ArmSensor& arm) {
    HandTarget* h = handTarget();
    if (h) CopyLimbBone(h->upperArm, arm.upperArm, &h->shoulder, h->outward);
}

void ArmSensor::UpdateForearm(const Tracking::ArmSensor& arm) {
    HandTarget* h = handTarget();
    if (h) CopyLimbBone(h->forearm, arm.forearm, &h->upperArm, h->outward);
}

void ArmSensor::UpdateHand(const Tracking::ArmSensor& arm) {
    HandTarget* h = handTarget();
    if (!h || !h->hand.target->transform) return;
    engine::Transform* t = h->hand.target->transform.get();
    Tracking::Confidence& c = h->hand.target->confidence;
    // A recorded position needs a confidence above zero and no lower than the one held, so ties go
    // to the newer record: against a held 0.5, 0.5 replaces it and 0.3 does not.
    if (arm.hand.confidence.position > 0.0f && arm.hand.confidence.position >= c.position) {
        t->SetPosition(ToVector3(arm.hand.position));
        c.position = arm.hand.confidence.position;
    } else if (c.position == 0.0f && h->forearm.target->transform) {
        // Nothing has placed the hand with any confidence, so it sits at the forearm's far end.
        // Its confidence stays zero, which lets a later measured position take over.
        engine::Transform* f = h->forearm.target->transform.get();
        t->SetPosition(f->position() + (f->rotation() * h->outward) * BoneLength(h->forearm));
    }
    if (arm.hand.confidence.rotation > 0.0f && arm.hand.confidence.rotation >= c.rotation) {
        t->SetRotation(ToQuaternion(arm.hand.rotation));
        c.rotation = arm.hand.confidence.rotation;
    }
}

// The record supplies only the confidences here; a measured pose comes from the sensor transform
// and the offset stored by SetSensor2Target.
void ArmSensor::UpdateHandTargetTransform(const Tracking::ArmSensor& arm) {
    HandTarget* h = handTarget();
    engine::Transform* s = sensorTransform.get();
    if (!h || !s || !h->hand.target->transform) return;
    engine::Transform* t = h->hand.target->transform.get();
    Tracking::Confidence& c = h->hand.target->confidence;
    // Rotation comes before position, because the positional offset is in the target's frame and
    // is turned by the target's current rotation.
    if (arm.hand.confidence.rotation > 0.0f && arm.hand.confidence.rotation >= c.rotation) {
        t->SetRotation(s->rotation() * sensor2TargetRotation);
        c.rotation = arm.hand.confidence.rotation;
    }
    if (arm.hand.confidence.position > 0.0f && arm.hand.confidence.position >= c.position) {
        t->SetPosition(s->position() + t->rotation() * sensor2TargetPosition);
        c.position = arm.hand.confidence.position;
    } else if (c.position == 0.0f && h->forearm.target->transform) {
        engine::Transform* f = h->forearm.target->transform.get();
        t->SetPosition(f->position() + (f->rotation() * h->outward) * BoneLength(h->forearm));
    }
}

// Returns a target only if its transform exists, so callers may use the transform unchecked. Null
// covers a missing hand, humanoid or bone.
EngineSensor::TargetTransform* ArmSensor::PhalanxTarget(Finger finger, FingerBone fingerBone) const {
    HandTarget* h = handTarget();
    if (!h || !h->humanoid) return nullptr;
    Tracking::Side side = h->isLeft ? Tracking::Side::Left : Tracking::Side::Right;
    HumanoidTarget::TargetedBone* bone =
        h->humanoid->GetBone(side, Tracking::BoneReference::HumanoidSideBone(finger, fingerBone));
    return bone && bone->target->transform ? bone->target.get() : nullptr;
}

void ArmSensor::UpdateFingers(const Tracking::ArmSensor& arm) {
    for (int f = 0; f < 5; ++f) {
        const Tracking::ArmSensor::Finger& record = *arm.fingers[static_cast<size_t>(f)];
        const Tracking::TargetData* phalanges[] = {&record.proximal, &record.intermediate, &record.distal};
        for (int j = 0; j < 3; ++j) {
            TargetTransform* t = PhalanxTarget(static_cast<Finger>(f), static_cast<FingerBone>(j + 1));
            if (!t) continue;
            // The recorded rotation is relative to the parent. Working from proximal to distal
            // gives a parent phalanx its new rotation before its child reads it.
            engine::Transform* parent = t->transform->parent();
            Quaternion parentRotation = parent ? parent->rotation() : Quaternion::identity;
            t->transform->SetRotation(parentRotation * ToQuaternion(phalanges[j]->rotation));
        }
        if (HandTarget* h = handTarget()) h->DetermineFingerCurl(static_cast<Finger>(f));
    }
}

void ArmSensor::UpdateHandFromSkeleton() {
    HandSkeleton* skeleton = handSkeleton.get();
    HandTarget* h = handTarget();
    if (!skeleton || !h || !h->hand.target->transform) return;
    engine::Transform* wrist = skeleton->GetWristBone();
    // The wrist goes first, since each finger bone below is rotated relative to the hand target's
    // rotation.
    if (wrist) h->hand.target->transform->SetPositionAndRotation(wrist->position(), wrist->rotation());
    UpdateThumbFromSkeleton();
    for (Finger f : {Finger::Index, Finger::Middle, Finger::Ring, Finger::Little}) UpdateFingerFromSkeleton(f);
}

void ArmSensor::UpdateThumbFromSkeleton() { UpdateFingerFromSkeleton(Finger::Thumb); }

void ArmSensor::UpdateFingerFromSkeleton(Finger finger) {
    for (FingerBone b : {FingerBone::Proximal, FingerBone::Intermediate, FingerBone::Distal})
        if (TargetTransform* t = PhalanxTarget(finger, b)) UpdateFingerBoneFromSkeleton(t, finger, b);
}

void ArmSensor::UpdateFingerBoneFromSkeleton(TargetTransform* targetTransform, Finger finger, FingerBone fingerBone) {
    HandSkeleton* skeleton = handSkeleton.get();
    HandTarget* h = handTarget();
    if (!skeleton || !h || !targetTransform || !targetTransform->transform) return;
    engine::Transform* w = skeleton->GetWristBone();
    engine::Transform* b = skeleton->GetBone(finger, fingerBone);
    // The next bone along the finger gives the direction, so the distal bone needs the tip as
    // well; if either end or the wrist is missing, the target keeps its rotation.
    engine::Transform* n = skeleton->GetBone(finger, static_cast<FingerBone>(static_cast<int>(fingerBone) + 1));
    if (!w || !b || !n) return;
    // Looks from this bone to the next with the wrist's forward as the up hint, then applies a
    // fixed turn, mirrored between hands, to reach the target bone's axes.
    Quaternion q = Quaternion::LookRotation(n->position() - b->position(), w->forward()) *
                   Quaternion::Euler(-90, 0, h->isLeft ? 90.0f : -90.0f);
    Quaternion handRotation =
        h->hand.target->transform ? h->hand.target->transform->rotation() : h->transform()->rotation();
    // Taking out the wrist's rotation leaves the finger's rotation relative to the skeleton's
    // hand, which is then put onto the hand target. When wrist and hand target are turned alike,
    // the result is q itself.
    targetTransform->transform->SetRotation(handRotation * Quaternion::Inverse(w->rotation()) * q);
}

// ---- the arm controller ----

Tracker::Status ArmController::status() const { return controller ? controller->status : Tracker::Status::Unavailable; }

void ArmController::SetStatus(Tracker::Status value) {
    if (controller) controller->status = value;
}

void ArmController::Update() { UpdateFromRecord(controller); }

void ArmController::Start(HumanoidControl* h, engine::Transform* targetTransform) {
    ArmSensor::Start(h, targetTransform);
    HandTarget* hand = handTarget();
    sensorID = hand && hand->isLeft ? Tracking::Sensor::ID::LeftHand : Tracking::Sensor::ID::RightHand;
    controllerInput = Controllers::GetController(0);
}

// Merges one hand's record into the matching side of the controller. It adds and ors without
// clearing, so a button already down stays down when the record has it up.
void ArmController::UpdateInput(Controller* c, const Tracking::ArmController& arm) {
    HandTarget* hand = handTarget();
    if (!c || !hand) return;
    ControllerSide& side = hand->isLeft ? c->left : c->right;
    const Tracking::ControllerButtons& in = arm.input;
    // Sums clamped as the game pads' are, so several sources stay in range.
    auto add = [](float& into, float value) { into = std::clamp(into + value, -1.0f, 1.0f); };
    add(side.stickHorizontal, in.stickHorizontal);
    add(side.stickVertical, in.stickVertical);
    add(side.trigger1, in.trigger1);
    add(side.trigger2, in.trigger2);
    side.stickButton = side.stickButton || in.stickPress;
    for (size_t i = 0; i < 4; ++i) side.buttons[i] = side.buttons[i] || in.buttons[i];
    side.option = side.option || in.option;
}

} // namespace Kardel::Humanoid
