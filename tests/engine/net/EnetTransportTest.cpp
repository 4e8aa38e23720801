// The server transport holds frames for a short window so they share
// datagrams: nothing may be lost or reordered by that, and a disconnect must
// not overtake what was sent before it.
#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "engine/core/Debug.h"
#include "engine/net/Transport.h"

using namespace engine::net;

namespace {

struct Link {
    std::unique_ptr<ServerTransport> server;
    std::unique_ptr<ClientTransport> client;
    std::vector<TransportEvent> serverEvents, clientEvents;
    PeerId peer = 0;

    explicit Link(double coalesceSeconds, uint32_t wireBytesPerSecond = 0, double wireBurstSeconds = 1) {
        EnetServerOptions o;
        o.coalesceSeconds = coalesceSeconds;
        o.peerWireBytesPerSecond = wireBytesPerSecond;
        o.peerWireBurstSeconds = wireBurstSeconds;
        server = CreateEnetServer(o);
        if (!server) return;
        client = CreateEnetClient("127.0.0.1", server->port());
        client->Connect();
    }
    // Polls both ends until the condition holds or five seconds pass.
    bool PollUntil(const std::function<bool()>& done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            server->Poll(serverEvents, 1);
            server->Flush();
            client->Poll(clientEvents);
            client->Flush();
            for (auto& e : serverEvents)
                if (e.kind == TransportEvent::Kind::Connected) peer = e.peer;
            serverEvents.clear();
            if (done()) return true;
        }
        return false;
    }
    bool Connected() {
        return PollUntil([&] {
            for (auto& e : clientEvents)
                if (e.kind == TransportEvent::Kind::Connected) return peer != 0;
            return false;
        });
    }
    std::vector<uint8_t> Received(Channel channel) const {
        std::vector<uint8_t> out;
        for (auto& e : clientEvents)
            if (e.kind == TransportEvent::Kind::Received && e.channel == channel && e.data.size() == 1)
                out.push_back(e.data[0]);
        return out;
    }
    bool Disconnected() const {
        for (auto& e : clientEvents)
            if (e.kind == TransportEvent::Kind::Disconnected) return true;
        return false;
    }
};

class EnetTransportTest : public ::testing::TestWithParam<double> {};

TEST_P(EnetTransportTest, HeldFramesArriveInOrder) {
    Link link(GetParam());
    ASSERT_TRUE(link.server);
    ASSERT_TRUE(link.Connected());
    link.clientEvents.clear();
    for (uint8_t i = 0; i < 40; ++i) {
        if (i % 3 == 0)
            link.server->SendToMany({link.peer, 999}, Channel::Reliable, {i}); // 999: no such peer
        else
            link.server->Send(link.peer, Channel::Reliable, {i});
        link.server->Flush();
    }
    ASSERT_TRUE(link.PollUntil([&] { return link.Received(Channel::Reliable).size() == 40; }));
    std::vector<uint8_t> expected;
    for (uint8_t i = 0; i < 40; ++i) expected.push_back(i);
    EXPECT_EQ(link.Received(Channel::Reliable), expected);
}

TEST_P(EnetTransportTest, FramesSentBeforeADisconnectArriveBeforeIt) {
    Link link(GetParam());
    ASSERT_TRUE(link.server);
    ASSERT_TRUE(link.Connected());
    link.clientEvents.clear();
    link.server->Send(link.peer, Channel::Reliable, {7});
    link.server->SendToMany({link.peer}, Channel::Reliable, {8});
    link.server->DisconnectPeer(link.peer);
    ASSERT_TRUE(link.PollUntil([&] { return link.Disconnected(); }));
    EXPECT_EQ(link.Received(Channel::Reliable), (std::vector<uint8_t>{7, 8}));
}

TEST_P(EnetTransportTest, FramesForAPeerThatLeftAreDropped) {
    Link link(GetParam());
    ASSERT_TRUE(link.server);
    ASSERT_TRUE(link.Connected());
    PeerId gone = link.peer;
    link.client->Disconnect();
    bool left = false;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!left && std::chrono::steady_clock::now() < until) {
        link.server->Send(gone, Channel::Unreliable, {1});
        link.server->SendToMany({gone}, Channel::Reliable, {2});
        link.server->Poll(link.serverEvents, 1);
        link.server->Flush();
        link.client->Poll(link.clientEvents);
        for (auto& e : link.serverEvents) left |= e.kind == TransportEvent::Kind::Disconnected;
        link.serverEvents.clear();
    }
    EXPECT_TRUE(left);
    // Held frames for it are freed, not sent (the sanitizer build checks the packets).
    link.server->Send(gone, Channel::Reliable, {3});
    link.server->Flush();
}

