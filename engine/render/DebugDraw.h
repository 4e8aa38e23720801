#pragma once
// Lines for the developer's debug view: kept for their duration in game time.
// Nothing draws them into captures.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

struct DebugLine {
    Vector3 start, end;
    Color color;
    double until; // game time
};

class DebugDraw {
public:
    static void DrawLine(const Vector3& start, const Vector3& end, const Color& color, float duration);
    // The lines still shown at the current game time.
    static std::vector<DebugLine> ActiveLines();
};

} // namespace engine
