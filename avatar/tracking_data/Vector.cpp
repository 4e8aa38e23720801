#include "avatar/tracking_data/Vector.h"

#include <cmath>

namespace Kardel::Humanoid::Tracking {

float Vector::Magnitude(const Vector& a) { return std::sqrt(SqrMagnitude(a)); }

Vector Vector::Normalize(const Vector& v) {
    float m = Magnitude(v);
    return m > 0.00001f ? v / m : zero;
}

} // namespace Kardel::Humanoid::Tracking
