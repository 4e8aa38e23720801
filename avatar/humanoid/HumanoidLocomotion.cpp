// Walking by a requested velocity, applied and cleared by the physics step:
// the root is moved kinematically, follows and rides the ground under the
// feet, falls without it, and stops at what the bone trigger colliders touch.
#include <algorithm>
#include <cmath>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/FootTarget.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "avatar/tracking_data/Angle.h"
#include "core/services/InteractionServices.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace Kardel::Humanoid {

using engine::Quaternion;
using engine::Vector3;

namespace {

// Metres for the capsule that CheckMovement slows by. It starts with radius 1.0 and height 0.8,
// and shrinks towards radius 0.25, where DetermineCollision begins to count a contact as a real
// collision.
constexpr float kMinProximityRadius = 0.25f;
constexpr float kProximityRadius = 1.0f;
constexpr float kProximityHeight = 0.8f;

engine::Transform* BoneTransformOf(const HumanoidControl::TargetedBone& b) {
    return b.bone ? b.bone->transform.get() : nullptr;
}

float Yaw(const Quaternion& q) { return q.eulerAngles().y; }

// A turn about up by the yaw of that rotation.
Quaternion YawAbout(const Vector3& up, const Quaternion& q) { return Quaternion::AngleAxis(Yaw(q), up); }

// Looks at direct children only and returns the first match. AddCharacterColliders uses it to
// avoid creating a collider twice, so the names given to NewChild must match the names searched
// for.
engine::Transform* FindChild(engine::Transform* parent, std::string_view name) {
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->GetChild(i)->gameObject()->name == name) return parent->GetChild(i);
    return nullptr;
}

// The child takes the tag and layer of the avatar root rather than of its parent bone. SetParent
// with false keeps the local pose, so the child sits at the parent's origin until the caller turns
// or moves it.
engine::Transform* NewChild(engine::Transform* parent, const char* name, engine::GameObject* likeRoot) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->tag = likeRoot->tag;
    go->SetLayer(likeRoot->layer());
    go->transform()->SetParent(parent, false);
    return go->transform();
}

// Reuses a body that is already there, but overwrites its mass, gravity and kinematic settings.
// Kinematic matters because the code here moves the transforms itself, and forces or gravity would
// compete with it.
engine::Rigidbody* KinematicBody(engine::GameObject* go) {
    auto* rb = go->GetComponent<engine::Rigidbody>();
    if (!rb) rb = go->AddComponent<engine::Rigidbody>();
    rb->SetMass(1.0f);
    rb->SetUseGravity(false);
    rb->SetIsKinematic(true);
    return rb;
}

// Limits acceleration only at full proximity speed. With maxAcceleration 2 and a step of 0.02 s, a
// request going from 0 to 1 advances by 0.04 per call. Near an obstacle, or with maxAcceleration
// at 0 or below, the request applies at once, so stopping there is not delayed.
float LimitChange(float current, float requested, float maxAcceleration, float curProximitySpeed) {
    if (maxAcceleration > 0.0f && curProximitySpeed >= 1.0f) {
        float step = maxAcceleration * engine::Time::deltaTime();
        return current + std::clamp(requested - current, -step, step);
    }
    return requested;
}

} // namespace

// ---- requests ----

void HumanoidControl::MoveForward(float z) {
    // The sign picks the speed: with backwardSpeed 0.6, z = -0.5 requests -0.3. The result is in
    // the hips' axes until CheckMovement turns it into world axes.
    float requested = z * (z > 0.0f ? forwardSpeed : backwardSpeed);
    targetVelocity.z = LimitChange(targetVelocity.z, requested, maxAcceleration, curProximitySpeed);
}

void HumanoidControl::MoveSideward(float x) {
    targetVelocity.x = LimitChange(targetVelocity.x, x * sidewardSpeed, maxAcceleration, curProximitySpeed);
}

