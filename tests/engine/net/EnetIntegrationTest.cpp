// The real server on 127.0.0.1 over ENet, serviced on its own thread, with
// clients polled from the test thread.
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/net/RoomServer.h"
#include "support/NetFixture.h"

using namespace engine;
using nettest::NetProbe;

namespace {

// Holds a started server, the clients of one test and the template they instantiate. WaitUntil
// drives the clients, so anything that depends on a message from the server has to be checked
// after a wait.
class EnetTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        // Port 0 lets the system choose a free port. The server reports the real one even before
        // Start, and Client hands it on.
        server = RoomServer::CreateEnet("127.0.0.1", 0);
        ASSERT_TRUE(server);
        ASSERT_NE(server->port(), 0);
        ASSERT_TRUE(server->Start());
        avatar = GameObject::CreateTemplate("Avatar");
        auto* view = avatar->AddComponent<NetworkView>();
        // Observing the probe makes the view stream the probe's outgoing values, which turn up in
        // reads on the other clients' copies.
        view->AddObserved(avatar->AddComponent<NetProbe>());
    }
    void TearDown() override {
        // Clients and server go before the world is reset, since the clients' template provider
        // and views refer to its objects.
        clients.clear();
        server.reset();
        World::Reset();
    }
    RoomClient& Client() {
        clients.push_back(std::make_unique<RoomClient>());
        // The vector owns pointers, so this reference stays valid when later clients make it grow.
        // Tests hold several at once.
        RoomClient& c = *clients.back();
        // With manual ticks the test decides when data goes out: WaitUntil calls SendTick, and a
        // test calls SerializeTick to stream state.
        c.SetManualTicks(true);
        c.settings().port = server->port();
        c.SetTemplateProvider([this](std::string_view name) { return name == "Avatar" ? avatar : nullptr; });
        return c;
    }
    // Polls every client until the condition holds or five seconds pass.
    bool WaitUntil(const std::function<bool()>& done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            for (auto& c : clients) {
                c->SendTick();
                c->Service();
            }
            if (done()) return true;
            // The pause leaves time for the server's thread. It also paces conditions that send as
            // they are evaluated, such as the floods below.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // The first caller creates the room and later ones join it, so actor numbers follow the order
    // of the calls. The checks are EXPECT because ASSERT can't be used in a function that returns
    // a value.
    RoomClient& JoinedClient() {
        RoomClient& c = Client();
        EXPECT_TRUE(c.ConnectUsingSettings());
        EXPECT_TRUE(WaitUntil([&] { return c.state() == ClientState::ConnectedToGameServer; }));
        c.JoinOrCreateRoom("Hall");
        EXPECT_TRUE(WaitUntil([&] { return c.InRoom(); }));
        return c;
    }
    // Gives null while the client doesn't know the view, so callers wait for FindView before they
    // use the result.
    static NetProbe* Probe(RoomClient& c, int view) {
        auto* v = c.FindView(view);
        return v ? v->GetComponent<NetProbe>() : nullptr;
    }

    std::unique_ptr<RoomServer> server;
    std::vector<std::unique_ptr<RoomClient>> clients;
    GameObject* avatar = nullptr;
};

