// The networked player: announcing, posing at ticks, the grab and let-go
// queue, joiners, destruction, and a flood from a peer.
#include <gtest/gtest.h>

#include "avatar/targets/HandTarget.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "multiplayer/HumanoidNetworking.h"
#include "support/AvatarNetFixture.h"

namespace mptest {
namespace {

using namespace Kardel::Humanoid;
namespace HN = Kardel::Humanoid::HumanoidNetworking;
using engine::LogCapture;
using engine::Vector3;

// The attendee's end runs the real HumanoidPlayer, while the peer's end is a PeerPlayer that
// records the calls and poses it receives and sends whatever bytes a test hands it. Calls wait
// until Pump delivers them, Frame runs the step that takes waiting messages off the queue, and
// Tick exchanges poses, so a test decides exactly what falls between two steps.
class PlayerTest : public AvatarNetFixture {
protected:
    // The attendee with one local avatar, then the peer with one avatar shown on the attendee's side.
    void SetUpRoom() {
        // The avatar exists before the attendee joins, so the networked player finds it when it is
        // made. An avatar created after the join takes another road, which
        // TwoLocalAvatarsArePosedWithDistinctIds covers.
        avatar = LocalAvatar();
        Join(false);
        Join(true);
        PeerCall("RpcInstantiateHumanoid", PeerInstantiate().Serialize());
        // A fatal assertion needs a function returning void, and it guards the index on the next
        // line.
        ASSERT_EQ(PeerAvatars().size(), 1u);
        remote = PeerAvatars()[0];
        crane = Prop();
    }
    // A grab as the peer would send it: the sender is named by the peer's view id and the object
    // by its network identity. Fields not set here keep the record's defaults.
    std::vector<uint8_t> GrabBytes(bool left = false) {
        HN::Grab g;
        g.nwId = static_cast<uint64_t>(PeerView());
        g.isLeft = left;
        // The identity is asked of the attendee's copy of the peer's player, because the crane
        // lives on the attendee's side.
        g.nwId_grabbedObject = PeerCopy()->GetObjectIdentity(crane);
        return g.Serialize();
    }
    std::vector<uint8_t> LetGoBytes() {
        HN::LetGo l;
        l.nwId = static_cast<uint64_t>(PeerView());
        return l.Serialize();
    }
    // Calls from the peer delivered within one frame.
    void Arrive(std::initializer_list<std::pair<const char*, std::vector<uint8_t>>> calls) {
        // The calls are all sent before the single Pump, so they arrive back to back with no frame
        // step between them. Pumping inside the loop would still run no step, but it would no
        // longer be one delivery.
        engine::NetworkView* v = peer->FindView(PeerView());
        for (const auto& [method, bytes] : calls) v->Rpc(method, engine::RpcTarget::Others, bytes);
        Pump();
    }
    // What reached the hands, in order of application. Messages still in the queue do not show
    // here, so comparing this with messageQueue tells applied from waiting.
    std::vector<std::string> Applied() {
        std::vector<std::string> out;
        for (const auto& e : hands->events) out.push_back(e.what);
        return out;
    }
    HumanoidControl* avatar = nullptr;
    HumanoidControl* remote = nullptr;
    engine::GameObject* crane = nullptr;
};

TEST_F(PlayerTest, TheOwnersCopyTakesTheLocalAvatars) {
    SetUpRoom();
    HumanoidPlayer* mine = AttendeePlayer();
    EXPECT_TRUE(mine->isLocal());
    EXPECT_EQ(mine->gameObject()->name, "HumanoidRelay(Local)");
    // The link is checked from both ends: the avatar points at the player, and it carries the
    // player's network id.
    EXPECT_EQ(avatar->humanoidNetworking, mine);
    EXPECT_EQ(avatar->nwId, mine->nwId());
    EXPECT_FALSE(PeerCopy()->isLocal());
    EXPECT_EQ(HN::GetLocalHumanoidNetworking(), mine);
}

TEST_F(PlayerTest, TwoGrabsInOneFrame) {
    SetUpRoom();
    Arrive({{"RpcGrab", GrabBytes()}, {"RpcGrab", GrabBytes(true)}});
    // The first grab is applied on arrival and uses up this frame's one message. The second is
    // queued and waits for the next step.
    EXPECT_EQ(Applied(), std::vector<std::string>{"grab"});
    EXPECT_EQ(PeerCopy()->messageQueue.size(), 1u);
    Frame();
    EXPECT_EQ(Applied(), (std::vector<std::string>{"grab", "grab"}));
    // Only the second grab was sent with isLeft set, so the left hand here shows that the queued
    // message kept its own contents.
    EXPECT_EQ(hands->events[1].hand, remote->leftHandTarget.get());
}

TEST_F(PlayerTest, ALetGoWaitsBehindAWaitingGrab) {
    SetUpRoom();
    // Four grabs are sent in two pairs. In each pair one is applied on arrival and one waits, and
    // the Frame between the pairs empties the queue so the second pair starts like the first.
    Arrive({{"RpcGrab", GrabBytes()}, {"RpcGrab", GrabBytes()}});
    Frame(); // the second grab; nothing arrived since
    Arrive({{"RpcGrab", GrabBytes()}, {"RpcGrab", GrabBytes()}});
    ASSERT_EQ(PeerCopy()->messageQueue.size(), 1u);
    // With the count back at zero, the grab already waiting is the only reason left for the let-go
    // to queue. If it were applied at once it would overtake that grab, and the hand would end up
    // holding the object.
    PeerCopy()->processedThisFrame = 0; // as if nothing came on arrival this frame
    LogCapture log;
    Arrive({{"RpcLetGo", LetGoBytes()}});
    EXPECT_EQ(PeerCopy()->messageQueue.size(), 2u);
    EXPECT_TRUE(log.Contains("++++Buffered Let Go message = 2 "));
    // One message leaves the queue per step: the fourth grab on this frame, the let-go on the
    // next.
    Frame();
    Frame();
    EXPECT_TRUE(log.Contains("Processsing Queueud Let Go "));
    EXPECT_EQ(Applied(), (std::vector<std::string>{"grab", "grab", "grab", "grab", "letgo"}));
}

TEST_F(PlayerTest, ThreeBeforeOneStep) {
    SetUpRoom();
    // The middle message differs from its neighbours, so a swapped order or two messages applied
    // in one step would show in the lists below.
    Arrive({{"RpcGrab", GrabBytes()}, {"RpcLetGo", LetGoBytes()}, {"RpcGrab", GrabBytes()}});
    EXPECT_EQ(Applied(), std::vector<std::string>{"grab"});
    Frame();
    EXPECT_EQ(Applied(), (std::vector<std::string>{"grab", "letgo"}));
    Frame();
    EXPECT_EQ(Applied(), (std::vector<std::string>{"grab", "letgo", "grab"}));
}

// A flood of grabs and let-gos is refused past the sender's limit before it
// queues, logged once a second with what was refused, why and how many more.
TEST_F(PlayerTest, AGrabFloodIsRefusedPastTheSendersLimit) {
    SetUpRoom();
    HumanoidPlayer* copy = PeerCopy();
    const std::string over = "Refused RpcGrab: the sender is over its 20 at once and 10 a second";
    // Counts lines that contain the text anywhere, because the refusal and buffering lines end in
    // numbers that vary.
    auto lines = [](const LogCapture& log, const std::string& text) {
        int n = 0;
        for (const auto& line : log.Texts()) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    };
    LogCapture log;
    engine::NetworkView* v = peer->FindView(PeerView());
    for (int i = 0; i < 100; ++i) v->Rpc("RpcGrab", engine::RpcTarget::Others, GrabBytes());
    Pump();
    // One applied at once, the rest of the burst waiting, the others refused.
    EXPECT_EQ(Applied().size(), 1u);
    // Of the 100 grabs the burst allowance admits 20. One is applied on arrival, which leaves 19
    // waiting, and the other 80 are refused.
    EXPECT_EQ(copy->messageQueue.size(), 19u);
    EXPECT_EQ(lines(log, "++++Buffered Grab message = "), 19);
    EXPECT_EQ(lines(log, over), 1) << testing::PrintToString(log.Texts());
    // Refusal happens before the queue, so the player's own count of dropped messages stays at
    // zero.
    EXPECT_EQ(copy->droppedMessages(), 0u);

    // Ten steps of 0.1 seconds earn back 10 calls at 10 a second. They also take 10 messages off
    // the queue, leaving 9 of the 19, so no let-go below can be applied on arrival.
    for (int i = 0; i < 10; ++i) Frame(0.1f);
    log.Clear();
    for (int i = 0; i < 30; ++i) v->Rpc("RpcLetGo", engine::RpcTarget::Others, LetGoBytes());
    Pump();
    // Let-gos draw on the same allowance as grabs: a separate one would have admitted 20 of these
    // 30, not 10.
    EXPECT_EQ(lines(log, "++++Buffered Let Go message = "), 10);
    // Of the 80 grabs refused earlier, the first was logged and 79 were only counted. The next
    // refusal line, now for another method, reports those 79.
    EXPECT_EQ(lines(log, "Refused RpcLetGo: the sender is over its 20 at once and 10 a second (79 more refused"), 1)
        << testing::PrintToString(log.Texts());
}

TEST_F(PlayerTest, PosesGoOutOnlyAtTicks) {
    SetUpRoom();
    // Reads left over from setting up the room would hide whether the frames below send anything.
    PeerStandIn()->reads.clear();
    for (int i = 0; i < 10; ++i) Frame();
    Pump();
    EXPECT_TRUE(PeerStandIn()->reads.empty()) << "the after-animation step sends nothing";
    Tick();
    auto copy = peer->FindView(AttendeeView())->GetComponent<PeerPlayer>();
    ASSERT_EQ(copy->reads.size(), 1u);
    // The outer list has one entry per tick received, and the inner one has one pose per local
    // avatar.
    ASSERT_EQ(copy->reads[0].size(), 1u);
    auto pose = HN::Decode<HN::HumanoidPose>(copy->reads[0][0]);
    ASSERT_TRUE(pose);
    EXPECT_EQ(pose->nwId, static_cast<uint64_t>(AttendeeView()));
    EXPECT_EQ(pose->hips.boneId, 1);
    EXPECT_EQ(pose->rightFoot.boneId, 62);
}

TEST_F(PlayerTest, AJoinerGetsTheAnnouncementThenTheHeldObjectOnce) {
    avatar = LocalAvatar();
    Join(false);
    crane = Prop();
    // The field is set directly, so no grab call goes out here. The RpcGrab seen later can only
    // come from the peer's joining.
    avatar->rightHandTarget->grabbedObject = crane;
    Join(true);
    // One branch is a temporary, so the conditional yields a copy of the recorded calls, and the
    // const reference keeps that copy alive to the end of the test.
    const auto& calls = PeerStandIn() ? peer->FindView(AttendeeView())->GetComponent<PeerPlayer>()->calls
                                      : std::vector<mptest::PeerCall>{};
    std::vector<std::string> methods;
    for (const auto& c : calls) methods.push_back(c.method);
    // The order matters: the grab refers to an avatar that the joiner has only once the
    // announcement has been handled.
    EXPECT_EQ(methods, (std::vector<std::string>{"RpcInstantiateHumanoid", "RpcGrab"}));
    ASSERT_EQ(calls.size(), 2u);
    auto grab = HN::Decode<HN::Grab>(calls[1].bytes);
    ASSERT_TRUE(grab);
    EXPECT_FALSE(grab->isLeft);
    EXPECT_FALSE(grab->rangeCheck);
    EXPECT_EQ(grab->grabType, 0);
    EXPECT_EQ(grab->nwId_grabbedObject, AttendeePlayer()->GetObjectIdentity(crane));
    auto inst = HN::Decode<HN::InstantiateHumanoid>(calls[0].bytes);
    ASSERT_TRUE(inst);
    EXPECT_EQ(inst->name, "Attendee Avatar");
    EXPECT_EQ(inst->avatarPrefabName, "Avatar_MakeHuman_medium_TP");
    EXPECT_EQ(inst->nameTag, "Username");
}

TEST_F(PlayerTest, PeersAlreadyInTheRoomHearTheFirstAnnouncement) {
    Join(true);
    avatar = LocalAvatar();
    Join(false);
    auto copy = peer->FindView(AttendeeView())->GetComponent<PeerPlayer>();
    // Exactly one call: the attendee's arrival in an occupied room must neither miss the
    // announcement nor repeat it.
    ASSERT_EQ(copy->calls.size(), 1u);
    EXPECT_EQ(copy->calls[0].method, "RpcInstantiateHumanoid");
    EXPECT_EQ(server->stats().refused, 0u);
}

TEST_F(PlayerTest, TwoLocalAvatarsArePosedWithDistinctIds) {
    SetUpRoom();
    HumanoidControl* second = LocalAvatar("Second"); // registered after the instancing callback
    EXPECT_EQ(second->humanoidNetworking, AttendeePlayer());
    // The pose record carries the id in one byte, and adding 256 leaves that byte unchanged.
    // Sending the plain low byte would give both avatars the same id.
    second->humanoidId = avatar->humanoidId + 256; // the same low byte
    Tick();
    auto copy = peer->FindView(AttendeeView())->GetComponent<PeerPlayer>();
    ASSERT_FALSE(copy->reads.empty());
    ASSERT_EQ(copy->reads.back().size(), 2u);
    auto a = HN::Decode<HN::HumanoidPose>(copy->reads.back()[0]);
    auto b = HN::Decode<HN::HumanoidPose>(copy->reads.back()[1]);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->humanoidId, b->humanoidId);

