// The room client against the room server on the loopback network.
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "support/NetFixture.h"

using namespace engine;
using nettest::NetProbe;

namespace {

// Drives one or more clients and a server in a single process and checks what each side sees. A
// test issues a request on a client, checks the state it enters at once, then calls Pump so the
// traffic is exchanged and the outcome can be checked. Streams go out on Tick, and destroyed
// objects are looked at after EndFrame. Callback recorders and the probe components on
// instantiated objects collect what arrived, so a test compares whole sequences and not just the
// last value. Clients share the server's rooms, so actor and view numbers follow from the order in
// which a test joins and instantiates.
class RoomTest : public nettest::NetFixture {};

// Turns callbacks into short strings in one list, so a single comparison checks both their order
// and that nothing extra arrived. A bare "master" or "left" concerns this client's own connection
// or room; with a number it concerns the actor of that number.
struct Recorder : RoomCallbacks {
    std::vector<std::string> events;
    void OnConnectedToMaster() override { events.push_back("master"); }
    void OnJoinedRoom() override { events.push_back("joined"); }
    void OnJoinRoomFailed(int code, const std::string&) override { events.push_back("failed " + std::to_string(code)); }
    void OnLeftRoom() override { events.push_back("left"); }
    void OnDisconnected(DisconnectCause) override { events.push_back("disconnected"); }
    void OnPlayerEnteredRoom(const Player& p) override { events.push_back("entered " + std::to_string(p.actorNumber)); }
    void OnPlayerLeftRoom(const Player& p) override { events.push_back("left " + std::to_string(p.actorNumber)); }
    // An empty list is recorded as plain "list", and one room with one player as "list LOBBY:1",
    // so an update that removes the last room still leaves an entry.
    void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override {
        std::string text = "list";
        for (const auto& r : rooms) text += " " + r.name + ":" + std::to_string(r.playerCount);
        events.push_back(text);
    }
    void OnMasterClientSwitched(const Player& p) override {
        events.push_back("master " + std::to_string(p.actorNumber));
    }
};

// The settled states are compared as numbers, so renumbering the enum fails here even if all the
// names still match. 7 is connected outside a room, 8 a join under way, 9 in a room and 14
// disconnected.
TEST_F(RoomTest, StatesSevenNineFourteenThroughLeaveAndRejoin) {
    auto& c = AddClient();
    Recorder rec;
    c.AddCallbackTarget(&rec);
    EXPECT_EQ(c.state(), ClientState::Idle);
    EXPECT_FALSE(c.IsConnected());

    ASSERT_TRUE(c.ConnectUsingSettings());
    // No Pump has run yet: the request alone moves the state, and the answer then moves it on to
    // 7.
    EXPECT_EQ(c.state(), ClientState::Connecting);
    Pump();
    EXPECT_EQ(static_cast<int>(c.state()), 7);
    EXPECT_TRUE(c.IsConnected());
    EXPECT_TRUE(c.IsConnectedAndReady());
    EXPECT_FALSE(c.InRoom());

    ASSERT_TRUE(c.JoinOrCreateRoom("LOBBY", {}, "ZEFA"));
    // While the join is pending the client is not ready, which is what separates
    // IsConnectedAndReady from having a connection.
    EXPECT_EQ(static_cast<int>(c.state()), 8);
    EXPECT_FALSE(c.IsConnectedAndReady());
    Pump();
    EXPECT_EQ(static_cast<int>(c.state()), 9);
    ASSERT_NE(c.CurrentRoom(), nullptr);
    EXPECT_EQ(c.CurrentRoom()->name, "LOBBY");
    EXPECT_TRUE(c.CurrentRoom()->autoCleanUp);

    ASSERT_TRUE(c.LeaveRoom(true));
    EXPECT_EQ(c.state(), ClientState::Leaving);
    Pump();
    EXPECT_EQ(static_cast<int>(c.state()), 7);
    EXPECT_EQ(c.CurrentRoom(), nullptr);

    // The same client joins another room without connecting again, since leaving brought it back
    // to 7.
    ASSERT_TRUE(c.JoinOrCreateRoom("EXPO_HALL", {}, "ZEFA"));
    Pump();
    EXPECT_EQ(static_cast<int>(c.state()), 9);

    c.Disconnect();
    EXPECT_EQ(c.state(), ClientState::Disconnecting);
    // IsConnected turns false with the request itself, although state 14 is reached only after the
    // Pump.
    EXPECT_FALSE(c.IsConnected());
    Pump();
    EXPECT_EQ(static_cast<int>(c.state()), 14);
    EXPECT_EQ(c.lastDisconnectCause(), DisconnectCause::ClientRequest);

    // State 14 is not final: the same client object can connect again.
    ASSERT_TRUE(c.ConnectUsingSettings());
    Pump();
    EXPECT_EQ(static_cast<int>(c.state()), 7);
    // Leaving a room adds "left" but no second "master", and disconnecting from inside the second
    // room adds "disconnected" without a "left". The last "master" belongs to the new connection.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"master", "joined", "left", "joined", "disconnected", "master"}));
}

TEST_F(RoomTest, JoinOrCreateNumbersActorsFromOneAndPicksTheFirstAsMaster) {
    auto& a = Joined("Hall");
    Recorder rec;
    // Attached once the first client is in the room, so its own "joined" is not in the list and
    // the only entry is the second client's arrival.
    a.AddCallbackTarget(&rec);
    auto& b = Joined("Hall");
    EXPECT_EQ(a.LocalPlayer().actorNumber, 1);
    EXPECT_TRUE(a.LocalPlayer().isMasterClient);
    EXPECT_EQ(b.LocalPlayer().actorNumber, 2);
    EXPECT_FALSE(b.LocalPlayer().isMasterClient);
    EXPECT_EQ(a.CurrentRoom()->playerCount(), 2);
    EXPECT_EQ(b.CurrentRoom()->playerCount(), 2);
    EXPECT_EQ(rec.events, std::vector<std::string>{"entered 2"});

    // Peers match by game version: another version gets a room of its own.
    auto& other = Joined("Hall", "2");
    // Number 1 again, under the same room name, shows that this is a separate room; the count of 2
    // in the first one confirms it.
    EXPECT_EQ(other.LocalPlayer().actorNumber, 1);
    EXPECT_EQ(a.CurrentRoom()->playerCount(), 2);

    // The master leaves: the next actor takes over.
    Recorder recB;
    b.AddCallbackTarget(&recB);
    a.LeaveRoom();
    Pump();
    EXPECT_TRUE(b.LocalPlayer().isMasterClient);
    // The departure is reported before the change of master, so a callback for the switch can rely
    // on the old master being gone already.
    EXPECT_EQ(recB.events, (std::vector<std::string>{"left 1", "master 2"}));

    // The lowest free number is taken again: the leaver's.
    auto& c = Joined("Hall");
    EXPECT_EQ(c.LocalPlayer().actorNumber, 1);
    // Getting number 1 back does not bring the master role with it: actor 2 keeps it, so the
    // master is not simply the lowest number present.
    EXPECT_FALSE(c.LocalPlayer().isMasterClient);
}

TEST_F(RoomTest, JoinFailuresReportTheirCodeAndReturnToState7) {
    auto& a = AddClient();
    a.ConnectUsingSettings();
    Pump();
    // A limit of one player makes the room full as soon as its creator is inside. The creator
    // stays there for the whole test, so the room still exists when the "Small" case tries it.
    a.JoinOrCreateRoom("Small", {1, true, true});
    Pump();
    auto& closedOwner = Joined("Closed");
    closedOwner.SetRoomOpen(false);
    // The closing has to reach the server before the cases run, or the "Closed" join could still
    // be let in.
    Pump();

    struct Case {
        const char* room;
        bool create;
        int code;
    } cases[] = {{"Nowhere", false, net::kJoinRoomNotFound},
                 {"Small", true, net::kJoinRoomFull},
                 {"Closed", true, net::kJoinRoomClosed}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.room);
        auto& b = AddClient();
        Recorder rec;
        b.AddCallbackTarget(&rec);
        b.ConnectUsingSettings();
        Pump();
        // "Nowhere" must use the plain join: JoinOrCreateRoom would make the missing room and
        // succeed. The other two rooms exist, so there the create variant has to fail and not open
        // a second room of the same name.
        if (k.create)
            b.JoinOrCreateRoom(k.room);
        else
            b.JoinRoom(k.room);
        Pump();
        EXPECT_EQ(static_cast<int>(b.state()), 7);
        EXPECT_EQ(rec.events.back(), "failed " + std::to_string(k.code));
        // The recorder ends with this pass of the loop while the client lives on in the fixture,
        // so its pointer is taken out first.
        b.RemoveCallbackTarget(&rec);
    }
}