TEST_F(EnetTest, JoinInstantiateCallAndStreamRoundTrip) {
    RoomClient& a = JoinedClient();
    RoomClient& b = JoinedClient();
    EXPECT_EQ(a.LocalPlayer().actorNumber, 1);
    EXPECT_EQ(b.LocalPlayer().actorNumber, 2);
    ASSERT_TRUE(WaitUntil([&] { return a.CurrentRoom()->playerCount() == 2; }));

    ASSERT_NE(a.Instantiate("Avatar", {1, 0, 0}, Quaternion::identity), nullptr);
    // 1001 is the first view of actor 1, the client that joined first.
    ASSERT_TRUE(WaitUntil([&] { return b.FindView(1001) != nullptr; }));
    EXPECT_EQ(b.FindView(1001)->ownerActorNr(), 1);

    // The caller doesn't own the view, and All includes the caller itself: both probes get the
    // call, with actor 2 as its sender.
    b.FindView(1001)->Rpc("RpcBytes", RpcTarget::All, std::vector<uint8_t>{7, 7});
    ASSERT_TRUE(WaitUntil([&] { return !Probe(a, 1001)->calls.empty() && !Probe(b, 1001)->calls.empty(); }));
    EXPECT_EQ(Probe(a, 1001)->calls[0].sender, 2);

    Probe(a, 1001)->outgoing = {std::vector<uint8_t>(243, 1), Vector3(1, 2, 3)};
    a.SerializeTick();
    ASSERT_TRUE(WaitUntil([&] { return !Probe(b, 1001)->reads.empty(); }));
    EXPECT_EQ(Probe(b, 1001)->reads[0], Probe(a, 1001)->outgoing);

    a.Disconnect();
    // Leaving also removes what the player instantiated, so the view disappears at the other
    // client.
    ASSERT_TRUE(WaitUntil([&] { return a.state() == ClientState::Disconnected && b.FindView(1001) == nullptr; }));
}

TEST_F(EnetTest, MalformedOversizedAndFloodedFramesLeaveTheServerServing) {
    RoomClient& a = JoinedClient();
    RoomClient& b = JoinedClient();
    ASSERT_NE(a.Instantiate("Avatar", {}, Quaternion::identity), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return b.FindView(1001) != nullptr; }));

    // Raw peers that joined the room and then misbehave.
    std::vector<std::unique_ptr<net::ClientTransport>> attackers;
    std::vector<net::TransportEvent> events;
    auto attack = [&]() -> net::ClientTransport& {
        attackers.push_back(net::CreateEnetClient("127.0.0.1", server->port()));
        net::ClientTransport& link = *attackers.back();
        EXPECT_TRUE(link.Connect());
        bool connected = false;
        EXPECT_TRUE(WaitUntil([&] {
            link.Poll(events);
            for (auto& e : events) connected = connected || e.kind == net::TransportEvent::Kind::Connected;
            return connected;
        }));
        // Hello has to come before JoinRoom; sending both on the reliable channel keeps that
        // order.
        link.Send(net::Channel::Reliable, net::Encode(net::ClientMessage(net::Hello{net::kProtocolVersion, "1"})));
        link.Send(net::Channel::Reliable,
                  net::Encode(net::ClientMessage(net::JoinRoom{"Hall", "", true, 0, net::kRoomOpen})));
        return link;
    };
    auto pollAttackers = [&] {
        for (auto& link : attackers) link->Poll(events);
    };

    net::ClientTransport& flooder = attack();
    // A fixed seed gives the same frames and channels on every run.
    std::mt19937 rng(7);
    for (int i = 0; i < 3000; ++i) {
        std::vector<uint8_t> frame;
        // Three kinds take turns, 1000 of each: a well-formed call on an existing view, random
        // bytes, and one fixed short frame.
        if (i % 3 == 0) {
            frame =
                net::Encode(net::ClientMessage(net::RpcRequest{1001, net::RpcTarget::Others, "RpcByte", uint8_t{9}}));
        } else if (i % 3 == 1) {
            // 1 to 64 bytes, so a random frame is never empty.
            frame.resize(1 + rng() % 64);
            for (auto& byte : frame) byte = static_cast<uint8_t>(rng());
        } else {
            frame = {9, 1, 0, 0, 0, 0, 200};
        }
        flooder.Send(rng() % 2 ? net::Channel::Reliable : net::Channel::Unreliable, std::move(frame));
        // Sending in batches of a hundred and polling between them keeps the link serviced during
        // the flood, instead of queueing all 3000 frames first.
        if (i % 100 == 0) {
            flooder.Flush();
            pollAttackers();
        }
    }
    flooder.Flush();
    ASSERT_TRUE(WaitUntil([&] {
        pollAttackers();
        auto s = server->stats();
        // Timing decides whether the flood is throttled or the peer cut off, so either counter
        // will do, but malformed frames must have been counted as well.
        return s.malformed > 0 && (s.disconnectedForAbuse > 0 || s.rateLimited > 0);
    }));

    // Over the server's packet cap (yet under the sender's own, so they do go
    // out): ENet refuses them before reassembly, on either channel.
    net::ClientTransport& oversized = attack();
    for (auto channel : {net::Channel::Reliable, net::Channel::Unreliable})
        oversized.Send(channel, std::vector<uint8_t>(net::kMaxPacketBytes + 4096, 0xAB));
    oversized.Flush();

    // The others are still served.
    size_t before = Probe(b, 1001)->calls.size();
    a.FindView(1001)->Rpc("RpcBytes", RpcTarget::Others, std::vector<uint8_t>{1});
    ASSERT_TRUE(WaitUntil([&] {
        pollAttackers();
        auto& calls = Probe(b, 1001)->calls;
        return calls.size() > before && calls.back().method == "RpcBytes";
    }));
    EXPECT_TRUE(server->running());
    EXPECT_TRUE(a.InRoom());
    EXPECT_TRUE(b.InRoom());
}

