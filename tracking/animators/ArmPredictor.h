#pragma once
// A placeholder arm sensor: without a tracker it writes nothing.
#include "avatar/neighbours/Sensor.h"

namespace Kardel::Humanoid {

class ArmPredictor : public ArmSensor {
public:
    Tracker::Status status() const override { return Tracker::Status::Tracking; }
    void SetStatus(Tracker::Status) override {}
};

} // namespace Kardel::Humanoid
