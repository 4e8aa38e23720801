/*
 * Exchanges datagrams between test sockets over IPv4. The constructor binds, then reads the bound
 * address back into address_, including the port actually in use; SendTo takes its destination
 * from that field of the other socket.
 */
#include "engine/net/support/UdpSocket.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nettest {

UdpSocket::UdpSocket(const std::string& address) {
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    address_.sin_family = AF_INET;
    inet_pton(AF_INET, address.c_str(), &address_.sin_addr);
    bind(fd_, reinterpret_cast<sockaddr*>(&address_), sizeof address_);
    socklen_t length = sizeof address_;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address_), &length);
}

UdpSocket::~UdpSocket() {
    if (fd_ >= 0) close(fd_);
}

void UdpSocket::SendTo(const UdpSocket& to, const std::vector<uint8_t>& bytes) const {
    sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to.address_), sizeof to.address_);
}

std::vector<std::pair<uint16_t, std::vector<uint8_t>>> UdpSocket::Receive(int waitMs) const {
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> out;
    pollfd p{fd_, POLLIN, 0};
    while (poll(&p, 1, waitMs) > 0) {
        // Larger than any UDP payload over IPv4, so no datagram is cut short.
        std::vector<uint8_t> buffer(65536);
        sockaddr_in from{};
        socklen_t length = sizeof from;
        ssize_t n = recvfrom(fd_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (n < 0) break;
        buffer.resize(static_cast<size_t>(n));
        out.emplace_back(ntohs(from.sin_port), std::move(buffer));
        // The caller's wait applies to the first datagram; later ones get 20 ms each, so a burst
        // is collected without a long wait at its end.
        waitMs = 20;
    }
    return out;
}

} // namespace nettest
