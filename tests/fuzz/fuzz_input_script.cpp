// The input script reader on any text: it may refuse, but what it takes holds
// only numbers a float holds, steps in time order and known fingers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/input/InputScript.h"
#include "tests/fuzz/ScriptFuzz.h"

using fuzz::CheckFinite;

// Installs a sink that discards log text before any input runs, keeping refused scripts from
// filling the fuzzer's output.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Refusals, finite step times and their order are checked by CheckScript; the second lambda
    // sees one accepted step at a time.
    return fuzz::CheckScript(
        data, size, [](std::string_view text, std::string& error) { return engine::InputScript::Read(text, error); },
        [](const auto& step) {
            for (const auto& [name, value] : step.axes) CheckFinite(value);
            for (const auto& axis : step.joystickAxes) {
                CheckFinite(axis.value);
                // Joysticks and axes both count from 1, up to 4 and 28, so a zero for either is as
                // wrong as a number too high.
                if (axis.joystick < 1 || axis.joystick > 4 || axis.axis < 1 || axis.axis > 28) std::abort();
            }
            if (step.mousePosition) {
                CheckFinite(step.mousePosition->x);
                CheckFinite(step.mousePosition->y);
            }
            for (const auto& touch : step.touches) {
                if (touch.finger < 0) std::abort();
                // Position and delta are optional independently of each other, so each is tested
                // for a value before it is read.
                for (const auto& v : {touch.position, touch.delta})
                    if (v) {
                        CheckFinite(v->x);
                        CheckFinite(v->y);
                    }
            }
        });
}
