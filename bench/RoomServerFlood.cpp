// links: engine_net
// Two well-behaved clients ping each other through our room server over ENet
// on 127.0.0.1 (a reliable call each way every 10 ms) while 0, 1, 2 or 8 other
// members of the room send stream items (unreliable) or calls (reliable) as
// fast as they can. The server cuts a flooder off once it has been over its
// rate for more than a second and then drops its datagrams unread. The
// flooders speak ENet with its packet throttle held open, as a hostile client
// would (a stock ENet client slows its own unreliable packets down once the
// round trip grows), keep sending after the cut-off, and connect again when
// their link gives up.
// The server runs with the relay's budget per receiver or without it.
// Reported: the good clients' round trip from the start of the flood to the
// end of the run (whole_p50_ms, whole_p99_ms), while the flood lasts
// (flood_p50_ms, flood_p99_ms) and once every flooder is cut off (p50_ms,
// p99_ms), how long the cut-off took, whether a good client was dropped, and
// how often a flooder got back into the room.
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <enet/enet.h>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/Protocol.h"
#include "engine/net/RoomServer.h"
#include "engine/net/Transport.h"

namespace {

using namespace engine;
using namespace engine::net;
using Clock = std::chrono::steady_clock;

constexpr double kPingSeconds = 0.010;
constexpr double kMeasureSeconds = 4.0;
constexpr double kMaxFloodSeconds = 10.0;
constexpr size_t kFloodPayload = 200;
constexpr int kFloodBatch = 32; // frames between flushes

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// An ENet link that never throttles its own unreliable packets.
class FloodLink final : public ClientTransport {
public:
    explicit FloodLink(uint16_t port) : port_(port) {}
    ~FloodLink() override {
        if (peer_) enet_peer_disconnect_now(peer_, 0);
        if (host_) enet_host_destroy(host_);
    }
    bool Connect() override {
        host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
        if (!host_) return false;
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port_;
        peer_ = enet_host_connect(host_, &address, kChannelCount, 0);
        return peer_ != nullptr;
    }
    void Send(Channel channel, std::vector<uint8_t> frame) override {
        if (!peer_ || !connected_) return;
        ENetPacket* packet = enet_packet_create(frame.data(), frame.size(),
                                                channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (enet_peer_send(peer_, static_cast<enet_uint8>(channel), packet) < 0) enet_packet_destroy(packet);
    }
    void Flush() override {
        if (host_) enet_host_flush(host_);
    }
    void Poll(std::vector<TransportEvent>& events) override {
        ENetEvent e;
        while (peer_ && enet_host_service(host_, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) {
                connected_ = true;
                // Set after the handshake, which brings the server's throttle settings.
                peer_->packetThrottle = ENET_PEER_PACKET_THROTTLE_SCALE;
                peer_->packetThrottleDeceleration = 0;
                events.push_back({TransportEvent::Kind::Connected, 0, {}, {}});
            } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                events.push_back({TransportEvent::Kind::Received, 0,
                                  e.channelID == 0 ? Channel::Reliable : Channel::Unreliable,
                                  std::vector<uint8_t>(e.packet->data, e.packet->data + e.packet->dataLength)});
                enet_packet_destroy(e.packet);
            } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
                peer_ = nullptr;
                events.push_back({TransportEvent::Kind::Disconnected, 0, {}, {}});
            }
        }
    }
    void Disconnect() override {
        if (peer_) enet_peer_disconnect(peer_, 0);
    }

private:
    uint16_t port_;
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    bool connected_ = false;
};

// A raw room member: joins, instantiates one view and waits until a call to
// all on that view comes back, which shows the server knows the view.
struct Member {
    std::unique_ptr<ClientTransport> link;
    uint16_t actor = 0;
    std::atomic<bool> ready{false};
    std::atomic<bool> dropped{false};
    int joins = 0;

    uint32_t view() const { return actor * kViewsPerActor + 1u; }
    void Send(const ClientMessage& m) { link->Send(ChannelOf(m), Encode(m)); }