// Giving up while the handshake is still going ends in state 14 at once, so a
// room change that waits for 14 does not hang.
TEST_F(EnetTest, ADisconnectWhileConnectingEndsDisconnected) {
    // A server is created just to obtain a free port and then destroyed, so nothing answers there
    // and the handshake can't finish.
    auto gone = RoomServer::CreateEnet("127.0.0.1", 0);
    ASSERT_TRUE(gone);
    uint16_t silentPort = gone->port();
    gone.reset();
    RoomClient& c = Client();
    c.settings().port = silentPort;
    ASSERT_TRUE(c.ConnectUsingSettings());
    c.Disconnect();
    EXPECT_TRUE(WaitUntil([&] { return c.state() == ClientState::Disconnected; }));
    // The cause must be the client's own request, not a failed connection attempt.
    EXPECT_EQ(c.lastDisconnectCause(), DisconnectCause::ClientRequest);
    // And it may connect again, to a server that answers.
    c.settings().port = server->port();
    ASSERT_TRUE(c.ConnectUsingSettings());
    EXPECT_TRUE(WaitUntil([&] { return c.state() == ClientState::ConnectedToGameServer; }));
}

// Over ENet too, on a clock of the test's own: a third connection from the
// address is refused, and the two that never say hello are closed after 5 s.
TEST_F(EnetTest, SurplusAndSilentConnectionsAreClosed) {
    // Atomic because the server's thread reads the clock while the test thread sets it.
    std::atomic<double> now{0};
    RoomServerOptions options;
    options.clock = [&now] { return now.load(); };
    options.maxConnectionsPerAddress = 2;
    auto limited = RoomServer::CreateEnet("127.0.0.1", 0, options);
    ASSERT_TRUE(limited);
    ASSERT_TRUE(limited->Start());

    std::vector<std::unique_ptr<net::ClientTransport>> silent;
    std::vector<bool> connected(2, false), gone(2, false);
    auto pollSilent = [&] {
        for (size_t i = 0; i < silent.size(); ++i) {
            std::vector<net::TransportEvent> events;
            silent[i]->Poll(events);
            for (auto& e : events) {
                if (e.kind == net::TransportEvent::Kind::Connected) connected[i] = true;
                if (e.kind == net::TransportEvent::Kind::Disconnected) gone[i] = true;
            }
        }
    };
    for (int i = 0; i < 2; ++i) {
        silent.push_back(net::CreateEnetClient("127.0.0.1", limited->port()));
        ASSERT_TRUE(silent.back()->Connect());
    }
    // Both must be connected before the third client starts, or it could take one of the two
    // places itself.
    ASSERT_TRUE(WaitUntil([&] {
        pollSilent();
        return connected[0] && connected[1];
    }));

    RoomClient& third = Client();
    third.settings().port = limited->port();
    ASSERT_TRUE(third.ConnectUsingSettings());
    ASSERT_TRUE(WaitUntil([&] {
        pollSilent();
        return third.state() == ClientState::Disconnected;
    }));
    EXPECT_EQ(third.lastDisconnectCause(), DisconnectCause::ServerRefused);
    // Refusing the third must not cost the first two their connections. The clock still stands at
    // 0, so their time for a hello hasn't run out either.
    EXPECT_FALSE(gone[0] || gone[1]);

    // Jumps past the 5 s limit without a real wait.
    now = 5.5;
    EXPECT_TRUE(WaitUntil([&] {
        pollSilent();
        return gone[0] && gone[1];
    }));
    // The third connection counts as refused and not as a hello timeout, so the two counters stay
    // apart: 1 and 2.
    EXPECT_EQ(limited->stats().connectionsRefused, 1u);
    EXPECT_EQ(limited->stats().helloTimeouts, 2u);
}

