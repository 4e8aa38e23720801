#pragma once
// For scene objects that want to know when a hand's trigger colliders begin
// and stop overlapping them. The hand physics looks the component up on the
// collider's object (its body's object when it has one).
namespace engine {
class Collider;
}

namespace Kardel::Humanoid {

class HandTarget;

class IHandTriggerEvents {
public:
    virtual ~IHandTriggerEvents() = default;
    virtual void OnHandTriggerEnter(HandTarget* handTarget, engine::Collider* collider) = 0;
    virtual void OnHandTriggerExit(HandTarget* handTarget, engine::Collider* collider) = 0;
};

} // namespace Kardel::Humanoid
