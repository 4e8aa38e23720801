#pragma once

#include <string>

#include "engine/math/Vector3.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction{0.0f, 0.0f, 1.0f};

    constexpr Ray() = default;
    // direction is normalised (zero stays zero).
    Ray(const Vector3& origin_, const Vector3& direction_);

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
    std::string ToString() const;
};

} // namespace engine
