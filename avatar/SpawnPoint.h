#pragma once
// Marks a place in a scene where something may appear.
#include "engine/core/Behaviour.h"

namespace Kardel {

class SpawnPoint : public engine::Behaviour {
    VQ_TYPE(SpawnPoint, engine::Behaviour)
};

} // namespace Kardel
