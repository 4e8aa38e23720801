/*
 * Lets scene events move the object they are bound to. The continuous movers scale their input by
 * a speed and the frame time, so they are meant to be called each frame; the dash and the
 * teleports each need a single call.
 */
#include "interaction/movement/Transportation.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "interaction/movement/TransformMovements.h"

namespace Kardel {

VQ_DEFINE_TYPE(Transportation)

void Transportation::Register(engine::TypeInfo& type) {
    // Teleport is registered twice, with and without a position; the casts select the overload.
    type.Field("forwardSpeed", &Transportation::forwardSpeed)
        .Field("sidewardSpeed", &Transportation::sidewardSpeed)
        .Field("rotationalSpeed", &Transportation::rotationalSpeed)
        .Method("MoveForward", &Transportation::MoveForward)
        .Method("MoveSideward", &Transportation::MoveSideward)
        .Method("Rotate", &Transportation::Rotate)
        .Method("Dash", &Transportation::Dash)
        .Method("Teleport", static_cast<void (Transportation::*)(engine::Vector3)>(&Transportation::Teleport))
        .Method("Teleport", static_cast<void (Transportation::*)()>(&Transportation::Teleport));
}

// With speed 1, z = 0.5 and a frame of 0.02 s the step is 0.01 m; a negative z goes backwards.
void Transportation::MoveForward(float z) {
    TransformMovements::MoveForward(*transform(), forwardSpeed * z * engine::Time::deltaTime());
}

void Transportation::MoveSideward(float x) {
    TransformMovements::MoveSidewards(*transform(), sidewardSpeed * x * engine::Time::deltaTime());
}

// At the default 60 degrees/s, an input of 1 turns 1.2 degrees in a 0.02 s frame.
void Transportation::Rotate(float angularSpeed) {
    TransformMovements::Turn(*transform(), rotationalSpeed * angularSpeed * engine::Time::deltaTime());
}

void Transportation::Dash(engine::Vector3 targetPosition) {
    StartCoroutine(TransformMovements::DashCoroutine(*transform(), targetPosition));
}

void Transportation::Teleport(engine::Vector3 targetPosition) { transform()->SetPosition(targetPosition); }

// Neither forwardSpeed nor the frame time affects this step.
void Transportation::Teleport() { TransformMovements::MoveForward(*transform(), 1.0f); }

} // namespace Kardel
