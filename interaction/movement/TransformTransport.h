#pragma once
#include "engine/math/Vector3.h"
#include "interaction/movement/MovementType.h"

namespace engine {
class Transform;
}

namespace Kardel {

struct TransformTransport {
    // Teleports at once; a dash or walk runs on the first behaviour component
    // of the transform's object (logged and nothing moves without one).
    static void MoveTo(engine::Transform& transform, const engine::Vector3& position, MovementType movementType);
};

} // namespace Kardel
