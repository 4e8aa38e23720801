/*
 * Measures a part against its limits in its parent's space and turns the overshoot into moves and
 * turns back. FixedUpdate first drives the transform by speed and rotationSpeed, then applies the
 * corrections to the body and last passes the range values to the event lists. The values xValue
 * to zValue and angleValue are the shared state: the correction methods write them, while the next
 * step's drive reads them to decide whether it has reached an end. Awake must have run before
 * positions or rotations are asked for, since it stores the parent that defines the space.
 */
#include "interaction/physics/MechanicalJoint.h"

#include <algorithm>
#include <cmath>

#include "avatar/events/EventReader.h"
#include "avatar/tracking_data/EngineAngles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace Kardel {

using engine::Quaternion;
using engine::Vector3;

VQ_DEFINE_TYPE(MechanicalJoint)
VQ_DEFINE_TYPE(KinematicLimitations)

const std::array<std::string, 7> MechanicalJoint::sliderEventTypeLabels = {
    "Never", "On Min", "On Max", "While Min", "While Max", "On Change", "Continuous"};

// The strings are the keys that scene data uses, so renaming one cuts existing scenes off from the
// field. Measured values such as xValue are left out because the corrections overwrite them.
void MechanicalJoint::Register(engine::TypeInfo& type) {
    type.Field("limitX", &MechanicalJoint::limitX);
    type.Field("limitY", &MechanicalJoint::limitY);
    type.Field("limitZ", &MechanicalJoint::limitZ);
    type.Field("basePosition", &MechanicalJoint::basePosition);
    type.Field("minLocalPosition", &MechanicalJoint::minLocalPosition);
    type.Field("maxLocalPosition", &MechanicalJoint::maxLocalPosition);
    type.Field("baseRotation", &MechanicalJoint::baseRotation);
    type.Field("limitAngle", &MechanicalJoint::limitAngle);
    type.Field("maxLocalAngle", &MechanicalJoint::maxLocalAngle);
    type.Field("limitAngleAxis", &MechanicalJoint::limitAngleAxis);
    type.Field("speed", &MechanicalJoint::speed);
    type.Field("rotationSpeed", &MechanicalJoint::rotationSpeed);
    type.Method("MoveForward", &MechanicalJoint::MoveForward);
    type.Method("MoveSideward", &MechanicalJoint::MoveSideward);
    type.Method("MoveUpward", &MechanicalJoint::MoveUpward);
    type.Method("Rotate", &MechanicalJoint::Rotate);
    type.Method("LerpX", &MechanicalJoint::LerpX);
    type.Method("LerpY", &MechanicalJoint::LerpY);
    type.Method("LerpZ", &MechanicalJoint::LerpZ);
    // The axes' event lists, each with the slider labels ("On Min", "On Max", ...).
    type.JsonField("xSliderEvents", &MechanicalJoint::ReadXSliderEvents);
    type.JsonField("ySliderEvents", &MechanicalJoint::ReadYSliderEvents);
    type.JsonField("zSliderEvents", &MechanicalJoint::ReadZSliderEvents);
    type.JsonField("angleEvents", &MechanicalJoint::ReadAngleEvents);
}

bool MechanicalJoint::ReadXSliderEvents(std::string_view json, engine::SceneLinks& links) {
    return EventReader::ReadEvents(json, xSliderEvents, links, this);
}
bool MechanicalJoint::ReadYSliderEvents(std::string_view json, engine::SceneLinks& links) {
    return EventReader::ReadEvents(json, ySliderEvents, links, this);
}
bool MechanicalJoint::ReadZSliderEvents(std::string_view json, engine::SceneLinks& links) {
    return EventReader::ReadEvents(json, zSliderEvents, links, this);
}
bool MechanicalJoint::ReadAngleEvents(std::string_view json, engine::SceneLinks& links) {
    return EventReader::ReadEvents(json, angleEvents, links, this);
}

// The two arrays run in parallel, so list and label must keep the same order. The ids 1 to 4
// follow that order, and 0 belongs to gameObjectEvent.
MechanicalJoint::MechanicalJoint() {
    gameObjectEvent.id = 0;
    gameObjectEvent.eventTypeLabels = {"Never", "Start", "On Destroy", "Update", " ", " ", " "};
    FloatEventHandlers* lists[] = {&xSliderEvents, &ySliderEvents, &zSliderEvents, &angleEvents};
    const char* labels[] = {"X Axis", "Y Axis", "Z Axis", "Angle"};
    for (int i = 0; i < 4; ++i) {
        lists[i]->id = i + 1;
        lists[i]->label = labels[i];
        lists[i]->eventTypeLabels = sliderEventTypeLabels;
    }
}

