/*
 * Runs each connection the HTTP server accepts on its own thread and ends those that take too long
 * to show a token or to send their request. enqueue finds the connection's socket among the
 * process's descriptors, applies the per-address caps and starts the thread; TokenShown and
 * RequestRead then lift the time limits that Watch checks from another thread. mutex_ guards the
 * connection list and its flags. Sockets are shut down here, not closed: the server's task notices
 * and ends, and ReapFinished joins its thread.
 */
#include "engine/io/HostLinkConnections.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <vector>

#include "engine/core/Debug.h"

namespace engine {
namespace {

struct Peer {
    int fd = -1;
    std::string address;
    int port = 0;
};

// A connected TCP socket whose own port is `port`: one that the link accepted.
bool AcceptedOn(int fd, int port, Peer& peer) {
    sockaddr_storage local{}, remote{};
    socklen_t localSize = sizeof local, remoteSize = sizeof remote;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0) return false;
    char text[INET6_ADDRSTRLEN] = {};
    if (local.ss_family == AF_INET) {
        if (ntohs(reinterpret_cast<sockaddr_in&>(local).sin_port) != port) return false;
        // The listening socket has the same local port but no peer, so getpeername fails and
        // leaves it out.
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &remoteSize) != 0) return false;
        auto& in = reinterpret_cast<sockaddr_in&>(remote);
        inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
        peer = {fd, text, ntohs(in.sin_port)};
        return true;
    }
    if (local.ss_family == AF_INET6) {
        if (ntohs(reinterpret_cast<sockaddr_in6&>(local).sin6_port) != port) return false;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &remoteSize) != 0) return false;
        auto& in = reinterpret_cast<sockaddr_in6&>(remote);
        inet_ntop(AF_INET6, &in.sin6_addr, text, sizeof text);
        peer = {fd, text, ntohs(in.sin6_port)};
        return true;
    }
    return false;
}

// Tries the open descriptors of the process one by one; the result is empty when /proc/self/fd
// cannot be opened.
std::vector<Peer> AcceptedSockets(int port) {
    std::vector<Peer> out;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return out;
    const int own = dirfd(dir);
    while (dirent* entry = readdir(dir)) {
        char* end = nullptr;
        long fd = std::strtol(entry->d_name, &end, 10);
        if (!end || *end != '\0' || fd == own) continue;
        Peer peer;
        if (AcceptedOn(static_cast<int>(fd), port, peer)) out.push_back(peer);
    }
    closedir(dir);
    return out;
}

} // namespace

HostLinkConnections::HostLinkConnections(int port, HostLinkLimits limits) : port_(port), limits_(limits) {
    watchdog_ = std::thread([this] { Watch(); });
}

HostLinkConnections::~HostLinkConnections() { shutdown(); }

void HostLinkConnections::enqueue(std::function<void()> fn) {
    auto connection = std::make_shared<Connection>();
    const auto now = std::chrono::steady_clock::now();
    // Both limits count from acceptance. With the defaults a connection without a token ends after
    // about 1 s, so the 5 s read limit matters for those that showed it.
    connection->deadline = now + std::chrono::seconds(limits_.requestReadSeconds);
    connection->tokenDeadline = now + std::chrono::milliseconds(limits_.tokenWaitMs);
    std::unique_lock<std::mutex> lock(mutex_);
    // ReapFinished releases the mutex while it joins, so it comes before the scan and the counts
    // below, which need a list that does not change.
    ReapFinished(lock);
    // The new socket is the one on our port whose peer no open connection has.
    for (const Peer& peer : AcceptedSockets(port_)) {
        bool known = false;
        for (const auto& c : connections_)
            known = known || (c->fd == peer.fd && c->peerPort == peer.port && c->address == peer.address);
        if (known) continue;
        connection->fd = peer.fd;
        connection->address = peer.address;
        connection->peerPort = peer.port;
        break;
    }
    // When no socket was found, fd stays -1: the task still runs, but the caps here and the limits
    // in Watch pass it by.
    if (connection->fd >= 0) {
        int withToken = 0, tokenless = 0;
        std::shared_ptr<Connection> oldestTokenless;
        for (const auto& c : connections_) {
            if (c->finished || c->closing || c->address != connection->address) continue;
            if (c->tokenShown) {
                ++withToken;
                continue;
            }
            ++tokenless;
            if (c->fd >= 0 && !oldestTokenless) oldestTokenless = c;
        }
        // The new connection is not counted yet. With the defaults, 128 open without a token make
        // the next one close the oldest, which is the first in list order; 32 that showed it lead
        // to the refusal below.
        if (!stopping_ && withToken < limits_.maxConnectionsPerClient && tokenless >= limits_.maxTokenlessPerClient &&
            oldestTokenless) {
            Debug::LogWarningFrom("Host link: crowded out",
                                  "Host link: closed the oldest connection from " + connection->address +
                                      " that showed no token, for a new one: " + std::to_string(tokenless) +
                                      " without one are open (at most " +
                                      std::to_string(limits_.maxTokenlessPerClient) + ").");
            Close(*oldestTokenless);
        } else if (stopping_ || withToken >= limits_.maxConnectionsPerClient) {
            if (!stopping_)
                Debug::LogWarning("Host link: refused a connection from " + connection->address + ": " +
                                  std::to_string(withToken) + " connections from that address are open (at most " +
                                  std::to_string(limits_.maxConnectionsPerClient) + ").");
            // The server's task still runs, sees the closed socket at once and closes it.
            ::shutdown(connection->fd, SHUT_RDWR);
            connection->reading = false;
        }
    }
    connections_.push_back(connection);
    // Started with the mutex held, so the thread cannot mark itself finished before its handle is
    // stored for joining. fn runs without the mutex, as it lasts as long as the connection.
    connection->thread = std::thread([this, connection, fn = std::move(fn)] {
        fn();
        std::lock_guard<std::mutex> guard(mutex_);
        connection->finished = true;
        connection->reading = false;
        changed_.notify_all();
    });
}

