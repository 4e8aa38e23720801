/*
 * Carries out a move in the way its movement type asks for. A teleport is done on return, while a
 * dash or walk has only been started and goes on over later frames, so callers cannot count on the
 * final position yet.
 */
#include "interaction/movement/TransformTransport.h"

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "interaction/movement/TransformMovements.h"
#include "interaction/movement/Transport.h"

namespace Kardel {

namespace {
// Returns the first behaviour in component order, or null when the object has none.
engine::Behaviour* FirstBehaviour(engine::GameObject* object) {
    for (const auto& c : object->components())
        if (engine::Behaviour* b = c->AsBehaviour()) return b;
    return nullptr;
}
} // namespace

void TransformTransport::MoveTo(engine::Transform& transform, const engine::Vector3& position,
                                MovementType movementType) {
    switch (movementType) {
    case MovementType::Teleport:
        transform.SetPosition(position);
        return;
    case MovementType::Dash:
    case MovementType::Walk: {
        // A static function cannot run a routine itself, so a behaviour on the moved object hosts
        // it.
        engine::Behaviour* host = FirstBehaviour(transform.gameObject());
        const bool dash = movementType == MovementType::Dash;
        if (!host) {
            engine::Debug::LogError(std::string(dash ? "Dash" : "Walk") +
                                    " is not possible because no behaviour component was found on transform " +
                                    transform.gameObject()->name);
            return;
        }
        // Walks go at 1 m/s: 4 m takes about 4 s, after the turn towards the target.
        if (dash)
            host->StartCoroutine(TransformMovements::DashCoroutine(transform, position));
        else
            host->StartCoroutine(Transport::WalkCoroutine(transform, position, 1.0f));
        return;
    }
    }
}

} // namespace Kardel
