#pragma once
// Reads a UDP socket a batch at a time with recvmmsg and hands the datagrams
// out one by one: one system call for many datagrams when a busy socket
// holds them. Datagrams cut short by the buffer are skipped.
#include <cstddef>
#include <cstdint>
#include <netinet/in.h>
#include <sys/uio.h>
#include <vector>

namespace engine::net {

class DatagramReceiver {
public:
    static constexpr size_t kMaxDatagram = 4096;

    DatagramReceiver(int socket, size_t batch);

    // The next datagram, copied into `into` (up to its size) with where it
    // came from: its length, 0 when none is waiting, -1 on a socket error.
    int Next(sockaddr_in& from, const iovec& into);
    // Datagrams read from the socket and not handed out yet.
    bool pending() const { return next_ < filled_; }
    uint64_t truncated() const { return truncated_; }

private:
    int socket_;
    size_t batch_;
    std::vector<uint8_t> buffer_;
    std::vector<iovec> parts_;
    std::vector<sockaddr_in> from_;
    std::vector<mmsghdr> messages_;
    size_t next_ = 0, filled_ = 0;
    uint64_t truncated_ = 0;
};

} // namespace engine::net
