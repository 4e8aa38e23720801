/*
 * Gives the math tests comparisons with a tolerance whose results go into EXPECT_TRUE, so that a
 * failure prints both values. The expected value goes first, as the message labels them by
 * position.
 */
#pragma once

#include <cmath>
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::test {

// Each axis is compared on its own. A NaN fails the comparison and is reported as a mismatch.
inline testing::AssertionResult Near(const Vector3& expected, const Vector3& actual, float tol = 1e-4f) {
    if (std::fabs(expected.x - actual.x) <= tol && std::fabs(expected.y - actual.y) <= tol &&
        std::fabs(expected.z - actual.z) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "expected " << expected.ToString(6) << " got " << actual.ToString(6);
}

// Same rotation (q and -q are the same rotation).
inline testing::AssertionResult SameRotation(const Quaternion& expected, const Quaternion& actual, float tol = 1e-4f) {
    // Both must be unit quaternions, as nothing is normalized here. The dot product is then the
    // cosine of half the angle between them, so 1e-4 admits about 1.6 degrees.
    float d = std::fabs(Quaternion::Dot(expected, actual));
    if (d >= 1.0f - tol) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "expected " << expected.ToString() << " got " << actual.ToString();
}

} // namespace engine::test
