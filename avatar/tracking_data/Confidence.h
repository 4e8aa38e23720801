#pragma once
// How sure a position, rotation or length is, each 0 (no knowledge) to 1.
// Common scale: 0.2 procedural animation, 0.5 a pose from a plain transform,
// 0.9 hand tracking, 0.99 a position-tracked headset or controller.
namespace Kardel::Humanoid::Tracking {

struct Confidence {
    static constexpr float degradationPerFrame = -0.01f;
    static const Confidence none;

    float position = 0.0f;
    float rotation = 0.0f;
    float length = 0.0f;

    // Each lowered by 0.01, then clamped into [0, 1].
    void Degrade();
};

inline constexpr Confidence Confidence::none{};

} // namespace Kardel::Humanoid::Tracking