TEST_F(RoomTest, RequestsInTheWrongStateOrWithBadNamesAreRefused) {
    LogCapture log;
    auto& c = AddClient();
    // A client that has not connected can neither join nor instantiate; both calls refuse at once,
    // without a Pump.
    EXPECT_FALSE(c.JoinOrCreateRoom("Hall"));
    EXPECT_EQ(c.Instantiate("Avatar", {}, Quaternion::identity), nullptr);
    c.ConnectUsingSettings();
    EXPECT_FALSE(c.ConnectUsingSettings()); // already connecting
    Pump();
    // From here on the state is right and only the name is wrong: empty, 65 characters long, or
    // holding a line break.
    EXPECT_FALSE(c.JoinOrCreateRoom(""));
    EXPECT_FALSE(c.JoinOrCreateRoom(std::string(65, 'x')));
    EXPECT_FALSE(c.JoinOrCreateRoom("bad\nname"));
    // Still 7 and not 8, so a refused name never started a join.
    EXPECT_EQ(static_cast<int>(c.state()), 7);
    EXPECT_TRUE(log.Contains(LogType::Error, "invalid room name"));
}

TEST_F(RoomTest, ViewNumbersAreActorTimesThousandPlusK) {
    auto& a = Joined();
    auto& b = Joined();
    // Instantiate returns the local object straight away; the Pump below is for the other client's
    // copy.
    GameObject* a1 = a.Instantiate("Avatar", {1, 2, 3}, Quaternion::identity);
    GameObject* a2 = a.Instantiate("TwoViews", {}, Quaternion::identity);
    GameObject* b1 = b.Instantiate("Avatar", {}, Quaternion::identity);
    ASSERT_TRUE(a1 && a2 && b1);
    Pump();
    EXPECT_EQ(a1->GetComponent<NetworkView>()->viewID(), 1001);
    EXPECT_EQ(a2->GetComponent<NetworkView>()->viewID(), 1002);
    // An object with several views takes consecutive numbers, the root first and then its child.
    // The first client's second object therefore uses 1002 and 1003, and its next one would start
    // at 1004.
    EXPECT_EQ(a2->transform()->GetChild(0)->gameObject()->GetComponent<NetworkView>()->viewID(), 1003);
    EXPECT_EQ(b1->GetComponent<NetworkView>()->viewID(), 2001);
    EXPECT_EQ(a1->name, "Avatar(Clone)");

    for (int n : {1001, 1002, 1003, 2001}) {
        SCOPED_TRACE(n);
        ASSERT_NE(a.FindView(n), nullptr);
        ASSERT_NE(b.FindView(n), nullptr);
        // The owner can be read from the number: 1001 to 1003 belong to actor 1 and 2001 to actor
        // 2. Each view must be mine on exactly one of the two clients.
        bool aOwns = n < 2000;
        EXPECT_EQ(a.FindView(n)->IsMine(), aOwns);
        EXPECT_EQ(b.FindView(n)->IsMine(), !aOwns);
        EXPECT_EQ(b.FindView(n)->ownerActorNr(), aOwns ? 1 : 2);
    }
    EXPECT_EQ(b.FindView(1001)->transform()->position(), Vector3(1, 2, 3));
    // The instancing callback ran on each copy with its owner.
    EXPECT_EQ(ProbeOf(b, 1001)->instantiated, 1);
    EXPECT_EQ(ProbeOf(b, 1001)->instantiateOwner, 1);
    // Exactly one on the creator's side as well: the round trip through the server does not run
    // the callback a second time.
    EXPECT_EQ(ProbeOf(a, 1001)->instantiated, 1);
}