    // Handles the joining steps; the rest goes to onMessage.
    template <class F>
    void Poll(std::vector<TransportEvent>& events, F&& onMessage) {
        events.clear();
        link->Poll(events);
        for (auto& e : events) {
            if (e.kind == TransportEvent::Kind::Disconnected) {
                dropped = true;
                continue;
            }
            if (e.kind == TransportEvent::Kind::Connected) {
                Send(Hello{kProtocolVersion, "bench"});
                Send(JoinRoom{"Flood", "", true, 0, kRoomVisible | kRoomOpen});
                continue;
            }
            auto m = DecodeServerMessage(e.data);
            if (!m) continue;
            if (auto* j = std::get_if<Joined>(&*m)) {
                actor = j->actor;
                ++joins;
                Send(InstantiateRequest{"Player", 0, {}, {}, {view()}});
                Send(RpcRequest{view(), RpcTarget::All, "Ready", {}});
            } else if (auto* r = std::get_if<RpcCall>(&*m); r && r->method == "Ready" && r->sender == actor) {
                ready = true;
            } else {
                onMessage(*m);
            }
        }
    }
};

struct Samples {
    std::mutex mutex;
    std::vector<double> flood, after, whole;
    std::atomic<int> phase{0}; // 0 warm-up, 1 flood, 2 after the cut-off, 3 done

    void Record(double ms) {
        std::lock_guard lock(mutex);
        if (phase == 1) flood.push_back(ms);
        if (phase == 2) after.push_back(ms);
        if (phase == 1 || phase == 2) whole.push_back(ms);
    }
    static double Percentile(std::vector<double>& v, double p) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
    }
};

std::vector<uint8_t> Stamp(uint16_t from) {
    std::vector<uint8_t> bytes(sizeof(int64_t) + sizeof from);
    int64_t now = NowNs();
    std::memcpy(bytes.data(), &now, sizeof now);
    std::memcpy(bytes.data() + sizeof now, &from, sizeof from);
    return bytes;
}

