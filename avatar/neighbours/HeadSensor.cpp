// The head, torso and leg sensors: the head target's record-driven update and
// the other body targets' access and start operations.
#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/Sensor.h"
#include "avatar/targets/FootTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/HipsTarget.h"

namespace Kardel::Humanoid {

using engine::Quaternion;
using engine::Vector3;

namespace {

// The avatar's own bone gives the length when it exists and has one above zero; otherwise the
// target bone's length stands in. The target must exist, as it is read without a check.
float BoneLength(const HumanoidTarget::TargetedBone& b) {
    return b.bone && b.bone->length > 0.0f ? b.bone->length : b.target->length;
}

// One leg bone from its record; without a record position it sits at its
// parent's end, straight down in the parent's frame.
void CopyLegBone(HumanoidTarget::TargetedBone& bone, const Tracking::TargetData& record,
                 const HumanoidTarget::TargetedBone* parent) {
    // A bone without a target transform is skipped whole, so its confidence stays as it was.
    engine::Transform* t = bone.target->transform.get();
    if (!t) return;
    if (record.confidence.position > 0.0f) {
        t->SetPosition(HumanoidTarget::ToVector3(record.position));
    } else if (parent && parent->target->transform) {
        // The parent's pose is read as it stands now, so the upper leg has to be updated before
        // the lower leg, and the lower leg before the foot. With an unrotated parent at height 1.0
        // and length 0.4, the bone lands at height 0.6.
        engine::Transform* p = parent->target->transform.get();
        t->SetPosition(p->position() + (p->rotation() * Vector3::down) * BoneLength(*parent));
    }
    if (record.confidence.rotation > 0.0f) t->SetRotation(HumanoidTarget::ToQuaternion(record.rotation));
    // Copied whole even when the position came from the parent, so a derived position still
    // carries the record's position confidence of zero or less.
    bone.target->confidence = record.confidence;
}

template <class T>
T* TargetOn(engine::Transform* t) {
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

} // namespace

// ---- head ----

HeadTarget* HeadSensor::headTarget() const { return dynamic_cast<HeadTarget*>(target.get()); }

void HeadSensor::Start(HumanoidControl* h, engine::Transform* targetTransform) {
    target = TargetOn<HeadTarget>(targetTransform);
    HumanoidSensor::Start(h, targetTransform);
}

// Fills only an empty target and never replaces a bound one; Init replaces it unconditionally.
void HeadSensor::CheckSensor(HeadTarget* head) {
    if (!target) target = head;
}

void HeadSensor::Init(HeadTarget* head) { target = head; }

void HeadSensor::CreateSensorTransform(std::string_view resourceName, const Vector3& position,
                                       const Quaternion& rotation) {
    if (HeadTarget* h = headTarget())
        EngineSensor::CreateSensorTransform(h->head.target->transform.get(), resourceName, position, rotation);
}

void HeadSensor::Update() {
    if (!tracker || !tracker->enabled || !enabled || !sensor) return;
    // The status has to be stored before UpdateSensorTransform, which reads it back through
    // status() to decide whether the sensor object is shown. When tracking is lost the object is
    // hidden, while the head target keeps its last pose and confidence.
    SetStatus(sensor->Update());
    UpdateSensorTransform(*sensor);
    if (status() == Tracker::Status::Tracking) UpdateHeadTargetTransform(*sensor);
}

void HeadSensor::UpdateHeadTargetTransform(const Tracking::HeadSensor& record) {
    HeadTarget* h = headTarget();
    if (!h || !h->head.target->transform) return;
    engine::Transform* t = h->head.target->transform.get();
    // Rotation goes first because the position offset lies in the target's frame and is turned by
    // the rotation just written. Without rotation confidence the target's present rotation is used
    // instead.
    if (record.head.confidence.rotation > 0.0f)
        t->SetRotation(HumanoidTarget::ToQuaternion(record.head.rotation) * sensor2TargetRotation);
    // With a record position of (0, 1.7, 0), no rotation and an offset of (0, 0, -0.1), the head
    // target goes to (0, 1.7, -0.1).
    if (record.head.confidence.position > 0.0f)
        t->SetPosition(HumanoidTarget::ToVector3(record.head.position) + t->rotation() * sensor2TargetPosition);
    h->head.target->confidence = record.head.confidence;
}

void HeadSensor::UpdateNeckTargetFromHead() {
    HeadTarget* h = headTarget();
    if (!h || !h->head.target->transform || !h->neck.target->transform) return;
    engine::Transform* head = h->head.target->transform.get();
    engine::Transform* neck = h->neck.target->transform.get();
    // The head's world pose is saved before the neck moves, since moving a parent carries its
    // children along.
    Vector3 headPosition = head->position();
    Quaternion headRotation = head->rotation();
    neck->SetRotation(headRotation);
    // An upright head at height 1.7 with a neck length of 0.1 puts the neck at 1.6. The neck's
    // confidence is not touched.
    neck->SetPosition(headPosition - (neck->rotation() * Vector3::up) * BoneLength(h->neck));
    // The head may hang under the neck in the rig; it keeps its pose.
    head->SetPositionAndRotation(headPosition, headRotation);
}

// ---- torso ----

HipsTarget* TorsoSensor::hipsTarget() const { return dynamic_cast<HipsTarget*>(target.get()); }

void TorsoSensor::Start(HumanoidControl* h, engine::Transform* targetTransform) {
    HumanoidSensor::Start(h, targetTransform);
    // The base start binds target to a general Target component on the object, so the lookup by
    // type comes after it and decides the final value: null when there is no transform or no
    // HipsTarget on it.
    target = TargetOn<HipsTarget>(targetTransform);
}

void TorsoSensor::Init(HipsTarget* hips) { target = hips; }

void TorsoSensor::CreateSensorTransform(std::string_view resourceName, const Vector3& position,
                                        const Quaternion& rotation) {
    if (HipsTarget* h = hipsTarget())
        EngineSensor::CreateSensorTransform(h->hips.target->transform.get(), resourceName, position, rotation);
}

// ---- legs ----

FootTarget* LegSensor::footTarget() const { return dynamic_cast<FootTarget*>(target.get()); }

void LegSensor::Start(HumanoidControl* h, engine::Transform* targetTransform) {
    HumanoidSensor::Start(h, targetTransform);
    // Set after the base start for the same reason as in the torso sensor.
    target = TargetOn<FootTarget>(targetTransform);
}

void LegSensor::Init(FootTarget* foot) { target = foot; }

void LegSensor::CreateSensorTransform(std::string_view resourceName, const Vector3& position,
                                      const Quaternion& rotation) {
    if (FootTarget* f = footTarget())
        EngineSensor::CreateSensorTransform(f->foot.target->transform.get(), resourceName, position, rotation);
}

void LegSensor::UpdateUpperLeg(const Tracking::LegSensor& leg) {
    // The upper leg gets no parent, so without a record position it stays where it is and only
    // rotation and confidence can change.
    if (FootTarget* f = footTarget()) CopyLegBone(f->upperLeg, leg.upperLeg, nullptr);
}

void LegSensor::UpdateLowerLeg(const Tracking::LegSensor& leg) {
    if (FootTarget* f = footTarget()) CopyLegBone(f->lowerLeg, leg.lowerLeg, &f->upperLeg);
}

void LegSensor::UpdateFoot(const Tracking::LegSensor& leg) {
    if (FootTarget* f = footTarget()) CopyLegBone(f->foot, leg.foot, &f->lowerLeg);
}

} // namespace Kardel::Humanoid
