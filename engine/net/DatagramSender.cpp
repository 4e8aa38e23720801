/*
 * Add gathers datagrams into one of two batches; Send either sends a small batch on the calling
 * thread or sorts it into lanes by destination, publishes it to the workers and switches to the
 * other batch. Workers, and the caller inside Wait, claim lanes one at a time through claim_ and
 * count finished ones in lanesDone_. Add, Send and Wait belong to one thread, since filling_ and
 * the batch being filled have no lock.
 */
#include "engine/net/DatagramSender.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <pthread.h>
#include <sys/socket.h>

namespace engine::net {

namespace {

// The most one sendmmsg takes (the kernel's UIO_MAXIOV).
constexpr size_t kPerCall = 1024;
constexpr size_t kLanesPerThread = 4;
// Fewer datagrams than this are sent by the caller itself.
constexpr size_t kHandOverFrom = 64;

} // namespace

DatagramSender::DatagramSender(int socket, size_t threads) : socket_(socket) {
    threads = std::max<size_t>(1, threads);
    // Four threads mean three workers and 12 lanes; one thread means no workers and the single
    // lane that Send uses itself.
    size_t lanes = threads == 1 ? 1 : (threads - 1) * kLanesPerThread;
    for (Batch& b : batches_) b.lanes.resize(lanes);
    for (size_t i = 1; i < threads; ++i)
        workers_.emplace_back([this] {
            // Named so that a look at the process's threads tells them apart.
            pthread_setname_np(pthread_self(), "datagram-send");
            Work();
        });
}

DatagramSender::~DatagramSender() {
    // Finishes the batch already handed over; datagrams added after the last Send are not sent.
    Wait();
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (auto& w : workers_) w.join();
}

void DatagramSender::Batch::Clear() {
    bytes.clear();
    datagrams.clear();
    for (auto& lane : lanes) lane.clear();
}

void DatagramSender::Add(const sockaddr_in& to, const iovec* parts, size_t count) {
    Batch& b = batches_[filling_];
    Datagram d;
    d.to = to;
    // An offset and not a pointer, since bytes may move in memory as it grows.
    d.offset = b.bytes.size();
    for (size_t i = 0; i < count; ++i) {
        const auto* data = static_cast<const uint8_t*>(parts[i].iov_base);
        b.bytes.insert(b.bytes.end(), data, data + parts[i].iov_len);
    }
    d.length = b.bytes.size() - d.offset;
    b.datagrams.push_back(d);
}

void DatagramSender::Send() {
    Batch& b = batches_[filling_];
    if (b.datagrams.empty()) return;
    if (workers_.empty() || b.datagrams.size() < kHandOverFrom) {
        // Sooner out from here than after another thread's wake-up, which a
        // busy host can make take milliseconds.
        Wait();
        // Lane 0 serves as a list of all indices, in the order they were added.
        auto& all = b.lanes[0];
        all.resize(b.datagrams.size());
        for (uint32_t i = 0; i < all.size(); ++i) all[i] = i;
        SendLane(b, all);
        b.Clear();
        return;
    }
    // The other batch must be sent and cleared before filling_ switches to it.
    Wait();
    for (uint32_t i = 0; i < b.datagrams.size(); ++i) {
        const sockaddr_in& to = b.datagrams[i].to;
        // The same address and port give the same lane, and one thread sends a whole lane in index
        // order, which keeps each destination's order.
        uint32_t key = (to.sin_addr.s_addr * 2654435761u) ^ (to.sin_port * 40503u);
        b.lanes[key % b.lanes.size()].push_back(i);
    }
    filling_ ^= 1;
    // Must come before claim_ is published, or a lane finished early could be wiped from the
    // count.
    lanesDone_.store(0, std::memory_order_relaxed);
    {
        std::lock_guard lock(mutex_);
        sending_ = &b;
        ++round_;
        claim_.store(round_ << 32, std::memory_order_release);
    }
    wake_.notify_all();
}

void DatagramSender::Wait() {
    if (!sending_) return;
    uint64_t round;
    {
        std::lock_guard lock(mutex_);
        round = round_;
    }
    TakeLanes(round, *sending_);
    // Only lanes another thread is sending now are left.
    while (lanesDone_.load(std::memory_order_acquire) < sending_->lanes.size()) std::this_thread::yield();
    sending_->Clear();
    std::lock_guard lock(mutex_);
    sending_ = nullptr;
}

void DatagramSender::TakeLanes(uint64_t round, Batch& batch) {
    uint64_t claim = claim_.load(std::memory_order_acquire);
    while (true) {
        if (claim >> 32 != round) return;
        size_t lane = claim & 0xFFFFFFFFu;
        if (lane >= batch.lanes.size()) return;
        // A plain increment could take a lane of a newer round; the exchange fails if claim_ has
        // changed and loads the new value for the checks above.
        if (!claim_.compare_exchange_weak(claim, claim + 1, std::memory_order_acq_rel)) continue;
        SendLane(batch, batch.lanes[lane]);
        lanesDone_.fetch_add(1, std::memory_order_acq_rel);
        claim = claim_.load(std::memory_order_acquire);
    }
}

void DatagramSender::Work() {
    uint64_t seen = 0;
    while (true) {
        Batch* batch;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || round_ != seen; });
            if (stop_) return;
            seen = round_;
            batch = sending_;
        }
        // Null when Wait finished the round before this thread woke.
        if (batch) TakeLanes(seen, *batch);
    }
}

void DatagramSender::SendLane(Batch& batch, const std::vector<uint32_t>& indices) {
    if (indices.empty()) return;
    thread_local std::vector<mmsghdr> messages;
    thread_local std::vector<iovec> parts;
    messages.assign(indices.size(), mmsghdr{});
    parts.resize(indices.size());
    for (size_t i = 0; i < indices.size(); ++i) {
        Datagram& d = batch.datagrams[indices[i]];
        parts[i] = {batch.bytes.data() + d.offset, d.length};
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
            // sendmmsg stops at the first failure: if the third of five fails, the calls return 2,
            // then -1, then 2, so only that one is skipped.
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
