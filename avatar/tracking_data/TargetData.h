#pragma once
// One tracked bone: the base of every target bone's target half.
#include "avatar/tracking_data/Confidence.h"
#include "avatar/tracking_data/Rotation.h"

namespace Kardel::Humanoid::Tracking {

class TargetData {
public:
    virtual ~TargetData() = default;

    Vector position;
    Rotation rotation = Rotation::identity;
    float length = 0.0f; // metres
    Confidence confidence;
    Vector startPosition;
};

} // namespace Kardel::Humanoid::Tracking
