#include "engine/net/DatagramSender.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>

namespace engine::net {

namespace {

// Fewer than this many are not worth waking the other threads for.
constexpr size_t kParallelFrom = 64;
// The most one sendmmsg takes (the kernel's UIO_MAXIOV).
constexpr size_t kPerCall = 1024;
constexpr size_t kLanesPerThread = 4;

} // namespace

DatagramSender::DatagramSender(int socket, size_t threads) : socket_(socket) {
    threads = std::max<size_t>(1, threads);
    lanes_.resize(threads == 1 ? 1 : threads * kLanesPerThread);
    nextLane_ = lanes_.size();
    for (size_t i = 1; i < threads; ++i) workers_.emplace_back([this] { Work(); });
}

DatagramSender::~DatagramSender() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (auto& w : workers_) w.join();
}

void DatagramSender::Add(const sockaddr_in& to, const iovec* parts, size_t count) {
    Datagram d;
    d.to = to;
    d.offset = bytes_.size();
    for (size_t i = 0; i < count; ++i) {
        const auto* data = static_cast<const uint8_t*>(parts[i].iov_base);
        bytes_.insert(bytes_.end(), data, data + parts[i].iov_len);
    }
    d.length = bytes_.size() - d.offset;
    datagrams_.push_back(d);
}

void DatagramSender::Send() {
    if (datagrams_.empty()) return;
    if (workers_.empty() || datagrams_.size() < kParallelFrom) {
        auto& all = lanes_[0];
        all.resize(datagrams_.size());
        for (uint32_t i = 0; i < all.size(); ++i) all[i] = i;
        SendLane(all);
    } else {
        for (auto& lane : lanes_) lane.clear();
        for (uint32_t i = 0; i < datagrams_.size(); ++i) {
            const sockaddr_in& to = datagrams_[i].to;
            uint32_t key = (to.sin_addr.s_addr * 2654435761u) ^ (to.sin_port * 40503u);
            lanes_[key % lanes_.size()].push_back(i);
        }
        lanesDone_.store(0, std::memory_order_relaxed);
        nextLane_.store(0, std::memory_order_release);
        {
            std::lock_guard lock(mutex_);
            ++round_;
        }
        wake_.notify_all();
        TakeLanes();
        // Only lanes another thread is sending now are left.
        while (lanesDone_.load(std::memory_order_acquire) < lanes_.size()) std::this_thread::yield();
    }
    datagrams_.clear();
    bytes_.clear();
}

void DatagramSender::TakeLanes() {
    size_t lane;
    while ((lane = nextLane_.fetch_add(1, std::memory_order_acq_rel)) < lanes_.size()) {
        SendLane(lanes_[lane]);
        lanesDone_.fetch_add(1, std::memory_order_acq_rel);
    }
}

void DatagramSender::Work() {
    uint64_t seen = 0;
    while (true) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || round_ != seen; });
            if (stop_) return;
            seen = round_;
        }
        TakeLanes();
    }
}

void DatagramSender::SendLane(const std::vector<uint32_t>& indices) {
    if (indices.empty()) return;
    thread_local std::vector<mmsghdr> messages;
    thread_local std::vector<iovec> parts;
    messages.assign(indices.size(), mmsghdr{});
    parts.resize(indices.size());
    for (size_t i = 0; i < indices.size(); ++i) {
        Datagram& d = datagrams_[indices[i]];
        parts[i] = {bytes_.data() + d.offset, d.length};
        msghdr& h = messages[i].msg_hdr;
        h.msg_name = &d.to;
        h.msg_namelen = sizeof d.to;
        h.msg_iov = &parts[i];
        h.msg_iovlen = 1;
    }
    size_t at = 0;
    while (at < messages.size()) {
        auto count = static_cast<unsigned>(std::min(kPerCall, messages.size() - at));
        int r = sendmmsg(socket_, messages.data() + at, count, MSG_NOSIGNAL);
        calls_.fetch_add(1, std::memory_order_relaxed);
        if (r > 0) {
            at += static_cast<size_t>(r);
            sent_.fetch_add(static_cast<uint64_t>(r), std::memory_order_relaxed);
        } else if (r < 0 && errno == EINTR) {
            continue;
        } else {
            // A full send buffer or an unreachable peer: like a lost datagram,
            // which the reliable channel sends again.
            ++at;
            failed_.fetch_add(1, std::memory_order_relaxed);
        }
    }
}

} // namespace engine::net
