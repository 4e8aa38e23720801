/*
 * Builds a classic BPF program from the address map and attaches it to the socket, or detaches it
 * when the map is empty. The program compares the source address with each entry, keeps the
 * datagram if none matches, and otherwise jumps to that address's block, which decides by the
 * source port.
 */
#include "engine/net/BarredSourceFilter.h"

#include <cerrno>
#include <cstring>
#include <linux/filter.h>
#include <sys/socket.h>
#include <vector>

#include "engine/core/Debug.h"

namespace engine::net {

namespace {

// A filter returns how many bytes to keep: this value keeps the whole datagram, 0 drops it.
constexpr uint32_t kKeep = 0xFFFFFFFFu;

sock_filter Statement(uint16_t code, uint32_t k) { return {code, 0, 0, k}; }
sock_filter Jump(uint16_t code, uint32_t k, uint8_t yes, uint8_t no) { return {code, yes, no, k}; }

} // namespace

bool BarredSourceFilter::Set(const std::map<uint32_t, Source>& sources) {
    if (sources.empty()) {
        int unused = 0;
        if (addresses_ > 0) setsockopt(socket_, SOL_SOCKET, SO_DETACH_FILTER, &unused, sizeof unused);
        addresses_ = 0;
        return true;
    }
    // For a UDP socket the program sees the UDP header at 0 and the IP header
    // through SKF_NET_OFF.
    std::vector<std::pair<uint32_t, const Source*>> taken;
    for (const auto& [address, source] : sources) {
        if (taken.size() == kMaxAddresses) break;
        // Conditional jump offsets are 8 bits wide, so the port list must stay short enough to
        // reach the block's last statement.
        if (source.ports.size() > kMaxPortsPerAddress) continue;
        taken.emplace_back(address, &source);
    }
    std::vector<sock_filter> program;
    // Offset 12 of the IPv4 header is the source address; the load gives it in host order, like
    // the map's keys.
    program.push_back(Statement(BPF_LD | BPF_W | BPF_ABS, static_cast<uint32_t>(SKF_NET_OFF + 12)));
    std::vector<size_t> jumps; // where each address's long jump is
    for (const auto& [address, ports] : taken) {
        // A match runs the long jump, anything else steps over it. BPF_JA takes a 32-bit offset,
        // and blocks can lie more than 255 statements away.
        program.push_back(Jump(BPF_JMP | BPF_JEQ | BPF_K, address, 0, 1));
        jumps.push_back(program.size());
        program.push_back(Statement(BPF_JMP | BPF_JA, 0));
    }
    program.push_back(Statement(BPF_RET | BPF_K, kKeep));
    for (size_t i = 0; i < taken.size(); ++i) {
        // Offsets count from the statement after the jump: with one address the jump is at 2 and
        // its block at 4, so k is 1.
        program[jumps[i]].k = static_cast<uint32_t>(program.size() - jumps[i] - 1);
        const Source& source = *taken[i].second;
        // The port: one of the listed ones ends at the last statement, any other at the one before.
        program.push_back(Statement(BPF_LD | BPF_H | BPF_ABS, 0));
        // With two ports the first jumps 2 ahead and the second 1, both landing on the last
        // return.
        uint8_t left = static_cast<uint8_t>(source.ports.size());
        for (uint16_t port : source.ports) program.push_back(Jump(BPF_JMP | BPF_JEQ | BPF_K, port, left--, 0));
        program.push_back(Statement(BPF_RET | BPF_K, source.barred ? 0 : kKeep));
        program.push_back(Statement(BPF_RET | BPF_K, source.barred ? kKeep : 0));
    }
    sock_fprog fprog{static_cast<unsigned short>(program.size()), program.data()};
    if (setsockopt(socket_, SOL_SOCKET, SO_ATTACH_FILTER, &fprog, sizeof fprog) != 0) {
        Debug::LogWarning(std::string("Network: the kernel refused the filter for barred addresses: ") +
                          std::strerror(errno));
        return false;
    }
    addresses_ = taken.size();
    return true;
}

} // namespace engine::net
