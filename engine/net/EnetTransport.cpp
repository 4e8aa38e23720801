// ENet over UDP: channel 0 reliable and ordered, channel 1 unreliable and
// sequenced (ENet drops an unreliable packet older than one already delivered).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <enet/enet.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <set>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/net/BarredSourceFilter.h"
#include "engine/net/DatagramReceiver.h"
#include "engine/net/DatagramSender.h"
#include "engine/net/EnetSocketHooks.h"
#include "engine/net/ShardedServerTransport.h"
#include "engine/net/Transport.h"
#include "engine/net/UdpPortOwners.h"

namespace engine::net {

namespace {

bool InitEnet() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        ok = enet_initialize() == 0;
        if (ok)
            std::atexit(enet_deinitialize);
        else
            Debug::LogError("Network: ENet could not be initialised");
    });
    return ok;
}

ENetPacket* MakePacket(Channel channel, const std::vector<uint8_t>& frame) {
    return enet_packet_create(frame.data(), frame.size(), channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
}

// ENet thins a peer's unreliable packets whenever one round trip comes back
// much slower than the last period's lowest, and lets them through again only
// slowly. On a busy host acknowledgements come late without any loss on the
// path, so streams stayed thinned by up to a third after a stall. Rates are
// capped by the room server instead; the setting also reaches the other end.
void HoldThrottleOpen(ENetPeer* peer) {
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
    peer->packetThrottle = peer->packetThrottleLimit;
}

bool ResolveAddress(const std::string& host, uint16_t port, ENetAddress& out) {
    out.port = port;
    if (enet_address_set_host_ip(&out, host.c_str()) == 0) return true;
    return enet_address_set_host(&out, host.c_str()) == 0;
}

size_t HostThreadsFor(size_t setting) {
    if (setting > 0) return std::min(setting, ShardedServerTransport::kMaxShards);
    // A quarter of the machine: the kernel's send path is most of a busy
    // server's work, and the machine has other work too.
    return std::clamp<size_t>(std::thread::hardware_concurrency() / 4, 1, 8);
}

// Frames sent within one coalescing window reach ENet together, so ENet packs
// them into shared datagrams: a room relaying every attendee's stream to every
// other sends a few frames per datagram instead of one, and the kernel's cost
// per datagram is what bounds a busy server. The datagrams of one service go
// to the kernel together, from several threads, and are read in batches.
class EnetServer final : public ServerTransport {
public:
    EnetServer(ENetHost* host, const EnetServerOptions& options)
        : host_(host), peerIncomingBytesPerSecond_(options.peerIncomingBytesPerSecond),
          wireBytesPerSecond_(options.peerWireBytesPerSecond),
          wireBurstBytes_(options.peerWireBytesPerSecond * std::max(0.0, options.peerWireBurstSeconds)),
          coalesce_(
              std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.coalesceSeconds))),
          sender_(host->socket, std::max<size_t>(1, options.sendThreads)), receiver_(host->socket, kReceiveBatch),
          filter_(host->socket), wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), slots_(host->peerCount) {
        host_->intercept = &EnetServer::Intercept;
        FitPeerTable();
    }
    ~EnetServer() override {
        host_->peerCount = slots_;
        PushQueued();
        EnetSocketHooks hooks(host_->socket, &sender_, &receiver_);
        for (auto& [id, peer] : peers_) enet_peer_disconnect_now(peer, 0);
        enet_host_flush(host_);
        sender_.Send();
        sender_.Wait();
        enet_host_destroy(host_);
        if (wake_ >= 0) close(wake_);
    }

    void Poll(std::vector<TransportEvent>& events, int timeoutMs) override {
        for (PeerId id : cutOff_) events.push_back({TransportEvent::Kind::Disconnected, id, {}, {}});
        cutOff_.clear();
        // ENet's hook has no room for a pointer of ours; it runs only inside
        // enet_host_service, on this thread.
        servicing_ = this;
        PollHost(events, timeoutMs);
        servicing_ = nullptr;
        CountReceived();
        UpdateFilter();
        // Sooner when connections are coming in fast.
        bool filling = host_->peerCount < slots_ &&
                       host_->peers[host_->peerCount - kSpareSlots / 2].state != ENET_PEER_STATE_DISCONNECTED;
        if (filling || Clock::now() - lastFit_ >= kFitEvery) FitPeerTable();
    }

    void PollHost(std::vector<TransportEvent>& events, int timeoutMs) {
        PushIfDue();
        if (timeoutMs < 0) timeoutMs = 0;
        if (!queued_.empty()) {
            // Wake for the end of the window.
            auto left = std::chrono::ceil<std::chrono::milliseconds>(lastPush_ + coalesce_ - Clock::now()).count();
            timeoutMs = static_cast<int>(std::clamp<long long>(left, 0, timeoutMs));
        }
        ENetEvent e;
        int r = Service(e);
        // Waited for here rather than in ENet, so that what ENet sent before
        // its wait is not held in the batch meanwhile.
        if (r == 0 && timeoutMs > 0 && !receiver_.pending()) {
            pollfd readable[2] = {{host_->socket, POLLIN, 0}, {wake_, POLLIN, 0}};
            if (poll(readable, wake_ >= 0 ? 2 : 1, timeoutMs) > 0) {
                if (readable[1].revents & POLLIN) {
                    uint64_t count;
                    [[maybe_unused]] auto n = read(wake_, &count, sizeof count);
                }
                if (readable[0].revents & POLLIN) r = Service(e);
            }
        }
        while (r > 0) {
            Handle(e, events);
            r = enet_host_check_events(host_, &e);
        }
        // Service again so that acknowledgements and resends go out promptly,
        // and while a barred flood fills the socket: ENet reads a few hundred
        // datagrams a call, and the others' wait behind the flood's.
        for (int round = 0; r == 0 && round < kMaxDrainRounds; ++round) {
            barredSeen_ = 0;
            if (Service(e) > 0) {
                Handle(e, events);
                while (enet_host_check_events(host_, &e) > 0) Handle(e, events);
            }
            UpdateFilter();
            if (barredSeen_ < kDrainWhenBarred && !receiver_.pending()) break;
        }
    }

    // One round of ENet with its datagrams batched.
    int Service(ENetEvent& e) {
        EnetSocketHooks hooks(host_->socket, &sender_, &receiver_);
        int r = enet_host_service(host_, &e, 0);
        sender_.Send();
        return r;
    }

    void Send(PeerId peer, Channel channel, const std::vector<uint8_t>& frame) override {
        Count(handed_);
        if (!peers_.count(peer)) {
            Count(noSuchPeer_);
            return;
        }
        ENetPacket* packet = MakePacket(channel, frame);
        packets_.push_back(packet);
        queued_.push_back({peer, packet, channel});
    }

    void SendToMany(const std::vector<PeerId>& peers, Channel channel, const std::vector<uint8_t>& frame) override {
        if (peers.empty()) return;
        Count(handed_, peers.size());
        // One packet shared by every peer; ENet frees it after the last send.
        ENetPacket* packet = MakePacket(channel, frame);
        packets_.push_back(packet);
        for (PeerId p : peers) queued_.push_back({p, packet, channel});
    }

    void Flush() override {
        if (!PushIfDue()) return;
        EnetSocketHooks hooks(host_->socket, &sender_, &receiver_);
        enet_host_flush(host_);
        sender_.Send();
    }

    void DisconnectPeer(PeerId peer) override {
        auto it = peers_.find(peer);
        if (it == peers_.end()) return;
        // What was sent to it before goes out before the disconnect.
        PushQueued();
        enet_peer_disconnect_later(it->second, 0);
    }

    // Reset rather than disconnected: a peer being disconnected is still
    // received from and acknowledged until it says goodbye, which a flooder
    // never does.
    void CutOff(PeerId peer, double seconds) override {
        auto it = peers_.find(peer);
        if (it == peers_.end()) return;
        ENetPeer* p = it->second;
        BarHost(p->address.host, seconds);
        Forget(peer, p);
        p->data = nullptr;
        enet_peer_reset(p);
        cutOff_.push_back(peer);
        filterDirty_ = true;
    }

    void Bar(const std::string& address, double seconds) override {
        ENetAddress a{};
        if (enet_address_set_host_ip(&a, address.c_str()) != 0) return;
        BarHost(a.host, seconds);
        filterDirty_ = true;
    }

    void Wake() override {
        uint64_t one = 1;
        if (wake_ >= 0) [[maybe_unused]]
            auto n = write(wake_, &one, sizeof one);
    }

    uint16_t port() const override { return host_->address.port; }

    uint64_t ReceivedBytes(PeerId peer) const override {
        auto it = received_.find(peer);
        return it == received_.end() ? 0 : it->second.total + it->second.dropped;
    }

    // The mutes that have ended, and the one going on up to now.
    double MutedSeconds(PeerId peer) const override {
        auto it = received_.find(peer);
        if (it == received_.end()) return 0;
        double seconds = it->second.mutedSeconds;
        if (auto p = peers_.find(peer); p != peers_.end())
            if (auto m = muted_.find(Endpoint(p->second->address)); m != muted_.end())
                seconds += Seconds(std::min(Clock::now(), m->second.until) - m->second.since);
        return seconds;
    }

    // What a new frame would wait behind: the frames not yet handed to ENet,
    // the commands it has not sent and the reliable data it has in transit,
    // less what its window (narrowed by its throttle, as ENet does) lets out
    // at once.
    size_t QueuedBytes(PeerId peer) const override {
        auto it = peers_.find(peer);
        if (it == peers_.end()) return 0;
        const ENetPeer* p = it->second;
        // Summed per peer as asked, once for each queued frame.
        for (; queuedSummed_ < queued_.size(); ++queuedSummed_)
            queuedBytes_[queued_[queuedSummed_].peer] += queued_[queuedSummed_].packet->dataLength;
        size_t bytes = p->reliableDataInTransit;
        if (auto q = queuedBytes_.find(peer); q != queuedBytes_.end()) bytes += q->second;
        const ENetList& commands = p->outgoingCommands;
        for (auto c = enet_list_begin(&commands); c != enet_list_end(&commands); c = enet_list_next(c))
            bytes += reinterpret_cast<const ENetOutgoingCommand*>(c)->fragmentLength;
        size_t window = std::max<size_t>(
            static_cast<size_t>(p->packetThrottle) * p->windowSize / ENET_PEER_PACKET_THROTTLE_SCALE, p->mtu);
        return bytes > window ? bytes - window : 0;
    }

    ServerTransportCounters counters() const override {
        ServerTransportCounters c;
        c.handed = handed_.load(std::memory_order_relaxed);
        c.sent = sent_.load(std::memory_order_relaxed);
        c.noSuchPeer = noSuchPeer_.load(std::memory_order_relaxed);
        c.refused = refused_.load(std::memory_order_relaxed);
        const DatagramSender::Stats sent = sender_.stats();
        c.datagrams = sent.datagrams;
        c.sendCalls = sent.calls;
        return c;
    }

    std::string AddressOf(PeerId peer) const override {
        auto it = peers_.find(peer);
        if (it == peers_.end()) return {};
        char text[64] = {};
        if (enet_address_get_host_ip(&it->second->address, text, sizeof text) != 0) return {};
        return text;
    }

