#pragma once
// A plain UDP socket on a loopback address, for tests that look at single
// datagrams below ENet.
#include <cstdint>
#include <netinet/in.h>
#include <string>
#include <vector>

namespace nettest {

class UdpSocket {
public:
    explicit UdpSocket(const std::string& address = "127.0.0.1");
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    int fd() const { return fd_; }
    const sockaddr_in& address() const { return address_; }
    uint16_t port() const { return ntohs(address_.sin_port); }
    void SendTo(const UdpSocket& to, const std::vector<uint8_t>& bytes) const;
    // The datagrams that arrive within the wait, each with its sender's port.
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> Receive(int waitMs = 200) const;

private:
    int fd_ = -1;
    sockaddr_in address_{};
};

} // namespace nettest
