#pragma once
// While the room client copies a template, the views of the copy pick their
// numbers from here, in pre-order, before any component of the copy wakes.
#include <cstdint>
#include <vector>

namespace engine {
class RoomClient;
namespace detail {

struct PendingViews {
    RoomClient* client = nullptr;
    const std::vector<uint32_t>* numbers = nullptr;
    size_t next = 0;
    int owner = 0;
    uint8_t group = 0;
};

extern PendingViews* gPendingViews;

} // namespace detail
} // namespace engine
