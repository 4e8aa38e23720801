/*
 * Moves poses between a tracking record, the sensor object in the scene and the body target. On
 * the device path a record is updated, its pose is written to the sensor object, and the target is
 * then derived from that object through a fixed offset. The same offset runs backwards to place a
 * new sensor object from its target. It is either given when the object is created or measured
 * from the two current poses, and it has to be set before either direction gives a meaningful
 * pose. HumanoidSensor writes target bones directly, together with confidences.
 */
#include "avatar/neighbours/Sensor.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/TrackingFactories.h"
#include "avatar/targets/Target.h"
#include "engine/assets/Resources.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"

namespace Kardel {

void Sensor::Start(engine::Transform* targetTransform) {
    target = targetTransform ? targetTransform->gameObject()->GetComponent<Target>() : nullptr;
}

void Sensor::ShowSensor(bool shown) {
    engine::Transform* t = sensorTransform.get();
    if (!t) return;
    // Line renderers keep their state, as a hand skeleton switches its bone lines by its own flag.
    for (auto* r : t->gameObject()->GetComponentsInChildren<engine::Renderer>(true))
        if (!dynamic_cast<engine::LineRenderer*>(r)) r->SetEnabled(shown);
}

Controller* TraditionalDevice::SetControllerID(int controllerID) {
    return TrackingFactories::SetControllerID(*this, controllerID);
}

} // namespace Kardel

