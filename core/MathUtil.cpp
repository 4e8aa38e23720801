/*
 * Stateless number helpers for wrapping, range tests, remapping and two-decimal rounding; feet and
 * metre conversion is passed on to UnitConversion.
 */
#include "core/MathUtil.h"

#include <cmath>

#include "core/UnitConversion.h"
#include "engine/math/NumberFormat.h"

int MathUtil::Modulo(int a, int m) {
    if (m == 0) return 0;
    // In 64 bits: (a rem m) + m overflows an int for moduli above half its range.
    const long long wide = m;
    // For a = -1 and m = 5 the first remainder is -1, adding 5 gives 4, and 4 rem 5 stays 4; a
    // plain remainder would have kept the -1.
    return static_cast<int>((static_cast<long long>(a) % wide + wide) % wide);
}

float MathUtil::Modulo(float a, float m) { return std::fmod(std::fmod(a, m) + m, m); }

float MathUtil::GetTrueAngle(float angle) {
    if (angle < 0.0f) return angle + 360.0f;
    if (angle >= 360.0f) return angle - 360.0f;
    return angle;
}

bool MathUtil::IsInRange(float value, float minimum, float maximum) { return minimum < value && value < maximum; }

engine::Vector3 MathUtil::GetTangent(const engine::Vector3& point) {
    engine::Vector3 tangent = engine::Vector3::Cross(point, engine::Vector3::up);
    // A point straight above the origin, such as (0, 2, 0), is parallel to up and gives a zero
    // product, hence the second axis.
    if (tangent.sqrMagnitude() == 0.0f) tangent = engine::Vector3::Cross(point, engine::Vector3::forward);
    return tangent;
}

float MathUtil::ConvertToTwoDecimalPoints(float value) {
    float out = value;
    // The rounding happens in the text: 1.239 is written as "1.24" and read back as 1.24.
    engine::NumberFormat::ParseFloat(engine::NumberFormat::Format(value, "0.##"), out);
    return out;
}

engine::Vector3 MathUtil::ConvertToTwoDecimalPoints(const engine::Vector3& value) {
    return {ConvertToTwoDecimalPoints(value.x), ConvertToTwoDecimalPoints(value.y), ConvertToTwoDecimalPoints(value.z)};
}

float MathUtil::ConvertToFeet(float meters) { return UnitConversion::MetersToFeet(meters); }
float MathUtil::ConvertToMeters(float feet) { return UnitConversion::FeetToMeters(feet); }

float MathUtil::KeepWithinLimit(float minimum, float maximum, float value) {
    // The excess is dropped: with limits 0 and 10, a value of 13 gives 0, not 3.
    if (value > maximum) return minimum;
    if (value < minimum) return maximum;
    return value;
}

float MathUtil::ScaledValue(float value, float currentMin, float currentMax, float newMin, float newMax) {
    // Linear remap without clamping: 5 from 0..10 into 0..100 is 5 * 100 / 10 + 0 = 50. The
    // current bounds must differ, as their distance is the divisor.
    return (value - currentMin) * (newMax - newMin) / (currentMax - currentMin) + newMin;
}