// Finished entries are skipped because a later connection can have the same address and port. The
// flag ends the token wait and moves the connection to the maxConnectionsPerClient count.
void HostLinkConnections::TokenShown(const std::string& address, int port) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& c : connections_)
        if (!c->finished && c->peerPort == port && c->address == address) c->tokenShown = true;
}

// The caller holds mutex_. The flags are set even when the socket no longer matches, so Watch does
// not try again.
bool HostLinkConnections::Close(Connection& c) {
    c.reading = false;
    c.closing = true;
    // Still the same connection (the task has not ended, so the socket is open).
    Peer peer;
    // The descriptor number may belong to another socket by now, so the peer is compared again
    // before the shutdown.
    if (!AcceptedOn(c.fd, port_, peer) || peer.port != c.peerPort || peer.address != c.address) return false;
    ::shutdown(c.fd, SHUT_RDWR);
    return true;
}

void HostLinkConnections::RequestRead(const std::string& address, int port) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& c : connections_)
        if (!c->finished && c->peerPort == port && c->address == address) c->reading = false;
}

int HostLinkConnections::open() {
    std::lock_guard<std::mutex> lock(mutex_);
    int count = 0;
    for (const auto& c : connections_) count += !c->finished;
    return count;
}

// Called and left with the mutex held, but joins without it so other connections are not held up.
// Entries leave the list first, so no two callers join the same thread.
void HostLinkConnections::ReapFinished(std::unique_lock<std::mutex>& lock) {
    std::vector<std::shared_ptr<Connection>> done;
    for (auto it = connections_.begin(); it != connections_.end();) {
        if ((*it)->finished) {
            done.push_back(*it);
            it = connections_.erase(it);
        } else {
            ++it;
        }
    }
    lock.unlock();
    for (auto& c : done)
        if (c->thread.joinable()) c->thread.join();
    lock.lock();
}

void HostLinkConnections::Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        // Wakes at least every 100 ms, so a limit can be overrun by about that much: a 1000 ms
        // token wait ends at roughly 1000 to 1100 ms.
        changed_.wait_for(lock, std::chrono::milliseconds(100));
        const auto now = std::chrono::steady_clock::now();
        for (const auto& c : connections_) {
            if (c->finished || c->closing || c->fd < 0) continue;
            if (!c->tokenShown && now >= c->tokenDeadline) {
                if (Close(*c))
                    Debug::LogWarningFrom("Host link: no token", "Host link: closed the connection from " + c->address +
                                                                     ":" + std::to_string(c->peerPort) +
                                                                     ": it showed no valid token within " +
                                                                     std::to_string(limits_.tokenWaitMs) + " ms.");
                continue;
            }
            if (!c->reading || now < c->deadline) continue;
            if (Close(*c))
                Debug::LogWarning("Host link: closed the connection from " + c->address + ":" +
                                  std::to_string(c->peerPort) + ": its request was not read within " +
                                  std::to_string(limits_.requestReadSeconds) + " s.");
        }
    }
}

// A second call, such as the destructor's, finds nothing left to do. The wait for answered
// connections has no time limit.
void HostLinkConnections::shutdown() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!stopping_) {
        stopping_ = true;
        // Requests still arriving end now; answered ones end as the link stops.
        for (const auto& c : connections_)
            if (!c->finished && c->reading && c->fd >= 0) ::shutdown(c->fd, SHUT_RDWR);
    }
    changed_.notify_all();
    // Watch needs the mutex to leave its wait and see stopping_, so joining with it held would
    // never return.
    lock.unlock();
    if (watchdog_.joinable()) watchdog_.join();
    lock.lock();
    while (!connections_.empty()) {
        ReapFinished(lock);
        // The timeout covers a finish that was notified while ReapFinished had the mutex released.
        if (!connections_.empty()) changed_.wait_for(lock, std::chrono::milliseconds(50));
    }
}

} // namespace engine
