#pragma once
// A probe on one side of the local avatar: a trigger that closes that walking
// direction while obstacles tagged "HumanoidCollidable" are inside it.
#include <vector>

#include "engine/core/Behaviour.h"

class HumanoidMovement;

class HumanoidCollider : public engine::Behaviour {
    VQ_TYPE(HumanoidCollider, engine::Behaviour)

public:
    enum class ColliderDirection { FRONT = 0, BACK = 1, LEFT = 2, RIGHT = 3 };
    static constexpr const char* kObstacleTag = "HumanoidCollidable";

    HumanoidCollider() = default;
    HumanoidCollider(const HumanoidCollider& other) = default;

    ColliderDirection colliderDirection = ColliderDirection::FRONT;

    // The four probes as children of the avatar root, named "<direction> Probe".
    static void AddProbes(engine::GameObject* humanoid);

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // Obstacles inside the probe now.
    int obstacleCount() const { return static_cast<int>(inside_.size()); }

    static void Register(engine::TypeInfo& type);

private:
    HumanoidMovement* Movement() const;
    void SetGate(bool open);
    // The gate reopens only when the last obstacle has left.
    std::vector<engine::Ref<engine::Collider>> inside_;
};
