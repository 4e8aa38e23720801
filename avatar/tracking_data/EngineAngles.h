#pragma once
// The tracking layer's angle utilities on the engine's own values. Angles in
// degrees, normalised into (-180, 180] as Angle::Normalize does.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Kardel::Humanoid::Tracking {

struct EngineAngles {
    static float Normalize(float angle);
    static engine::Vector3 Normalize(const engine::Vector3& angles);
    // Normalised, then clamped; a NaN bound clamps nothing on its side.
    static float Clamp(float angle, float min, float max);
    // Per component, each between the min and max component of its axis.
    static engine::Vector3 Clamp(const engine::Vector3& angles, const engine::Vector3& min, const engine::Vector3& max);
    // b - a, normalised.
    static float Difference(float a, float b);
    // The unsigned angle, negated when the y of Cross(from, to) is below 0.
    static float SignedAngle(const engine::Vector3& from, const engine::Vector3& to);
    // The unsigned angle times the sign of from.y * to.x - from.x * to.y; zero counts as positive.
    static float SignedAngle(const engine::Vector2& from, const engine::Vector2& to);
};

} // namespace Kardel::Humanoid::Tracking
