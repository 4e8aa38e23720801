#pragma once
// A pawn hand's engine-XR controller sensor: while XR is on, the hand takes
// the pose of its side's hand node in the pawn's tracking space (AnySide
// reads the right hand).
#include "avatar/neighbours/Sensor.h"

namespace Kardel {
class EngineTracker;
}

namespace Kardel::Pawn {

class EngineController : public ControllerSensor {
public:
    EngineController() { enabled = true; }

    Kardel::EngineTracker* tracker = nullptr;

    void Start(engine::Transform* targetTransform) override;
    void Update() override;
    void UpdateTargetTransform();
};

} // namespace Kardel::Pawn