INSTANTIATE_TEST_SUITE_P(Windows, EnetTransportTest, ::testing::Values(0.0, 0.001, 0.05));

// The server's sockets share their port among themselves; a socket of anyone
// else on it (another server, here a stand-in) would be handed some of the
// server's datagrams, so such a port is refused rather than shared.
TEST(EnetServerPortTest, APortAnotherSharedSocketHoldsIsRefused) {
    int other = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(other, 0);
    int one = 1;
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof at;
    ASSERT_EQ(setsockopt(other, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one), 0);
    ASSERT_EQ(bind(other, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(getsockname(other, reinterpret_cast<sockaddr*>(&at), &length), 0);
    uint16_t taken = ntohs(at.sin_port);

    engine::LogCapture log;
    EnetServerOptions o;
    o.bindAddress = "127.0.0.1";
    o.port = taken;
    EXPECT_EQ(CreateEnetServer(o), nullptr);
    ASSERT_FALSE(log.entries().empty());
    EXPECT_EQ(log.entries().back().text,
              "Network: cannot bind 127.0.0.1:" + std::to_string(taken) + ": another socket holds that port");

    // On a port of its own choosing it never joins another's.
    o.port = 0;
    for (int i = 0; i < 20; ++i) {
        auto server = CreateEnetServer(o);
        ASSERT_TRUE(server);
        EXPECT_NE(server->port(), taken);
    }
    close(other);
}

// Several hosts behind the one port: every client reaches the server at the
// port it was given, and what is sent to each arrives whole and in order,
// whichever host the kernel put it on.
struct Crowd {
    std::unique_ptr<ServerTransport> server;
    std::vector<std::unique_ptr<ClientTransport>> clients;
    std::vector<std::vector<TransportEvent>> clientEvents;
    std::vector<PeerId> peers;
    std::vector<TransportEvent> serverEvents;

    Crowd(size_t hosts, size_t count) {
        EnetServerOptions o;
        o.hostThreads = hosts;
        server = CreateEnetServer(o);
        if (!server) return;
        for (size_t i = 0; i < count; ++i) AddClient();
    }
    void AddClient() {
        clients.push_back(CreateEnetClient("127.0.0.1", server->port()));
        clients.back()->Connect();
        clientEvents.emplace_back();
    }
    bool PollUntil(const std::function<bool()>& done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            server->Poll(serverEvents, 1);
            server->Flush();
            for (auto& e : serverEvents)
                if (e.kind == TransportEvent::Kind::Connected) peers.push_back(e.peer);
            serverEvents.clear();
            for (size_t i = 0; i < clients.size(); ++i) {
                clients[i]->Poll(clientEvents[i]);
                clients[i]->Flush();
            }
            if (done()) return true;
        }
        return false;
    }
    size_t Received(size_t client, Channel channel) const {
        size_t n = 0;
        for (auto& e : clientEvents[client]) n += e.kind == TransportEvent::Kind::Received && e.channel == channel;
        return n;
    }
    bool ClientConnected(size_t client) const {
        for (auto& e : clientEvents[client])
            if (e.kind == TransportEvent::Kind::Connected) return true;
        return false;
    }
};

TEST(EnetServerHostsTest, EveryClientGetsItsFramesInOrder) {
    Crowd crowd(4, 16);
    ASSERT_TRUE(crowd.server);
    ASSERT_TRUE(crowd.PollUntil([&] { return crowd.peers.size() == 16; }));
    for (auto& events : crowd.clientEvents) events.clear();
    for (uint8_t i = 0; i < 60; ++i) {
        if (i % 2)
            crowd.server->SendToMany(crowd.peers, Channel::Reliable, {i});
        else
            for (PeerId p : crowd.peers) crowd.server->Send(p, Channel::Reliable, {i});
        crowd.server->SendToMany(crowd.peers, Channel::Unreliable, {i});
        crowd.server->Flush();
    }
    ASSERT_TRUE(crowd.PollUntil([&] {
        for (size_t c = 0; c < crowd.clients.size(); ++c)
            if (crowd.Received(c, Channel::Reliable) < 60) return false;
        return true;
    }));
    std::vector<uint8_t> expected;
    for (uint8_t i = 0; i < 60; ++i) expected.push_back(i);
    for (size_t c = 0; c < crowd.clients.size(); ++c) {
        std::vector<uint8_t> reliable, unreliable;
        for (auto& e : crowd.clientEvents[c])
            if (e.kind == TransportEvent::Kind::Received)
                (e.channel == Channel::Reliable ? reliable : unreliable).push_back(e.data[0]);
        EXPECT_EQ(reliable, expected) << "client " << c;
        EXPECT_TRUE(std::is_sorted(unreliable.begin(), unreliable.end())) << "client " << c;
    }
}

// A cut-off address gets no new connection on any host, though the kernel
// spreads its new connections over all of them.
TEST(EnetServerHostsTest, ACutOffAddressIsBarredOnEveryHost) {
    Crowd crowd(4, 1);
    ASSERT_TRUE(crowd.server);
    ASSERT_TRUE(crowd.PollUntil([&] { return crowd.peers.size() == 1; }));
    crowd.server->CutOff(crowd.peers[0], 10);
    crowd.server->Flush();
    auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    crowd.PollUntil([&] { return std::chrono::steady_clock::now() > settled; });
    for (int i = 0; i < 12; ++i) crowd.AddClient();
    crowd.peers.clear();
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    crowd.PollUntil([&] { return std::chrono::steady_clock::now() > until; });
    EXPECT_TRUE(crowd.peers.empty());
    for (size_t c = 1; c < crowd.clients.size(); ++c) EXPECT_FALSE(crowd.ClientConnected(c)) << "client " << c;
}

// A client that acknowledges late now and then, as one on a busy machine
// does, still gets every unreliable frame: round trips that grow unsteady
// are no loss on the path, and a stream thinned out for them stays thinned.
TEST(EnetTransportThrottleTest, LateAcknowledgementsThinNoStream) {
    Link link(0);
    ASSERT_TRUE(link.server);
    ASSERT_TRUE(link.Connected());
    auto roundTrip = [&](int ackAfterMs) {
        link.server->Send(link.peer, Channel::Reliable, {1});
        link.server->Flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(ackAfterMs));
        link.client->Poll(link.clientEvents);
        link.client->Flush();
        for (int i = 0; i < 3; ++i) link.server->Poll(link.serverEvents, 1);
        link.serverEvents.clear();
    };
    // Steady round trips for a while (two of ENet's five-second reference
    // periods, the first of which keeps the handshake's), then a few slow ones.
    auto steadyUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(10500);
    while (std::chrono::steady_clock::now() < steadyUntil) roundTrip(15);
    for (int i = 0; i < 12; ++i) roundTrip(80);
    link.clientEvents.clear();
    for (int i = 0; i < 100; ++i) {
        link.server->Send(link.peer, Channel::Unreliable, {static_cast<uint8_t>(i)});
        link.server->Flush();
        link.server->Poll(link.serverEvents, 0);
        link.client->Poll(link.clientEvents);
        link.client->Flush();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    link.PollUntil([&] { return link.Received(Channel::Unreliable).size() == 100; });
    EXPECT_EQ(link.Received(Channel::Unreliable).size(), 100u);
}

// Datagrams the kernel dropped before they reached the server's sockets,
// every one bound to the port.
uint64_t KernelDrops(uint16_t port) {
    std::ifstream in("/proc/net/udp");
    std::string line;
    char local[16];
    std::snprintf(local, sizeof local, ":%04X", port);
    uint64_t drops = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string slot, address, last, field;
        fields >> slot >> address;
        if (!address.ends_with(local)) continue;
        while (fields >> field) last = field;
        drops += std::stoull(last);
    }
    return drops;
}

