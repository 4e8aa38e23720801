#pragma once
// How frames move between a room client and the room server. Both sides poll;
// nothing is delivered behind the caller's back, so a client that polls from
// the frame loop sees every event on the main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/Protocol.h"

namespace engine::net {

using PeerId = uint32_t;

struct TransportEvent {
    enum class Kind { Connected, Received, Disconnected };
    Kind kind = Kind::Received;
    PeerId peer = 0; // server side: which peer
    Channel channel = Channel::Reliable;
    std::vector<uint8_t> data;
};

class ClientTransport {
public:
    virtual ~ClientTransport() = default;
    // Starts connecting; a Connected (or Disconnected) event follows.
    virtual bool Connect() = 0;
    // Queued until Flush. Reliable frames arrive once and in order; unreliable
    // ones may be lost, and a late one is dropped rather than delivered out of order.
    virtual void Send(Channel channel, std::vector<uint8_t> frame) = 0;
    virtual void Flush() = 0;
    // Non-blocking: appends what has arrived.
    virtual void Poll(std::vector<TransportEvent>& events) = 0;
    // Graceful close; a Disconnected event follows.
    virtual void Disconnect() = 0;
};

// What a server transport did with the frames handed to it, one count per
// receiving peer and frame, so a shortfall shows the stage it was lost at.
struct ServerTransportCounters {
    uint64_t handed = 0;     // frames handed by the caller
    uint64_t passedOn = 0;   // to the host that serves the peer (several hosts only)
    uint64_t sent = 0;       // given to the protocol for a connected peer
    uint64_t noSuchPeer = 0; // for a peer gone or not connected there: dropped
    uint64_t refused = 0;    // the protocol would not take them
    // What QueuedBytes answered, summed over its calls (several hosts only):
    // what the hosts said they held, and what was still between the threads.
    uint64_t queuedAsked = 0;
    uint64_t queuedInHostsBytes = 0;
    uint64_t queuedBetweenThreadsBytes = 0;
    // What went to the kernel: datagrams and the system calls that carried
    // them (a datagram may carry several frames, for one peer).
    uint64_t datagrams = 0;
    uint64_t sendCalls = 0;
};

class ServerTransport {
public:
    virtual ~ServerTransport() = default;
    // Waits up to timeoutMs for the first event, then appends all that are ready.
    virtual void Poll(std::vector<TransportEvent>& events, int timeoutMs) = 0;
    virtual void Send(PeerId peer, Channel channel, const std::vector<uint8_t>& frame) = 0;
    // One frame to many peers (shared where the transport can).
    virtual void SendToMany(const std::vector<PeerId>& peers, Channel channel, const std::vector<uint8_t>& frame) {
        for (PeerId p : peers) Send(p, channel, frame);
    }
    // Sends what is queued; a transport may hold frames for a short window of
    // its own and send them at a later Poll or Flush.
    virtual void Flush() = 0;
    virtual void DisconnectPeer(PeerId peer) = 0;
    // Drops the peer at once, telling it nothing and sending it nothing more,
    // and for `seconds` takes no datagram from its address but those of the
    // address's other live connections. A Disconnected event follows. A
    // transport without addresses of its own just disconnects the peer.
    virtual void CutOff(PeerId peer, double seconds) {
        (void)seconds;
        DisconnectPeer(peer);
    }
    // For `seconds` takes no datagram from the address but those of its live
    // connections, as CutOff does for a peer's.
    virtual void Bar(const std::string& address, double seconds) {
        (void)address;
        (void)seconds;
    }
    // Makes a Poll waiting on another thread return now; the only call that may
    // come from another thread.
    virtual void Wake() {}
    // The bound port, for transports that have one.
    virtual uint16_t port() const { return 0; }
    // Where a connected peer's frames come from (its IP address as text).
    virtual std::string AddressOf(PeerId) const { return {}; }
    // Every byte that has come in from a peer, headers included, whether or not
    // it became a frame (a transport drops stale and surplus packets itself).
    virtual uint64_t ReceivedBytes(PeerId) const { return 0; }
    // Seconds in all that the transport has kept a connected peer's datagrams
    // out, unread and uncounted, for being over its wire rate (0 for a
    // transport that keeps nothing out). Its flood is as deep as it is long.
    virtual double MutedSeconds(PeerId) const { return 0; }
    // Bytes handed over for a peer that have not gone out yet (0 for a
    // transport that cannot tell).
    virtual size_t QueuedBytes(PeerId) const { return 0; }
    // The same, with the part of it still on its way to the thread that
    // sends it: that waits for the thread, as its other peers' does, not for
    // this peer. One question, so both parts are of one moment.
    struct Queued {
        size_t bytes = 0;
        size_t betweenThreads = 0;
    };
    virtual Queued QueuedNow(PeerId peer) const { return {QueuedBytes(peer), 0}; }
    // May be read from any thread (zero for a transport that does not count).
    virtual ServerTransportCounters counters() const { return {}; }
};

// ---- ENet over UDP ----

struct EnetServerOptions {
    std::string bindAddress = "127.0.0.1";
    uint16_t port = 0; // 0: any free port
    // ENet's protocol numbers a host's peers in 12 bits: at most 4,095.
    size_t maxPeers = 512;
    // Connections ENet itself accepts from one address (0: no limit of its own).
    size_t maxPeersPerAddress = 0;
    // Each peer is told to send at most this many bytes a second (0: no limit);
    // ENet shares the host's incoming bandwidth among its connected peers.
    uint32_t peerIncomingBytesPerSecond = 0;
    // A peer's datagrams beyond this many bytes a second (peerWireBurstSeconds'
    // worth may come at once) are dropped unread (0: no limit), and the rest
    // of its surplus kept out of the socket by the kernel until some
    // allowance is back, so that it does not crowd the others' datagrams out.
    // They still count in ReceivedBytes.
    uint32_t peerWireBytesPerSecond = 0;
    double peerWireBurstSeconds = 1;
    // Frames sent within this long of the last datagrams are held and go out
    // together at its end (0: each Flush sends at once).
    double coalesceSeconds = 0.001;
    // ENet hosts bound to the one address and port, each serviced on a thread
    // of its own; the kernel keeps each client on one of them (0: a quarter of
    // the machine's cores, 1 to 8).
    size_t hostThreads = 0;
    // Threads that hand one host's datagrams to the kernel at once, its
    // servicing thread included (0: that thread alone).
    size_t sendThreads = 0;
};

// Nothing, with a logged error, when the address cannot be bound.
std::unique_ptr<ServerTransport> CreateEnetServer(const EnetServerOptions& options);
std::unique_ptr<ClientTransport> CreateEnetClient(const std::string& address, uint16_t port);

} // namespace engine::net
