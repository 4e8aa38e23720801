#pragma once
// Angle utilities on the tracking layer's values. Normalised angles lie in
// (-180, 180]: -180 becomes 180. Clamping normalises first; a NaN bound
// clamps nothing on its side. Non-finite angles come back unchanged.
#include "avatar/tracking_data/Vector.h"

namespace Kardel::Humanoid::Tracking {

struct Angle {
    static float Normalize(float angle);
    static float Clamp(float angle, float min, float max);
};

struct Angles {
    static Vector Normalize(const Vector& angles);
    // Each component within its own min and max.
    static Vector Clamp(const Vector& angles, const Vector& min, const Vector& max);
};

} // namespace Kardel::Humanoid::Tracking