TEST_F(EnetTest, TheMastersSceneReachesAMemberAndALaterJoiner) {
    int builds = 0;
    SceneManager::RegisterScene("Enet Hall A", [](Scene&) {});
    SceneManager::RegisterScene("Enet Hall B", [&builds](Scene&) { ++builds; });
    SceneManager::LoadScene("Enet Hall A");
    RoomClient& master = JoinedClient();
    RoomClient& member = JoinedClient();
    master.SetSceneSync(true);
    ASSERT_TRUE(master.LoadRoomScene("Enet Hall B"));
    ASSERT_TRUE(WaitUntil([&] { return member.IsLoadingScene(); }));
    EXPECT_EQ(member.CurrentRoom()->scene, "Enet Hall B");
    // WaitUntil only brings the client to the loading state; running frames completes the load.
    // The clients share one SceneManager, so scene B is built once for the master and once for the
    // member, making 2.
    for (int i = 0; i < 3; ++i) Application::RunFrame(1.0f / 60.0f);
    EXPECT_EQ(builds, 2);

    // Loaded locally and not through LoadRoomScene, so the room keeps scene B. The joiner
    // therefore has something to load, which brings the builds to 3.
    SceneManager::LoadScene("Enet Hall A");
    RoomClient& joiner = JoinedClient();
    ASSERT_TRUE(WaitUntil([&] { return joiner.IsLoadingScene(); }));
    for (int i = 0; i < 3; ++i) Application::RunFrame(1.0f / 60.0f);
    EXPECT_EQ(builds, 3);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Enet Hall B");
}

} // namespace

