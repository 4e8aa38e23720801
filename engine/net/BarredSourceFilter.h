#pragma once
// A socket filter that drops, in the kernel, every datagram from a barred
// address but those from the ports of its live connections, and those from
// single muted ports of other addresses. A barred flood then costs the
// server nothing and crowds no one out of the socket's buffer: on loopback
// the sender's own system call runs the filter. Addresses past what one
// program holds are left to the caller's own check.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>

namespace engine::net {

class BarredSourceFilter {
public:
    static constexpr size_t kMaxAddresses = 64;
    static constexpr size_t kMaxPortsPerAddress = 200;

    explicit BarredSourceFilter(int socket) : socket_(socket) {}

    struct Source {
        bool barred = false;      // all its ports dropped but `ports`
        std::set<uint16_t> ports; // barred: let through; otherwise: dropped
    };
    // By IPv4 address (host order). False, with the kernel keeping the last
    // program, if it was refused.
    bool Set(const std::map<uint32_t, Source>& sources);
    size_t addresses() const { return addresses_; }

private:
    int socket_;
    size_t addresses_ = 0; // in the program now
};

} // namespace engine::net
