#pragma once
// Whether a room server answers at an address: a client transport connects,
// says the protocol's hello and waits for the welcome. Used by instances that
// share one machine's room server instead of each starting its own.
#include <cstdint>
#include <string>

namespace engine::net {

enum class ProbeResult {
    Welcomed, // a room server that accepts us
    Refused,  // a room server that refuses us (another protocol or game version)
    Silent,   // nothing there that speaks the room protocol
};

ProbeResult ProbeRoomServer(const std::string& address, uint16_t port, const std::string& gameVersion,
                            int timeoutMs = 1500);

// True when nothing is bound to this UDP port on this address.
bool IsUdpPortFree(const std::string& address, uint16_t port);

} // namespace engine::net
