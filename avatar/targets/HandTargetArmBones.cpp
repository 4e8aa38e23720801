// The hand target's arm records: chain links, limits, rest frames, tension,
// the hand's base position and its velocity on the grab socket.
#include <cmath>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace Kardel::Humanoid {

using engine::Quaternion;
using engine::Vector3;

// Limits in degrees for each axis. For the shoulder, upper arm and forearm the right side mirrors
// the left: x is kept, while y and z change sign and swap ends, so a y range of 0 to 45 becomes
// -45 to 0. Change both sides together.
const Vector3 HandTarget::minLeftShoulderAngles{0, 0, -45};
const Vector3 HandTarget::maxLeftShoulderAngles{0, 45, 0};
const Vector3 HandTarget::minRightShoulderAngles{0, -45, 0};
const Vector3 HandTarget::maxRightShoulderAngles{0, 0, 45};
const Vector3 HandTarget::minLeftUpperArmAngles{-180, -45, -180};
const Vector3 HandTarget::maxLeftUpperArmAngles{60, 130, 45};
const Vector3 HandTarget::minRightUpperArmAngles{-180, -130, -45};
const Vector3 HandTarget::maxRightUpperArmAngles{60, 45, 180};
// The elbow is a hinge: only y has a range, and its sign depends on the side.
const Vector3 HandTarget::minLeftForearmAngles{0, 0, 0};
const Vector3 HandTarget::maxLeftForearmAngles{0, 150, 0};
const Vector3 HandTarget::minRightForearmAngles{0, -150, 0};
const Vector3 HandTarget::maxRightForearmAngles{0, 0, 0};
const Vector3 HandTarget::minLeftHandAngles{-180, -50, -70};
const Vector3 HandTarget::maxLeftHandAngles{90, 20, 90};
const Vector3 HandTarget::minRightHandAngles{-90, -20, -70};
const Vector3 HandTarget::maxRightHandAngles{45, 50, 70};

namespace {
// The side turn that makes `outward` run along a look frame's forward.
Quaternion SideTurn(const HandTarget* h) { return Quaternion::Euler(0, h->isLeft ? 90.0f : -90.0f, 0); }

// Falls back to the world's up for a target that has no humanoid yet.
Vector3 HumanoidUp(const HandTarget* h) { return h->humanoid ? h->humanoid->up() : Vector3::up; }

void SetLimits(HumanoidTarget::BoneTransform& b, float maxAngle, const Vector3& min, const Vector3& max) {
    b.maxAngle = maxAngle;
    b.minAngles = min;
    b.maxAngles = max;
}
} // namespace

// ---- shoulder ----

HandTarget::TargetedShoulderBone::TargetedShoulderBone(HandTarget* h) : handTarget(h) { bone->jointLimitations = true; }

void HandTarget::TargetedShoulderBone::Init() {
    HumanoidControl* humanoid = handTarget->humanoid.get();
    HipsTarget* hips = humanoid ? humanoid->hipsTarget.get() : nullptr;
    // The chest is the parent only if the model has a chest bone, otherwise the hips; without a
    // hips target there is none. The cast gives both branches of the choice one pointer type.
    parent = hips ? (hips->chest.bone->transform ? static_cast<TargetedBone*>(&hips->chest) : &hips->hips) : nullptr;
    nextBone = &handTarget->upperArm;
    boneId = handTarget->isLeft ? Bone::LeftShoulder : Bone::RightShoulder;
    name = std::string(Tracking::BoneName(boneId));
    bool left = handTarget->isLeft;
    SetLimits(*bone, maxShoulderAngle, left ? minLeftShoulderAngles : minRightShoulderAngles,
              left ? maxLeftShoulderAngles : maxRightShoulderAngles);
}

Quaternion HandTarget::TargetedShoulderBone::DetermineRotation() {
    engine::Transform* s = bone->transform.get();
    engine::Transform* u = handTarget->upperArm.bone->transform.get();
    if (!s || !u) return Quaternion::identity;
    // LookRotation points z at the upper arm and the side turn then swings `outward` onto z. On
    // the left, +90 degrees about y takes (-1, 0, 0) to (0, 0, 1), so `outward` ends up running
    // along the bone.
    Quaternion r = Quaternion::LookRotation(u->position() - s->position()) * SideTurn(handTarget);
    HumanoidControl* humanoid = handTarget->humanoid.get();
    HipsTarget* hips = humanoid ? humanoid->hipsTarget.get() : nullptr;
    if (hips) {
        Quaternion c =
            hips->chest.bone->transform ? hips->chest.bone->targetRotation() : hips->hips.bone->targetRotation();
        // The torso frame takes just the forward direction from the chest or hips and its up from
        // the humanoid, which leaves out sideways roll. Multiplying torso by baseRotation gives
        // the rest rotation r back.
        Quaternion torso = Quaternion::LookRotation(c * Vector3::forward, humanoid->up());
        bone->baseRotation = Quaternion::Inverse(torso) * r;
    }
    return r;
}

