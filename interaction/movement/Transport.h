#pragma once
// Routines that turn and walk a transform, and a dash of a given duration.
// The caller starts them on a component of its own, or yields them.
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace Kardel {

struct Transport {
    static constexpr float kArrivalDistance = 0.03f; // m
    static constexpr float kTurnSpeed = 60.0f;       // degrees per second
    // A walk also ends once its distance has not shrunk for this long, and
    // after distance / speed plus the slack.
    static constexpr float kStallTime = 1.0f; // s
    static constexpr float kTimeSlack = 2.0f; // s

    // A dash facing its target; shorter ones than minSpeed / 0.1 take distance / minSpeed.
    static engine::Routine DashCoroutine(engine::Transform& transform, engine::Vector3 targetPosition, float duration,
                                         float minSpeed);
    static engine::Routine LookAt(engine::Transform& transform, engine::Vector3 targetPosition, float rotationSpeed);
    // Stops within one step's allowance of the target rotation.
    static engine::Routine RotateTo(engine::Transform& transform, engine::Quaternion targetRotation,
                                    float rotationSpeed);
    static engine::Routine WalkCoroutine(engine::Transform& transform, engine::Vector3 targetPosition, float maxSpeed);
    static engine::Routine WalkCoroutine(engine::Transform& transform, engine::Vector3 targetPosition,
                                         engine::Quaternion targetRotation, float maxSpeed);
};

} // namespace Kardel
