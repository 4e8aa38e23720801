/*
 * Normalises a ray's direction on construction and joins its two vectors into one string.
 */
#include "engine/math/Ray.h"

namespace engine {

Ray::Ray(const Vector3& origin_, const Vector3& direction_) : origin(origin_), direction(direction_.normalized()) {}

std::string Ray::ToString() const { return "Origin: " + origin.ToString() + ", Dir: " + direction.ToString(); }

} // namespace engine
