#include "engine/net/ShardedServerTransport.h"

#include <chrono>
#include <pthread.h>

namespace engine::net {

namespace {

// How often each shard publishes its peers' received byte counts and muted time.
constexpr auto kCountEvery = std::chrono::milliseconds(5);
// What waits for a peer is told at the end of a round once this much more
// was handed for it since it was last counted, and while anything waited
// then: the relay holds frames back on that count, so a receiver whose queue
// has drained is heard of at once, and one that keeps up costs no count a round.
constexpr uint64_t kTellAfterBytes = 4096;
// A shard with nothing to do waits this long at most for its socket or its
// next frames, then lets its transport see to resends and time-outs.
constexpr int kIdleWaitMs = 5;

// Counters have one writer each; others only read them.
void Count(std::atomic<uint64_t>& counter, uint64_t n = 1) {
    counter.store(counter.load(std::memory_order_relaxed) + n, std::memory_order_relaxed);
}

} // namespace

ShardedServerTransport::ShardedServerTransport(std::vector<std::unique_ptr<ServerTransport>> shards) {
    for (auto& t : shards) {
        if (shards_.size() == kMaxShards) break;
        auto s = std::make_unique<Shard>();
        s->transport = std::move(t);
        shards_.push_back(std::move(s));
    }
    for (size_t i = 0; i < shards_.size(); ++i)
        shards_[i]->thread = std::thread([this, i] {
            // Named so that a look at the process's threads tells them apart.
            pthread_setname_np(pthread_self(), "net-host");
            Run(*shards_[i], i);
        });
}

ShardedServerTransport::~ShardedServerTransport() {
    Flush();
    stop_ = true;
    for (auto& s : shards_) {
        s->transport->Wake();
        s->thread.join();
    }
}

ShardedServerTransport::Shard* ShardedServerTransport::ShardOf(PeerId peer) const {
    size_t index = peer % kMaxShards;
    return index < shards_.size() ? shards_[index].get() : nullptr;
}

void ShardedServerTransport::Poll(std::vector<TransportEvent>& events, int timeoutMs) {
    std::unique_lock lock(eventsMutex_);
    // At the next poll: frames relayed while the caller handled these
    // events may still have been handed for a peer gone among them.
    for (PeerId p : gone_) {
        addresses_.erase(p);
        handedBytes_.erase(p);
    }
    gone_.clear();
    if (events_.empty() && timeoutMs > 0)
        eventsReady_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !events_.empty(); });
    for (auto& e : events_) {
        if (e.kind == TransportEvent::Kind::Disconnected) gone_.push_back(e.peer);
        events.push_back(std::move(e));
    }
    events_.clear();
}

void ShardedServerTransport::Send(PeerId peer, Channel channel, const std::vector<uint8_t>& frame) {
    Shard* s = ShardOf(peer);
    if (!s) return;
    handedBytes_[peer] += frame.size();
    Count(handed_);
    Command c;
    c.peers = {Inner(peer)};
    c.channel = channel;
    c.frame = std::make_shared<const std::vector<uint8_t>>(frame);
    s->pending.push_back(std::move(c));
}

void ShardedServerTransport::SendToMany(const std::vector<PeerId>& peers, Channel channel,
                                        const std::vector<uint8_t>& frame) {
    if (peers.empty()) return;
    for (PeerId p : peers)
        if (Shard* s = ShardOf(p)) {
            s->grouping.push_back(Inner(p));
            handedBytes_[p] += frame.size();
            Count(handed_);
        }
    // One copy of the frame for every shard; each shard shares it among its peers.
    auto shared = std::make_shared<const std::vector<uint8_t>>(frame);
    for (auto& s : shards_) {
        if (s->grouping.empty()) continue;
        Command c;
        c.peers.swap(s->grouping);
        c.channel = channel;
        c.frame = shared;
        s->pending.push_back(std::move(c));
    }
}

