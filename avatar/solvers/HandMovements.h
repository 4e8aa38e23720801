#pragma once
// Connects a hand target to the hand physics of the interaction library.
// While playing, set-up detaches the avatar's hand bone from the forearm and
// hangs it under the humanoid as a kinematic rigid body on the "Humanoid"
// layer; before an avatar change it goes back under the forearm. At start
// the hand bone gets its hand-physics component, whose step runs once per
// physics step.
#include "avatar/solvers/Movements.h"

namespace engine {
class GameObject;
}

namespace Kardel::Humanoid {

class HandTarget;

class HandMovements : public Movements {
public:
    HandTarget* handTarget = nullptr;

    void Start(HumanoidControl* humanoid, HumanoidTarget* target) override;
    static void DetachHand(HandTarget* handTarget);
    // As DetachHand with the "Humanoid" layer's number given (below 1: the layer is kept).
    static void DetachHand(HandTarget* handTarget, int humanoidLayer);
    void ReattachHand();
    static void Update(HandTarget* handTarget);
    void HandUpdate() {}
    // The hand-physics step of one physics step.
    void FixedUpdate();
    // Every collider on the object and its active children.
    static void SetAllColliders(engine::Transform* transform, bool enabled);
    static void SetAllColliders(engine::GameObject* obj, bool enabled);
    // The hand rigid-body settings: mass 1, no drag, angular drag 10, no
    // gravity, kinematic, no interpolation, continuous speculative, centre of mass on the palm.
    static void SetRigidbodySettings(HandTarget* handTarget, engine::Rigidbody* rigidbody);
};

} // namespace Kardel::Humanoid
