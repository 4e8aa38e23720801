/*
 * Trigger and collision events both end in ContactRule, which flags the contact and stores a hit
 * normal on the avatar, or in ContactEnd, which clears the flag. The normal comes from a capsule
 * cast along the movement, with the last stored normal as guide and fallback, so `hitNormal` is
 * both input and output and outlives the contact.
 */
#include "interaction/physics/HumanoidCollisionHandler.h"

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace Kardel::Humanoid {

using engine::Collider;
using engine::Vector3;

VQ_DEFINE_TYPE(HumanoidCollisionHandler)

void HumanoidCollisionHandler::Awake() {
    if (!humanoid) humanoid = gameObject()->GetComponentInParent<HumanoidControl>();
}

void HumanoidCollisionHandler::OnTriggerEnter(Collider* other) { ContactRule(other); }
void HumanoidCollisionHandler::OnTriggerStay(Collider* other) { ContactRule(other); }
void HumanoidCollisionHandler::OnTriggerExit(Collider* other) { ContactEnd(other); }
void HumanoidCollisionHandler::OnCollisionEnter(const engine::Collision& collision) { ContactRule(collision.collider); }
void HumanoidCollisionHandler::OnCollisionExit(const engine::Collision& collision) { ContactEnd(collision.collider); }

void HumanoidCollisionHandler::ContactEnd(Collider* other) {
    // A zone the body stands in does not end a contact with a wall either.
    if (other && other->isTrigger()) return;
    // Contacts are not counted: the end of one clears the flag, and a stay event of another
    // overlap sets it again.
    if (HumanoidControl* h = humanoid.get()) h->triggerEntered = false;
}

void HumanoidCollisionHandler::ContactRule(Collider* other) {
    HumanoidControl* h = humanoid.get();
    if (!h || !other || other->isTrigger()) return;
    engine::Rigidbody* body = other->attachedRigidbody();
    // Set ahead of the own-body test, so a collider without a body counts whatever IsMyRigidbody
    // answers for null.
    if (!body) h->triggerEntered = true;
    if (h->IsMyRigidbody(body)) return;
    Vector3 v = h->velocity;
    engine::Transform* neck = h->headTarget ? h->headTarget->neck.target->transform.get() : nullptr;
    // `velocity` is turned from the neck target's frame to world space; `targetVelocity` is added
    // unturned.
    if (neck) v = neck->TransformDirection(v);
    v = v + h->targetVelocity;
    h->hitNormal = DetermineHitNormal(v);
    h->triggerEntered = true;
}

Vector3 HumanoidCollisionHandler::DetermineHitNormal(const Vector3& v) {
    HumanoidControl* h = humanoid.get();
    Vector3 d = v.normalized();
    // With a known normal of (0,0,1) and movement along (0,0,1), the angle is 0 and the cast looks
    // along (0,0,-1) instead.
    const Vector3 known = h->hitNormal;
    // Moving away from the known surface: look back at it.
    if (known != Vector3::zero && Vector3::Angle(d, known) < 90.0f) d = -known;

    engine::CapsuleCollider* capsule = h->bodyCapsule.get();
    engine::Transform* hips = h->hipsTarget ? h->hipsTarget->hips.bone->transform.get() : nullptr;
    Vector3 normal;
    // Without a body capsule (or a direction to look in) there is nothing to cast.
    if (capsule && hips && d != Vector3::zero) {
        const float r = capsule->radius();
        const Vector3 c = hips->position() + capsule->center();
        const Vector3 half = h->up() * ((capsule->height() - r) * 0.5f);
        const Vector3 back = d * (r + kBackOff);
        // The start lies r + 0.2 behind the body and the cast runs r + 0.3 plus one step of
        // movement, so it reaches 0.1 m plus that step past the body. At 1 m/s, a 0.02 s step and
        // r = 0.2, that is 0.52 m cast from 0.4 m behind.
        const float distance = v.magnitude() * engine::Time::fixedDeltaTime() + r + 0.3f;
        if (CapsulecastAllNormal(c + half - back, c - half - back, r, d, distance, normal)) return normal;
    }
    // After a miss, a known normal is kept; with none known, movement along (1,0,0) gives
    // (-1,0,0).
    if (known == Vector3::zero || Vector3::Angle(known, d) < 90.0f) return -d;
    return known;
}

bool HumanoidCollisionHandler::CapsulecastAllNormal(const Vector3& top, const Vector3& bottom, float radius,
                                                    const Vector3& direction, float maxDistance, Vector3& normal) {
    // Takes the first usable hit in the order the cast returns them, without sorting by distance;
    // `normal` is written only when the result is true.
    for (const engine::RaycastHit& hit : engine::Physics::CapsuleCastAll(
             top, bottom, radius, direction, maxDistance, kCastLayers, engine::QueryTriggerInteraction::Ignore)) {
        // A point of zero marks a shape that overlapped the capsule at the start.
        if (!hit.collider || hit.collider->isTrigger() || hit.point == Vector3::zero) continue;
        normal = hit.normal;
        return true;
    }
    return false;
}

} // namespace Kardel::Humanoid