private:
    // Written on the servicing thread only, read from any.
    static void Count(std::atomic<uint64_t>& counter, uint64_t n = 1) {
        counter.store(counter.load(std::memory_order_relaxed) + n, std::memory_order_relaxed);
    }

    void BarHost(enet_uint32 host, double seconds) {
        auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        auto [barred, fresh] = barred_.try_emplace(host, until);
        if (!fresh) barred->second = std::max(barred->second, until);
    }

    void Handle(ENetEvent& e, std::vector<TransportEvent>& events) {
        switch (e.type) {
        case ENET_EVENT_TYPE_CONNECT: {
            PeerId id = nextId_++;
            e.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
            peers_[id] = e.peer;
            live_[Endpoint(e.peer->address)] = {id, wireBurstBytes_, host_->serviceTime};
            received_[id] = {e.peer->incomingDataTotal, 0};
            // A silent peer is dropped after 2–8 s.
            enet_peer_timeout(e.peer, ENET_PEER_TIMEOUT_LIMIT, 2000, 8000);
            HoldThrottleOpen(e.peer);
            events.push_back({TransportEvent::Kind::Connected, id, {}, {}});
            UpdateBandwidthLimit();
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE: {
            auto id = static_cast<PeerId>(reinterpret_cast<uintptr_t>(e.peer->data));
            TransportEvent out{TransportEvent::Kind::Received, id,
                               e.channelID == 0 ? Channel::Reliable : Channel::Unreliable,
                               std::vector<uint8_t>(e.packet->data, e.packet->data + e.packet->dataLength)};
            enet_packet_destroy(e.packet);
            if (id != 0 && e.channelID < kChannelCount) events.push_back(std::move(out));
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
            auto id = static_cast<PeerId>(reinterpret_cast<uintptr_t>(e.peer->data));
            e.peer->data = nullptr;
            if (id != 0 && peers_.count(id)) {
                Forget(id, e.peer);
                events.push_back({TransportEvent::Kind::Disconnected, id, {}, {}});
            }
            break;
        }
        default:
            break;
        }
    }

    void Forget(PeerId id, ENetPeer* peer) {
        peers_.erase(id);
        received_.erase(id);
        live_.erase(Endpoint(peer->address));
        UpdateBandwidthLimit();
        if (barred_.count(peer->address.host)) filterDirty_ = true;
    }

    // The kernel drops barred addresses' datagrams but those of their live
    // connections; the intercept hook stays as the check behind it.
    // A live peer over its wire rate is muted there too until its allowance
    // has come back.
    void UpdateFilter() {
        auto now = Clock::now();
        if (now >= filterExpiry_) filterDirty_ = true;
        if (!filterDirty_) return;
        filterDirty_ = false;
        filterExpiry_ = Clock::time_point::max();
        std::map<uint32_t, BarredSourceFilter::Source> sources;
        for (auto it = barred_.begin(); it != barred_.end();) {
            if (it->second <= now) {
                it = barred_.erase(it);
                continue;
            }
            sources[ENET_NET_TO_HOST_32(it->first)].barred = true;
            filterExpiry_ = std::min(filterExpiry_, it->second);
            ++it;
        }
        for (auto it = muted_.begin(); it != muted_.end();) {
            if (it->second.until <= now || !live_.count(it->first)) {
                EndMute(it->first, it->second);
                it = muted_.erase(it);
                continue;
            }
            filterExpiry_ = std::min(filterExpiry_, it->second.until);
            auto& source =
                sources[static_cast<uint32_t>(ENET_NET_TO_HOST_32(static_cast<enet_uint32>(it->first >> 16)))];
            if (!source.barred) source.ports.insert(static_cast<uint16_t>(it->first & 0xFFFF));
            ++it;
        }
        for (const auto& [id, peer] : peers_) {
            auto it = sources.find(ENET_NET_TO_HOST_32(peer->address.host));
            if (it != sources.end() && it->second.barred && !muted_.count(Endpoint(peer->address)))
                it->second.ports.insert(peer->address.port);
        }
        filter_.Set(sources);
    }

    using Clock = std::chrono::steady_clock;
    struct Mute {
        Clock::time_point since, until;
    };

    static uint64_t Endpoint(const ENetAddress& a) { return (static_cast<uint64_t>(a.host) << 16) | a.port; }

    static double Seconds(Clock::duration d) { return std::max(0.0, std::chrono::duration<double>(d).count()); }

    // Counted up to its end as earned, not to when the filter was lifted: a
    // late lift is the server's delay, not the peer's flood.
    void EndMute(uint64_t endpoint, const Mute& mute) {
        auto live = live_.find(endpoint);
        if (live == live_.end()) return;
        if (auto r = received_.find(live->second.peer); r != received_.end())
            r->second.mutedSeconds += Seconds(std::min(Clock::now(), mute.until) - mute.since);
    }

    // Runs on every datagram before ENet reads it: 1 drops it unread. A
    // peer's datagrams beyond its wire rate (and its burst) are dropped here, where they cost next to nothing: ENet
    // would read, acknowledge and queue every command in them first.
    static int ENET_CALLBACK Intercept(ENetHost* host, ENetEvent*) {
        EnetServer* self = servicing_;
        if (!self) return 0;
        const ENetAddress& from = host->receivedAddress;
        if (auto live = self->live_.find(Endpoint(from)); live != self->live_.end()) {
            if (self->wireBytesPerSecond_ == 0) return 0;
            Wire& w = live->second;
            double rate = self->wireBytesPerSecond_;
            w.tokens = std::min(self->wireBurstBytes_, w.tokens + (host->serviceTime - w.last) / 1000.0 * rate);
            w.last = host->serviceTime;
            double size = static_cast<double>(host->receivedDataLength);
            if (w.tokens >= size) {
                w.tokens -= size;
                return 0;
            }
            // Still counted as received, so the flood is seen.
            if (auto r = self->received_.find(w.peer); r != self->received_.end())
                r->second.dropped += host->receivedDataLength;
            // And the rest of it kept out of the socket until the allowance is back.
            double wait = (kUnmuteSeconds * rate - w.tokens) / rate;
            auto now = Clock::now();
            auto until = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(wait));
            auto [mute, fresh] = self->muted_.try_emplace(live->first, Mute{now, until});
            if (!fresh) {
                // One that ended but was not lifted yet is counted apart, so
                // the time between is not.
                if (mute->second.until <= now) {
                    self->EndMute(live->first, mute->second);
                    mute->second.since = now;
                }
                mute->second.until = until;
            }
            self->filterDirty_ = true;
            return 1;
        }
        if (self->barred_.empty()) return 0;
        auto it = self->barred_.find(from.host);
        if (it == self->barred_.end()) return 0;
        if (Clock::now() >= it->second) {
            self->barred_.erase(it);
            return 0;
        }
        // The address's live connections carry on (above); nothing new is taken from it.
        ++self->barredSeen_;
        return 1;
    }

    bool PushIfDue() {
        if (queued_.empty() || Clock::now() - lastPush_ < coalesce_) return false;
        PushQueued();
        return true;
    }

    // Hands the queued frames to ENet in the order they were sent. A peer gone
    // since is skipped; a packet no peer took is freed here.
    void PushQueued() {
        if (queued_.empty()) return;
        lastPush_ = Clock::now();
        for (const Queued& q : queued_) {
            auto it = peers_.find(q.peer);
            if (it == peers_.end())
                Count(noSuchPeer_);
            else if (enet_peer_send(it->second, static_cast<enet_uint8>(q.channel), q.packet) < 0)
                Count(refused_);
            else
                Count(sent_);
        }
        for (ENetPacket* p : packets_)
            if (p->referenceCount == 0) enet_packet_destroy(p);
        queued_.clear();
        packets_.clear();
        queuedBytes_.clear();
        queuedSummed_ = 0;
    }

    // ENet walks every slot of its peer table in each round, used or not, and
    // takes a new connection into the lowest free slot; a table of a few
    // thousand slots cost a busy host a tenth of its time. So ENet sees the
    // slots up to the highest in use and a margin for new connections, made
    // again once half the margin is taken (those beyond it in one round are
    // dropped, and the client asks again).
    void FitPeerTable() {
        lastFit_ = Clock::now();
        size_t highest = 0;
        for (size_t i = 0; i < slots_; ++i)
            if (host_->peers[i].state != ENET_PEER_STATE_DISCONNECTED) highest = i + 1;
        host_->peerCount = std::min(slots_, highest + kSpareSlots);
    }

    // ENet tells each connected peer an equal share of the host's incoming
    // bandwidth, so the host's total follows the peer count.
    void UpdateBandwidthLimit() {
        if (peerIncomingBytesPerSecond_ == 0) return;
        uint64_t total = static_cast<uint64_t>(peerIncomingBytesPerSecond_) * std::max<size_t>(1, peers_.size());
        enet_host_bandwidth_limit(host_, static_cast<enet_uint32>(std::min<uint64_t>(total, UINT32_MAX)), 0);
    }

    // ENet adds each datagram's size to its peer's incoming total before it
    // looks at the commands inside, and sets the total back to 0 from time to
    // time; sampled every few milliseconds, the sum misses next to nothing.
    void CountReceived() {
        if (host_->serviceTime - lastCount_ < 5) return;
        lastCount_ = host_->serviceTime;
        for (auto& [id, peer] : peers_) {
            Received& r = received_[id];
            uint32_t now = peer->incomingDataTotal;
            r.total += now >= r.last ? now - r.last : now;
            r.last = now;
        }
    }

    struct Received {
        uint32_t last = 0; // ENet's total when last sampled
        uint64_t total = 0;
        uint64_t dropped = 0;    // over the wire rate, never read by ENet
        double mutedSeconds = 0; // kept out by the kernel, mutes that have ended
    };
    struct Queued {
        PeerId peer;
        ENetPacket* packet;
        Channel channel;
    };

    ENetHost* host_;
    uint32_t peerIncomingBytesPerSecond_ = 0;
    uint32_t wireBytesPerSecond_ = 0;
    double wireBurstBytes_ = 0;
    Clock::duration coalesce_;
    Clock::time_point lastPush_{};
    std::vector<Queued> queued_;
    mutable std::unordered_map<PeerId, size_t> queuedBytes_; // of queued_'s first queuedSummed_
    mutable size_t queuedSummed_ = 0;
    std::vector<ENetPacket*> packets_; // made since the last push
    std::map<PeerId, Received> received_;
    enet_uint32 lastCount_ = 0;
    std::unordered_map<PeerId, ENetPeer*> peers_; // looked up for every frame sent
    struct Wire {
        PeerId peer = 0;
        double tokens = 0;
        enet_uint32 last = 0; // ENet's service time
    };
    std::map<uint64_t, Wire> live_;                             // by connected peer's endpoint
    std::map<enet_uint32, Clock::time_point> barred_;           // address: until
    std::vector<PeerId> cutOff_;                                // Disconnected events owed
    size_t barredSeen_ = 0;                                     // datagrams dropped in the last service
    bool filterDirty_ = false;                                  // the kernel's filter is behind barred_ or muted_
    Clock::time_point filterExpiry_ = Clock::time_point::max(); // its first bar or mute to end
    std::map<uint64_t, Mute> muted_;                            // live endpoint over its wire rate
    static constexpr double kUnmuteSeconds = 0.01;              // the allowance a muted peer gets back
    DatagramSender sender_;
    DatagramReceiver receiver_;
    BarredSourceFilter filter_;
    int wake_;     // readable once Wake was called
    size_t slots_; // ENet's whole peer table
    Clock::time_point lastFit_{};
    static constexpr size_t kSpareSlots = 256;
    static constexpr auto kFitEvery = std::chrono::milliseconds(20);
    static constexpr size_t kReceiveBatch = 64;
    static constexpr int kMaxDrainRounds = 64;
    static constexpr size_t kDrainWhenBarred = 64;
    PeerId nextId_ = 1;
    std::atomic<uint64_t> handed_{0}, sent_{0}, noSuchPeer_{0}, refused_{0};
    static thread_local EnetServer* servicing_;
};