float HandTarget::TargetedShoulderBone::GetTension() {
    // Without a parent there is no rotation to compare with, so the tension is zero.
    if (!parent) return 0.0f;
    return TargetedBone::GetTension(parent->bone->targetRotation(), this);
}

// ---- upper arm ----

HandTarget::TargetedUpperArmBone::TargetedUpperArmBone(HandTarget* h) : handTarget(h) {}

void HandTarget::TargetedUpperArmBone::Init() {
    parent = &handTarget->shoulder;
    nextBone = &handTarget->forearm;
    boneId = handTarget->isLeft ? Bone::LeftUpperArm : Bone::RightUpperArm;
    name = std::string(Tracking::BoneName(boneId));
    bool left = handTarget->isLeft;
    SetLimits(*bone, maxUpperArmAngle, left ? minLeftUpperArmAngles : minRightUpperArmAngles,
              left ? maxLeftUpperArmAngles : maxRightUpperArmAngles);
}

Quaternion HandTarget::TargetedUpperArmBone::DetermineRotation() {
    engine::Transform* u = bone->transform.get();
    engine::Transform* f = handTarget->forearm.bone->transform.get();
    if (!u || !f) return Quaternion::identity;
    Vector3 forward = (f->position() - u->position()).normalized();
    // A direction alone leaves the twist about the bone open, so up is derived from the forearm.
    // That rotation is computed afresh from the bone positions, so the forearm need not have been
    // measured before.
    Vector3 up = ArmMovements::CalculateUpperArmUp(handTarget->forearm.DetermineRotation());
    return Quaternion::LookRotation(forward, up) * SideTurn(handTarget);
}

float HandTarget::TargetedUpperArmBone::GetTension() {
    TargetedBone& s = handTarget->shoulder;
    // Tension is measured from an arm lowered by 45 degrees, not from one stretched sideways. On
    // the left, turning (-1, 0, 0) by +45 degrees about z gives about (-0.71, -0.71, 0); the right
    // side needs the opposite sign to point down too.
    Quaternion rest = s.bone->targetRotation() * Quaternion::Euler(0, 0, handTarget->isLeft ? 45.0f : -45.0f);
    return TargetedBone::GetTension(rest, this);
}

// ---- forearm ----

HandTarget::TargetedForearmBone::TargetedForearmBone(HandTarget* h) : handTarget(h) {}

void HandTarget::TargetedForearmBone::Init() {
    parent = &handTarget->upperArm;
    nextBone = &handTarget->hand;
    boneId = handTarget->isLeft ? Bone::LeftForearm : Bone::RightForearm;
    name = std::string(Tracking::BoneName(boneId));
    bool left = handTarget->isLeft;
    SetLimits(*bone, maxForearmAngle, left ? minLeftForearmAngles : minRightForearmAngles,
              left ? maxLeftForearmAngles : maxRightForearmAngles);
}

Quaternion HandTarget::TargetedForearmBone::DetermineRotation() {
    engine::Transform* h = handTarget->hand.bone->transform.get();
    engine::Transform* f = bone->transform.get();
    if (!h || !f) return Quaternion::identity;
    Vector3 forward = (h->position() - f->position()).normalized();
    Vector3 upDirection = HumanoidUp(handTarget);
    if (engine::Transform* u = handTarget->upperArm.bone->transform.get()) {
        Vector3 along = (f->position() - u->position()).normalized();
        // In a nearly straight arm the cross product is tiny and its direction unsteady, so up to
        // 10 degrees of bend the humanoid's up is used.
        if (Vector3::Angle(along, forward) > 10.0f) {
            Vector3 c = Vector3::Cross(along, forward);
            // The sign keeps up on the same side for both arms. With the forearm bent forward to
            // (0, 0, 1), a left upper arm along (-1, 0, 0) gives (0, 1, 0), while a right one
            // along (1, 0, 0) gives (0, -1, 0) and must be negated.
            upDirection = handTarget->isLeft ? c : -c;
        }
    }
    return Quaternion::LookRotation(forward, upDirection) * SideTurn(handTarget);
}