// The parent is read once here. If the part is moved under another parent later, limits are still
// measured against this one.
void MechanicalJoint::Awake() {
    t = transform();
    parent = transform()->parent();
}

// The value is the object from Start until OnDestroy sets it to null, which gives this handler
// list its two changes.
void MechanicalJoint::Start() { gameObjectEvent.SetValue(gameObject()); }

void MechanicalJoint::OnDestroy() { gameObjectEvent.SetValue(nullptr); }

Quaternion MechanicalJoint::LocalRotation() const {
    if (parent) return Quaternion::Inverse(parent->rotation()) * transform()->rotation();
    return transform()->localRotation();
}

Vector3 MechanicalJoint::LocalPoint() const {
    if (parent) return parent->InverseTransformPoint(transform()->position());
    return transform()->localPosition();
}

// Gives the offset from basePosition along the part's own axes, not the parent's. The limits
// therefore turn with the part.
Vector3 MechanicalJoint::GetLocalPosition() const {
    return Quaternion::Inverse(LocalRotation()) * (LocalPoint() - basePosition);
}

// Undoes GetLocalPosition as long as the part's rotation has not changed in between. Without a
// parent the joint's space is world space and the point is returned as it is.
Vector3 MechanicalJoint::GetWorldPosition(const Vector3& localPosition) const {
    Vector3 p = basePosition + LocalRotation() * localPosition;
    return parent ? parent->TransformPoint(p) : p;
}

namespace {
// An axis without a range sits in its middle.
float RangeValue(float v, float min, float max) { return max == min ? 0.5f : (v - min) / (max - min); }
} // namespace

// Clamps the offset in the part's axes and returns the world-space difference to the current
// position, which is zero when the part is inside its box.
Vector3 MechanicalJoint::GetCorrectionVector() {
    Vector3 o = GetLocalPosition();
    const bool limits[3] = {limitX, limitY, limitZ};
    // Each limited axis needs its minimum no greater than its maximum, as std::clamp requires. An
    // axis that isn't limited keeps its offset.
    for (int i = 0; i < 3; ++i)
        if (limits[i]) o[i] = std::clamp(o[i], minLocalPosition[i], maxLocalPosition[i]);
    // Measured after clamping, so a limited axis stays within 0 to 1: with a range of -0.1 to 0.3,
    // an offset of 0.1 gives 0.5. An unlimited axis can read below 0 or above 1.
    xValue = RangeValue(o.x, minLocalPosition.x, maxLocalPosition.x);
    yValue = RangeValue(o.y, minLocalPosition.y, maxLocalPosition.y);
    zValue = RangeValue(o.z, minLocalPosition.z, maxLocalPosition.z);
    return GetWorldPosition(o) - transform()->position();
}

Quaternion MechanicalJoint::ClampedTwist(Quaternion& r) {
    r = Quaternion::Inverse(baseRotation) * transform()->rotation();
    if (parent) r = Quaternion::Inverse(parent->rotation()) * r;
    Quaternion twist = GetTwist(r, limitAngleAxis);
    Quaternion c = r;
    // Only the twist about limitAngleAxis survives, and any tilt away from that axis is dropped.
    // With maxLocalAngle 30, a twist of 50 degrees comes back as 30 and one of 20 stays 20.
    if (limitAngle) c = Quaternion::RotateTowards(Quaternion::identity, twist, maxLocalAngle);
    // When nothing measurable was cut off, the caller gets r itself, so rounding in the twist
    // doesn't cause tiny corrections.
    if (Quaternion::Angle(r, c) == 0.0f) c = r;
    return c;
}

Quaternion MechanicalJoint::GetCorrectionAxisRotation() {
    Quaternion r;
    Quaternion c = ClampedTwist(r);
    Quaternion k = transform()->rotation();
    if (parent) k = Quaternion::Inverse(parent->rotation()) * k;
    // The value comes from the clamped rotation, so a part turned past its limit reads as the end
    // of the range.
    calculateAngleValue(c);
    return baseRotation * c * Quaternion::Inverse(k);
}

Quaternion MechanicalJoint::GetCorrectionAxisRotation2() {
    Quaternion r;
    Quaternion c = ClampedTwist(r);
    calculateAngleValue(c);
    return (parent ? parent->rotation() * c : c) * Quaternion::Inverse(r);
}

// Multiplied after the current rotation, the result cancels it and leaves the parent's rotation
// times baseRotation. This is a full return to rest that ignores the permitted twist and leaves
// angleValue alone.
Quaternion MechanicalJoint::GetCorrectionRotation() const {
    Quaternion inv = Quaternion::Inverse(transform()->rotation());
    return parent ? inv * parent->rotation() * baseRotation : inv * baseRotation;
}

