#pragma once
// Datagrams gathered from one service of a UDP host and sent together with
// sendmmsg, spread over a few threads by destination. On a busy server the
// kernel's send path costs far more than making the datagrams, so one
// system call carries many and several threads carry them at once. A
// destination's datagrams all go from one thread, in the order they came.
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
    // threads: how many threads send at once, the caller's included (at least 1).
    DatagramSender(int socket, size_t threads);
    ~DatagramSender();
    DatagramSender(const DatagramSender&) = delete;
    DatagramSender& operator=(const DatagramSender&) = delete;

    // Copies one datagram, made of `count` parts, to send at the next Send.
    void Add(const sockaddr_in& to, const iovec* parts, size_t count);
    size_t pending() const { return datagrams_.size(); }
    // Sends everything added and returns once it has gone (or failed).
    void Send();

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
    void SendLane(const std::vector<uint32_t>& indices);
    // Sends lanes not taken yet until none is left.
    void TakeLanes();
    void Work();

    int socket_;
    std::vector<uint8_t> bytes_;
    std::vector<Datagram> datagrams_;
    // Datagram indices by destination; more lanes than threads, and any
    // thread takes any lane, so a thread the machine has not run yet holds
    // nothing up: the caller takes what the others have not.
    std::vector<std::vector<uint32_t>> lanes_;
    std::atomic<size_t> nextLane_{0};
    std::atomic<size_t> lanesDone_{0};

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    uint64_t round_ = 0;
    bool stop_ = false;
    std::atomic<uint64_t> sent_{0}, calls_{0}, failed_{0};
};

} // namespace engine::net
