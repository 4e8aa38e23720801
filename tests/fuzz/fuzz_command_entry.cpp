// The command entry's read of a keyword and its record: "Keyword: <JSON>",
// as the page or a list hands it over; the keyword's route reads the record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/commands/CommandRoutes.h"
#include "core/commands/ParametersHelper.h"
#include "engine/core/Debug.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t colon = input.find(':');
    if (colon == std::string_view::npos) return 0;
    std::string_view keyword = input.substr(0, colon);
    std::string_view text = input.substr(colon + 1);
    if (const CommandRoute* route = CommandRoutes::Find(keyword); route && route->read) {
        engine::JsonRead<AbstractParameter> read = route->read(text);
        if (read.ok() != (read.record != nullptr || engine::JsonRecord::IsBlank(text))) __builtin_trap();
    }
    ParametersHelper::GetObjectType(text);
    return 0;
}
