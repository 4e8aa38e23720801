#pragma once
#include "engine/math/Vector3.h"

struct MathUtil {
    // ((a rem m) + m) rem m: in [0, m) for m > 0. m == 0 gives 0 rather than a fault.
    static int Modulo(int a, int m);
    static float Modulo(float a, float m);
    // One step only: negative angles gain 360, angles of 360 or more lose 360.
    static float GetTrueAngle(float angle);
    // Both bounds excluded.
    static bool IsInRange(float value, float minimum, float maximum);

    // Cross product with up, or with forward when that is zero.
    static engine::Vector3 GetTangent(const engine::Vector3& point);
    // At most two decimals ("0.##") and read back.
    static float ConvertToTwoDecimalPoints(float value);
    static engine::Vector3 ConvertToTwoDecimalPoints(const engine::Vector3& value);
    static float ConvertToFeet(float meters);
    static float ConvertToMeters(float feet);
    // A wrap, not a clamp: above the maximum gives the minimum, below the minimum gives the maximum.
    static float KeepWithinLimit(float minimum, float maximum, float value);
    static float ScaledValue(float value, float currentMin, float currentMax, float newMin, float newMax);
};
