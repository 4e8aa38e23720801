#include "avatar/tracking_data/Angle.h"

#include <cmath>

namespace Kardel::Humanoid::Tracking {

float Angle::Normalize(float angle) {
    // fmod in place of adding or subtracting 360 in a loop, which never ends
    // for infinite or very large angles; NaN and infinity pass unchanged.
    if (!std::isfinite(angle)) return angle;
    float r = std::fmod(angle, 360.0f);
    if (r <= -180.0f) r += 360.0f;
    if (r > 180.0f) r -= 360.0f;
    return r;
}

float Angle::Clamp(float angle, float min, float max) {
    angle = Normalize(angle);
    if (angle < min) return min;
    if (angle > max) return max;
    return angle;
}

Vector Angles::Normalize(const Vector& a) {
    return {Angle::Normalize(a.x), Angle::Normalize(a.y), Angle::Normalize(a.z)};
}

Vector Angles::Clamp(const Vector& a, const Vector& min, const Vector& max) {
    return {Angle::Clamp(a.x, min.x, max.x), Angle::Clamp(a.y, min.y, max.y), Angle::Clamp(a.z, min.z, max.z)};
}

} // namespace Kardel::Humanoid::Tracking