TEST_F(RoomTest, InstantiateNeedsAKnownTemplateWithAView) {
    auto& a = Joined();
    LogCapture log;
    EXPECT_EQ(a.Instantiate("Missing", {}, Quaternion::identity), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "no template named 'Missing'"));
    // The name is found this time, so the refusal comes from the view count: the template has
    // none.
    templates["Bare"] = GameObject::CreateTemplate("Bare");
    EXPECT_EQ(a.Instantiate("Bare", {}, Quaternion::identity), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "needs 1 to 16 network views"));
}

TEST_F(RoomTest, WithoutAProviderTemplatesComeFromTheResources) {
    // The function fills in the root object it is given. The client instantiates this template by
    // name, just like one from the fixture's own table.
    Resources::RegisterTemplate("NetTestPlayer", [](GameObject& root) {
        root.AddComponent<NetworkView>();
        root.AddComponent<NetProbe>();
    });
    auto& a = Joined();
    auto& b = Joined();
    // Each client builds its own copy of an object, so the provider is removed on both; with it
    // left on one, that side would not be testing the resources.
    a.SetTemplateProvider(nullptr);
    b.SetTemplateProvider(nullptr);
    GameObject* player = a.Instantiate("NetTestPlayer", {}, Quaternion::identity);
    ASSERT_NE(player, nullptr);
    Pump();
    ASSERT_NE(b.FindView(1001), nullptr);
    EXPECT_NE(b.FindView(1001)->GetComponent<NetProbe>(), nullptr);
}

TEST_F(RoomTest, LateJoinersReceiveTheLiveInstantiationsOnly) {
    auto& a = Joined();
    GameObject* first = a.Instantiate("Avatar", {}, Quaternion::identity);
    a.Instantiate("TwoViews", {5, 0, 0}, Quaternion::identity);
    Pump();
    auto& b = Joined();
    ASSERT_NE(b.FindView(1001), nullptr);
    ASSERT_NE(b.FindView(1002), nullptr);
    ASSERT_NE(b.FindView(1003), nullptr);
    // The position given at instantiation is part of what a late joiner receives, not just the
    // object and its numbers.
    EXPECT_EQ(b.FindView(1002)->transform()->position(), Vector3(5, 0, 0));
    EXPECT_EQ(ProbeOf(b, 1001)->instantiated, 1);

    ASSERT_TRUE(a.Destroy(first));
    Pump();
    EXPECT_EQ(b.FindView(1001), nullptr);
    // The cache counts objects and not views: the one left is "TwoViews", which holds both 1002
    // and 1003.
    EXPECT_EQ(server->cachedObjectCount("Lobby"), 1);
    // This client joins after the destruction, so a missing 1001 means the server dropped it from
    // what it replays, and not merely that a destroy message arrived.
    auto& c = Joined();
    EXPECT_EQ(c.FindView(1001), nullptr);
    EXPECT_NE(c.FindView(1002), nullptr);
}

