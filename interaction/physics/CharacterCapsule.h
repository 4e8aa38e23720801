#pragma once
// Shows a character controller's capsule: sizes its object so that a capsule
// shape of diameter 1 and height 2 on it matches the nearest controller at or
// above it.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class CharacterController;
}

namespace Kardel::Humanoid {

class CharacterCapsule : public engine::Behaviour {
    VQ_TYPE(CharacterCapsule, engine::Behaviour)

public:
    engine::Ref<engine::CharacterController> characterController;

    void Start() override;
    void Update() override;
};

} // namespace Kardel::Humanoid
