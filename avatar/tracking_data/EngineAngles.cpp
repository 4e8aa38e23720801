/*
 * Applies the tracking layer's angle rules to engine vectors by forwarding each component to
 * Angle, and adds signed differences and signed angles between directions.
 */
#include "avatar/tracking_data/EngineAngles.h"

#include "avatar/tracking_data/Angle.h"

namespace Kardel::Humanoid::Tracking {

float EngineAngles::Normalize(float angle) { return Angle::Normalize(angle); }

engine::Vector3 EngineAngles::Normalize(const engine::Vector3& a) {
    return {Normalize(a.x), Normalize(a.y), Normalize(a.z)};
}

float EngineAngles::Clamp(float angle, float min, float max) { return Angle::Clamp(angle, min, max); }

engine::Vector3 EngineAngles::Clamp(const engine::Vector3& a, const engine::Vector3& min, const engine::Vector3& max) {
    return {Clamp(a.x, min.x, max.x), Clamp(a.y, min.y, max.y), Clamp(a.z, min.z, max.z)};
}

// Takes the short way round: from 170 to -170 the raw -340 becomes 20.
float EngineAngles::Difference(float a, float b) { return Normalize(b - a); }

float EngineAngles::SignedAngle(const engine::Vector3& from, const engine::Vector3& to) {
    float angle = engine::Vector3::Angle(from, to);
    // Positive from (0, 0, 1) towards (1, 0, 0), where the cross product's y is 1.
    return engine::Vector3::Cross(from, to).y < 0.0f ? -angle : angle;
}

float EngineAngles::SignedAngle(const engine::Vector2& from, const engine::Vector2& to) {
    // Clockwise is positive: (0, 1) to (1, 0) gives 90.
    float sign = from.y * to.x - from.x * to.y >= 0.0f ? 1.0f : -1.0f;
    return engine::Vector2::Angle(from, to) * sign;
}

} // namespace Kardel::Humanoid::Tracking
