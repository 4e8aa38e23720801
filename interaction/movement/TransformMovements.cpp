/*
 * Shifts and turns a transform along its own axes, and slides it to a target over several frames.
 * The plain moves take effect at once, while the dash is a routine that its caller has to start.
 * Service offers the teleport and the dash through an interface that forwards to the same static
 * functions.
 */
#include "interaction/movement/TransformMovements.h"

#include "engine/core/PerWorld.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Kardel {

using engine::Transform;
using engine::Vector3;

namespace {
struct DashState {
    float lerpTime = 5.0f;
};

// The qualified calls matter: an unqualified name would find the member itself and recurse without
// end.
struct Movements final : ITransformMovements {
    void Teleport(Transform& transform, const Vector3& goal) override { TransformMovements::Teleport(transform, goal); }
    engine::Routine DashCoroutine(Transform& transform, Vector3 goal) override {
        return TransformMovements::DashCoroutine(transform, goal);
    }
};
} // namespace

float TransformMovements::lerpTime() { return engine::PerWorld<DashState>().lerpTime; }

void TransformMovements::MoveForward(Transform& transform, float z) {
    transform.SetPosition(transform.position() + transform.forward() * z);
}

void TransformMovements::MoveSidewards(Transform& transform, float x) {
    transform.SetPosition(transform.position() + transform.right() * x);
}

void TransformMovements::Turn(Transform& transform, float angle) {
    if (angle == 0.0f) return;
    transform.Rotate(Vector3::up, angle, engine::Space::Self);
}

void TransformMovements::Teleport(Transform& transform, const Vector3& targetPosition) {
    transform.SetPosition(targetPosition);
}

engine::Routine TransformMovements::DashCoroutine(Transform& transform, Vector3 targetPosition) {
    // The routine outlives this call, so it holds a Ref and tests it after each wait, ending
    // quietly once the transform is gone.
    engine::Ref<Transform> moved(&transform);
    // Measured to the point half a metre short of the target.
    float d = Vector3::Distance(transform.position(), targetPosition - transform.forward() * 0.5f);
    // A measured 2 m takes 2 / 50 = 0.04 s. At 5 m both rules give 0.1 s, so there is no jump, and
    // longer dashes keep 0.1 s and become faster instead.
    float duration = d >= minDistanceForNormalLerp ? normalLerpTime : d / minSpeedMps;
    engine::PerWorld<DashState>().lerpTime = duration;
    const Vector3 start = transform.position();
    float elapsed = 0.0f;
    float t = 0.0f;
    for (;;) {
        if (!moved) co_return;
        // Tested before the Lerp so that the last step lands exactly on the target. With 0.04 s
        // and frames of 0.02 s, the passes place it at the start, halfway and on the target.
        if (t >= 1.0f) {
            moved->SetPosition(targetPosition);
            co_return;
        }
        moved->SetPosition(Vector3::Lerp(start, targetPosition, t));
        elapsed += engine::Time::deltaTime();
        // A duration of zero, when the target lies exactly half a metre ahead, would divide by
        // zero; t = 1 ends the dash on the next pass.
        t = duration > 0.0f ? elapsed / duration : 1.0f;
        co_yield engine::WaitForEndOfFrame{};
    }
}

ITransformMovements& TransformMovements::Service() {
    static Movements movements;
    return movements;
}

} // namespace Kardel