    // Both of the peer's avatars are posed from one tick.
    PeerCall("RpcInstantiateHumanoid", PeerInstantiate(1).Serialize());
    ASSERT_EQ(PeerAvatars().size(), 2u);
    // Avatar 0 is sent to x = 1 and avatar 1 to x = 2, hence the expected x of humanoidId + 1.
    // Both poses are queued before the one Tick.
    PeerPose(PeerPoseAt({1, 0, 0}, 1.0f, 0).Serialize());
    PeerPose(PeerPoseAt({2, 0, 0}, 1.0f, 1).Serialize());
    Tick();
    for (auto* r : PeerAvatars())
        EXPECT_NEAR(r->transform()->position().x, r->humanoidId + 1.0f, 1e-4f) << r->humanoidId;
}

TEST_F(PlayerTest, WireIdsStayDistinct) {
    SetUpRoom();
    HumanoidPlayer* mine = AttendeePlayer();
    HumanoidControl* big = LocalAvatar("Big");
    big->humanoidId = 300;
    // 300 is 0x12C, so its low byte is 0x2C. WireId has to do more than this truncation to keep
    // ids apart.
    EXPECT_EQ(HN::DestroyHumanoid(*big).humanoidId, 0x2C) << "the record alone takes the low byte";
    EXPECT_NE(mine->WireId(big), mine->WireId(avatar));
}

TEST_F(PlayerTest, DestroyRemovesRemoteAvatarsAndReleasesLocalOnes) {
    SetUpRoom();
    // The raw pointer cannot tell whether its object still exists, while the Ref tests false once
    // the avatar is destroyed.
    engine::Ref<HumanoidControl> remoteRef(remote);
    // The peer leaves: its player goes, and with it the avatars it made.
    peer->LeaveRoom();
    Pump();
    Frame();
    Frame();
    EXPECT_FALSE(remoteRef);
    // The attendee's own player goes: its local avatar stays, with nwId 0.
    engine::Object::Destroy(AttendeePlayer()->gameObject());
    Frame();
    EXPECT_EQ(avatar->nwId, 0u);
    EXPECT_EQ(avatar->humanoidNetworking, nullptr);
    EXPECT_EQ(HN::GetLocalHumanoidNetworking(), nullptr);
}

TEST_F(PlayerTest, GrabsAndLooksGoToTheOthers) {
    SetUpRoom();
    HumanoidPlayer* mine = AttendeePlayer();
    mine->Grab(avatar->leftHandTarget.get(), crane, true, Kardel::Humanoid::HandInteraction::GrabType::Pinch);
    mine->LetGo(avatar->leftHandTarget.get());
    mine->ChangeAvatar(avatar, "female001");
    engine::GameObject* loose = engine::GameObject::Create("Loose");
    LogCapture log;
    mine->_debug = Kardel::Pawn::PawnNetworking::DebugLevel::Warning;
    // An object without a network view has no identity to send, so this grab ends in the logged
    // error and adds no second RpcGrab to the list below.
    mine->Grab(avatar->leftHandTarget.get(), loose, false, Kardel::Humanoid::HandInteraction::GrabType::HandGrab);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Relay Grab: Grabbed object does not have a RelayView"));
    Pump();
    auto copy = peer->FindView(AttendeeView())->GetComponent<PeerPlayer>();
    std::vector<std::string> methods;
    for (const auto& c : copy->calls) methods.push_back(c.method);
    EXPECT_EQ(methods, (std::vector<std::string>{"RpcInstantiateHumanoid", "RpcGrab", "RpcLetGo", "RpcChangeAvatar"}));
    auto grab = HN::Decode<HN::Grab>(copy->calls[1].bytes);
    ASSERT_TRUE(grab);
    EXPECT_TRUE(grab->isLeft);
    EXPECT_EQ(grab->grabType, 1);
    auto change = HN::Decode<HN::ChangeAvatar>(copy->calls[3].bytes);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->avatarPrefabName, "female001");
}