thread_local EnetServer* EnetServer::servicing_ = nullptr;

class EnetClient final : public ClientTransport {
public:
    EnetClient(std::string address, uint16_t port) : address_(std::move(address)), port_(port) {}
    ~EnetClient() override {
        if (peer_) enet_peer_disconnect_now(peer_, 0);
        if (host_) {
            enet_host_flush(host_);
            enet_host_destroy(host_);
        }
    }

    bool Connect() override {
        if (!InitEnet() || host_) return false;
        ENetAddress addr;
        if (!ResolveAddress(address_, port_, addr)) {
            Debug::LogError("Network: cannot resolve server address " + address_);
            return false;
        }
        host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
        if (!host_) {
            Debug::LogError("Network: cannot create a client socket");
            return false;
        }
        host_->maximumPacketSize = kMaxPacketBytes * 2;
        peer_ = enet_host_connect(host_, &addr, kChannelCount, 0);
        if (!peer_) {
            Debug::LogError("Network: cannot start connecting to " + address_);
            return false;
        }
        enet_peer_timeout(peer_, ENET_PEER_TIMEOUT_LIMIT, 2000, 8000);
        return true;
    }

    void Send(Channel channel, std::vector<uint8_t> frame) override {
        if (!peer_ || !connected_) return;
        ENetPacket* packet = MakePacket(channel, frame);
        if (enet_peer_send(peer_, static_cast<enet_uint8>(channel), packet) < 0) enet_packet_destroy(packet);
    }