void ShardedServerTransport::Flush() {
    for (auto& s : shards_) {
        if (s->pending.empty()) continue;
        {
            std::lock_guard lock(s->mutex);
            if (s->handed.empty())
                s->handed.swap(s->pending);
            else
                for (auto& c : s->pending) s->handed.push_back(std::move(c));
        }
        s->pending.clear();
        if (s->idle.exchange(false)) s->transport->Wake();
    }
}

void ShardedServerTransport::DisconnectPeer(PeerId peer) {
    Shard* s = ShardOf(peer);
    if (!s) return;
    Command c;
    c.kind = Command::Kind::Disconnect;
    c.peers = {Inner(peer)};
    s->pending.push_back(std::move(c));
}

void ShardedServerTransport::CutOff(PeerId peer, double seconds) {
    Shard* owner = ShardOf(peer);
    if (!owner) return;
    // A new connection from the address may land on any shard.
    std::string address = AddressOf(peer);
    for (auto& s : shards_) {
        Command c;
        c.seconds = seconds;
        if (s.get() == owner) {
            c.kind = Command::Kind::CutOff;
            c.peers = {Inner(peer)};
        } else if (!address.empty()) {
            c.kind = Command::Kind::Bar;
            c.address = address;
        } else {
            continue;
        }
        s->pending.push_back(std::move(c));
    }
    Flush();
}

void ShardedServerTransport::Bar(const std::string& address, double seconds) {
    for (auto& s : shards_) {
        Command c;
        c.kind = Command::Kind::Bar;
        c.address = address;
        c.seconds = seconds;
        s->pending.push_back(std::move(c));
    }
}

uint16_t ShardedServerTransport::port() const { return shards_.empty() ? 0 : shards_[0]->transport->port(); }

std::string ShardedServerTransport::AddressOf(PeerId peer) const {
    std::lock_guard lock(eventsMutex_);
    auto it = addresses_.find(peer);
    return it == addresses_.end() ? std::string() : it->second;
}

template <class T>
T ShardedServerTransport::Published(PeerId peer, std::unordered_map<PeerId, T> Shard::*values) const {
    Shard* s = ShardOf(peer);
    if (!s) return T{};
    std::lock_guard lock(s->mutex);
    const auto& map = s->*values;
    auto it = map.find(peer);
    return it == map.end() ? T{} : it->second;
}

uint64_t ShardedServerTransport::ReceivedBytes(PeerId peer) const { return Published(peer, &Shard::received); }

double ShardedServerTransport::MutedSeconds(PeerId peer) const { return Published(peer, &Shard::muted); }

// What the shard last saw waiting for the peer in its transport, and what the
// caller had handed for it that the shard had not yet passed on by then.
ServerTransport::Queued ShardedServerTransport::QueuedNow(PeerId peer) const {
    if (!ShardOf(peer)) return {};
    const Shard::Queued seen = Published(peer, &Shard::queued);
    auto h = handedBytes_.find(peer);
    const uint64_t handed = h == handedBytes_.end() ? 0 : h->second;
    const size_t between = handed > seen.applied ? static_cast<size_t>(handed - seen.applied) : 0;
    Count(queuedAsked_);
    Count(queuedInHosts_, seen.bytes);
    Count(queuedBetween_, between);
    return {seen.bytes + between, between};
}

size_t ShardedServerTransport::QueuedBytes(PeerId peer) const { return QueuedNow(peer).bytes; }

ServerTransportCounters ShardedServerTransport::counters() const {
    ServerTransportCounters c;
    c.handed = handed_.load(std::memory_order_relaxed);
    for (const auto& s : shards_) {
        ServerTransportCounters inner = s->transport->counters();
        c.passedOn += s->passedOn.load(std::memory_order_relaxed);
        c.sent += inner.sent;
        c.noSuchPeer += inner.noSuchPeer;
        c.refused += inner.refused;
        c.datagrams += inner.datagrams;
        c.sendCalls += inner.sendCalls;
    }
    c.queuedAsked = queuedAsked_.load(std::memory_order_relaxed);
    c.queuedInHostsBytes = queuedInHosts_.load(std::memory_order_relaxed);
    c.queuedBetweenThreadsBytes = queuedBetween_.load(std::memory_order_relaxed);
    return c;
}

