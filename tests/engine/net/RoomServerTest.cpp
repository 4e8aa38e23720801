// The server keeps its rules whatever a peer sends.
#include <gtest/gtest.h>
#include <random>

#include "engine/core/Debug.h"
#include "support/NetFixture.h"

using namespace engine;
using namespace engine::net;
using nettest::NetProbe;

namespace {

// A peer that speaks the frame protocol directly, as a hostile client could.
struct RawPeer {
    std::unique_ptr<ClientTransport> link;
    // Decoded messages pile up here for the life of the peer and are not cleared, so counts taken
    // from them are totals since the connection, not since the last pump.
    std::vector<ServerMessage> received;
    // Set by Poll when the transport reports the end of the link and not reset; the flood loops
    // use it as their stop condition, so they must pump to see it change.
    bool disconnected = false;

    // Takes the channel that belongs to the message, so a test that wants a frame on the wrong
    // channel, or bytes that are no message, has to go through SendRaw.
    void Send(const ClientMessage& m) { SendRaw(ChannelOf(m), Encode(m)); }
    void SendRaw(Channel channel, std::vector<uint8_t> frame) {
        link->Send(channel, std::move(frame));
        link->Flush();
    }
    // Frames that do not decode as a server message are dropped without a trace, so a test sees
    // them merely as a missing count.
    void Poll() {
        std::vector<TransportEvent> events;
        link->Poll(events);
        for (auto& e : events) {
            if (e.kind == TransportEvent::Kind::Disconnected) disconnected = true;
            if (e.kind != TransportEvent::Kind::Received) continue;
            if (auto m = DecodeServerMessage(e.data)) received.push_back(*m);
        }
    }
    template <class T>
    int Count() const {
        int n = 0;
        for (const auto& m : received) n += std::holds_alternative<T>(m) ? 1 : 0;
        return n;
    }
    // Reads the number from the first Joined received; 0 means the peer has not joined. View
    // numbers are derived from it as actor * kViewsPerActor + 1, so call it after a join has been
    // pumped through.
    uint16_t actor() const {
        for (const auto& m : received)
            if (auto* j = std::get_if<net::Joined>(&m)) return j->actor;
        return 0;
    }
};

// Mixes the fixture's real clients with raw peers on one loopback network. Time-dependent rules
// are driven by setting or advancing serverTime by hand, so the tests do not wait for real time.
class RoomServerTest : public nettest::NetFixture {
protected:
    // Connects a raw peer and, with `join`, takes it through hello and into "Lobby". It asserts
    // nothing: a peer that was turned away is returned too, and the caller checks `disconnected`
    // or the messages.
    RawPeer& AddRaw(bool join, const std::string& address = "127.0.0.1") {
        raws.push_back(std::make_unique<RawPeer>());
        RawPeer& r = *raws.back();
        r.link = network.CreateClient(address);
        r.link->Connect();
        // The connection, and a possible refusal of it, is carried through before anything is
        // sent.
        PumpAll();
        if (join) {
            r.Send(Hello{kProtocolVersion, "1"});
            r.Send(JoinRoom{"Lobby", "", true, 0, kRoomVisible | kRoomOpen});
            PumpAll();
        }
        return r;
    }
    // One round moves traffic one step, so several are run to let a request, the server's answer
    // and what follows from it all arrive. Raw peers are polled here and not by Pump, so their
    // `received` and `disconnected` are stale after a bare Pump.
    void PumpAll() {
        for (int i = 0; i < 5; ++i) {
            Pump();
            for (auto& r : raws) r->Poll();
        }
    }