float HandTarget::TargetedForearmBone::GetTension() {
    TargetedBone& u = handTarget->upperArm;
    if (!u.bone->transform) return 0.0f;
    return TargetedBone::GetTension(u.bone->targetRotation(), this);
}

// ---- hand ----

HandTarget::TargetedHandBone::TargetedHandBone(HandTarget* h) : handTarget(h) {}

// Sets no nextBone, unlike the other three arm records: the arm chain ends at the hand.
void HandTarget::TargetedHandBone::Init() {
    parent = &handTarget->forearm;
    boneId = handTarget->isLeft ? Bone::LeftHand : Bone::RightHand;
    name = std::string(Tracking::BoneName(boneId));
    bool left = handTarget->isLeft;
    SetLimits(*bone, maxHandAngle, left ? minLeftHandAngles : minRightHandAngles,
              left ? maxLeftHandAngles : maxRightHandAngles);
}

Quaternion HandTarget::TargetedHandBone::DetermineRotation() {
    Vector3 forward = handTarget->HandBoneOutwardAxis();
    // Up is the back of the hand: for a left hand stretched along (-1, 0, 0) with little to index
    // along (0, 0, 1), the product is (0, 1, 0). The order of the factors matters; swapping them
    // would turn the hand over.
    Vector3 up = Vector3::Cross(forward, handTarget->HandBoneRightAxis());
    return Quaternion::LookRotation(forward, up) * SideTurn(handTarget);
}

float HandTarget::TargetedHandBone::GetTension() {
    TargetedBone& f = handTarget->forearm;
    if (!f.bone->transform) return 0.0f;
    return TargetedBone::GetTension(f.bone->targetRotation(), this);
}

engine::Transform* HandTarget::TargetedHandBone::GetBasePositionReference() const {
    HumanoidControl* h = handTarget->humanoid.get();
    HeadTarget* head = h ? h->headTarget.get() : nullptr;
    return head ? head->neck.target->transform.get() : nullptr;
}

void HandTarget::TargetedHandBone::DetermineBasePosition() {
    const Vector3& b = target->basePosition;
    // A zero vector means not determined yet. Once a position is stored, later calls keep it, so
    // it must be reset to zero to be taken again.
    if (b.x != 0.0f || b.y != 0.0f || b.z != 0.0f) return;
    engine::Transform* neck = GetBasePositionReference();
    if (!neck) return;
    target->basePosition = neck->InverseTransformPoint(handTarget->transform()->position());
}

Vector3 HandTarget::TargetedHandBone::TargetBasePosition() {
    engine::Transform* neck = GetBasePositionReference();
    // Undoes the conversion made in DetermineBasePosition. With an unrotated, unscaled neck at (0,
    // 1.5, 0), a hand at (0.3, 1.2, 0.4) is stored as (0.3, -0.3, 0.4); once the neck is at (1,
    // 1.5, 0) it reads (1.3, 1.2, 0.4).
    return neck ? neck->TransformPoint(target->basePosition) : target->basePosition;
}

void HandTarget::TargetedHandBone::CalculateVelocity() {
    engine::Component* socket = handTarget->grabSocket.get();
    if (!socket) return;
    engine::Transform* s = socket->transform();
    float now = engine::Time::time();
    // Needs an earlier sample, and time must have moved on: a second call at the same time would
    // divide by zero.
    if (lastTime > 0.0f && lastRotation != Quaternion::identity && now > lastTime) {
        // Half old value, half new measurement. From rest, a steady 2 m/s reads 1, then 1.5, then
        // 1.75.
        velocity = velocity * 0.5f + (s->position() - lastPosition) / (now - lastTime) * 0.5f;
        float dt = engine::Time::deltaTime();
        if (dt > 0.0f) {
            Quaternion d = s->rotation() * Quaternion::Inverse(lastRotation);
            // The shortest arc: across hemispheres the decomposition reads 360 − θ the other way.
            if (d.w < 0.0f) d = {-d.x, -d.y, -d.z, -d.w};
            float angle = 0.0f;
            Vector3 axis;
            d.ToAngleAxis(angle, axis);
            // Degrees become radians per second, without smoothing: 9 degrees in 0.01 s is about
            // 15.7.
            angularVelocity = axis * (angle * engine::Mathf::Deg2Rad) / dt;
        }
    }
    // Stored even when no velocity was computed, so that the next call has a sample to start from.
    lastTime = now;
    lastPosition = s->position();
    lastRotation = s->rotation();
}

} // namespace Kardel::Humanoid