// Turns about the hips rather than the root's origin, so a body standing away from that origin
// turns on the spot instead of swinging round it. The argument scales rotationSpeed: 60 degrees
// per second at 0.5 for 0.02 s gives 0.6 degrees.
void HumanoidControl::Rotate(float angularSpeed) {
    if (!hipsTarget) return;
    engine::Transform* hips = hipsTarget->transform();
    transform()->RotateAround(hips->position(), hips->up(), engine::Time::deltaTime() * rotationSpeed * angularSpeed);
}

// Sets an absolute world yaw in degrees and keeps pitch and roll, whereas Rotate adds to the
// current turn.
void HumanoidControl::Rotation(float yAngle) {
    Vector3 e = transform()->eulerAngles();
    transform()->SetRotation(Quaternion::Euler(e.x, yAngle, e.z));
}

void HumanoidControl::Jump(float takeoffVelocity) {
    if (!ground) return;
    float v = velocity.y + takeoffVelocity;
    gravitationalVelocity.y += v;
    targetVelocity.y += v;
}

void HumanoidControl::MoveTo(const Vector3& position, MovementType movementType) {
    if (movementType == MovementType::Walk) return;
    ITransformMovements* movements = TransformMovementsService::Get();
    if (!movements) return;
    if (movementType == MovementType::Teleport)
        movements->Teleport(*transform(), position);
    else
        StartCoroutine(movements->DashCoroutine(*transform(), position));
}

void HumanoidControl::TeleportForward(float distance) {
    // The hips give the direction the body faces, which can differ from the root's; the root is
    // the fallback.
    Vector3 forward = hipsTarget ? hipsTarget->transform()->forward() : transform()->forward();
    Teleport(transform()->position() + forward * distance);
}

// ---- physics step ----

void HumanoidControl::DetermineCollision() {
    collided = triggerEntered;
    // With proximity speed, touching something first only shrinks the capsule and slows the walk.
    // It becomes a collision when the radius is down to the minimum; without a body capsule it
    // never does.
    if (proximitySpeed) collided = triggerEntered && bodyCapsule && bodyCapsule->radius() <= kMinProximityRadius;
    if (!collided) hitNormal = Vector3::zero;
}

void HumanoidControl::CalculateMovement() {
    float dt = engine::Time::deltaTime();
    Vector3 m = CheckMovement() * dt;
    // Standing still leaves the root untouched, so its hierarchy stays as it was.
    if (m.x != 0.0f || m.y != 0.0f || m.z != 0.0f) transform()->SetPosition(transform()->position() + m);
    // The vertical request already moved the root through m; in the air it
    // is dropped.
    if (targetVelocity.y != 0.0f && !ground) targetVelocity.y = 0.0f;
}

// Returns the world velocity for this step. The proximity factor is updated before it is applied,
// so a contact slows the same step that finds it.
Vector3 HumanoidControl::CheckMovement() {
    Vector3 v = targetVelocity;
    if (proximitySpeed) {
        curProximitySpeed = CalculateProximitySpeed(bodyCapsule.get(), curProximitySpeed);
        v = v * curProximitySpeed;
    }
    Vector3 d = hipsTarget ? hipsTarget->transform()->TransformDirection(v) : transform()->TransformDirection(v);
    // Without proximity speed, a trigger entered since DetermineCollision last ran counts as well.
    bool touching = collided || (!proximitySpeed && triggerEntered);
    // More than 90 degrees from the normal means moving into the surface; sliding along it or
    // backing off stays allowed. With normal (0,0,-1), a velocity of (0,0,1) is at 180 degrees and
    // stops. Stopping clears the whole request, so the caller has to ask again.
    if (physics && touching && Vector3::Angle(d, hitNormal) > 90.0f) {
        targetVelocity = Vector3::zero;
        return Vector3::zero;
    }
    return d;
}