    void Flush() override {
        if (host_) enet_host_flush(host_);
    }

    void Poll(std::vector<TransportEvent>& events) override {
        if (closedLocally_) {
            closedLocally_ = false;
            events.push_back({TransportEvent::Kind::Disconnected, 0, {}, {}});
            return;
        }
        if (!host_) return;
        ENetEvent e;
        while (host_ && enet_host_service(host_, &e, 0) > 0) {
            switch (e.type) {
            case ENET_EVENT_TYPE_CONNECT:
                connected_ = true;
                HoldThrottleOpen(peer_);
                events.push_back({TransportEvent::Kind::Connected, 0, {}, {}});
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                if (e.channelID < kChannelCount)
                    events.push_back({TransportEvent::Kind::Received, 0,
                                      e.channelID == 0 ? Channel::Reliable : Channel::Unreliable,
                                      std::vector<uint8_t>(e.packet->data, e.packet->data + e.packet->dataLength)});
                enet_packet_destroy(e.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                connected_ = false;
                peer_ = nullptr;
                events.push_back({TransportEvent::Kind::Disconnected, 0, {}, {}});
                break;
            default:
                break;
            }
            if (!peer_) break;
        }
    }

    void Disconnect() override {
        if (!peer_) return;
        if (connected_) {
            enet_peer_disconnect_later(peer_, 0);
            return;
        }
        // Still in the handshake: ENet resets such a peer without an event of its own.
        enet_peer_reset(peer_);
        peer_ = nullptr;
        closedLocally_ = true;
    }

private:
    std::string address_;
    uint16_t port_;
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    bool connected_ = false;
    bool closedLocally_ = false; // a Disconnected event is owed
};

constexpr int kServerReceiveBuffer = 2 << 20;

// A host whose socket shares its address and port with the server's other
// hosts: the kernel hands each client's datagrams to one of them, always the
// same, and each answers from the one address and port.
ENetHost* BindSharedHost(const ENetAddress& address, size_t maxPeers, uint32_t incomingBandwidth) {
    ENetHost* host = enet_host_create(nullptr, maxPeers, kChannelCount, incomingBandwidth, 0);
    if (!host) return nullptr;
    int one = 1;
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = ENET_HOST_TO_NET_16(address.port);
    at.sin_addr.s_addr = address.host;
    socklen_t length = sizeof at;
    if (setsockopt(host->socket, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one) != 0 ||
        bind(host->socket, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
        getsockname(host->socket, reinterpret_cast<sockaddr*>(&at), &length) != 0) {
        enet_host_destroy(host);
        return nullptr;
    }
    host->address.host = at.sin_addr.s_addr;
    host->address.port = ENET_NET_TO_HOST_16(at.sin_port);
    // A datagram lost here is a frame lost for every member of the sender's
    // room, and a host's thread on a busy machine may wait a few hundred
    // milliseconds for a core: room for a second or two of its streams rather
    // than ENet's quarter of a megabyte (the kernel caps it at its maximum).
    int bytes = kServerReceiveBuffer;
    if (setsockopt(host->socket, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) != 0)
        setsockopt(host->socket, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    return host;
}

// `count` hosts on one address and port (the first's, when the port is 0);
// none when any cannot bind.
std::vector<ENetHost*> BindSharedHosts(ENetAddress address, size_t count, size_t maxPeers, uint32_t incomingBandwidth) {
    std::vector<ENetHost*> hosts;
    for (size_t i = 0; i < count; ++i) {
        ENetHost* host = BindSharedHost(address, maxPeers, incomingBandwidth);
        if (!host) {
            for (ENetHost* h : hosts) enet_host_destroy(h);
            return {};
        }
        address.port = host->address.port; // the others join the first's port
        hosts.push_back(host);
    }
    return hosts;
}

constexpr int kBindAttempts = 16;

} // namespace

std::unique_ptr<ServerTransport> CreateEnetServer(const EnetServerOptions& options) {
    if (!InitEnet()) return nullptr;
    ENetAddress addr;
    if (!ResolveAddress(options.bindAddress, options.port, addr)) {
        Debug::LogError("Network: cannot resolve bind address " + options.bindAddress);
        return nullptr;
    }
    size_t maxPeers = std::min<size_t>(options.maxPeers, ENET_PROTOCOL_MAXIMUM_PEER_ID);
    std::vector<ENetHost*> bound;
    // A free port the kernel picks may be one another server's shared socket
    // holds already; then another is asked for.
    for (int attempt = 0; attempt < kBindAttempts; ++attempt) {
        bound =
            BindSharedHosts(addr, HostThreadsFor(options.hostThreads), maxPeers, options.peerIncomingBytesPerSecond);
        if (bound.empty()) {
            Debug::LogError("Network: cannot bind " + options.bindAddress + ":" + std::to_string(options.port));
            return nullptr;
        }
        std::vector<int> sockets;
        for (ENetHost* host : bound) sockets.push_back(host->socket);
        if (!UdpPortHeldByOthers(bound.front()->address.port, sockets)) break;
        for (ENetHost* host : bound) enet_host_destroy(host);
        bound.clear();
        if (options.port != 0) {
            Debug::LogError("Network: cannot bind " + options.bindAddress + ":" + std::to_string(options.port) +
                            ": another socket holds that port");
            return nullptr;
        }
    }
    if (bound.empty()) {
        Debug::LogError("Network: cannot bind " + options.bindAddress + ": no free port found");
        return nullptr;
    }
    std::vector<std::unique_ptr<ServerTransport>> hosts;
    for (ENetHost* host : bound) {
        // ENet refuses larger packets itself, before they are reassembled in full.
        host->maximumPacketSize = kMaxPacketBytes;
        host->maximumWaitingData = 1 << 20;
        if (options.maxPeersPerAddress > 0) host->duplicatePeers = options.maxPeersPerAddress;
        hosts.push_back(std::make_unique<EnetServer>(host, options));
    }
    return std::make_unique<ShardedServerTransport>(std::move(hosts));
}

std::unique_ptr<ClientTransport> CreateEnetClient(const std::string& address, uint16_t port) {
    return std::make_unique<EnetClient>(address, port);
}

} // namespace engine::net
