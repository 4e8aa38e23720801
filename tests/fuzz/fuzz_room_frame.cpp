// The room server's frame decoder: one ENet packet from a client. A frame that
// decodes encodes again to a frame that decodes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/net/Protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto message = engine::net::DecodeClientMessage(std::span<const uint8_t>(data, size), &error);
    if (!message) return 0;
    std::vector<uint8_t> again = engine::net::Encode(*message);
    if (!engine::net::DecodeClientMessage(again)) __builtin_trap();
    return 0;
}
