#pragma once
// What the fuzz targets of the scripted devices' readers share: on any text a
// reader either refuses with its reason or gives steps in time order, each
// time a finite number; the target checks the rest of each step.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

inline void CheckFinite(float v) {
    if (!std::isfinite(v)) std::abort();
}

// `read(text, error)` gives the script or nothing; `checkStep(step)` aborts on a value it must not hold.
template <class Read, class CheckStep>
int CheckScript(const uint8_t* data, size_t size, Read read, CheckStep checkStep) {
    std::string error;
    auto script = read(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!script) {
        if (error.empty()) std::abort();
        return 0;
    }
    float previous = 0.0f;
    for (const auto& step : script->steps) {
        CheckFinite(step.at);
        if (step.at < previous) std::abort();
        previous = step.at;
        checkStep(step);
    }
    return 0;
}

} // namespace fuzz