// A cut-off peer that goes on sending is dropped by the kernel, not read and
// dropped by the server; a live peer from the same address is still heard.
TEST(EnetServerCutOffTest, TheKernelDropsACutOffPeersDatagrams) {
    Link link(0.001);
    ASSERT_TRUE(link.server);
    ASSERT_TRUE(link.Connected());
    PeerId flooder = link.peer;
    auto good = CreateEnetClient("127.0.0.1", link.server->port());
    ASSERT_TRUE(good->Connect());
    std::vector<TransportEvent> goodEvents;
    PeerId goodPeer = 0;
    ASSERT_TRUE(link.PollUntil([&] {
        good->Poll(goodEvents);
        good->Flush();
        if (link.peer != flooder) goodPeer = link.peer;
        return goodPeer != 0;
    }));
    link.server->CutOff(flooder, 10);
    uint64_t before = KernelDrops(link.server->port());
    size_t heard = 0;
    for (int i = 0; i < 50; ++i) {
        link.client->Send(Channel::Reliable, {1});
        link.client->Flush();
        link.client->Poll(link.clientEvents);
        good->Send(Channel::Reliable, {2});
        good->Flush();
        good->Poll(goodEvents);
        link.server->Poll(link.serverEvents, 5);
        link.server->Flush();
        for (auto& e : link.serverEvents) heard += e.kind == TransportEvent::Kind::Received && e.peer == goodPeer;
        link.serverEvents.clear();
    }
    EXPECT_GT(heard, 0u);
    EXPECT_GT(KernelDrops(link.server->port()), before);
}