namespace Kardel::Humanoid {

void EngineSensor::Start(HumanoidControl* h, engine::Transform* targetTransform) {
    humanoid = h;
    Sensor::Start(targetTransform);
}

// Reads the sensor field of this class. Subclasses declare a field of the same name that hides it,
// so a record stored there does not reach this method.
void EngineSensor::Update() { UpdateFromRecord(sensor); }

void EngineSensor::UpdateFromRecord(Tracking::Sensor* record) {
    if (!tracker || !tracker->enabled || !enabled || !record) return;
    record->Update();
    // Without tracking, both the sensor object and the target are left at their last pose.
    if (record->status != Tracker::Status::Tracking) return;
    UpdateSensorTransform(*record);
    UpdateTargetTransform();
}

void EngineSensor::UpdateSensorTransform(const Tracking::Sensor& record) {
    engine::Transform* s = sensorTransform.get();
    if (!s) return;
    if (status() != Tracker::Status::Tracking) {
        // Hidden but not moved, so the object keeps its last pose until tracking returns.
        s->gameObject()->SetActive(false);
        return;
    }
    s->gameObject()->SetActive(true);
    s->SetPosition(HumanoidTarget::ToVector3(record.sensorPosition()));
    s->SetRotation(HumanoidTarget::ToQuaternion(record.sensorRotation()));
}

void EngineSensor::CheckSensorTransform() {
    if (!enabled) {
        RemoveSensorTransform();
    } else if (!sensorTransform) {
        CreateSensorTransform();
    }
    // Only an unmeasured offset is measured: a measured one whose components
    // happen to add up to 0 is kept.
    const engine::Quaternion& r = sensor2TargetRotation;
    // A real rotation has length 1 and can never be all zeros, which makes that value a usable
    // mark for "unmeasured". A rotation such as (0.5, -0.5, 0.5, -0.5) adds up to 0 yet is kept.
    if (r.x == 0.0f && r.y == 0.0f && r.z == 0.0f && r.w == 0.0f) SetSensor2Target();
}

void EngineSensor::RemoveSensorTransform() {
    if (sensorTransform) engine::Object::Destroy(sensorTransform->gameObject());
    // Destruction waits for the end of the frame, so the reference is cleared at once and a new
    // object can be made straight away.
    sensorTransform = nullptr;
}

void EngineSensor::CreateSensorTransform(engine::Transform* targetTransform, std::string_view resourceName,
                                         const engine::Vector3& position, const engine::Quaternion& rotation) {
    engine::GameObject* go = nullptr;
    if (!resourceName.empty()) {
        if (engine::GameObject* original = engine::Resources::LoadOptionalTemplate(resourceName))
            go = engine::Object::Instantiate(original);
        // A resource that cannot be loaded still yields an empty object, which then takes the
        // resource's name.
        if (!go) go = engine::GameObject::Create("Sensor");
        go->name = std::string(resourceName);
    } else {
        go = engine::GameObject::Create("Sensor");
    }
    sensorTransform = go->transform();
    if (tracker && tracker->trackerTransform) go->transform()->SetParent(tracker->trackerTransform.get(), true);
    // The arguments place the sensor relative to the target while the stored offset leads from
    // sensor to target, hence the negation and the inverse. Both must be stored before the placing
    // call below, which reads them.
    sensor2TargetPosition = -position;
    sensor2TargetRotation = engine::Quaternion::Inverse(rotation);
    UpdateSensorTransformFromTarget(targetTransform);
}

void EngineSensor::SetSensor2Target() {
    engine::Transform* s = sensorTransform.get();
    engine::Transform* t = target ? target->transform() : nullptr;
    // With either one absent the offset stays unmeasured, and the next CheckSensorTransform tries
    // again.
    if (!s || !t) return;
    sensor2TargetRotation = engine::Quaternion::Inverse(s->rotation()) * t->rotation();
    // For an unrotated target at the origin and a sensor at (0, 0.1, 0) the offset is (0, -0.1,
    // 0); UpdateTargetTransform adds it to the sensor position and arrives back at the origin.
    sensor2TargetPosition = -InverseTransformPointUnscaled(t, s->position());
}

// The exact reverse of UpdateTargetTransform, so running one after the other leaves the pose
// unchanged.
void EngineSensor::UpdateSensorTransformFromTarget(engine::Transform* targetTransform) {
    engine::Transform* s = sensorTransform.get();
    if (!s || !targetTransform) return;
    engine::Quaternion r = targetTransform->rotation();
    s->SetPosition(targetTransform->position() + r * -sensor2TargetPosition);
    s->SetRotation(r * engine::Quaternion::Inverse(sensor2TargetRotation));
}

void EngineSensor::UpdateTargetTransform() {
    engine::Transform* s = sensorTransform.get();
    engine::Transform* t = target ? target->transform() : nullptr;
    if (!s || !t) return;
    // Written before the position, which turns the offset by the target's new rotation.
    t->SetRotation(s->rotation() * sensor2TargetRotation);
    t->SetPosition(s->position() + t->rotation() * sensor2TargetPosition);
}

engine::Vector3 EngineSensor::InverseTransformPointUnscaled(const engine::Transform* transform,
                                                            const engine::Vector3& position) {
    return engine::Quaternion::Inverse(transform->rotation()) * (position - transform->position());
}

engine::Vector3 EngineSensor::TransformPointUnscaled(const engine::Transform* transform,
                                                     const engine::Vector3& position) {
    return transform->position() + transform->rotation() * position;
}

engine::Quaternion HumanoidSensor::GetTargetRotation(const engine::Transform* s) const {
    return s->rotation() * sensor2TargetRotation;
}

engine::Vector3 HumanoidSensor::GetTargetPosition(const engine::Transform* s) const {
    // Works out the target rotation from the sensor instead of reading the target, so the result
    // does not depend on whether the target was turned first.
    return s->position() + (s->rotation() * sensor2TargetRotation) * sensor2TargetPosition;
}

void HumanoidSensor::UpdateTarget(TargetTransform* targetTransform, const engine::Transform* s) {
    if (!targetTransform || !targetTransform->transform || !s) return;
    engine::Transform* t = targetTransform->transform.get();
    t->SetRotation(GetTargetRotation(s));
    targetTransform->confidence.rotation = 0.5f;
    t->SetPosition(GetTargetPosition(s));
    targetTransform->confidence.position = 0.5f;
}

void HumanoidSensor::UpdateTarget(TargetTransform* targetTransform, const SensorComponent* component) {
    if (!targetTransform || !targetTransform->transform || !component) return;
    // One confidence above zero is enough to write both parts: with rotation 0.6 and position 0
    // the position is still copied, marked with confidence 0.
    if (component->rotationConfidence + component->positionConfidence <= 0.0f) return;
    engine::Transform* t = targetTransform->transform.get();
    t->SetRotation(component->transform()->rotation());
    targetTransform->confidence.rotation = component->rotationConfidence;
    t->SetPosition(component->transform()->position());
    targetTransform->confidence.position = component->positionConfidence;
}

} // namespace Kardel::Humanoid
