#pragma once
// Who holds a UDP port on this machine. A socket bound with SO_REUSEPORT
// shares its port with any other such socket of the same user, in any process,
// and the kernel then splits the port's datagrams between them: two servers
// started at once may even be handed the same free port.
#include <cstdint>
#include <vector>

namespace engine::net {

// True when a socket other than `ours` (descriptors of this process) is bound
// to the UDP port. False when the kernel cannot tell.
bool UdpPortHeldByOthers(uint16_t port, const std::vector<int>& ours);

} // namespace engine::net
