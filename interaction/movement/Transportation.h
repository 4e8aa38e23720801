#pragma once
// The movers offered to scene-bound events of the object's own transform.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace Kardel {

class Transportation : public engine::Behaviour {
    VQ_TYPE(Transportation, engine::Behaviour)

public:
    Transportation() : engine::Behaviour(false) {}
    Transportation(const Transportation& other) = default;

    float forwardSpeed = 1.0f;     // m/s
    float sidewardSpeed = 1.0f;    // m/s
    float rotationalSpeed = 60.0f; // degrees/s

    // Scaled by the speed and the frame time.
    virtual void MoveForward(float z);
    virtual void MoveSideward(float x);
    virtual void Rotate(float angularSpeed);
    void Dash(engine::Vector3 targetPosition);
    void Teleport(engine::Vector3 targetPosition);
    // One metre ahead, at once.
    void Teleport();

    static void Register(engine::TypeInfo& type);
};

} // namespace Kardel