// A peer sends grabs and instantiates as fast as the server admits, plus
// malformed poses, while a third client's avatar keeps moving.
TEST_F(PlayerTest, FloodOnTheLoopback) {
    SetUpRoom();
    engine::RoomClient& third = Join(true);
    engine::NetworkView* thirdView = nullptr;
    // The third client also holds views of the other players, so its own is picked by IsMine.
    for (auto* v : third.views())
        if (v->IsMine()) thirdView = v;
    ASSERT_NE(thirdView, nullptr);
    HN::InstantiateHumanoid thirdAvatar = PeerInstantiate();
    // The ready-made record speaks for the peer, so its id is replaced with the third client's
    // view.
    thirdAvatar.nwId = static_cast<uint64_t>(thirdView->viewID());
    thirdView->Rpc("RpcInstantiateHumanoid", engine::RpcTarget::Others, thirdAvatar.Serialize());
    Pump();
    HumanoidPlayer* thirdCopy = attendee->FindView(thirdView->viewID())->GetComponent<HumanoidPlayer>();
    ASSERT_EQ(thirdCopy->_humanoids.size(), 1u);
    HumanoidControl* thirdRemote = thirdCopy->_humanoids[0].get();

    engine::NetworkView* floodView = peer->FindView(PeerView());
    LogCapture quiet;
    for (int tick = 1; tick <= 60; ++tick) {
        for (int i = 0; i < 10; ++i) {
            floodView->Rpc("RpcGrab", engine::RpcTarget::Others, GrabBytes());
            // The id is one byte, so it wraps: tick 25 with i = 6 gives 256, which becomes 0. The
            // flood thus mixes new ids with repeated ones.
            auto inst = PeerInstantiate(static_cast<uint8_t>(tick * 10 + i));
            floodView->Rpc("RpcInstantiateHumanoid", engine::RpcTarget::Others, inst.Serialize());
        }
        PeerPose({0xFF, 0x01});
        PeerPose(std::vector<uint8_t>(300, 0xAB));
        auto pose = PeerPoseAt({0, 0, 0}, tick / 15.0f);
        pose.nwId = static_cast<uint64_t>(thirdView->viewID());
        pose.position = HN::Vector3S(static_cast<float>(tick), 0, 0);
        thirdView->GetComponent<PeerPlayer>()->outgoing.emplace_back(pose.Serialize());
        // The clock moves by the same 1/15 second that separates the pose times, so each pose is
        // due when its tick runs.
        serverTime += 1.0 / 15.0;
        Tick();
        Frame();
        // Checked on every tick, so a flood that delays the third client's avatar even once fails
        // the test.
        EXPECT_NEAR(thirdRemote->transform()->position().x, static_cast<float>(tick), 1e-4f) << tick;
        EXPECT_LE(PeerCopy()->messageQueue.size(), HumanoidPlayer::kMaxQueuedMessages);
    }
    EXPECT_LE(PeerAvatars().size(), HN::kMaxRemoteHumanoids);
    // The grabs past the sender's limit are refused before they queue.
    EXPECT_TRUE(quiet.Contains("Refused RpcGrab: the sender is over its"));
}

} // namespace
} // namespace mptest
