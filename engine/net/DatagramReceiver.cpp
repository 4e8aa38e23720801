/*
 * Next serves datagrams from a batch already read and calls recvmmsg again only when next_ reaches
 * filled_. Each slot has its own stretch of buffer_, its own header and its own sender address,
 * which stay as they are until the refill.
 */
#include "engine/net/DatagramReceiver.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>

namespace engine::net {

DatagramReceiver::DatagramReceiver(int socket, size_t batch)
    : socket_(socket), batch_(std::max<size_t>(1, batch)), buffer_(batch_ * kMaxDatagram), parts_(batch_),
      from_(batch_), messages_(batch_) {}

int DatagramReceiver::Next(sockaddr_in& from, const iovec& into) {
    while (true) {
        if (next_ == filled_) {
            for (size_t i = 0; i < batch_; ++i) {
                parts_[i] = {buffer_.data() + i * kMaxDatagram, kMaxDatagram};
                // Rebuilt before each call, because the kernel writes the name length and flags
                // back into the headers.
                messages_[i] = mmsghdr{};
                msghdr& h = messages_[i].msg_hdr;
                h.msg_name = &from_[i];
                h.msg_namelen = sizeof from_[i];
                h.msg_iov = &parts_[i];
                h.msg_iovlen = 1;
            }
            int r = recvmmsg(socket_, messages_.data(), static_cast<unsigned>(batch_), MSG_DONTWAIT, nullptr);
            // Reset before the checks, so pending() is false after an error or an empty read.
            next_ = filled_ = 0;
            if (r < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
            if (r == 0) return 0;
            filled_ = static_cast<size_t>(r);
        }
        size_t i = next_++;
        // A datagram larger than any the protocol sends is not worth reading.
        if (messages_[i].msg_hdr.msg_flags & MSG_TRUNC) {
            ++truncated_;
            continue;
        }
        // A smaller target gets only the beginning of the datagram, and the rest is lost.
        size_t length = std::min<size_t>(messages_[i].msg_len, into.iov_len);
        std::memcpy(into.iov_base, parts_[i].iov_base, length);
        from = from_[i];
        return static_cast<int>(length);
    }
}

} // namespace engine::net