// A live peer over its wire rate is kept out by the kernel for a moment too,
// yet stays connected and is heard again once it slows down.
TEST(EnetServerCutOffTest, TheKernelKeepsALivePeersSurplusOut) {
    Link link(0.001, 20000);
    ASSERT_TRUE(link.server);
    ASSERT_TRUE(link.Connected());
    uint64_t before = KernelDrops(link.server->port());
    std::vector<uint8_t> big(1000, 3);
    for (int i = 0; i < 20; ++i) {
        for (int k = 0; k < 20; ++k) link.client->Send(Channel::Unreliable, big);
        link.client->Flush();
        link.server->Poll(link.serverEvents, 1);
        link.serverEvents.clear();
    }
    EXPECT_GT(KernelDrops(link.server->port()), before);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    link.serverEvents.clear();
    bool heard = false;
    for (int i = 0; i < 100 && !heard; ++i) {
        link.client->Send(Channel::Reliable, {9});
        link.client->Flush();
        link.client->Poll(link.clientEvents);
        link.server->Poll(link.serverEvents, 5);
        link.server->Flush();
        for (auto& e : link.serverEvents)
            heard |= e.kind == TransportEvent::Kind::Received && e.data == std::vector<uint8_t>{9};
        link.serverEvents.clear();
    }
    EXPECT_TRUE(heard);
}

// Only the burst's worth of a peer's datagrams gets in at once: a few
// peers' bursts must not fill the server's socket.
TEST(EnetServerCutOffTest, APeersBurstOnTheWireIsHeldToItsSetting) {
    struct Case {
        double burstSeconds;
        size_t atLeast, atMost; // of 100 frames of 1,000 bytes
    } cases[] = {{1.0, 95, 100}, {0.02, 10, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.burstSeconds);
        Link link(0.0, 1000000, c.burstSeconds);
        ASSERT_TRUE(link.server);
        ASSERT_TRUE(link.Connected());
        for (int i = 0; i < 100; ++i) link.client->Send(Channel::Unreliable, std::vector<uint8_t>(1000, 5));
        link.client->Flush();
        size_t heard = 0;
        for (int i = 0; i < 20; ++i) {
            link.server->Poll(link.serverEvents, 5);
            for (auto& e : link.serverEvents) heard += e.kind == TransportEvent::Kind::Received;
            link.serverEvents.clear();
        }
        EXPECT_GE(heard, c.atLeast);
        EXPECT_LE(heard, c.atMost);
    }
}

// The time the kernel keeps a peer out is told to the server: the part of a
// flood it never reads would otherwise go unseen. It is at most the time the
// flood lasted, and nothing for a peer within its rate.
TEST(EnetServerCutOffTest, TheTimeAPeerIsKeptOutIsTold) {
    struct Case {
        const char* name;
        size_t bytesPer10Ms;    // against 1,000 a 10 ms
        double atLeast, atMost; // of the half second it lasts
    } cases[] = {
        {"within its rate", 500, 0, 0},
        {"twice its rate", 2000, 0.03, 0.5},
        {"a flood", 20000, 0.15, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Link link(0.001, 100000, 0.02);
        ASSERT_TRUE(link.server);
        ASSERT_TRUE(link.Connected());
        // Sent evenly, as a stream is, rather than in bursts.
        auto start = std::chrono::steady_clock::now();
        double lasted = 0;
        size_t sent = 0;
        while (lasted < 0.5) {
            for (; sent < c.bytesPer10Ms * lasted * 100; sent += 250)
                link.client->Send(Channel::Unreliable, std::vector<uint8_t>(250, 4));
            link.client->Flush();
            link.client->Poll(link.clientEvents);
            link.server->Poll(link.serverEvents, 0);
            link.server->Flush();
            link.serverEvents.clear();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            lasted = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        // The hosts tell it every few milliseconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        double muted = link.server->MutedSeconds(link.peer);
        EXPECT_GE(muted, c.atLeast);
        EXPECT_LE(muted, std::min(c.atMost, lasted + 0.03));
    }
}

} // namespace