// Maps -maxLocalAngle to 0, rest to 0.5 and +maxLocalAngle to 1. With a maximum of 30, an angle of
// -15 gives (30 - 15) * 0.5 / 30 = 0.25. A maximum of 0 gives 0 and avoids the division.
void MechanicalJoint::calculateAngleValue(const Quaternion& clamped) {
    float angle = 0.0f;
    Vector3 axis;
    clamped.ToAngleAxis(angle, axis);
    // A rotation close to identity may have no usable axis, so it counts as no turn about the
    // limit axis.
    if (VectorIsNan(axis)) {
        axis = limitAngleAxis;
        angle = 0.0f;
    }
    angle = Humanoid::Tracking::EngineAngles::Normalize(angle);
    // The same turn can be written with the axis reversed, so an axis pointing away from
    // limitAngleAxis means the angle counts negative.
    if (Vector3::Angle(axis, limitAngleAxis) > 90.0f) angle = -angle;
    angleValue = maxLocalAngle > 0.0f ? (maxLocalAngle + angle) * 0.5f / maxLocalAngle : 0.0f;
}

// Keeps the part of the quaternion's vector that lies along the axis together with w. Scaled back
// to unit length, that is the rotation about this axis alone.
Quaternion MechanicalJoint::GetTwist(const Quaternion& rotation, const Vector3& axis) {
    Vector3 v(rotation.x, rotation.y, rotation.z);
    Vector3 p = Vector3::Project(v, axis);
    return Normalize(Quaternion(p.x, p.y, p.z, rotation.w));
}

Quaternion MechanicalJoint::Normalize(const Quaternion& q) {
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return Quaternion(q.x / n, q.y / n, q.z / n, q.w / n);
}

// The normal may have any length except zero. For a plane at y = 1 facing up, a point at y = 3
// lies 2 above it and lands at y = 1.
Vector3 MechanicalJoint::ProjectPointOnPlane(const Vector3& point, const Vector3& planeOrigin,
                                             const Vector3& planeNormal) {
    Vector3 n = planeNormal.normalized();
    return point - n * Vector3::Dot(point - planeOrigin, n);
}

bool MechanicalJoint::VectorIsNan(const Vector3& v) {
    return !std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z);
}

// Places one axis at a fraction of its range and keeps the other two offsets. From -0.2 to 0.2, f
// = 0.75 gives 0.1. An axis that isn't limited is left alone.
void MechanicalJoint::Lerp(int axis, bool limited, float f) {
    if (!limited) return;
    f = std::clamp(f, 0.0f, 1.0f);
    Vector3 o = GetLocalPosition();
    o[axis] = minLocalPosition[axis] + (maxLocalPosition[axis] - minLocalPosition[axis]) * f;
    transform()->SetPosition(GetWorldPosition(o));
}

void MechanicalJoint::LerpX(float f) { Lerp(0, limitX, f); }
void MechanicalJoint::LerpY(float f) { Lerp(1, limitY, f); }
void MechanicalJoint::LerpZ(float f) { Lerp(2, limitZ, f); }

void MechanicalJoint::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime();
    engine::Transform* part = transform();
    if (speed != Vector3::zero) {
        // These values date from the last correction, so a drive stops one step after reaching its
        // end and the correction below takes back the overshoot. An axis without a range reads 0.5
        // and is not stopped here.
        const float values[3] = {xValue, yValue, zValue};
        for (int i = 0; i < 3; ++i)
            if (!((speed[i] < 0 && values[i] > 0) || (speed[i] > 0 && values[i] < 1))) speed[i] = 0.0f;
        // The speed is given along the part's own axes, so the rotation turns it into world space
        // first.
        part->SetPosition(part->position() + part->rotation() * speed * dt);
    }
    if (rotationSpeed != 0.0f) {
        if ((rotationSpeed < 0 && angleValue <= 0) || (rotationSpeed > 0 && angleValue >= 1)) rotationSpeed = 0.0f;
        part->SetRotation(part->rotation() * Quaternion::AngleAxis(rotationSpeed * dt, limitAngleAxis));
    }
    if (!rb) rb = gameObject()->GetComponent<engine::Rigidbody>();
    engine::Rigidbody* body = rb.get();
    if (!body) return;
    body->SetPosition(body->position() + GetCorrectionVector());
    body->SetRotation(body->rotation() * GetCorrectionAxisRotation());
    // Sent after both corrections, because those calls refresh the four values.
    xSliderEvents.SetValue(xValue);
    ySliderEvents.SetValue(yValue);
    zSliderEvents.SetValue(zValue);
    angleEvents.SetValue(angleValue);
}

} // namespace Kardel
