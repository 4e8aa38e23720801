#pragma once
// The spin rig of the "Spin" view: turns its object about its own vertical
// axis in the physics step. The view manager switches it on and off.
#include "engine/core/Behaviour.h"

class RotateCamAround : public engine::Behaviour {
    VQ_TYPE(RotateCamAround, engine::Behaviour)

public:
    static constexpr float kDegreesPerSecond = -20.0f;
    void FixedUpdate() override;
};
