#pragma once
// Datagrams gathered from one service of a UDP host and sent together with
// sendmmsg by a few threads, while the host goes on with its next round. On a
// busy server the kernel's send path costs far more than making the
// datagrams, so one system call carries many and several threads carry them
// at once. A destination's datagrams all go from one thread, in the order they
// came, and one batch is out before the next starts.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <netinet/in.h>
#include <sys/uio.h>
#include <thread>
#include <vector>

namespace engine::net {

class DatagramSender {
public:
    // threads: how many threads send, the caller's included (at least 1; with
    // 1 the caller sends each batch itself).
    DatagramSender(int socket, size_t threads);
    ~DatagramSender();
    DatagramSender(const DatagramSender&) = delete;
    DatagramSender& operator=(const DatagramSender&) = delete;

    // Copies one datagram, made of `count` parts, to send at the next Send.
    void Add(const sockaddr_in& to, const iovec* parts, size_t count);
    size_t pending() const { return batches_[filling_].datagrams.size(); }
    // Hands everything added to the sending threads, once the last batch is out.
    void Send();
    // Returns once everything handed over has gone (or failed).
    void Wait();

    size_t threads() const { return workers_.size() + 1; }
    struct Stats {
        uint64_t datagrams = 0; // handed to the kernel
        uint64_t calls = 0;     // sendmmsg calls
        uint64_t failed = 0;    // refused by the kernel and dropped
    };
    Stats stats() const { return {sent_.load(), calls_.load(), failed_.load()}; }

private:
    struct Datagram {
        sockaddr_in to;
        size_t offset = 0, length = 0;
    };
    struct Batch {
        std::vector<uint8_t> bytes;
        std::vector<Datagram> datagrams;
        // Datagram indices by destination; more lanes than threads, and any
        // thread takes any lane, so a thread the machine has not run yet holds
        // nothing up: Wait takes what the others have not.
        std::vector<std::vector<uint32_t>> lanes;
        void Clear();
    };
    void SendLane(Batch& batch, const std::vector<uint32_t>& indices);
    // Sends the lanes of the round's batch that no thread has taken yet.
    void TakeLanes(uint64_t round, Batch& batch);
    void Work();

    int socket_;
    Batch batches_[2];
    size_t filling_ = 0;
    Batch* sending_ = nullptr; // handed to the threads, not known to be out
    // The round (high half) and its next lane (low half): a thread late for a
    // round takes nothing of the next one.
    std::atomic<uint64_t> claim_{0};
    std::atomic<size_t> lanesDone_{0};

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    uint64_t round_ = 0;
    bool stop_ = false;
    std::atomic<uint64_t> sent_{0}, calls_{0}, failed_{0};
};

} // namespace engine::net