TEST_F(RoomTest, OnlyTheOwnerMayDestroyForEveryone) {
    auto& a = Joined();
    auto& b = Joined();
    a.Instantiate("Avatar", {}, Quaternion::identity);
    Pump();
    LogCapture log;
    // The refusal is made on the caller's own side, by return value. Both copies are checked after
    // a Pump to show that nothing was sent and nothing was removed locally.
    EXPECT_FALSE(b.Destroy(b.FindView(1001)->gameObject()));
    Pump();
    EXPECT_NE(a.FindView(1001), nullptr);
    EXPECT_NE(b.FindView(1001), nullptr);
}

TEST_F(RoomTest, AnInstantiationOverTheServersCapIsTakenBackFromItsSender) {
    RoomServerOptions defaults;
    RoomServerOptions fast; // the cap, not the rate
    // Twice the cap leaves room for all the instantiations in one burst, so the rate limit cannot
    // refuse one before the cap does.
    fast.instantiationBurst = 2.0 * static_cast<double>(defaults.maxObjectsPerActor);
    RestartServer(fast);
    auto& a = Joined();
    auto& b = Joined();
    // A Ref tests false once its object is destroyed, which a raw pointer could not show.
    std::vector<Ref<GameObject>> made;
    // The loop includes the limit, so it makes one object too many: with a cap of 3 it would make
    // 4, and the fourth is the one taken back. The sender has it locally until the server's
    // refusal arrives.
    for (size_t i = 0; i <= defaults.maxObjectsPerActor; ++i)
        made.emplace_back(a.Instantiate("Avatar", {}, Quaternion::identity));
    Pump();
    EndFrame();
    EXPECT_FALSE(made.back());
    EXPECT_TRUE(made.front());
    EXPECT_EQ(a.views().size(), defaults.maxObjectsPerActor);
    EXPECT_EQ(b.views().size(), defaults.maxObjectsPerActor);
    EXPECT_EQ(server->cachedObjectCount("Lobby"), static_cast<int>(defaults.maxObjectsPerActor));
}

struct CleanupCase {
    const char* name;
    int how; // 0 leave, 1 disconnect, 2 link lost
};

// Runs the same checks for a polite leave, a disconnect and a lost link, as the result must not
// depend on how the owner went.
class CleanupTest : public RoomTest, public ::testing::WithParamInterface<CleanupCase> {};

TEST_P(CleanupTest, AnOwnersObjectsGoOnEveryPeerAndLocally) {
    auto& a = Joined();
    auto& b = Joined();
    Ref<GameObject> mine(a.Instantiate("Avatar", {}, Quaternion::identity));
    Ref<GameObject> bs(b.Instantiate("Avatar", {}, Quaternion::identity));
    Pump();
    Ref<GameObject> copyOnB(b.FindView(1001)->gameObject());
    Ref<GameObject> copyOnA(a.FindView(2001)->gameObject());

    switch (GetParam().how) {
    case 0:
        a.LeaveRoom();
        break;
    case 1:
        a.Disconnect();
        break;
    case 2:
        // Nothing is called on the client here: the link is cut beneath it, and both sides have to
        // notice by themselves.
        network.DropClient(1);
        break;
    }
    Pump();
    EndFrame();
    EXPECT_FALSE(mine);
    EXPECT_FALSE(copyOnA); // this client's copies of others' objects go too
    EXPECT_FALSE(copyOnB);
    // Only the departed actor's objects go; the remaining client's own object stays, and it is the
    // single one the server still caches.
    EXPECT_TRUE(bs);
    EXPECT_EQ(b.FindView(1001), nullptr);
    EXPECT_TRUE(a.views().empty());
    EXPECT_EQ(server->cachedObjectCount("Lobby"), 1);
    EXPECT_EQ(b.CurrentRoom()->playerCount(), 1);
}

// The last argument turns each case's name into the test's suffix. Such names must be unique and
// are limited to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ways, CleanupTest,
                         ::testing::Values(CleanupCase{"Leave", 0}, CleanupCase{"Disconnect", 1},
                                           CleanupCase{"Timeout", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoomTest, CallsToAllIncludeTheSenderCallsToOthersDoNotAndCarryTheSender) {
    auto& a = Joined();
    auto& b = Joined();
    auto& c = Joined();
    a.Instantiate("Avatar", {}, Quaternion::identity);
    Pump();

    ASSERT_TRUE(a.FindView(1001)->Rpc("RpcBytes", RpcTarget::All, std::vector<uint8_t>{1, 2}));
    Pump();
    for (auto* client : {&a, &b, &c}) {
        auto& calls = ProbeOf(*client, 1001)->calls;
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].sender, 1);
        EXPECT_EQ(std::get<std::vector<uint8_t>>(calls[0].arg), (std::vector<uint8_t>{1, 2}));
    }

    // Any actor may call on any view; receivers learn who sent it.
    ASSERT_TRUE(b.FindView(1001)->Rpc("RpcFlag", RpcTarget::Others, true));
    Pump();
    // Still the one call from before: the target Others leaves out the caller, even though another
    // actor owns the view.
    EXPECT_EQ(ProbeOf(b, 1001)->calls.size(), 1u);
    for (auto* client : {&a, &c}) {
        auto& calls = ProbeOf(*client, 1001)->calls;
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[1].method, "RpcFlag");
        EXPECT_EQ(calls[1].sender, 2);
        EXPECT_EQ(std::get<bool>(calls[1].arg), true);
    }
}