// Quadratic curve from start to start + distance, held at its end once elapsedTime passes
// duration. The proximity code feeds it lost radius instead of time: at radius 1.0 it gives 1.0,
// at 0.625 it gives 1 - 0.8 * 0.25 = 0.8, and at 0.25 it gives 0.2.
float HumanoidControl::EaseIn(float start, float distance, float elapsedTime, float duration) {
    float t = elapsedTime > duration ? 1.0f : elapsedTime / duration;
    return start + distance * t * t;
}

// Chooses between shrinking and growing the capsule. Both need a requested movement, so standing
// still keeps size and factor. Growth ends when the factor is back at 1.
float HumanoidControl::CalculateProximitySpeed(engine::CapsuleCollider* capsule, float current) {
    if (!capsule) return current;
    bool moving = targetVelocity != Vector3::zero;
    if (triggerEntered) {
        if (capsule->radius() > kMinProximityRadius && moving) return CheckDecreaseProximitySpeed(capsule, current);
        return current;
    }
    if (current < 1.0f && moving) return CheckIncreaseProximitySpeed(capsule, current);
    return current;
}

// Shrinks the capsule by one step if something foreign lies just ahead in the direction of travel;
// otherwise the factor stays as it was.
float HumanoidControl::CheckDecreaseProximitySpeed(engine::CapsuleCollider* capsule, float current) {
    if (!hipsTarget) return current;
    // The pawn's measured velocity is in the neck's axes: turned into world
    // axes it gives the direction of travel; standing still finds nothing.
    engine::Transform* neck = headTarget ? headTarget->neck.target->transform.get() : nullptr;
    Vector3 direction = neck ? neck->rotation() * velocity : velocity;
    if (direction.sqrMagnitude() == 0.0f) return current;
    float r = capsule->radius();
    Vector3 hips = hipsTarget->transform()->position();
    Vector3 u = up();
    // The two end points move apart as the radius shrinks. At radius 1.0 both lie 0.2 above the
    // hips, making a sphere; at 0.25 they lie 0.55 below and 0.95 above. Casting with 0.05 less
    // radius over 0.04 keeps the sweep sideways within the capsule's own radius.
    std::vector<engine::RaycastHit> hits = engine::Physics::CapsuleCastAll(
        hips + u * (r - kProximityHeight), hips - u * (r - 1.2f), r - 0.05f, direction.normalized(), 0.04f);
    bool foreign = false;
    for (const auto& hit : hits)
        if (!IsMyRigidbody(hit.rigidbody())) foreign = true;
    if (!foreign) return current;
    // Height gains what the radius loses. At rate 1 the first step takes radius 1.0 to 0.95 and
    // height 0.8 to 0.85, and the factor comes from the new radius. proximitySpeedRate is a
    // divisor and must not be zero.
    float s = 0.05f / proximitySpeedRate;
    capsule->SetRadius(capsule->radius() - s);
    capsule->SetHeight(capsule->height() + s);
    return EaseIn(1.0f, -0.8f, 1.0f - capsule->radius(), 0.75f);
}

// Grows the capsule by one step, undoing CheckDecreaseProximitySpeed, but only if the space around
// it is free.
float HumanoidControl::CheckIncreaseProximitySpeed(engine::CapsuleCollider* capsule, float current) {
    engine::Transform* hipsBone = hipsTarget ? BoneTransformOf(hipsTarget->hips) : nullptr;
    if (!hipsBone) return current;
    Vector3 c = hipsBone->position() + capsule->center();
    // Negative while the capsule is wider than it is high: (0.8 - 1.0) / 2 = -0.1. That merely
    // swaps the two end points.
    float h = (capsule->height() - capsule->radius()) / 2.0f;
    Vector3 u = up();
    for (engine::Collider* col : engine::Physics::OverlapCapsule(c + u * h, c - u * h, capsule->radius() + 0.05f,
                                                                 engine::Physics::kDefaultRaycastLayers)) {
        // Tested with 0.05 of extra radius before growing, so that the capsule does not grow into
        // an obstacle and shrink again. Triggers and the avatar's own bodies do not block it.
        if (!col->isTrigger() && !IsMyRigidbody(col->attachedRigidbody())) return current;
    }
    float s = 0.05f / proximitySpeedRate;
    capsule->SetRadius(capsule->radius() + s);
    capsule->SetHeight(capsule->height() - s);
    return EaseIn(1.0f, -0.8f, 1.0f - capsule->radius(), 0.75f);
}

