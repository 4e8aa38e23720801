#include "interaction/movement/Transport.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Kardel {

using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

namespace {
// Walks forward until within the arrival distance of the target, past it,
// stalled or out of time, and ends on the target: the turn before the walk
// may stop short of the exact heading, so the walk can pass beside it.
engine::Routine WalkAhead(Ref<Transform> moved, Vector3 targetPosition, float maxSpeed) {
    if (!moved) co_return;
    float distance = Vector3::Distance(moved->position(), targetPosition);
    const float deadline =
        engine::Time::time() + (maxSpeed > 0.0f ? distance / maxSpeed : 0.0f) + Transport::kTimeSlack;
    float closest = distance;
    float closestAt = engine::Time::time();
    for (;;) {
        if (!moved) co_return;
        distance = Vector3::Distance(moved->position(), targetPosition);
        if (distance <= Transport::kArrivalDistance) {
            moved->SetPosition(targetPosition);
            co_return;
        }
        const float now = engine::Time::time();
        if (distance < closest) {
            closest = distance;
            closestAt = now;
        }
        const bool passed = Vector3::Dot(targetPosition - moved->position(), moved->forward()) < 0.0f;
        if (passed || now - closestAt > Transport::kStallTime || now > deadline) {
            moved->SetPosition(targetPosition);
            co_return;
        }
        moved->SetPosition(moved->position() + moved->forward() * (maxSpeed * engine::Time::deltaTime()));
        co_yield engine::WaitForEndOfFrame{};
    }
}
} // namespace

engine::Routine Transport::DashCoroutine(Transform& transform, Vector3 targetPosition, float duration, float minSpeed) {
    Ref<Transform> moved(&transform);
    float d = Vector3::Distance(transform.position(), targetPosition - transform.forward() * 0.5f);
    if (minSpeed > 0.0f && d < minSpeed / 0.1f) duration = d / minSpeed;
    const Vector3 start = transform.position();
    float elapsed = 0.0f;
    float t = 0.0f;
    for (;;) {
        if (!moved) co_return;
        if (t >= 1.0f) {
            moved->SetPosition(targetPosition);
            co_return;
        }
        moved->SetPosition(Vector3::Lerp(start, targetPosition, t));
        moved->LookAt(targetPosition, Vector3::up);
        elapsed += engine::Time::deltaTime();
        t = duration > 0.0f ? elapsed / duration : 1.0f;
        co_yield engine::WaitForEndOfFrame{};
    }
}

engine::Routine Transport::LookAt(Transform& transform, Vector3 targetPosition, float rotationSpeed) {
    Vector3 direction = targetPosition - transform.position();
    if (direction.sqrMagnitude() == 0.0f) co_return;
    co_yield RotateTo(transform, Quaternion::LookRotation(direction, Vector3::up), rotationSpeed);
}

engine::Routine Transport::RotateTo(Transform& transform, Quaternion targetRotation, float rotationSpeed) {
    Ref<Transform> turned(&transform);
    for (;;) {
        if (!turned) co_return;
        const float allowance = rotationSpeed * engine::Time::deltaTime();
        turned->SetRotation(Quaternion::RotateTowards(turned->rotation(), targetRotation, allowance));
        const float remaining = Quaternion::Angle(turned->rotation(), targetRotation);
        co_yield engine::WaitForFixedUpdate{};
        // No final snap: the heading may stay up to one allowance short; a
        // speed of zero would never arrive. A step of no time (the first
        // frame, paused time) turns nothing and the turn goes on at the next.
        if (remaining == 0.0f || rotationSpeed <= 0.0f) co_return;
        if (allowance > 0.0f && remaining <= allowance) co_return;
    }
}

engine::Routine Transport::WalkCoroutine(Transform& transform, Vector3 targetPosition, float maxSpeed) {
    Ref<Transform> moved(&transform);
    co_yield LookAt(transform, targetPosition, kTurnSpeed);
    co_yield WalkAhead(moved, targetPosition, maxSpeed);
}

engine::Routine Transport::WalkCoroutine(Transform& transform, Vector3 targetPosition, Quaternion targetRotation,
                                         float maxSpeed) {
    Ref<Transform> moved(&transform);
    co_yield LookAt(transform, targetPosition, kTurnSpeed);
    co_yield WalkAhead(moved, targetPosition, maxSpeed);
    if (moved) co_yield RotateTo(*moved, targetRotation, kTurnSpeed);
}

} // namespace Kardel
