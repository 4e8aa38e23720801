#pragma once
// Small moves of a transform along its own axes, and the dash: a slide of at
// most a tenth of a second to a target, run as a routine by the caller.
#include "core/services/InteractionServices.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace Kardel {

struct TransformMovements {
    static constexpr float minSpeedMps = 50.0f;             // m/s
    static constexpr float normalLerpTime = 0.1f;           // s
    static constexpr float minDistanceForNormalLerp = 5.0f; // m

    // The duration of the last dash started (5 s before any); per world.
    static float lerpTime();

    static void MoveForward(engine::Transform& transform, float z);
    static void MoveSidewards(engine::Transform& transform, float x);
    // Degrees about the transform's own up axis.
    static void Turn(engine::Transform& transform, float angle);
    static void Teleport(engine::Transform& transform, const engine::Vector3& targetPosition);
    // Each dash keeps the duration measured at its start, so a second dash
    // does not change the course of one already running.
    static engine::Routine DashCoroutine(engine::Transform& transform, engine::Vector3 targetPosition);

    // The movements as the avatar and the venue reach them.
    static ITransformMovements& Service();
};

} // namespace Kardel