// Null counts as foreign, so scenery without a rigidbody still slows the avatar. The bodies made
// in AddCharacterColliders are compared here.
bool HumanoidControl::IsMyRigidbody(const engine::Rigidbody* rigidbody) const {
    if (!rigidbody) return false;
    if (rigidbody == humanoidRigidbody.get() || rigidbody == characterRigidbody.get()) return true;
    if (headTarget && rigidbody == headTarget->headRigidbody.get()) return true;
    for (HandTarget* h : {leftHandTarget.get(), rightHandTarget.get()})
        if (h && rigidbody == h->handRigidbody.get()) return true;
    return false;
}

void HumanoidControl::CheckBodyPull() {
    if (!bodyPull) return;
    // The offset from the tracked hand to the hand bone. If the bone stays on a fixed handle while
    // the target moves back 0.1, the root is moved 0.1 forward. It dereferences bone and target,
    // so call it only after holds has returned true.
    auto pull = [](HandTarget* h) {
        return BoneTransformOf(h->hand)->position() - h->hand.target->transform->position();
    };
    auto holds = [](HandTarget* h) {
        return h && h->GrabbedStaticObject() && BoneTransformOf(h->hand) && h->hand.target->transform;
    };
    bool left = holds(leftHandTarget.get());
    bool right = holds(rightHandTarget.get());
    // With both hands holding, the mean is used; adding both pulls would move the body twice as
    // far as the hands ask.
    if (left && right)
        TranslateBody(transform(), (pull(leftHandTarget.get()) + pull(rightHandTarget.get())) * 0.5f);
    else if (left)
        TranslateBody(transform(), pull(leftHandTarget.get()));
    else if (right)
        TranslateBody(transform(), pull(rightHandTarget.get()));
}

// Refuses a pull into a touched surface, by the same 90 degree test as CheckMovement, but leaves
// targetVelocity alone.
void HumanoidControl::TranslateBody(engine::Transform* root, const Vector3& translation) {
    if (collided && Vector3::Angle(translation, hitNormal) > 90.0f) return;
    root->Translate(translation, engine::Space::World);
}

// The order matters: CheckGrounded can clear ground, and CheckGroundMovement then forgets the old
// ground in the same step instead of following it once more.
void HumanoidControl::CheckGround() {
    CheckGrounded();
    CheckGroundMovement();
}

void HumanoidControl::CheckGrounded() {
    Vector3 normal;
    float distance = GetDistanceToGroundAt(GetHumanoidPosition(), stepOffset, ground, normal) - legLengthCorrection;
    // A positive distance means the ground is above the feet: 0.05 lifts the root by 0.05 and ends
    // any fall. Between -0.02 and 0.01 nothing moves, which keeps small differences from making
    // the avatar jitter. A remote avatar is not lifted here.
    if (distance > 0.01f) {
        gravitationalVelocity = Vector3::zero;
        if (!isRemote) transform()->Translate(Vector3::up * distance, engine::Space::Self);
    } else if (distance < -0.02f) {
        ground = nullptr;
        // Holding a static object with either hand suspends falling, so the avatar can hang or
        // climb by CheckBodyPull.
        bool holding = (leftHandTarget && leftHandTarget->GrabbedStaticObject()) ||
                       (rightHandTarget && rightHandTarget->GrabbedStaticObject());
        if (!holding && useGravity) Fall();
    }
    if (useLegLengthCorrection && ground) {
        float e = 0.0f;
        FootTarget* foot = leftFootTarget && leftFootTarget->ground     ? leftFootTarget.get()
                           : rightFootTarget && rightFootTarget->ground ? rightFootTarget.get()
                                                                        : nullptr;
        if (foot && BoneTransformOf(foot->foot) && foot->foot.target->transform)
            e = BoneTransformOf(foot->foot)->position().y - foot->foot.target->transform->position().y;
        // A slow filter that takes 1% of the error per step: from 0, an error of 0.05 gives 0.0005
        // after one step. A foot bone above its target makes the correction positive, which lets
        // the root settle lower. With neither foot on the ground the error is 0 and the correction
        // fades.
        legLengthCorrection = 0.99f * legLengthCorrection + 0.01f * e;
    }
}

