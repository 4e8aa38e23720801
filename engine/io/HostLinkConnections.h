#pragma once
// The host link's connections: each runs on a thread of its own, so a client
// that sends slowly holds only its own thread and the frame loop's calls are
// still answered; a request whose headers and body have not arrived within
// the read limit is closed, and a client (an address) may hold only so many
// connections at once. Every page request comes from the same loopback
// address, so connections that have not shown a valid token are counted
// apart: one is closed when the token wait passes without a token, and past
// their own cap a new connection closes the oldest of them. Only when the
// connections that showed the token fill the cap is a new one refused.
// Refusals are logged with what and why.
//
// The HTTP server hands each accepted connection over as a task; the queue
// finds the connection's socket among the process's sockets (the one on the
// link's port with a peer it does not know yet) to watch it.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <httplib.h>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/io/HostLinkLimits.h"

namespace engine {

class HostLinkConnections : public httplib::TaskQueue {
public:
    HostLinkConnections(int port, HostLinkLimits limits);
    ~HostLinkConnections() override;

    // The server's listening thread, once per accepted connection.
    void enqueue(std::function<void()> fn) override;
    // Closes connections still being read and waits for every connection to end.
    void shutdown() override;

    // The request of the connection from this peer has been read: no read limit any more.
    void RequestRead(const std::string& address, int port);
    // The request of the connection from this peer showed a valid token.
    void TokenShown(const std::string& address, int port);
    // Connections accepted and not ended yet.
    int open();

private:
    struct Connection {
        int fd = -1;
        std::string address;
        int peerPort = 0;
        std::chrono::steady_clock::time_point deadline;
        std::chrono::steady_clock::time_point tokenDeadline;
        bool reading = true;
        bool tokenShown = false;
        bool closing = false; // shut down by the queue, its task not ended yet
        bool finished = false;
        std::thread thread;
    };

    void Watch();
    // Shuts the connection's socket down when it is still that connection's.
    bool Close(Connection& c);
    void ReapFinished(std::unique_lock<std::mutex>& lock);

    int port_;
    HostLinkLimits limits_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    std::list<std::shared_ptr<Connection>> connections_;
    std::thread watchdog_;
};

} // namespace engine