    // Held by pointer so that the references AddRaw returned stay valid when the vector grows;
    // clearing the vector ends them.
    std::vector<std::unique_ptr<RawPeer>> raws;
};

TEST_F(RoomServerTest, ForbiddenRequestsFromAPeerChangeNothing) {
    auto& owner = Joined();
    auto& watcher = Joined();
    owner.Instantiate("Avatar", {}, Quaternion::identity);
    Pump();
    RawPeer& r = AddRaw(true);
    ASSERT_EQ(r.Count<net::Joined>(), 1);
    int actor = 0;
    for (const auto& m : r.received)
        if (auto* j = std::get_if<net::Joined>(&m)) actor = j->actor;
    // The cases below depend on this number: as actor 3 the peer's own view numbers start at 3001,
    // which makes 1005 another actor's and 3000 just outside its range.
    ASSERT_EQ(actor, 3);

    struct Case {
        const char* name;
        ClientMessage message;
        // Malformed means the message breaks the protocol itself; refused means it is well formed
        // but not allowed to this peer. Each case must raise one counter by one and leave the
        // other alone.
        bool malformed; // else refused
    } cases[] = {
        {"stream on another's view", StreamRequest{1001, 1, {int32_t{666}}}, false},
        {"destroy another's view", DestroyRequest{1001}, false},
        {"call on an unknown view", RpcRequest{9999, RpcTarget::All, "RpcByte", uint8_t{1}}, false},
        {"hand over another's view", TransferOwnership{1001, 3}, false},
        {"instantiate with another actor's numbers", InstantiateRequest{"Avatar", 0, {}, {}, {1005}}, true},
        {"instantiate with a number out of range", InstantiateRequest{"Avatar", 0, {}, {}, {3000}}, true},
        {"voice frame on a room connection", VoiceSend{1, 1, {1, 2}}, true},
        {"second hello", Hello{kProtocolVersion, "1"}, true},
        {"the room's scene from a member", SetRoomScene{"LOBBY"}, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // The counters run on for the life of the server, so each case compares a before and an
        // after. The peer also has to survive the earlier cases, or the later ones would count
        // nothing.
        auto before = server->stats();
        r.Send(k.message);
        PumpAll();
        auto after = server->stats();
        EXPECT_EQ(after.malformed - before.malformed, k.malformed ? 1u : 0u);
        EXPECT_EQ(after.refused - before.refused, k.malformed ? 0u : 1u);
    }
    // A stream item on the wrong channel counts as malformed too.
    auto before = server->stats();
    // The number is from the peer's own range and the frame is encoded correctly, which leaves the
    // channel as the thing that is wrong.
    r.SendRaw(Channel::Reliable, Encode(ClientMessage(StreamRequest{3001, 1, {}})));
    PumpAll();
    EXPECT_EQ(server->stats().malformed - before.malformed, 1u);

    // Checked once after all the cases: the single cached object is the owner's, so neither bad
    // instantiation added one and the destroy request removed none.
    EXPECT_EQ(server->cachedObjectCount("Lobby"), 1);
    EXPECT_EQ(server->roomScene("Lobby"), "");
    EXPECT_NE(watcher.FindView(1001), nullptr);
    EXPECT_EQ(watcher.FindView(1001)->ownerActorNr(), 1);
    // The watcher's probe saw no stream data and no calls, so nothing was relayed before it was
    // turned down.
    EXPECT_TRUE(ProbeOf(watcher, 1001)->reads.empty());
    EXPECT_TRUE(ProbeOf(watcher, 1001)->calls.empty());
}

TEST_F(RoomServerTest, NothingButHelloIsTakenFirstAndAnOldProtocolIsRefused) {
    RawPeer& early = AddRaw(false);
    early.Send(JoinRoom{"Lobby", "", true, 0, kRoomOpen});
    PumpAll();
    EXPECT_EQ(early.Count<net::Joined>(), 0);
    // The join is counted as malformed and not as refused, since no hello came before it.
    EXPECT_EQ(server->stats().malformed, 1u);

    RawPeer& old = AddRaw(false);
    old.Send(Hello{0, "1"});
    PumpAll();
    // The refusal has to arrive before the link closes, so the client can learn why it was turned
    // away.
    EXPECT_EQ(old.Count<Refused>(), 1);
    EXPECT_TRUE(old.disconnected);
}

TEST_F(RoomServerTest, AFloodIsCappedPerPeerAndTheCapRefills) {
    auto& owner = Joined();
    auto& watcher = Joined();
    owner.Instantiate("Avatar", {}, Quaternion::identity);
    Pump();
    RawPeer& r = AddRaw(true);
    // All sent at one moment of the server's clock, so nothing refills meanwhile. It is well over
    // one second's 300 messages but not deep enough for the immediate cut-off tested further down.
    for (int i = 0; i < 1000; ++i) r.Send(RpcRequest{1001, RpcTarget::Others, "RpcByte", uint8_t{1}});
    PumpAll();
    size_t got = ProbeOf(watcher, 1001)->calls.size();
    RoomServerOptions defaults;
    EXPECT_LE(got, static_cast<size_t>(defaults.reliablePerSecond));
    // What did not reach the watcher must show up in the counter: with 300 calls let through, at
    // least 700 are counted as rate limited.
    EXPECT_GE(server->stats().rateLimited, 1000u - got);

    // One second on the server's clock gives the peer new allowance, so a single further call
    // passes.
    serverTime += 1.0;
    r.Send(RpcRequest{1001, RpcTarget::Others, "RpcByte", uint8_t{2}});
    PumpAll();
    EXPECT_EQ(ProbeOf(watcher, 1001)->calls.size(), got + 1);
    // One burst is no flood.
    EXPECT_FALSE(r.disconnected);
    // Other peers are not held back by one peer's flood.
    owner.FindView(1001)->Rpc("RpcByte", RpcTarget::Others, uint8_t{3});
    Pump();
    EXPECT_EQ(ProbeOf(watcher, 1001)->calls.size(), got + 2);
}

// A member's burst fills another's queue only up to the relay's budget: a
// call from someone else goes ahead of the rest, and the burst arrives whole.
TEST_F(RoomServerTest, AMembersBurstWaitsBehindTheOthersCallsAndArrivesWhole) {
    auto& owner = Joined();
    auto& watcher = Joined();
    owner.Instantiate("Avatar", {}, Quaternion::identity);
    Pump();
    RawPeer& r = AddRaw(true);
    // 250 messages stay under the 300 a second, and 250 * 200 bytes of arguments are 50000, far
    // under the byte rate. Were either rate exceeded, calls would be dropped and the burst could
    // not arrive whole.
    constexpr int kBurst = 250; // within the peer's reliable rate
    constexpr size_t kArg = 200;
    for (int i = 0; i < kBurst; ++i) {
        std::vector<uint8_t> bytes(kArg, 7);
        // The call's index goes into the first two bytes, low byte first, so the order can be
        // checked on arrival. Call 249 is sent as 249, 0; the second byte matters once kBurst
        // exceeds 256.
        bytes[0] = static_cast<uint8_t>(i & 0xFF);
        bytes[1] = static_cast<uint8_t>(i >> 8);
        r.Send(RpcRequest{1001, RpcTarget::Others, "RpcBytes", bytes});
    }
    server->Service(); // the burst is relayed before the watcher reads
    owner.FindView(1001)->Rpc("RpcBytes", RpcTarget::Others, std::vector<uint8_t>{42});
    // Sends the owner's call without a full Pump, which would let the watcher read and empty its
    // queue before the call has had to compete with the burst.
    owner.SendTick();
    server->Service();
    PumpAll();

    const auto& calls = ProbeOf(watcher, 1001)->calls;
    ASSERT_EQ(calls.size(), static_cast<size_t>(kBurst + 1));
    size_t at = calls.size();
    std::vector<int> burst, expected;
    for (size_t i = 0; i < calls.size(); ++i) {
        const auto& bytes = std::get<std::vector<uint8_t>>(calls[i].arg);
        // The owner's call is recognised by its one-byte argument; the burst's arguments are 200
        // bytes long.
        if (bytes.size() == 1)
            at = i;
        else
            burst.push_back(bytes[0] | bytes[1] << 8);
    }
    for (int i = 0; i < kBurst; ++i) expected.push_back(i);
    RoomServerOptions defaults;
    // Each burst call takes at least kArg bytes, so no more than queueBytes / kArg of them fit in
    // the queue ahead of the owner's call; one more is allowed at the edge.
    EXPECT_LE(at, defaults.relay.queueBytes / kArg + 1);
    // Equal vectors mean that no call was lost or doubled and that the burst kept its order.
    EXPECT_EQ(burst, expected);
    EXPECT_FALSE(r.disconnected);
    // What was held back while the queue was full has been handed on in full, with nothing left
    // over.
    EXPECT_EQ(server->heldBytes(), 0u);
}

// Instantiate-then-destroy churn is held to the peer's instantiation rate,
// however few of its objects are alive; the refusal is logged with what and why.
TEST_F(RoomServerTest, InstantiationChurnIsHeldToThePeersRate) {
    RawPeer& watcher = AddRaw(true);
    RawPeer& r = AddRaw(true);
    LogCapture log;
    // One view number serves for all 40 objects, as each is destroyed before the next is made. At
    // most one is alive at a time, so a limit on living objects would not catch this.
    uint32_t view = r.actor() * kViewsPerActor + 1;
    for (int i = 0; i < 40; ++i) {
        r.Send(InstantiateRequest{"Avatar", 0, {}, {}, {view}});
        r.Send(DestroyRequest{view});
    }
    PumpAll();
    RoomServerOptions defaults;
    // The burst allowance is 16, and the clock stands still during the loop, so the watcher sees
    // 16 of the 40 objects.
    EXPECT_EQ(watcher.Count<Instantiated>(), static_cast<int>(defaults.instantiationBurst));
    // The sender's own copies are taken back.
    EXPECT_EQ(r.Count<Destroyed>(), 40 - static_cast<int>(defaults.instantiationBurst));
    EXPECT_TRUE(log.Contains(LogType::Warning, "instantiation of Avatar by actor " + std::to_string(r.actor()) +
                                                   ": over its 16 at once and 1 a second"))
        << testing::PrintToString(log.Texts());
    EXPECT_FALSE(r.disconnected);

    // One second earns one more instantiation, making 17 for the watcher.
    serverTime += 1.0;
    r.Send(InstantiateRequest{"Avatar", 0, {}, {}, {view}});
    PumpAll();
    EXPECT_EQ(watcher.Count<Instantiated>(), static_cast<int>(defaults.instantiationBurst) + 1);
}

TEST_F(RoomServerTest, GarbageGetsAPeerDisconnectedWhileTheRoomCarriesOn) {
    auto& owner = Joined();
    auto& watcher = Joined();
    owner.Instantiate("Avatar", {}, Quaternion::identity);
    Pump();
    RawPeer& r = AddRaw(true);
    // A fixed seed gives the same frames on each run, so a failure can be repeated.
    std::mt19937 rng(99);
    auto seed = Encode(ClientMessage(RpcRequest{1001, RpcTarget::All, "RpcByte", uint8_t{1}}));
    for (int i = 0; i < 400 && !r.disconnected; ++i) {
        std::vector<uint8_t> frame = seed;
        // Odd rounds send 0 to 39 random bytes. Even rounds change one byte of a valid call and
        // cut it to between one byte and its full length, which gets further into the decoder than
        // pure noise does.
        if (i % 2) {
            frame.resize(rng() % 40);
            for (auto& b : frame) b = static_cast<uint8_t>(rng());
        } else {
            frame[rng() % frame.size()] = static_cast<uint8_t>(rng());
            frame.resize(1 + rng() % frame.size());
        }
        r.SendRaw(rng() % 2 ? Channel::Reliable : Channel::Unreliable, frame);
        // Pumped every tenth frame so the loop notices the disconnection and stops before its 400
        // rounds.
        if (i % 10 == 0) PumpAll();
    }
    PumpAll();
    EXPECT_TRUE(r.disconnected);
    EXPECT_GE(server->stats().disconnectedForAbuse, 1u);
    EXPECT_EQ(owner.CurrentRoom()->playerCount(), 2);

    // The garbage is built from a call to "RpcByte", so another method name shows that the last
    // call recorded is the owner's and not a mutated frame that still decoded.
    owner.FindView(1001)->Rpc("RpcBytes", RpcTarget::Others, std::vector<uint8_t>{42});
    Pump();
    ASSERT_FALSE(ProbeOf(watcher, 1001)->calls.empty());
    EXPECT_EQ(ProbeOf(watcher, 1001)->calls.back().method, "RpcBytes");
}

TEST_F(RoomServerTest, AVoiceConnectionNeedsTheTokenOfAJoinedActor) {
    Joined();
    RawPeer& r = AddRaw(false);
    r.Send(Hello{kProtocolVersion, "1"});
    // The hello is in order, so the refusal is about the token, which was not taken from a joined
    // actor.
    r.Send(JoinVoice{12345});
    PumpAll();
    EXPECT_EQ(r.Count<Refused>(), 1);
    EXPECT_TRUE(r.disconnected);
}

TEST_F(RoomServerTest, RoomsGoWhenTheLastActorLeaves) {
    auto& a = Joined("One");
    auto& b = Joined("Two");
    EXPECT_EQ(server->roomCount(), 2u);
    a.LeaveRoom();
    // Leaving the room and dropping the whole connection both have to free it.
    b.Disconnect();
    Pump();
    EXPECT_EQ(server->roomCount(), 0u);
    // -1 stands for a room that does not exist, as opposed to 0 for one without cached objects.
    EXPECT_EQ(server->cachedObjectCount("One"), -1);
}

TEST_F(RoomServerTest, APeerOverItsRateForMoreThanASecondIsDisconnected) {
    auto& owner = Joined();
    owner.Instantiate("Avatar", {}, Quaternion::identity);
    Pump();
    struct Case {
        const char* name;
        // Chosen so that each case breaks just the rate it names. 200 calls a quarter are 800 a
        // second against 300. 50 calls of 4000 bytes are 800000 bytes a second, over 524288, yet
        // just 200 messages and under the wire rate. 100 streams of 4000 bytes are 1600000 on the
        // wire, over 1048576.
        int perQuarterSecond;
        bool stream; // else a call
        size_t bytes;
        bool lost; // the transport drops the stream before the server sees it
        const char* rate;
    } cases[] = {
        {"reliable messages", 200, false, 1, false, "reliable message rate of 300 a second"},
        {"unreliable messages", 600, true, 1, false, "unreliable message rate of 1200 a second"},
        {"bytes", 50, false, 4000, false, "byte rate of 524288 a second"},
        {"bytes the transport drops", 100, true, 4000, true, "byte rate on the wire of 1048576 a second"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        LogCapture log;
        serverTime += 10;
        RawPeer& r = AddRaw(true);
        uint32_t own = r.actor() * kViewsPerActor + 1;
        r.Send(InstantiateRequest{"Avatar", 0, {}, {}, {own}});
        PumpAll();
        // Switched on after the join and the instantiation, so the case starts from a peer with an
        // object of its own.
        network.SetDropUnreliable(k.lost);
        // -1 marks that no warning has been seen yet; the time of the first one is when the second
        // of grace begins.
        double start = serverTime, firstOver = -1;
        while (!r.disconnected && serverTime < start + 5) {
            for (int i = 0; i < k.perQuarterSecond; ++i) {
                if (k.stream)
                    r.Send(StreamRequest{own, static_cast<uint16_t>(i), {std::vector<uint8_t>(k.bytes, 7)}});
                else
                    r.Send(RpcRequest{1001, RpcTarget::Others, "RpcBytes", std::vector<uint8_t>(k.bytes, 7)});
            }
            PumpAll();
            if (firstOver < 0 && log.Contains(LogType::Warning, " is over its ")) firstOver = serverTime;
            // The clock stops at the disconnection, so afterwards serverTime is the moment of the
            // cut.
            if (!r.disconnected) serverTime += 0.25;
        }
        // Reset before the assertions, because a failed ASSERT leaves the test at once.
        network.SetDropUnreliable(false);
        ASSERT_TRUE(r.disconnected);
        ASSERT_GE(firstOver, start);
        EXPECT_GT(serverTime - firstOver, 1.0);
        // The peer is allowed one whole second over its rate. Time moves in quarters, so the first
        // step past 1.0 is 1.25.
        EXPECT_LE(serverTime - firstOver, 1.25);
        EXPECT_TRUE(log.Contains(LogType::Warning, std::string("over its ") + k.rate + " for more than 1 s"))
            << testing::PrintToString(log.Texts());
        EXPECT_TRUE(owner.InRoom());
        EXPECT_EQ(owner.CurrentRoom()->playerCount(), 1);
    }
}

// Calm seconds between floods do not wipe the count; each cut-off of an
// address bars it twice as long as the one before, up to the cap, and an
// address quiet for long enough starts again.
TEST_F(RoomServerTest, FloodsCountOverASlidingWindowAndRepeatsAreBarredLonger) {
    auto& owner = Joined();
    owner.Instantiate("Avatar", {}, Quaternion::identity);
    Pump();
    // Sends `perQuarter` calls each quarter second for `quarters`, then rests
    // `rest` seconds, until disconnected or `seconds` have passed.
    auto flood = [&](RawPeer& r, int perQuarter, int quarters, double rest, double seconds) {
        double start = serverTime;
        while (!r.disconnected && serverTime < start + seconds) {
            for (int q = 0; q < quarters && !r.disconnected; ++q) {
                for (int i = 0; i < perQuarter; ++i) r.Send(RpcRequest{1001, RpcTarget::Others, "RpcByte", uint8_t{1}});
                PumpAll();
                if (!r.disconnected) serverTime += 0.25;
            }
            // Added even when the peer was cut off in the round just run, so the returned time
            // then includes a final rest.
            serverTime += rest;
            PumpAll();
        }
        return serverTime - start;
    };
    {
        LogCapture log;
        RawPeer& bursts = AddRaw(true, "10.0.0.8");
        // Over for a quarter of a second in every two: cut off in the fifth.
        double took = flood(bursts, 200, 3, 1.25, 20);
        EXPECT_TRUE(bursts.disconnected);
        // A round lasts 3 * 0.25 + 1.25 = 2 s. A cut in the last quarter of the fifth gives 8 +
        // 0.5 + 1.25 = 9.75, still under 10.
        EXPECT_LT(took, 10.0);
        EXPECT_TRUE(log.Contains(LogType::Warning,
                                 "over its reliable message rate of 300 a second for more than 1 s in "
                                 "10 s; nothing new is taken from 10.0.0.8 for 10 s"))
            << testing::PrintToString(log.Texts());
    }
    for (double expected : {10, 20, 40, 80, 160, 320, 600, 600}) {
        LogCapture log;
        // Waits longer than the previous bar lasted, for instance 41 s after one of 20, so the
        // address is let in again but has not been quiet long enough to start afresh.
        serverTime += expected + 1;
        RawPeer& r = AddRaw(true, "10.0.0.9");
        flood(r, 200, 1, 0, 5);
        ASSERT_TRUE(r.disconnected);
        EXPECT_TRUE(log.Contains(LogType::Warning, "nothing new is taken from 10.0.0.9 for " +
                                                       std::to_string(static_cast<int>(expected)) + " s"))
            << testing::PrintToString(log.Texts());
    }
    LogCapture log;
    // The last bar of 600 s, then as long again without trouble, and one second to be past the
    // limit.
    serverTime += 600 + 600 + 1;
    RawPeer& r = AddRaw(true, "10.0.0.9");
    flood(r, 200, 1, 0, 5);
    EXPECT_TRUE(log.Contains(LogType::Warning, "nothing new is taken from 10.0.0.9 for 10 s"));
    EXPECT_TRUE(owner.InRoom());
}

// However short, a flood more than three seconds deep is cut off at once,
// while a burst a little less deep is only capped.
TEST_F(RoomServerTest, AFloodThreeSecondsDeepIsCutOffAtOnce) {
    auto& owner = Joined();
    owner.Instantiate("Avatar", {}, Quaternion::identity);
    Pump();
    struct Case {
        const char* name;
        // Judged against one second's allowance plus three seconds' worth beyond it. 1000 calls
        // are 700 beyond 300, under 900, while 1300 are 1000 beyond. 5000 streams pass 1200 + 3600
        // = 4800. 600 * 4000 = 2400000 bytes pass 4 * 524288 = 2097152, while their 600 calls
        // alone would not be enough.
        int frames;
        bool stream;
        size_t bytes;
        bool cut;
        const char* why;
    } cases[] = {
        {"a burst of reliable messages", 1000, false, 1, false, ""},
        {"reliable messages", 1300, false, 1, true, "of its reliable message rate of 300 a second beyond it"},
        {"unreliable messages", 5000, true, 1, true, "of its unreliable message rate of 1200 a second beyond it"},
        {"bytes", 600, false, 4000, true, "of its byte rate of 524288 a second beyond it"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        LogCapture log;
        serverTime += 10;
        RawPeer& r = AddRaw(true, "10.0.2.1");
        uint32_t own = r.actor() * kViewsPerActor + 1;
        r.Send(InstantiateRequest{"Avatar", 0, {}, {}, {own}});
        PumpAll();
        // The clock does not move during the loop, so the depth of the flood decides and not how
        // long it lasts.
        for (int i = 0; i < k.frames; ++i) {
            if (k.stream)
                r.Send(StreamRequest{own, static_cast<uint16_t>(i), {std::vector<uint8_t>(k.bytes, 7)}});
            else
                r.Send(RpcRequest{1001, RpcTarget::Others, "RpcBytes", std::vector<uint8_t>(k.bytes, 7)});
        }
        PumpAll();
        EXPECT_EQ(r.disconnected, k.cut);
        if (k.cut) {
            EXPECT_TRUE(log.Contains(LogType::Warning, std::string("sent more than 3 s' worth ") + k.why))
                << testing::PrintToString(log.Texts());
        }
        EXPECT_EQ(owner.CurrentRoom()->playerCount(), k.cut ? 1 : 2);
        // The peer that was merely capped is still in the room; it leaves here so that the next
        // case again starts with the owner alone.
        r.link->Disconnect();
        PumpAll();
    }
}

// The loopback network with a transport that keeps an address's peers out
// for as long as the test says, as a wire filter does.
class KeepingOutTransport final : public ServerTransport {
public:
    explicit KeepingOutTransport(std::unique_ptr<ServerTransport> inner) : inner_(std::move(inner)) {}
    void Poll(std::vector<TransportEvent>& events, int timeoutMs) override { inner_->Poll(events, timeoutMs); }
    void Send(PeerId peer, Channel channel, const std::vector<uint8_t>& frame) override {
        inner_->Send(peer, channel, frame);
    }
    void Flush() override { inner_->Flush(); }
    void DisconnectPeer(PeerId peer) override { inner_->DisconnectPeer(peer); }
    void CutOff(PeerId peer, double seconds) override { inner_->CutOff(peer, seconds); }
    std::string AddressOf(PeerId peer) const override { return inner_->AddressOf(peer); }
    uint64_t ReceivedBytes(PeerId peer) const override { return inner_->ReceivedBytes(peer); }
    size_t QueuedBytes(PeerId peer) const override { return inner_->QueuedBytes(peer); }
    // Looked up by address, so peers sharing one get the same figure. It is a running total of
    // seconds, not the time since the last call, and 0 for an address without an entry.
    double MutedSeconds(PeerId peer) const override {
        auto it = muted.find(inner_->AddressOf(peer));
        return it == muted.end() ? 0 : it->second;
    }

    // The test adds to this directly while the server is using the transport.
    std::map<std::string, double> muted; // by address

private:
    std::unique_ptr<ServerTransport> inner_;
};

// The part of a flood the transport keeps out unread counts as time over the
// wire rate, and a stretch over several rates counts once: however it is
// counted, no peer is over for longer than it has been sending.
TEST_F(RoomServerTest, TheTimeAPeerIsKeptOutCountsOnceAsTimeOverTheWireRate) {
    server.reset(); // one server to a network
    auto owned = std::make_unique<KeepingOutTransport>(network.CreateServer());
    // Taken before the pointer is moved into the server; it stays valid for as long as that server
    // lives.
    KeepingOutTransport& transport = *owned;
    RoomServerOptions options;
    // The new server must follow the same hand-driven clock as the fixture's, or advancing
    // serverTime would not reach it.
    options.clock = [this] { return serverTime; };
    server = std::make_unique<RoomServer>(std::move(owned), options);
    auto& owner = Joined();
    owner.Instantiate("Avatar", {}, Quaternion::identity);
    Pump();
    struct Case {
        const char* name;
        // Kept out 0.09 of each tenth, a peer passes one second at the twelfth step (12 * 0.09 =
        // 1.08). At 0.01 it gathers just 0.5 s in the whole five seconds and stays.
        double keptOut; // of each tenth of a second
        int calls;      // in each tenth, against 30
        bool cut;       // within 5 s
        const char* rate;
    } cases[] = {
        {"kept out nine tenths of the time", 0.09, 0, true, "byte rate on the wire of 1048576"},
        {"kept out a tenth of the time", 0.01, 0, false, ""},
        {"kept out all the time and over its call rate too", 0.1, 100, true, "reliable message rate of 300"},
    };
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        LogCapture log;
        serverTime += 10;
        // A new address for each case, so neither the muted total nor an earlier cut-off carries
        // over.
        std::string address = "10.0.4." + std::to_string(++n);
        RawPeer& r = AddRaw(true, address);
        double start = serverTime;
        while (!r.disconnected && serverTime < start + 5) {
            // The clock moves before the muted time is added, so the time kept out does not run
            // ahead of the time passed.
            serverTime += 0.1;
            transport.muted[address] += k.keptOut;
            for (int i = 0; i < k.calls; ++i) r.Send(RpcRequest{1001, RpcTarget::Others, "RpcByte", uint8_t{1}});
            PumpAll();
        }
        EXPECT_EQ(r.disconnected, k.cut) << serverTime - start;
        if (!k.cut) continue;
        // In the last case two rates are exceeded together. Counted twice, the second would be
        // used up after about 0.6 s; counted once, it takes until 1.1. The small margin absorbs
        // rounding from adding 0.1 repeatedly.
        EXPECT_GT(serverTime - start, 1.0 + 1e-6);
        EXPECT_LE(serverTime - start, 1.5);
        EXPECT_TRUE(log.Contains(LogType::Warning, std::string("over its ") + k.rate +
                                                       " a second for more than 1 s in 10 s; nothing new is taken "
                                                       "from " +
                                                       address))
            << testing::PrintToString(log.Texts());
    }
    EXPECT_TRUE(owner.InRoom());
}

TEST_F(RoomServerTest, AConnectionWithoutHelloIsClosedAfterFiveSeconds) {
    LogCapture log;
    RawPeer& silent = AddRaw(false);
    RawPeer& greeted = AddRaw(false);
    greeted.Send(Hello{kProtocolVersion, "1"});
    PumpAll();
    // This peer connects at 3, so its own five seconds end at 8: the wait is measured from each
    // connection.
    serverTime = 3;
    RawPeer& later = AddRaw(false);
    serverTime = 5;
    PumpAll();
    // Exactly five seconds is still in time; the limit has to be passed.
    EXPECT_FALSE(silent.disconnected);

    serverTime = 5.01;
    PumpAll();
    EXPECT_TRUE(silent.disconnected);
    EXPECT_FALSE(greeted.disconnected);
    EXPECT_FALSE(later.disconnected);
    EXPECT_EQ(server->stats().helloTimeouts, 1u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "from 127.0.0.1: no hello within 5 s"));

    serverTime = 8.01;
    PumpAll();
    EXPECT_TRUE(later.disconnected);
    // The greeted peer is the one left, long past five seconds without having joined a room.
    EXPECT_EQ(server->peerCount(), 1u);
}

TEST_F(RoomServerTest, ConnectionsOverTheLimitsAreRefusedUntilASlotFrees) {
    struct Case {
        const char* name;
        // In the second case the addresses differ, so the total of 8 is reached while each address
        // has one connection. The first needs a default total above 32, or the address limit would
        // not be the one met.
        size_t maxPeers;
        bool oneAddress;
        int allowed;
        const char* why;
    } cases[] = {
        {"from one address, by default", RoomServerOptions{}.maxPeers, true, 32, "that address has its 32 connections"},
        {"in all", 8, false, 8, "the server has its 8 connections"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        raws.clear();
        RoomServerOptions options;
        options.maxPeers = k.maxPeers;
        RestartServer(options);
        LogCapture log;
        auto address = [&](int i) { return k.oneAddress ? std::string("10.0.0.1") : "10.0.1." + std::to_string(i); };
        // Runs to `allowed` inclusive: one connection more than fits, and the last one added must
        // be the one refused.
        for (int i = 0; i <= k.allowed; ++i) AddRaw(false, address(i));
        for (int i = 0; i < k.allowed; ++i) EXPECT_FALSE(raws[i]->disconnected) << i;
        RawPeer& over = *raws.back();
        EXPECT_TRUE(over.disconnected);
        EXPECT_EQ(over.Count<Refused>(), 1);
        EXPECT_EQ(server->stats().connectionsRefused, 1u);
        EXPECT_TRUE(log.Contains(LogType::Warning, "refused a connection from " + address(k.allowed) + ": " + k.why))
            << testing::PrintToString(log.Texts());

        // A slot that frees is taken again.
        raws.front()->link->Disconnect();
        PumpAll();
        EXPECT_FALSE(AddRaw(false, address(k.allowed + 1)).disconnected);
        // Still 1, so the newcomer was taken into the free slot without another refusal.
        EXPECT_EQ(server->stats().connectionsRefused, 1u);
    }
}

TEST_F(RoomServerTest, ALeaversActorNumberAndViewNumbersAreTakenAgain) {
    auto& a = Joined();
    auto& b = Joined();
    auto& c = Joined();
    ASSERT_NE(b.Instantiate("Avatar", {}, Quaternion::identity), nullptr);
    Pump();
    ASSERT_NE(c.FindView(2001), nullptr);
    b.LeaveRoom();
    Pump();
    EndFrame();

    auto& d = Joined();
    // The lowest free number is given out, 2 here, and not the next unused one, 4.
    EXPECT_EQ(d.LocalPlayer().actorNumber, 2);
    ASSERT_NE(d.Instantiate("Avatar", {}, Quaternion::identity), nullptr);
    Pump();
    // The same view number as the leaver's object, now under the new actor. It works because the
    // server gave up the old object along with its owner.
    ASSERT_NE(c.FindView(2001), nullptr);
    EXPECT_EQ(c.FindView(2001)->ownerActorNr(), 2);
    EXPECT_EQ(server->stats().malformed, 0u);
    EXPECT_EQ(a.CurrentRoom()->playerCount(), 3);
    // With 1 to 3 in use again, the next joiner gets 4.
    EXPECT_EQ(Joined().LocalPlayer().actorNumber, 4);
}

TEST_F(RoomServerTest, OnlyTheMasterClientOpensOrClosesTheRoomWhileAnyMemberHidesIt) {
    LogCapture log;
    auto& master = Joined();
    auto& member = Joined();
    member.SetRoomOpen(false);
    Pump();
    // The refused request must neither reach the master nor stick with the member that made it.
    EXPECT_TRUE(master.CurrentRoom()->isOpen);
    EXPECT_TRUE(member.CurrentRoom()->isOpen); // put right by the server
    EXPECT_EQ(server->stats().refused, 1u);
    EXPECT_TRUE(log.Contains(LogType::Warning, "closing room Lobby by actor 2, not the master client"))
        << testing::PrintToString(log.Texts());
    Joined(); // still open to newcomers

    member.SetRoomVisible(false);
    Pump();
    // Hiding the room is open to any member, and it leaves the room's open state alone.
    EXPECT_FALSE(master.CurrentRoom()->isVisible);
    EXPECT_TRUE(master.CurrentRoom()->isOpen);

    master.SetRoomOpen(false);
    Pump();
    EXPECT_FALSE(member.CurrentRoom()->isOpen);
    // Reopening is as much the master's right as closing, so this is the second refusal.
    member.SetRoomOpen(true);
    Pump();
    EXPECT_FALSE(master.CurrentRoom()->isOpen);
    EXPECT_EQ(server->stats().refused, 2u);
    // Joined is for clients expected to get in; this one is taken through the steps by hand
    // because its join has to fail.
    auto& late = AddClient();
    late.ConnectUsingSettings();
    Pump();
    late.JoinOrCreateRoom("Lobby");
    Pump();
    EXPECT_FALSE(late.InRoom());
}

} // namespace
