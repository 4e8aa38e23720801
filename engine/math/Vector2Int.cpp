/*
 * Formats an integer vector as its two components in parentheses.
 */
#include "engine/math/Vector2Int.h"

namespace engine {

std::string Vector2Int::ToString() const { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

} // namespace engine
