#pragma once
// Body contacts of a local avatar with physics, on its hips bone: any contact
// or overlap of the body's colliders sets the avatar's `triggerEntered`, and
// a capsule cast along the body's movement finds the normal of the surface
// met (`hitNormal`), which the avatar's physics step uses to stop movement
// into it. Trigger colliders (voice and booth zones) are no body contacts.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace Kardel::Humanoid {

class HumanoidControl;

class HumanoidCollisionHandler : public engine::Behaviour {
    VQ_TYPE(HumanoidCollisionHandler, engine::Behaviour)

public:
    // Every layer but 2, the one that casts ignore.
    static constexpr int kCastLayers = -5;
    // How far behind the body the cast starts, beyond one capsule radius, metres.
    static constexpr float kBackOff = 0.2f;

    engine::Ref<HumanoidControl> humanoid;

    // The humanoid is the one on the hips' avatar root, when not set already.
    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

private:
    void ContactRule(engine::Collider* other);
    void ContactEnd(engine::Collider* other);
    engine::Vector3 DetermineHitNormal(const engine::Vector3& velocity);
    static bool CapsulecastAllNormal(const engine::Vector3& top, const engine::Vector3& bottom, float radius,
                                     const engine::Vector3& direction, float maxDistance, engine::Vector3& normal);
};

} // namespace Kardel::Humanoid