// Speed builds up in every call, even when the root is held back. With gravity at -9.81 and a step
// of 0.02 s, the first call from rest adds -0.196 and moves the root down about 0.004.
void HumanoidControl::Fall() {
    float dt = engine::Time::deltaTime();
    gravitationalVelocity += engine::Physics::gravity() * dt;
    engine::Transform* hipsBone = hipsTarget ? BoneTransformOf(hipsTarget->hips) : nullptr;
    if (!hipsBone) return;
    float hip = hipsBone->position().y - transform()->position().y;
    // The root falls only while the hips hold still relative to it.
    if (std::fabs(hip - lastLocalHipY) < 0.01f) transform()->Translate(gravitationalVelocity * dt, engine::Space::Self);
    lastLocalHipY = hip;
}

// Carries the avatar along with a moving or turning ground, using the change since the previous
// step. A newly met ground is only recorded, as there is no earlier pose of it to compare with.
void HumanoidControl::CheckGroundMovement() {
    engine::Transform* g = ground.get();
    if (!g) {
        // Forgetting the ground means that landing on it again starts afresh, rather than applying
        // all its movement during the time in the air.
        lastGround = nullptr;
        lastGroundPosition = Vector3::zero;
        lastGroundAngle = 0.0f;
        return;
    }
    if (g == lastGround.get()) {
        float dt = engine::Time::deltaTime();
        Vector3 translation = g->position() - lastGroundPosition;
        float turn = g->eulerAngles().y - lastGroundAngle;
        if (dt > 0.0f) {
            groundVelocity = translation / dt;
            // As the pawn's: 359 to 1 is a turn of +2, not -358.
            groundAngularVelocity = Tracking::Angle::Normalize(turn) / dt;
        }
        // A ground that did not move leaves the avatar as it is: moving it by
        // nothing would still mark its whole hierarchy changed.
        if (transform()->root() != g->root() &&
            (translation.x != 0.0f || translation.y != 0.0f || translation.z != 0.0f || turn != 0.0f)) {
            // Translate first: the turn is about the ground's new position, so the avatar must
            // already have the same offset from it as before. Only yaw is followed, so a tilting
            // ground does not tilt the avatar. The unnormalized turn will do, since -358 and +2
            // degrees are the same rotation.
            transform()->Translate(translation, engine::Space::World);
            transform()->RotateAround(g->position(), Vector3::up, turn);
        }
    }
    lastGround = g;
    lastGroundPosition = g->position();
    lastGroundAngle = g->eulerAngles().y;
}

// ---- body colliders ----

