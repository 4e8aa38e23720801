#pragma once
// Several server transports behind one, each serviced on a thread of its own.
// A busy server's work is mostly per peer (the protocol's bookkeeping and the
// kernel's send path), so peers spread over several hosts are served at once,
// while the caller keeps one view of them all from its own thread. A peer
// stays on one host for its whole connection, so what is sent to it keeps its
// order; the caller's thread only moves frames and events between queues.
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/net/Transport.h"

namespace engine::net {

class ShardedServerTransport final : public ServerTransport {
public:
    static constexpr size_t kMaxShards = 16;

    // Shards bound to one address and port (at least one, at most kMaxShards).
    explicit ShardedServerTransport(std::vector<std::unique_ptr<ServerTransport>> shards);
    ~ShardedServerTransport() override;

    void Poll(std::vector<TransportEvent>& events, int timeoutMs) override;
    void Send(PeerId peer, Channel channel, const std::vector<uint8_t>& frame) override;
    void SendToMany(const std::vector<PeerId>& peers, Channel channel, const std::vector<uint8_t>& frame) override;
    void Flush() override;
    void DisconnectPeer(PeerId peer) override;
    void CutOff(PeerId peer, double seconds) override;
    void Bar(const std::string& address, double seconds) override;
    uint16_t port() const override;
    std::string AddressOf(PeerId peer) const override;
    uint64_t ReceivedBytes(PeerId peer) const override;
    double MutedSeconds(PeerId peer) const override;
    size_t QueuedBytes(PeerId peer) const override;
    Queued QueuedNow(PeerId peer) const override;
    ServerTransportCounters counters() const override;

    size_t shards() const { return shards_.size(); }

private:
    struct Command {
        enum class Kind { Send, Disconnect, CutOff, Bar } kind = Kind::Send;
        std::vector<PeerId> peers; // the shard's own ids
        Channel channel = Channel::Reliable;
        std::shared_ptr<const std::vector<uint8_t>> frame;
        double seconds = 0;
        std::string address;
    };
    struct Shard {
        std::unique_ptr<ServerTransport> transport;
        std::vector<Command> pending; // the caller's, until Flush
        std::vector<PeerId> grouping; // SendToMany's peers for this shard
        mutable std::mutex mutex;
        std::vector<Command> handed;                   // guarded by mutex
        std::unordered_map<PeerId, uint64_t> received; // guarded by mutex; by outer id
        std::unordered_map<PeerId, double> muted;      // guarded by mutex; by outer id
        // What its transport held for a peer, and how many of the caller's
        // bytes for it the shard had handed to its transport by then.
        struct Queued {
            size_t bytes = 0;
            uint64_t applied = 0;
        };
        std::unordered_map<PeerId, Queued> queued; // guarded by mutex; by outer id
        std::atomic<uint64_t> passedOn{0};         // written by its thread
        std::thread thread;
        // Waiting in its transport's Poll with nothing handed to it: only
        // then does it need waking.
        std::atomic<bool> idle{false};
    };
    void Run(Shard& shard, size_t index);
    // A connected peer as its shard's thread sees it.
    struct Served {
        uint64_t handed = 0;  // bytes handed to the shard's transport
        uint64_t told = 0;    // handed when it was last counted
        bool waiting = false; // something waited then, or much was handed since
    };
    // `served`: by inner id. True if a peer is now due to be counted.
    bool Apply(Shard& shard, std::vector<Command>& commands, std::unordered_map<PeerId, Served>& served);
    // Publishes what waits in the transport for each waiting peer, or with
    // `all` for every peer along with what it received; true while
    // something still waits for one.
    bool Publish(Shard& shard, size_t index, std::unordered_map<PeerId, Served>& served, bool all);
    Shard* ShardOf(PeerId peer) const;
    // A value its shard's thread published for a peer, or T{} for none.
    template <class T>
    T Published(PeerId peer, std::unordered_map<PeerId, T> Shard::*values) const;
    static PeerId Inner(PeerId peer) { return peer / kMaxShards; }
    static PeerId Outer(PeerId inner, size_t index) { return inner * kMaxShards + static_cast<PeerId>(index); }

    std::vector<std::unique_ptr<Shard>> shards_;
    std::atomic<bool> stop_{false};
    mutable std::mutex eventsMutex_;
    std::condition_variable eventsReady_;
    std::vector<TransportEvent> events_;      // guarded by eventsMutex_
    std::map<PeerId, std::string> addresses_; // guarded by eventsMutex_
    std::vector<PeerId> gone_;                // the caller's: disconnected at its last Poll
    // The caller's: every byte handed for a peer since it connected. What the
    // shard has not passed on by its last count still waits, however long
    // it sat in the queues between the threads.
    // Looked up for each receiver of every frame.
    std::unordered_map<PeerId, uint64_t> handedBytes_;
    // Written by the caller's thread only.
    std::atomic<uint64_t> handed_{0};
    mutable std::atomic<uint64_t> queuedAsked_{0}, queuedInHosts_{0}, queuedBetween_{0};
};

} // namespace engine::net
