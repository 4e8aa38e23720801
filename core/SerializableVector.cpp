/*
 * Turns the stored components into three angles, each between the vector and the plane of the
 * other two axes; MatrixNum plays no part.
 */
#include "core/SerializableVector.h"

#include <cmath>

engine::Vector3 SerializableQuaternion::ToEulerAngles() const {
    constexpr float kDegrees = 57.29578f;
    return {std::atan(X / std::sqrt(Y * Y + Z * Z)) * kDegrees, std::atan(Y / std::sqrt(X * X + Z * Z)) * kDegrees,
            std::atan(Z / std::sqrt(X * X + Y * Y)) * kDegrees};
}
