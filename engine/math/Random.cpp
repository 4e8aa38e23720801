/*
 * Draws random numbers and points from one Mersenne Twister that lives in a function-local static.
 * Integer ranges scale its raw 32-bit output, while float ranges go through value(). The sphere
 * and circle samplers reject points outside the shape, so each call advances the shared sequence
 * by a varying number of draws.
 */
#include "engine/math/Random.h"

#include <cstdint>
#include <random>

namespace engine {

namespace {

std::mt19937& Engine() {
    static std::mt19937 engine(5489u);
    return engine;
}

} // namespace

void Random::InitState(int seed) { Engine().seed(static_cast<std::uint32_t>(seed)); }

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Multiply-shift maps 32 random bits onto the range without library distributions, whose output
    // differs between standard libraries.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // For min 10 and maxExclusive 20 the span is 10, so a raw draw of 0x80000000 gives 5 and the
    // method returns 15.
    std::uint64_t r = (static_cast<std::uint64_t>(Engine()()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r));
}

float Random::Range(float min, float maxInclusive) { return min + (maxInclusive - min) * value(); }

float Random::value() { return static_cast<float>(static_cast<double>(Engine()()) / 4294967295.0); }

Vector3 Random::insideUnitSphere() {
    for (;;) {
        // Braces evaluate left to right, which fixes the order of draws for x, y and z.
        Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (v.sqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        float sqr = v.sqrMagnitude();
        // Near-zero vectors are redrawn, since dividing by their length is unstable or impossible.
        if (sqr > 1e-6f) return v / std::sqrt(sqr);
    }
}

} // namespace engine
