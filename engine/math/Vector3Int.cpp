/*
 * Formats an integer vector as its three components in parentheses.
 */
#include "engine/math/Vector3Int.h"

namespace engine {

std::string Vector3Int::ToString() const {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + ")";
}

} // namespace engine
