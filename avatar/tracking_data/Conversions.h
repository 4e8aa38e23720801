#pragma once
// Float to integer conversions of the avatar layer: toward zero like a cast,
// but saturating at the target type's range, and NaN gives 0 (a plain C++
// cast of such values is undefined).
#include <cmath>
#include <cstdint>
#include <limits>

namespace Kardel::Humanoid::Tracking {

template <class Int>
Int SaturatingCast(float value) {
    if (std::isnan(value)) return 0;
    float t = std::trunc(value);
    if (t <= static_cast<float>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    // The largest int32 is not representable as a float; compare against 2^31 and up.
    if (t >= static_cast<float>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return static_cast<Int>(t);
}

inline int32_t FloatToInt(float value) { return SaturatingCast<int32_t>(value); }
inline uint8_t FloatToByte(float value) { return SaturatingCast<uint8_t>(value); }

} // namespace Kardel::Humanoid::Tracking