// A flooder is reset rather than asked to leave: it hears nothing, its
// datagrams are dropped unread, and its address makes no new connection while
// barred, yet the address's members already in the room carry on.
TEST_F(EnetTest, AFlooderIsCutOffAtOnceAndItsAddressBarred) {
    // Both members join before the flood, because no new connection from this address gets in once
    // it is barred.
    RoomClient& a = JoinedClient();
    RoomClient& b = JoinedClient();
    ASSERT_NE(a.Instantiate("Avatar", {}, Quaternion::identity), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return b.FindView(1001) != nullptr; }));

    auto flooder = net::CreateEnetClient("127.0.0.1", server->port());
    ASSERT_TRUE(flooder->Connect());
    // told records whether the flooder ever hears that it was disconnected.
    bool connected = false, told = false;
    std::vector<net::TransportEvent> events;
    auto pollFlooder = [&] {
        events.clear();
        flooder->Poll(events);
        for (auto& e : events) {
            connected = connected || e.kind == net::TransportEvent::Kind::Connected;
            told = told || e.kind == net::TransportEvent::Kind::Disconnected;
        }
    };
    ASSERT_TRUE(WaitUntil([&] {
        pollFlooder();
        return connected;
    }));
    flooder->Send(net::Channel::Reliable, net::Encode(net::ClientMessage(net::Hello{net::kProtocolVersion, "1"})));
    flooder->Send(net::Channel::Reliable,
                  net::Encode(net::ClientMessage(net::JoinRoom{"Hall", "", true, 0, net::kRoomOpen})));
    auto call = net::Encode(net::ClientMessage(net::RpcRequest{1001, net::RpcTarget::Others, "RpcByte", uint8_t{9}}));
    ASSERT_TRUE(WaitUntil([&] {
        // Fifty calls in each polling round keep the rate up until the server counts the abuse,
        // however many rounds that takes.
        for (int i = 0; i < 50; ++i) flooder->Send(net::Channel::Reliable, call);
        flooder->Flush();
        pollFlooder();
        return server->stats().disconnectedForAbuse > 0;
    }));

    // Still sending, unaware; the room goes on without it.
    auto cutAt = std::chrono::steady_clock::now();
    // Connects from the barred address after the cut-off, so it must still be outside when the
    // wait below ends.
    RoomClient& late = Client();
    ASSERT_TRUE(late.ConnectUsingSettings());
    size_t before = Probe(b, 1001)->calls.size();
    a.FindView(1001)->Rpc("RpcBytes", RpcTarget::Others, std::vector<uint8_t>{1});
    EXPECT_TRUE(WaitUntil([&] {
        for (int i = 0; i < 50; ++i) flooder->Send(net::Channel::Reliable, call);
        flooder->Flush();
        pollFlooder();
        auto& calls = Probe(b, 1001)->calls;
        // The call alone may arrive within milliseconds. Waiting 1.5 s as well gives the late
        // client time to connect, and a disconnect notice time to arrive, if either were going to.
        return calls.size() > before && calls.back().method == "RpcBytes" &&
               std::chrono::steady_clock::now() - cutAt > std::chrono::milliseconds(1500);
    }));
    EXPECT_FALSE(told);
    EXPECT_NE(late.state(), ClientState::ConnectedToGameServer);
    // What the flooder sends after the cut must not count as a second case of abuse.
    EXPECT_EQ(server->stats().disconnectedForAbuse, 1u);
    EXPECT_TRUE(a.InRoom());
    EXPECT_TRUE(b.InRoom());
    EXPECT_EQ(a.CurrentRoom()->playerCount(), 2);
}

namespace {

// A member that streams over raw ENet, as a hostile client could.
struct RawStreamer {
    std::unique_ptr<net::ClientTransport> link;
    // Zero until Joined arrives, so view() means nothing before that.
    uint16_t actor = 0;
    // Incremented before use, so the first stream carries 1; it wraps to 0 after 65535.
    uint16_t sequence = 0;
    bool connected = false, cutOff = false;

    uint32_t view() const { return actor * net::kViewsPerActor + 1u; }
    void Send(const net::ClientMessage& m) { link->Send(net::ChannelOf(m), net::Encode(m)); }
    // Takes the member through its entry one reply at a time: Connected leads to Hello and
    // JoinRoom, and Joined to an instantiate request, so that later streams name a view it owns.
    // It must be called repeatedly, also after joining, to keep the link serviced.
    void Poll() {
        std::vector<net::TransportEvent> events;
        link->Poll(events);
        for (auto& e : events) {
            cutOff = cutOff || e.kind == net::TransportEvent::Kind::Disconnected;
            if (e.kind == net::TransportEvent::Kind::Connected) {
                connected = true;
                Send(net::Hello{net::kProtocolVersion, "1"});
                Send(net::JoinRoom{"Hall", "", true, 0, net::kRoomOpen});
            }
            if (e.kind != net::TransportEvent::Kind::Received) continue;
            auto m = net::DecodeServerMessage(e.data);
            // A message that doesn't decode, or is of another kind, gives null here and is passed
            // over.
            if (auto* j = m ? std::get_if<net::Joined>(&*m) : nullptr) {
                actor = j->actor;
                Send(net::InstantiateRequest{"Avatar", 0, {}, {}, {view()}});
            }
        }
        link->Flush();
    }
    void Stream(int items, size_t bytes) {
        for (int i = 0; i < items; ++i)
            Send(net::StreamRequest{view(), ++sequence, {std::vector<uint8_t>(bytes, 0xF1)}});
        link->Flush();
    }
};

} // namespace

