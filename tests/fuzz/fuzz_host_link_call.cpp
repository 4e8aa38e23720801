// The host link's request envelope: the body of a call from the page.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/io/HostLink.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetSink([](engine::LogType, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view body(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto call = engine::HostLink::ReadCall(body, &error);
    if (!call && error.empty()) __builtin_trap(); // every refusal says why
    return 0;
}
