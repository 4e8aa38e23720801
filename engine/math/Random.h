#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Process-wide pseudo random source (one shared generator, not thread-safe). The same seed
// reproduces the same sequence on every platform.
struct Random {
    static void InitState(int seed);
    // [min, maxExclusive); returns min when maxExclusive <= min.
    static int Range(int min, int maxExclusive);
    // [min, maxInclusive].
    static float Range(float min, float maxInclusive);
    // [0, 1] inclusive.
    static float value();
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
};

} // namespace engine
