#pragma once
// Swings a kinematic body to and fro along a world axis around where it
// started: offset = sin(time × speed) × range.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
}

class KinematicMovements : public engine::Behaviour {
    VQ_TYPE(KinematicMovements, engine::Behaviour)

public:
    KinematicMovements() = default;
    KinematicMovements(const KinematicMovements& other) = default;

    bool translationX = false;
    bool translationY = false;
    bool translationZ = false;
    float range = 1.0f; // metres
    float speed = 2.0f; // radians per second
    engine::Ref<engine::Rigidbody> rb;
    engine::Vector3 startPosition; // world

    void Awake() override;
    void FixedUpdate() override;

    void RemapReferences(const engine::ObjectRemap& remap) override;
    static void Register(engine::TypeInfo& type);
};
