#pragma once
// The physics of a pawn hand: its body follows the controller, kinematic
// while free and physical while it touches something; a joint does not make
// it physical. It keeps the hand's touched object.
#include "interaction/physics/HybridPhysics.h"

namespace Kardel::Pawn {

class PawnHand;

class ControllerPhysics : public HybridPhysics {
    VQ_TYPE(ControllerPhysics, HybridPhysics)

public:
    engine::Ref<PawnHand> controllerTarget;

    void Awake() override;
    void FixedUpdate() override;
    void UpdateKinematicRigidbody() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
};

} // namespace Kardel::Pawn