void HumanoidControl::AddCharacterColliders() {
    engine::Transform* hipsBone = avatarRig && hipsTarget ? BoneTransformOf(hipsTarget->hips) : nullptr;
    if (!hipsBone || isRemote || !physics || FindChild(hipsBone, "Character Colliders")) return;
    engine::GameObject* root = gameObject();
    // The interaction library registers the handler; without it nothing
    // reports body contacts.
    if (!engine::TypeRegistry::Instance().Find(kCollisionHandlerType))
        engine::Debug::LogWarning(std::string("No ") + kCollisionHandlerType + ": body contacts of " + root->name +
                                  " are not reported");
    else if (!hipsBone->gameObject()->GetComponent(kCollisionHandlerType))
        hipsBone->gameObject()->AddComponent(kCollisionHandlerType);
    // Goes on the hips bone; the root gets its own body at the end. IsMyRigidbody needs both to
    // tell the avatar from obstacles.
    characterRigidbody = KinematicBody(hipsBone->gameObject());

    if (generateColliders) {
        Vector3 u = up();
        engine::Transform* spineBone = BoneTransformOf(hipsTarget->spine);
        engine::Transform* spineParent = spineBone ? spineBone : hipsBone;
        if (!FindChild(spineParent, "Spine Collider")) {
            engine::Transform* t = NewChild(spineParent, "Spine Collider", root);
            // Only the hips' yaw is taken, so the capsule starts upright even if the hips lean.
            t->SetRotation(YawAbout(u, hipsTarget->hips.bone->targetRotation()));
            auto* c = t->gameObject()->AddComponent<engine::CapsuleCollider>();
            float avatarHeight = avatarRig->transform()->position().y;
            // Hips to neck plus 0.1: a neck height of 1.5 with the hips 1.0 above the rig gives
            // 0.6. The centre at half the height makes the capsule rise from its parent bone.
            float height = avatarNeckHeight - (hipsBone->position().y - avatarHeight) + 0.1f;
            c->SetIsTrigger(true);
            c->SetHeight(height);
            c->SetRadius(colliderRadius - 0.05f);
            c->SetCenter({0.0f, height / 2.0f, 0.0f});
            bodyCollider = c;
        }
        for (FootTarget* leg : {leftFootTarget.get(), rightFootTarget.get()}) {
            engine::Transform* upperLeg = leg ? BoneTransformOf(leg->upperLeg) : nullptr;
            const char* name = leg && leg->isLeft ? "Left Leg Collider" : "Right Leg Collider";
            if (!upperLeg || FindChild(upperLeg, name)) continue;
            engine::Transform* t = NewChild(upperLeg, name, root);
            t->SetRotation(leg->upperLeg.bone->targetRotation());
            auto* c = t->gameObject()->AddComponent<engine::CapsuleCollider>();
            float length = leg->upperLeg.bone->length;
            c->SetIsTrigger(true);
            c->SetHeight(length);
            c->SetRadius(0.08f);
            // Half the length down puts the capsule along the thigh: a bone of 0.4 spans 0 to -0.4
            // below the joint.
            c->SetCenter({0.0f, -length / 2.0f, 0.0f});
        }
        engine::Transform* capsuleT = FindChild(transform(), "Body Capsule");
        // A child of the root, not of the hips bone. An existing one is reused, but its pose and
        // shape are set again.
        if (!capsuleT) capsuleT = NewChild(transform(), "Body Capsule", root);
        capsuleT->SetPositionAndRotation(hipsBone->position(), YawAbout(u, hipsTarget->hips.bone->targetRotation()));
        auto* capsule = capsuleT->gameObject()->GetComponent<engine::CapsuleCollider>();
        if (!capsule) capsule = capsuleT->gameObject()->AddComponent<engine::CapsuleCollider>();
        capsule->SetIsTrigger(true);
        // Never switched on: the proximity and contact casts read its shape.
        capsule->SetEnabled(false);
        if (proximitySpeed) {
            capsule->SetHeight(kProximityHeight);
            capsule->SetRadius(kProximityRadius);
        } else {
            // Neck height times 8/7 estimates the full height: 1.4 gives 1.6, and a stepOffset of
            // 0.3 leaves 1.3. Raising the centre by half the offset keeps the top at 0.8 above the
            // hips and lifts the bottom from -0.8 to -0.5, clear of low steps.
            capsule->SetHeight(avatarNeckHeight * 8.0f / 7.0f - stepOffset);
            capsule->SetRadius(colliderRadius);
        }
        capsule->SetCenter({0.0f, stepOffset / 2.0f, 0.0f});
        bodyCapsule = capsule;
    }
    humanoidRigidbody = KinematicBody(root);
}

} // namespace Kardel::Humanoid