TEST_F(RoomTest, CallsFromOneSenderArriveInOrder) {
    auto& a = Joined();
    auto& b = Joined();
    a.Instantiate("Avatar", {}, Quaternion::identity);
    Pump();
    for (int i = 0; i < 100; ++i) {
        a.FindView(1001)->Rpc("RpcByte", RpcTarget::Others, static_cast<uint8_t>(i));
        // Pumping at 0, 7, 14 and so on up to 98 sends the calls in batches of 1, then fourteen
        // times 7, then a last 1. Order is thus checked both within a batch and across batches.
        if (i % 7 == 0) Pump();
    }
    Pump();
    auto& calls = ProbeOf(b, 1001)->calls;
    ASSERT_EQ(calls.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(std::get<uint8_t>(calls[i].arg), i);
}

TEST_F(RoomTest, OnlyRegisteredRemoteMethodsWithTheRightArgumentRun) {
    auto& a = Joined();
    auto& b = Joined();
    a.Instantiate("Avatar", {}, Quaternion::identity);
    Pump();
    LogCapture log;
    a.FindView(1001)->Rpc("LocalOnly", RpcTarget::Others);
    // RpcFlag takes a bool, so a byte is refused and not converted.
    a.FindView(1001)->Rpc("RpcFlag", RpcTarget::Others, uint8_t{3});
    a.FindView(1001)->Rpc("Missing", RpcTarget::Others, true);
    Pump();
    EXPECT_TRUE(ProbeOf(b, 1001)->calls.empty());
    // The count is kept by the receiver: all three calls travelled and were turned down there,
    // before any method ran.
    EXPECT_EQ(b.stats().callsRefused, 3u);
    EXPECT_TRUE(log.Contains("LocalOnly is not remotely callable on view 1001"));
    EXPECT_TRUE(log.Contains("call RpcFlag on view 1001 has the wrong argument"));
}

TEST_F(RoomTest, StreamItemsRoundTripInOrderAndOnlyWhenChanged) {
    auto& a = Joined();
    auto& b = Joined();
    a.Instantiate("Avatar", {}, Quaternion::identity);
    Pump();
    auto* writer = ProbeOf(a, 1001);
    // One item of each kind, to be read back in the same order. The comparison is exact, so floats
    // must arrive unchanged; the rotation is already of unit length, as 0.36 + 0.64 = 1.
    writer->outgoing = {std::vector<uint8_t>{9, 8, 7}, true, uint8_t{200}, int32_t{-5}, 1.5f, Vector3(1, 2, 3),
                        Quaternion(0, 0.6f, 0, 0.8f)};
    Tick();
    auto* reader = ProbeOf(b, 1001);
    ASSERT_EQ(reader->reads.size(), 1u);
    EXPECT_EQ(reader->reads[0], writer->outgoing);
    EXPECT_EQ(reader->lastSender, 1);
    // Streams run one way, from the owner to the others: the owner reads nothing back, and the
    // copy is not asked to write.
    EXPECT_TRUE(ProbeOf(a, 1001)->reads.empty());
    EXPECT_EQ(ProbeOf(b, 1001)->writes, 0);

    Tick(); // unchanged: written, not sent
    EXPECT_EQ(writer->writes, 2);
    EXPECT_EQ(reader->reads.size(), 1u);
    writer->outgoing = {int32_t{6}};
    Tick();
    ASSERT_EQ(reader->reads.size(), 2u);
    EXPECT_EQ(reader->reads[1], writer->outgoing);

    // The value does change afterwards, so it is the switch that holds the stream back and not the
    // lack of a change.
    a.FindView(1001)->synchronization = ViewSynchronization::Off;
    writer->outgoing = {int32_t{7}};
    Tick();
    EXPECT_EQ(reader->reads.size(), 2u);
}

// An unchanged on-change stream is sent again when someone enters, so a late
// joiner does not keep the pose the object was instantiated with.
TEST_F(RoomTest, ALateJoinerGetsTheCurrentStreamOfAnUnchangedView) {
    auto& a = Joined();
    auto& b = Joined();
    a.Instantiate("Avatar", {}, Quaternion::identity);
    Pump();
    ProbeOf(a, 1001)->outgoing = {int32_t{42}};
    Tick();
    Tick();
    EXPECT_EQ(ProbeOf(b, 1001)->reads.size(), 1u);

    // Someone entering makes the next Tick send the view again although its value is still 42.
    auto& c = Joined();
    Tick();
    ASSERT_EQ(ProbeOf(c, 1001)->reads.size(), 1u);
    EXPECT_EQ(ProbeOf(c, 1001)->reads[0], std::vector<StreamItem>{int32_t{42}});
    Tick(); // and then only on change again
    EXPECT_EQ(ProbeOf(c, 1001)->reads.size(), 1u);
}

// Near the frame cap a stream either arrives whole or is refused by its sender
// with a log; it is never lost on the way.
TEST_F(RoomTest, AStreamAtTheSizeLimitArrivesOrIsRefusedBeforeSending) {
    auto& a = Joined();
    auto& b = Joined();
    a.Instantiate("Avatar", {}, Quaternion::identity);
    Pump();
    // Request frame: 8 header bytes, then 3 + size per byte array; the relay adds 2.
    struct Case {
        // With K for kMaxByteArray, 4080 gives a request of 8 + 3 + K + 3 + 4080 = K + 4094 bytes,
        // relayed as K + 4096. One byte more makes a request of K + 4095 but a relayed frame of K
        // + 4097, so the sender has to allow for the relay's 2 bytes and not only for its own
        // frame.
        size_t secondArray;
        bool arrives;
    } cases[] = {{4080, true}, {4081, false}, {4082, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.secondArray);
        LogCapture log;
        // The reader's list grows over the cases, so each one is measured against the count it
        // started with.
        size_t before = ProbeOf(b, 1001)->reads.size();
        ProbeOf(a, 1001)->outgoing = {std::vector<uint8_t>(net::kMaxByteArray, 1),
                                      std::vector<uint8_t>(k.secondArray, 2)};
        Tick();
        EXPECT_EQ(ProbeOf(b, 1001)->reads.size(), before + (k.arrives ? 1 : 0));
        EXPECT_EQ(log.Contains(LogType::Error, "over the size limits"), !k.arrives);
        EXPECT_EQ(b.stats().framesBad, 0u);
    }
}

TEST_F(RoomTest, TransformSyncCarriesPoseAndHonoursItsSwitches) {
    auto* t = GameObject::CreateTemplate("Mover");
    auto* view = t->AddComponent<NetworkView>();
    // The view streams the components it observes, so the sync component is added to its list as
    // well as to the object.
    view->AddObserved(t->AddComponent<TransformSync>());
    templates["Mover"] = t;
    auto& a = Joined();
    auto& b = Joined();
    GameObject* mover = a.Instantiate("Mover", {}, Quaternion::identity);
    Pump();
    mover->transform()->SetPosition({3, 4, 5});
    mover->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    Tick();
    Transform* copy = b.FindView(1001)->transform();
    EXPECT_EQ(copy->position(), Vector3(3, 4, 5));
    EXPECT_NEAR(Quaternion::Angle(copy->rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.01f);

    // Off on the receiver: the items are read past and not applied.
    copy->GetComponent<TransformSync>()->synchronizePosition = false;
    mover->transform()->SetPosition({0, 0, 9});
    Tick();
    EXPECT_EQ(copy->position(), Vector3(3, 4, 5));
    // Disabled on the sender: nothing moves.
    copy->GetComponent<TransformSync>()->synchronizePosition = true;
    mover->GetComponent<TransformSync>()->SetEnabled(false);
    mover->transform()->SetPosition({1, 1, 1});
    Tick();
    // Not even the earlier (0, 0, 9) shows up: a position skipped while the switch was off is not
    // applied later when it is turned on again.
    EXPECT_EQ(copy->position(), Vector3(3, 4, 5));
}

TEST_F(RoomTest, InterestGroupsGateStreamsAndCallsAndGroupZeroReachesEveryone) {
    auto& a = Joined();
    auto& b = Joined();
    // The last argument is the interest group: view 1001 is in group 5 and view 1002 in group 0.
    a.Instantiate("Avatar", {}, Quaternion::identity, 5);
    a.Instantiate("Avatar", {}, Quaternion::identity, 0);
    Pump();
    // Instantiations reach everyone; the group's traffic only its subscribers.
    ASSERT_NE(b.FindView(1001), nullptr);
    EXPECT_EQ(b.FindView(1001)->group, 5);
    ProbeOf(a, 1001)->outgoing = {int32_t{1}};
    ProbeOf(a, 1002)->outgoing = {int32_t{2}};
    Tick();
    a.FindView(1001)->Rpc("RpcByte", RpcTarget::All, uint8_t{1});
    Pump();
    EXPECT_TRUE(ProbeOf(b, 1001)->reads.empty());
    EXPECT_TRUE(ProbeOf(b, 1001)->calls.empty());
    EXPECT_EQ(ProbeOf(b, 1002)->reads.size(), 1u);
    EXPECT_EQ(ProbeOf(a, 1001)->calls.size(), 1u); // the sender of a call to All always gets it

    ASSERT_TRUE(b.SubscribeGroup(5));
    EXPECT_TRUE(b.IsSubscribed(5));
    // The subscription has to reach the server before the next stream and call are sent.
    Pump();
    ProbeOf(a, 1001)->outgoing = {int32_t{3}};
    Tick();
    a.FindView(1001)->Rpc("RpcByte", RpcTarget::Others, uint8_t{2});
    Pump();
    // One read, the 3: the stream missed before subscribing is not delivered afterwards.
    EXPECT_EQ(ProbeOf(b, 1001)->reads.size(), 1u);
    EXPECT_EQ(ProbeOf(b, 1001)->calls.size(), 1u);

    b.UnsubscribeGroup(5);
    b.UnsubscribeGroup(0); // group 0 cannot be left
    Pump();
    ProbeOf(a, 1001)->outgoing = {int32_t{4}};
    ProbeOf(a, 1002)->outgoing = {int32_t{4}};
    Tick();
    EXPECT_EQ(ProbeOf(b, 1001)->reads.size(), 1u);
    // Two reads in three Ticks: the first value and this one. In the second Tick this view had not
    // changed, so nothing was sent for it.
    EXPECT_EQ(ProbeOf(b, 1002)->reads.size(), 2u);
}

// Answers a request from inside the callback, by transferring the view when accept is set;
// otherwise it only notes who asked. A transfer is noted by the view's own owner number, so the
// view must already show the new owner when the callback runs.
struct OwnershipRecorder : RoomCallbacks {
    bool accept = false;
    std::vector<int> requests;
    std::vector<int> transfers;
    void OnOwnershipRequest(NetworkView& view, const Player& requester) override {
        requests.push_back(requester.actorNumber);
        if (accept) view.TransferOwnership(requester.actorNumber);
    }
    void OnOwnershipTransferred(NetworkView& view, const Player&) override { transfers.push_back(view.ownerActorNr()); }
};

TEST_F(RoomTest, OwnershipFollowsTheViewsOption) {
    auto& a = Joined();
    auto& b = Joined();
    OwnershipRecorder recA, recB;
    a.AddCallbackTarget(&recA);
    b.AddCallbackTarget(&recB);
    a.Instantiate("Avatar", {}, Quaternion::identity);
    a.Instantiate("Avatar", {}, Quaternion::identity);
    a.Instantiate("Avatar", {}, Quaternion::identity);
    Pump();
    // Set on the owner's copies only: the requests below are judged by the owner's setting and not
    // by the requester's copy.
    a.FindView(1002)->ownershipTransfer = OwnershipOption::Takeover;
    a.FindView(1003)->ownershipTransfer = OwnershipOption::Request;

    for (int v : {1001, 1002, 1003}) b.FindView(v)->RequestOwnership();
    Pump();
    EXPECT_EQ(b.FindView(1001)->ownerActorNr(), 1); // fixed
    EXPECT_EQ(b.FindView(1002)->ownerActorNr(), 2); // taken over
    EXPECT_TRUE(b.FindView(1002)->IsMine());
    EXPECT_FALSE(a.FindView(1002)->IsMine());
    // One entry for three requests: the fixed view and the takeover view are settled without
    // asking the owner, and only 1003 reaches the callback.
    EXPECT_EQ(recA.requests, std::vector<int>{2});
    EXPECT_EQ(b.FindView(1003)->ownerActorNr(), 1); // the owner declined
    recA.accept = true;
    b.FindView(1003)->RequestOwnership();
    Pump();
    EXPECT_EQ(b.FindView(1003)->ownerActorNr(), 2);
    // Two transfers, for 1002 and then 1003. The declined first request for 1003 and the one for
    // 1001 reported none.
    EXPECT_EQ(recB.transfers, (std::vector<int>{2, 2}));

    // The new owner streams; the old one no longer does.
    ProbeOf(b, 1002)->outgoing = {int32_t{11}};
    // The former owner gets a value too, so the empty reads on the new owner's side show that it
    // has stopped sending.
    ProbeOf(a, 1002)->outgoing = {int32_t{12}};
    Tick();
    ASSERT_EQ(ProbeOf(a, 1002)->reads.size(), 1u);
    EXPECT_EQ(ProbeOf(a, 1002)->reads[0], std::vector<StreamItem>{int32_t{11}});
    EXPECT_TRUE(ProbeOf(b, 1002)->reads.empty());

    // A late joiner sees the current owner.
    auto& c = Joined();
    EXPECT_EQ(c.FindView(1002)->ownerActorNr(), 2);
    // A non-owner cannot hand a view over.
    LogCapture log;
    // Actor 3 is in the room, so the refusal is about who calls and not about an unknown receiver.
    EXPECT_FALSE(a.FindView(1002)->TransferOwnership(3));
    // When the taker leaves, its views go back to their creator.
    b.LeaveRoom();
    Pump();
    EXPECT_EQ(a.FindView(1002)->ownerActorNr(), 1);
    EXPECT_TRUE(a.FindView(1002)->IsMine());
}

TEST_F(RoomTest, LobbyMembersSeeVisibleRoomsWithTheirPlayerCounts) {
    auto& watcher = AddClient();
    Recorder rec;
    watcher.AddCallbackTarget(&rec);
    watcher.ConnectUsingSettings();
    Pump();
    ASSERT_TRUE(watcher.JoinLobby("ZEFA"));
    Pump();
    EXPECT_TRUE(watcher.InLobby());
    EXPECT_EQ(static_cast<int>(watcher.state()), 4);

    auto& a = AddClient();
    a.ConnectUsingSettings();
    Pump();
    a.JoinOrCreateRoom("LOBBY", {}, "ZEFA");
    Pump();
    auto& other = AddClient();
    other.ConnectUsingSettings();
    Pump();
    // A room in another lobby, which must neither appear in the watcher's list nor cause an
    // update.
    other.JoinOrCreateRoom("ELSEWHERE", {}, "OTHER");
    Pump();
    ASSERT_EQ(watcher.roomList().size(), 1u);
    EXPECT_EQ(watcher.roomList()[0].name, "LOBBY");
    EXPECT_EQ(watcher.roomList()[0].playerCount, 1);

    a.SetRoomVisible(false);
    Pump();
    EXPECT_TRUE(watcher.roomList().empty());
    EXPECT_FALSE(a.CurrentRoom()->isVisible);
    // The first "list" is the empty one received on entering the lobby, and the last is the room
    // being hidden. The room itself lives on with its player inside.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"master", "list", "list LOBBY:1", "list"}));

    ASSERT_TRUE(watcher.LeaveLobby());
    Pump();
    EXPECT_EQ(static_cast<int>(watcher.state()), 7);
}

// However many rooms a lobby has, its list still fits in one frame.
TEST_F(RoomTest, ALobbyOfManyLongNamedRoomsStillGetsAList) {
    RoomServerOptions options;
    options.maxConnectionsPerAddress = 256; // every client here is on one address
    RestartServer(options);
    auto& watcher = AddClient();
    watcher.ConnectUsingSettings();
    Pump();
    watcher.JoinLobby("ZEFA");
    Pump();
    for (int i = 0; i < 200; ++i) AddClient().ConnectUsingSettings();
    Pump();
    for (int i = 0; i < 200; ++i) {
        std::string name = std::to_string(i);
        // The watcher is client 0, so the room makers start at 1. The number comes first and the
        // padding letter fills the name up to the longest allowed, which keeps names distinct:
        // "1r..." and "10r..." differ at the second character.
        clients[i + 1]->JoinOrCreateRoom(name + std::string(net::kMaxNameBytes - name.size(), 'r'), {}, "ZEFA");
    }
    Pump();
    EXPECT_EQ(server->roomCount(), 200u);
    EXPECT_EQ(watcher.stats().framesBad, 0u);
    // The list may be cut short to fit, so not all 200 rooms are demanded, only that well over a
    // token few arrive. An oversized list would instead have shown up as a bad frame.
    EXPECT_GT(watcher.roomList().size(), 100u);
}

class CallbackProbe : public RoomCallbackBehaviour {
    VQ_TYPE(CallbackProbe, RoomCallbackBehaviour)

public:
    CallbackProbe() = default;
    // Copies the base part only, so a clone made from the template starts with an empty list of
    // its own.
    CallbackProbe(const CallbackProbe& other) : RoomCallbackBehaviour(other) {}
    std::vector<int> entered;
    void OnPlayerEnteredRoom(const Player& p) override { entered.push_back(p.actorNumber); }
};
VQ_DEFINE_TYPE(CallbackProbe)

TEST_F(RoomTest, CallbackBehavioursAreTargetsWhileEnabledOnTheirViewsClient) {
    auto* t = GameObject::CreateTemplate("Player");
    t->AddComponent<NetworkView>();
    t->AddComponent<CallbackProbe>();
    templates["Player"] = t;
    auto& a = Joined();
    GameObject* player = a.Instantiate("Player", {}, Quaternion::identity);
    // The test never registers this component as a target: being enabled on an object of this
    // client is enough.
    auto* probe = player->GetComponent<CallbackProbe>();
    Joined();
    EXPECT_EQ(probe->entered, std::vector<int>{2});
    probe->SetEnabled(false);
    Joined();
    EXPECT_EQ(probe->entered, std::vector<int>{2});
    probe->SetEnabled(true);
    Joined();
    // Actor 3 entered while the component was disabled and is missing for good; enabling it again
    // resumes callbacks but does not replay any.
    EXPECT_EQ(probe->entered, (std::vector<int>{2, 4}));
}

TEST_F(RoomTest, AConnectionToNoServerEndsDisconnected) {
    // With the server gone before the client connects, nothing answers the request.
    server.reset();
    auto& c = AddClient();
    Recorder rec;
    c.AddCallbackTarget(&rec);
    LogCapture log;
    c.ConnectUsingSettings();
    Pump();
    EXPECT_EQ(static_cast<int>(c.state()), 14);
    EXPECT_EQ(c.lastDisconnectCause(), DisconnectCause::ConnectFailed);
    // There is no "master" first: a connection that never came up is reported through the same
    // callback as a lost one, and the cause tells them apart.
    EXPECT_EQ(rec.events, std::vector<std::string>{"disconnected"});
}

} // namespace