bool ShardedServerTransport::Apply(Shard& shard, std::vector<Command>& commands,
                                   std::unordered_map<PeerId, Served>& served) {
    ServerTransport& t = *shard.transport;
    bool telling = false;
    for (Command& c : commands) switch (c.kind) {
        case Command::Kind::Send:
            for (PeerId p : c.peers)
                if (auto it = served.find(p); it != served.end()) {
                    Served& s = it->second;
                    s.handed += c.frame->size();
                    Count(shard.passedOn);
                    if (s.handed - s.told >= kTellAfterBytes) s.waiting = telling = true;
                }
            if (c.peers.size() == 1)
                t.Send(c.peers[0], c.channel, *c.frame);
            else
                t.SendToMany(c.peers, c.channel, *c.frame);
            break;
        case Command::Kind::Disconnect:
            t.DisconnectPeer(c.peers[0]);
            break;
        case Command::Kind::CutOff:
            t.CutOff(c.peers[0], c.seconds);
            break;
        case Command::Kind::Bar:
            t.Bar(c.address, c.seconds);
            break;
        }
    commands.clear();
    return telling;
}

bool ShardedServerTransport::Publish(Shard& shard, size_t index, std::unordered_map<PeerId, Served>& served, bool all) {
    ServerTransport& t = *shard.transport;
    bool waiting = false;
    std::lock_guard lock(shard.mutex);
    if (all) {
        shard.received.clear();
        shard.muted.clear();
        shard.queued.clear();
    }
    for (auto& [p, s] : served) {
        if (!all && !s.waiting) continue;
        if (all) {
            shard.received[Outer(p, index)] = t.ReceivedBytes(p);
            if (double muted = t.MutedSeconds(p); muted > 0) shard.muted[Outer(p, index)] = muted;
        }
        size_t bytes = t.QueuedBytes(p);
        shard.queued[Outer(p, index)] = {bytes, s.handed};
        s.told = s.handed;
        s.waiting = bytes > 0;
        waiting = waiting || s.waiting;
    }
    return waiting;
}

void ShardedServerTransport::Run(Shard& shard, size_t index) {
    ServerTransport& t = *shard.transport;
    std::vector<Command> commands;
    std::vector<TransportEvent> events;
    std::unordered_map<PeerId, Served> mine;
    // What waits for a peer sent to since the last count, or for which
    // something still waited then, is told each round, so that what the
    // relay holds back for it goes as soon as there is room.
    bool waiting = false;
    auto lastCount = std::chrono::steady_clock::now();
    while (true) {
        bool stopping = stop_;
        {
            std::lock_guard lock(shard.mutex);
            commands.swap(shard.handed);
        }
        bool busy = !commands.empty();
        waiting = Apply(shard, commands, mine) || waiting;
        t.Flush();
        if (stopping) return;
        // Woken early by the caller's next frames: idle is set before the
        // last look at what was handed, so a Flush after that look wakes it.
        int wait = busy ? 0 : kIdleWaitMs;
        if (wait > 0) {
            shard.idle = true;
            std::lock_guard lock(shard.mutex);
            if (!shard.handed.empty()) wait = 0;
        }
        t.Poll(events, wait);
        shard.idle = false;
        t.Flush();
        if (!events.empty()) {
            std::lock_guard lock(eventsMutex_);
            for (auto& e : events) {
                PeerId inner = e.peer;
                e.peer = Outer(inner, index);
                if (e.kind == TransportEvent::Kind::Connected) {
                    mine[inner] = {};
                    addresses_[e.peer] = t.AddressOf(inner);
                } else if (e.kind == TransportEvent::Kind::Disconnected) {
                    mine.erase(inner);
                }
                events_.push_back(std::move(e));
            }
            events.clear();
            eventsReady_.notify_one();
        }
        auto now = std::chrono::steady_clock::now();
        if (now - lastCount >= kCountEvery) {
            lastCount = now;
            waiting = Publish(shard, index, mine, true);
        } else if (waiting) {
            waiting = Publish(shard, index, mine, false);
        }
    }
}

} // namespace engine::net
