/*
 * Implements rounding, clamping, interpolation, angle and power-of-two helpers. The integer
 * conversions share SaturateToInt, and the angle functions build on DeltaAngle, which wraps
 * through Repeat.
 */
#include "engine/math/Mathf.h"

#include <climits>

namespace engine {

namespace {

int SaturateToInt(float f) {
    if (std::isnan(f)) return 0;
    // The bound is 2^31, as INT_MAX itself has no exact float. -2^31 does, so the lower test can
    // be strict.
    if (f >= 2147483648.0f) return INT_MAX;
    if (f < -2147483648.0f) return INT_MIN;
    return static_cast<int>(f);
}

} // namespace

float Mathf::Round(float f) {
    if (!std::isfinite(f)) return f;
    float r = std::floor(f);
    float diff = f - r;
    // 2.5 stays at the even 2, while 3.5 has floor 3, which is odd, and moves up to 4.
    if (diff > 0.5f || (diff == 0.5f && std::fmod(r, 2.0f) != 0.0f)) r += 1.0f;
    return r == 0.0f ? std::copysign(0.0f, f) : r;
}

int Mathf::RoundToInt(float f) { return SaturateToInt(Round(f)); }
int Mathf::FloorToInt(float f) { return SaturateToInt(std::floor(f)); }
int Mathf::CeilToInt(float f) { return SaturateToInt(std::ceil(f)); }
int Mathf::TruncToInt(float f) { return SaturateToInt(std::trunc(f)); }

// NaN passes through, and if min exceeds max the result is max.
float Mathf::Clamp(float value, float min, float max) {
    if (value < min) value = min;
    if (value > max) value = max;
    return value;
}

int Mathf::Clamp(int value, int min, int max) {
    if (value < min) value = min;
    if (value > max) value = max;
    return value;
}

float Mathf::Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Mathf::Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float Mathf::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float Mathf::InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

// Goes the short way and does not wrap: 350 to 10 at 0.5 gives 360.
float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // The goal is unwrapped first: 350 to 10 aims at 370, so a step of 5 gives 355.
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

bool Mathf::Approximately(float a, float b) {
    // Relative tolerance, with a tiny floor so that two zeros compare equal under the strict test.
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

// Floor makes negatives wrap upward: -30 over 360 gives 330. The clamp absorbs rounding error.
float Mathf::Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // With length 3, t = 4 folds back to 2.
    return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

bool Mathf::IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

int Mathf::NextPowerOfTwo(int value) {
    if (value <= 0 || value > (1 << 30)) return 0;
    // Subtracting one keeps exact powers unchanged. The shifts then fill every lower bit: 5
    // becomes 4, then 7, then 8.
    unsigned v = static_cast<unsigned>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);
}

} // namespace engine