void DriveGoodClients(std::vector<Member>& good, Samples& samples, std::atomic<bool>& stop) {
    std::vector<TransportEvent> events;
    std::vector<Clock::time_point> nextPing(good.size(), Clock::now());
    while (!stop) {
        for (size_t i = 0; i < good.size(); ++i) {
            Member& c = good[i];
            c.Poll(events, [&](const ServerMessage& m) {
                auto* r = std::get_if<RpcCall>(&m);
                if (!r) return;
                auto* bytes = std::get_if<std::vector<uint8_t>>(&r->arg);
                if (!bytes || bytes->size() != sizeof(int64_t) + sizeof(uint16_t)) return;
                uint16_t from = 0;
                std::memcpy(&from, bytes->data() + sizeof(int64_t), sizeof from);
                if (r->method == "Ping") {
                    c.Send(RpcRequest{c.view(), RpcTarget::Others, "Pong", *bytes});
                } else if (r->method == "Pong" && from == c.actor) {
                    int64_t sent = 0;
                    std::memcpy(&sent, bytes->data(), sizeof sent);
                    samples.Record(static_cast<double>(NowNs() - sent) / 1e6);
                }
            });
            auto now = Clock::now();
            if (c.ready && !c.dropped && now >= nextPing[i]) {
                nextPing[i] =
                    now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kPingSeconds));
                c.Send(RpcRequest{c.view(), RpcTarget::Others, "Ping", Stamp(c.actor)});
            }
            c.link->Flush();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Sends as fast as the thread can, whether or not the server still listens;
// a link that gives up is made again, as an attacker would.
void DriveFlooders(std::vector<Member*> mine, bool reliable, uint16_t port, std::atomic<bool>& flood,
                   std::atomic<bool>& stop) {
    std::vector<TransportEvent> events;
    std::vector<uint8_t> payload(kFloodPayload, 0xF1);
    uint16_t sequence = 0;
    while (!stop) {
        bool any = false;
        for (Member* c : mine) {
            c->Poll(events, [](const ServerMessage&) {});
            if (c->dropped && flood) {
                c->dropped = false;
                c->ready = false;
                c->link = std::make_unique<FloodLink>(port);
                c->link->Connect();
                continue;
            }
            if (!flood || !c->ready) continue;
            any = true;
            for (int i = 0; i < kFloodBatch; ++i) {
                if (reliable)
                    c->Send(RpcRequest{c->view(), RpcTarget::Others, "Flood", payload});
                else
                    c->Send(StreamRequest{c->view(), ++sequence, {payload}});
            }
            c->link->Flush();
        }
        if (!any) std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

bool WaitFor(const std::function<bool()>& done, double seconds) {
    auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (!done()) {
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void BM_RoomServerFlood(benchmark::State& state) {
    const int flooders = static_cast<int>(state.range(0));
    const bool reliable = state.range(1) != 0;
    const bool budget = state.range(2) != 0;
    for (auto _ : state) {
        RoomServerOptions options;
        if (!budget) {
            options.relay.queueBytes = 0;
            options.wireBurstSeconds = 1;
        }
        auto server = RoomServer::CreateEnet("127.0.0.1", 0, options);
        if (!server || !server->Start()) {
            state.SkipWithError("cannot start the room server");
            return;
        }
        std::vector<Member> good(2);
        std::vector<Member> bad(flooders);
        for (auto& m : good) {
            m.link = CreateEnetClient("127.0.0.1", server->port());
            m.link->Connect();
        }
        for (auto& m : bad) {
            m.link = std::make_unique<FloodLink>(server->port());
            m.link->Connect();
        }
        Samples samples;
        std::atomic<bool> stop{false}, flood{false};
        std::thread goodThread(DriveGoodClients, std::ref(good), std::ref(samples), std::ref(stop));
        std::vector<std::thread> floodThreads;
        int threads = std::min(flooders, 4);
        for (int t = 0; t < threads; ++t) {
            std::vector<Member*> mine;
            for (int i = t; i < flooders; i += threads) mine.push_back(&bad[i]);
            floodThreads.emplace_back(DriveFlooders, mine, reliable, server->port(), std::ref(flood), std::ref(stop));
        }
        auto allReady = [&] {
            for (auto* group : {&good, &bad})
                for (auto& m : *group)
                    if (!m.ready) return false;
            return true;
        };
        bool ready = WaitFor(allReady, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));

        samples.phase = 1;
        flood = true;
        auto floodStart = Clock::now();
        bool cut = WaitFor([&] { return server->stats().disconnectedForAbuse >= static_cast<uint64_t>(flooders); },
                           kMaxFloodSeconds);
        double cutoff = std::chrono::duration<double>(Clock::now() - floodStart).count();
        samples.phase = 2;
        std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureSeconds));
        samples.phase = 3;

        stop = true;
        goodThread.join();
        for (auto& t : floodThreads) t.join();
        auto stats = server->stats();
        server->Stop();

        std::lock_guard lock(samples.mutex);
        int rejoined = 0;
        for (auto& m : bad) rejoined += std::max(0, m.joins - 1);
        state.counters["flooders"] = flooders;
        state.counters["reliable"] = reliable;
        state.counters["budget"] = budget;
        state.counters["flooders_rejoined"] = rejoined;
        state.counters["whole_p50_ms"] = Samples::Percentile(samples.whole, 0.50);
        state.counters["whole_p99_ms"] = Samples::Percentile(samples.whole, 0.99);
        state.counters["all_ready"] = ready;
        state.counters["flooders_cut_off"] = cut ? static_cast<double>(stats.disconnectedForAbuse) : -1;
        state.counters["cutoff_s"] = flooders > 0 ? cutoff : 0;
        state.counters["good_dropped"] = (good[0].dropped ? 1 : 0) + (good[1].dropped ? 1 : 0);
        state.counters["flood_p50_ms"] = Samples::Percentile(samples.flood, 0.50);
        state.counters["flood_p99_ms"] = Samples::Percentile(samples.flood, 0.99);
        state.counters["p50_ms"] = Samples::Percentile(samples.after, 0.50);
        state.counters["p99_ms"] = Samples::Percentile(samples.after, 0.99);
        state.counters["round_trips"] = static_cast<double>(samples.after.size());
        state.counters["rate_limited"] = static_cast<double>(stats.rateLimited);
    }
}
// Each case with the relay's budget per receiver and without (budget 0, as
// before it), one after the other so that both meet the same machine load.
BENCHMARK(BM_RoomServerFlood)
    ->ArgNames({"flooders", "reliable", "budget"})
    ->Args({0, 0, 1})
    ->Args({1, 0, 1})
    ->Args({8, 0, 0})
    ->Args({8, 0, 1})
    ->Args({2, 1, 0})
    ->Args({2, 1, 1})
    ->Args({8, 1, 0})
    ->Args({8, 1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