// The wire filter keeps a stream flood out before the server could count it
// as over its rates; the time it keeps the flooder out counts instead, so the
// flooder is cut off as soon as a call flooder would be. A burst the filter
// briefly keeps out is no flood. The message and byte rates are out of reach
// here, so that only the wire rate can tell.
TEST_F(EnetTest, AStreamFlooderKeptOutOnTheWireIsCutOffAndABurstIsNot) {
    RoomServerOptions options;
    options.unreliablePerSecond = 1e6;
    options.bytesPerSecond = 64 << 20;
    // Replaces the fixture's server before any client exists, since Client and the streamers read
    // the port from it.
    server = RoomServer::CreateEnet("127.0.0.1", 0, options);
    ASSERT_TRUE(server && server->Start());
    RoomClient& a = JoinedClient();
    ASSERT_NE(a.Instantiate("Avatar", {}, Quaternion::identity), nullptr);
    // The burst sends 100 x 1000 = 100,000 bytes at once, then 1000 bytes every tenth round, at
    // most 50,000 a second. The flood sends 64 x 200 = 12,800 bytes a round, up to 6.4 million a
    // second at 2 ms, far over the wire rate of 1,048,576.
    struct Case {
        const char* name;
        int firstItems, items, everyRounds; // items of `bytes` per 2 ms round
        size_t bytes;
        bool cut;
    } cases[] = {
        {"a burst over the wire burst, then a lawful stream", 100, 1, 10, 1000, false},
        {"a stream flood", 64, 64, 1, 200, true},
    };
    // All connected first: the first cut-off bars the address for new connections.
    std::vector<RawStreamer> streamers(std::size(cases));
    for (auto& s : streamers) {
        s.link = net::CreateEnetClient("127.0.0.1", server->port());
        ASSERT_TRUE(s.link->Connect());
    }
    ASSERT_TRUE(WaitUntil([&] {
        for (auto& s : streamers) s.Poll();
        return a.CurrentRoom()->playerCount() == 1 + static_cast<int>(streamers.size());
    }));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& k = cases[i];
        SCOPED_TRACE(k.name);
        LogCapture log;
        RawStreamer& s = streamers[i];
        auto start = std::chrono::steady_clock::now();
        // The counter is never reset between cases, so each compares with its value at the start.
        auto before = server->stats().disconnectedForAbuse;
        int round = 0;
        // The result is not checked, since both outcomes end the wait: a cut-off at once, or 4 s
        // without one, which stays below WaitUntil's own five.
        WaitUntil([&] {
            // Every streamer is polled, not just the one under test, so that the idle connections
            // stay alive.
            for (auto& other : streamers) other.Poll();
            if (round == 0)
                s.Stream(k.firstItems, k.bytes);
            else if (round % k.everyRounds == 0)
                s.Stream(k.items, k.bytes);
            ++round;
            return server->stats().disconnectedForAbuse > before ||
                   std::chrono::steady_clock::now() - start > std::chrono::seconds(4);
        });
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(server->stats().disconnectedForAbuse > before, k.cut) << "after " << took << " s";
        if (k.cut) {
            // A cut-off just before the 4 s limit would be too late: it has to come within 3 s.
            EXPECT_LT(took, 3.0);
            EXPECT_TRUE(log.Contains(LogType::Warning, "over its byte rate on the wire of 1048576 a second"))
                << testing::PrintToString(log.Texts());
        }
    }
    // The member that only burst is still in the room.
    EXPECT_TRUE(WaitUntil([&] {
        for (auto& s : streamers) s.Poll();
        // The first client and the burst streamer make 2; the flooder has been removed from the
        // room.
        return a.CurrentRoom()->playerCount() == 2;
    }));
    EXPECT_TRUE(a.InRoom());
}
