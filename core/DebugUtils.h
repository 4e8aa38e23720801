#pragma once
#include "engine/math/Vector3.h"

struct DebugUtils {
    // Three magenta lines of length 4 centred on the point along up, forward
    // and right, shown for 10 seconds in the debug view.
    static void DrawXAt(const engine::Vector3& position);
};
