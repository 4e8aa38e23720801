// The presence object over the loopback room server: local and remote set-up,
// following the head, the voice groups and the checked remote calls.
#include <gtest/gtest.h>

#include "core/DoNotDestroyData.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/media/AudioSource.h"
#include "engine/net/VoiceClient.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "multiplayer/ProximityInterestGroupTrigger.h"
#include "multiplayer/RelayPlayerInteraction.h"
#include "multiplayer/local_avatar/PointersController.h"
#include "support/PresenceFixture.h"
#include "venue/RoomLoader.h"

namespace {

using mptest::PresenceFixture;

// Checks how a presence gets its voice group and who may change it. After the table of meeting
// room groups, the tests put the attendee and usually a peer in one room, then compare the
// attendee's objects with what the peer recorded. Local changes are read after Frame, remote calls
// after Pump, and followed positions after Frame and then Tick. Group 1 is the usual group and
// group 0 the announcer's, and going in or out of group 0 also switches the voice between 3D and
// flat 2D for others.
struct GroupCase {
    int view;
    int group;
};
class MeetingRoomGroupTest : public ::testing::TestWithParam<GroupCase> {};

// The cases fit dropping the three digits after the first: 2001 leaves 2, 12001 leaves 1 and 1, so
// 11, and 25001 leaves 21. 300001 would leave 301, which is over 255 and so gives group 1, as does
// 999, which is too short.
TEST_P(MeetingRoomGroupTest, TheViewNumberWithoutItsMiddleDigits) {
    EXPECT_EQ(RelayPlayer::MeetingRoomGroup(GetParam().view), GetParam().group);
}

// Collisions (10001, 11001 and 12001 all give 11) are the rule's; numbers
// that give no byte fall back to group 1.
INSTANTIATE_TEST_SUITE_P(Views, MeetingRoomGroupTest,
                         ::testing::Values(GroupCase{1001, 1}, GroupCase{2001, 2}, GroupCase{3001, 3},
                                           GroupCase{12001, 11}, GroupCase{10001, 11}, GroupCase{11001, 11},
                                           GroupCase{300001, 1}, GroupCase{999, 1}, GroupCase{25001, 21}));

class PresenceTest : public PresenceFixture {};

TEST_F(PresenceTest, TheOwnersCopyIsSetUpAsTheLocalPresence) {
    RelayPlayer* local = AttendeeJoins();
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->gameObject()->name, IRelayPlayer::kLocalName);
    EXPECT_EQ(avatar->relayPlayer(), local);
    EXPECT_EQ(avatar->GetLocalPlayer(), local->gameObject());
    EXPECT_EQ(local->headTarget.get(), head);
    EXPECT_NE(local->GetComponent<ProximityInterestGroupTrigger>(), nullptr);
    Frame();
    EXPECT_EQ(local->GetComponent<PointersController>(), nullptr);
    EXPECT_EQ(local->pointersController.get(), nullptr);
    EXPECT_EQ(local->remoteFaceCamera.get(), nullptr);
    EXPECT_EQ(local->gameObject()->tag, "Untagged");
    EXPECT_EQ(local->centerCollider->gameObject()->tag, "Untagged");
    EXPECT_EQ(voice->interestGroupID, 1);
    EXPECT_EQ(engine::VoiceClient::Main().listenGroup(), 1);
    EXPECT_EQ(static_cast<int>(engine::VoiceClient::Main().state()), 9);

    // A second join callback makes no second presence.
    manager->Init();
    Pump();
    int mine = 0;
    // Views of other kinds may also belong to the attendee, so only owned views with a RelayPlayer
    // count. A second presence would make this 2.
    for (auto* v : engine::RoomClient::Main().views())
        if (v->IsMine() && v->GetComponent<RelayPlayer>()) ++mine;
    EXPECT_EQ(mine, 1);
}

TEST_F(PresenceTest, TheOwnerFollowsTheHeadAndCopiesFollowTheOwner) {
    RelayPlayer* local = AttendeeJoins();
    mptest::VoicePeer& peer = PeerJoins();
    // The position counts as loaded only once a frame has copied the head's place to the presence,
    // not straight after the join.
    EXPECT_FALSE(local->isPositionLoaded());
    Frame();
    EXPECT_TRUE(local->isPositionLoaded());
    EXPECT_EQ(local->transform()->position(), head->position());
    head->SetPosition({4.0f, 1.6f, -1.0f});
    // The frame moves the presence to the head and the tick then sends it. In the other order the
    // peer would be sent the place from before the move.
    Frame();
    Tick();
    mptest::PeerPresence* seen = peer.PresenceOf(engine::RoomClient::Main().LocalPlayer().actorNumber);
    ASSERT_NE(seen, nullptr);
    EXPECT_LT(engine::Vector3::Distance(seen->transform()->position(), {4.0f, 1.6f, -1.0f}), 1e-4f);
}

TEST_F(PresenceTest, AnotherAttendeesCopyIsATriggerPlayingItsVoiceIn3D) {
    AttendeeJoins();
    mptest::VoicePeer& peer = PeerJoins();
    RelayPlayer* copy = CopyOf(peer);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->gameObject()->name, IRelayPlayer::kRemoteName);
    // Copies carry no body, so a zone that is to notice them needs one of its own.
    EXPECT_EQ(copy->GetComponent<engine::Rigidbody>(), nullptr);
    auto* sphere = copy->GetComponent<engine::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->isTrigger());
    EXPECT_FLOAT_EQ(sphere->radius(), 0.05f);
    EXPECT_EQ(copy->interestGroupID, 1);
    EXPECT_NE(copy->pointersController.get(), nullptr) << "icons show over others";
    Frame();
    auto* audio = copy->GetComponent<engine::AudioSource>();
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(copy->bEditAudioSource);
    EXPECT_FLOAT_EQ(audio->spatialBlend(), 1.0f);
    EXPECT_EQ(audio->rolloffMode, engine::AudioRolloffMode::Linear);
    // The three gains lie on a straight line, 1 - d / 3: full at 0, half at 1.5 and silent from 3
    // on.
    EXPECT_FLOAT_EQ(audio->GainAtDistance(0.0f), 1.0f);
    EXPECT_NEAR(audio->GainAtDistance(1.5f), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(audio->GainAtDistance(3.0f), 0.0f);
}

TEST_F(PresenceTest, InTheMeetingRoomTheGroupComesFromTheViewNumber) {
    // Set before the attendee joins, because the presence picks its group while it is being set
    // up.
    RoomLoader::Instance()->currentRoom = RoomLoader::ROOMS::MEETING_ROOM;
    // The peer comes first: the attendee is actor 2, its presence view 2001.
    PeerJoins("MEETING_ROOM3");
    RelayPlayer* local = AttendeeJoins("MEETING_ROOM3");
    ASSERT_NE(local, nullptr);
    // View 2001 gives group 2 by the meeting room rule, and that is the group expected of the
    // voice manager, the voice client and the presence.
    EXPECT_EQ(local->view()->viewID(), 2001);
    EXPECT_EQ(voice->interestGroupID, 2);
    EXPECT_EQ(engine::VoiceClient::Main().listenGroup(), 2);
    Frame();
    EXPECT_EQ(local->interestGroupID, 2);
}

// ---- the announcer and the checked calls ----

TEST_F(PresenceTest, TWithLeftControlTogglesTheAnnouncerAndOthersHearItFlat) {
    RelayPlayer* local = AttendeeJoins();
    mptest::VoicePeer& peer = PeerJoins();
    // This is the peer's copy of the attendee, so its call list shows what really went over the
    // network.
    mptest::PeerPresence* mine = peer.PresenceOf(engine::RoomClient::Main().LocalPlayer().actorNumber);
    ASSERT_NE(mine, nullptr);

    input->Tap(engine::KeyCode::T); // without the executive key: nothing
    Frame();
    EXPECT_EQ(voice->recorder_->interestGroup, 1);

    input->SetKey(engine::KeyCode::LeftControl, true);
    input->Tap(engine::KeyCode::T);
    Frame();
    EXPECT_EQ(voice->recorder_->interestGroup, 0);
    EXPECT_EQ(engine::VoiceClient::Main().listenGroup(), 0);
    EXPECT_TRUE(local->globalSpeakingTextObj->activeSelf());
    // Exactly one call also proves that the earlier T without the key sent nothing.
    ASSERT_EQ(mine->calls.size(), 1u);
    EXPECT_EQ(mine->calls[0].method, "RpcUpdateAudioSource");
    EXPECT_EQ(mine->calls[0].value, 0) << "2D";

    // Left Control is still held from the first toggle, so T alone is enough here.
    input->Tap(engine::KeyCode::T);
    Frame();
    EXPECT_EQ(voice->recorder_->interestGroup, 1);
    EXPECT_FALSE(local->globalSpeakingTextObj->activeSelf());
    ASSERT_EQ(mine->calls.size(), 2u);
    EXPECT_EQ(mine->calls[1].value, 1) << "3D again";
}

TEST_F(PresenceTest, TheOwnersAudioSourceCallsSwitchItsCopyBetween2DAnd3D) {
    AttendeeJoins();
    mptest::VoicePeer& peer = PeerJoins();
    RelayPlayer* copy = CopyOf(peer);
    Frame();
    auto* audio = copy->GetComponent<engine::AudioSource>();
    peer.presenceView()->Rpc("RpcUpdateAudioSource", engine::RpcTarget::Others, false);
    Pump();
    // Equal gain near and far means flat sound. The check after it rules out that both are merely
    // silent, as 3D sound would be at 10.
    EXPECT_FLOAT_EQ(audio->GainAtDistance(10.0f), audio->GainAtDistance(0.0f));
    EXPECT_GT(audio->GainAtDistance(10.0f), 0.0f);
    peer.presenceView()->Rpc("RpcUpdateAudioSource", engine::RpcTarget::Others, true);
    Pump();
    EXPECT_FLOAT_EQ(audio->GainAtDistance(3.0f), 0.0f);
    EXPECT_FLOAT_EQ(audio->GainAtDistance(0.0f), 1.0f);
}

TEST_F(PresenceTest, AForgedAudioSourceCallIsRefused) {
    RelayPlayer* local = AttendeeJoins();
    mptest::VoicePeer& peer = PeerJoins(); // a moderator key does not help here
    Frame();
    auto* audio = local->GetComponent<engine::AudioSource>();
    float blend = audio->spatialBlend();
    engine::LogCapture log;
    // The peer makes the call on the attendee's view, so the sender is not the owner. Only the
    // owner may switch this audio source, which is why the blend must stay as it was.
    peer.room.FindView(local->view()->viewID())->Rpc("RpcUpdateAudioSource", engine::RpcTarget::All, false);
    Pump();
    EXPECT_FLOAT_EQ(audio->spatialBlend(), blend);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Refused RpcUpdateAudioSource"));
    // This message would mean that the call had been carried out despite the warning.
    EXPECT_FALSE(log.Contains("Updated Audio Source"));
}

// Who asks for an override, and whether the attendee then announces.
struct OverrideCase {
    const char* who;
    bool moderator;
    bool applied;
};
class OverrideTest : public PresenceFixture, public ::testing::WithParamInterface<OverrideCase> {};

TEST_P(OverrideTest, AnOverrideIsTakenOnlyFromTheOwnerOrAModerator) {
    const OverrideCase& c = GetParam();
    RelayPlayer* local = AttendeeJoins();
    mptest::VoicePeer& peer = PeerJoins("LOBBY", c.moderator);
    mptest::PeerPresence* mine = peer.PresenceOf(engine::RoomClient::Main().LocalPlayer().actorNumber);
    Frame();
    engine::LogCapture log;
    // The braces make the argument a byte and not an int, as the group is sent as a byte.
    peer.room.FindView(local->view()->viewID())->Rpc("RpcOverrideInterestGroup", engine::RpcTarget::All, uint8_t{0});
    Pump();
    // The call goes to all, so the peer records its own override even when the attendee refuses
    // it. An accepted override adds the attendee's RpcUpdateAudioSource, which makes two.
    ASSERT_EQ(mine->calls.size(), c.applied ? 2u : 1u);
    EXPECT_EQ(mine->calls[0].fromModerator, c.moderator);
    EXPECT_EQ(voice->recorder_->interestGroup, c.applied ? 0 : 1);
    EXPECT_EQ(log.Contains("Override Player Interest Goup: 0"), c.applied);
    EXPECT_EQ(log.Contains(engine::LogType::Warning, "Refused RpcOverrideInterestGroup"), !c.applied);
    if (!c.applied) return;
    EXPECT_EQ(mine->calls[1].method, "RpcUpdateAudioSource");
    EXPECT_EQ(mine->calls[1].value, 0);
    // The owner's group follows the voice manager again within a frame.
    EXPECT_EQ(local->interestGroupID, 0);
    Frame();
    // The override changes the recorder's group but not the voice manager's, so the next frame
    // sets the presence back from 0 to 1 while the announcing goes on.
    EXPECT_EQ(local->interestGroupID, voice->interestGroupID);
    EXPECT_EQ(local->interestGroupID, 1);
    // Another group ends the announcing (it is not a toggle).
    peer.room.FindView(local->view()->viewID())->Rpc("RpcOverrideInterestGroup", engine::RpcTarget::All, uint8_t{5});
    Pump();
    // Group 5 is not taken over as such: any group but 0 only ends the announcing, and the
    // recorder returns to the attendee's own group 1.
    EXPECT_EQ(voice->recorder_->interestGroup, 1);
    peer.room.FindView(local->view()->viewID())->Rpc("RpcOverrideInterestGroup", engine::RpcTarget::All, uint8_t{5});
    Pump();
    EXPECT_EQ(voice->recorder_->interestGroup, 1) << "stays off";
}

// GoogleTest allows only letters, digits and underscores in these names and needs them to differ,
// so they come from the flag and not from the text with a space in it.
INSTANTIATE_TEST_SUITE_P(Senders, OverrideTest,
                         ::testing::Values(OverrideCase{"plain attendee", false, false},
                                           OverrideCase{"moderator", true, true}),
                         [](const auto& info) { return info.param.moderator ? "Moderator" : "PlainAttendee"; });

TEST_F(PresenceTest, AModeratorsClickOverridesAnotherAttendeeAndASecondClickRestores) {
    // Set before the attendee joins. The peer later sees the attendee's calls marked as coming
    // from a moderator.
    engine::RoomClient::Main().settings().moderatorKey = kModeratorKey;
    AttendeeJoins();
    mptest::VoicePeer& peer = PeerJoins();
    RelayPlayer* copy = CopyOf(peer);
    auto* click = copy->GetComponent<RelayPlayerInteraction>();
    ASSERT_NE(click, nullptr);
    // The peer's own presence, as the peer holds it. The attendee's clicks on its copy arrive here
    // as calls.
    mptest::PeerPresence* own = nullptr;
    for (auto* v : peer.room.views())
        if (v->IsMine())
            if (auto* p = v->GetComponent<mptest::PeerPresence>()) own = p;
    ASSERT_NE(own, nullptr);
    input->SetKey(engine::KeyCode::LeftShift, true);
    Frame();

    // The first click stores the copy's group 1 in prevInterestGroupID and sends group 0. The
    // second finds the copy at 0 and sends the stored 1 back, so the peer gets the values 0 and
    // then 1.
    click->OnMouseDown();
    Pump();
    ASSERT_EQ(own->calls.size(), 1u);
    EXPECT_EQ(own->calls[0].value, 0);
    EXPECT_TRUE(own->calls[0].fromModerator);
    EXPECT_EQ(copy->interestGroupID, 0);
    EXPECT_TRUE(copy->globalSpeakingIndicator->activeSelf());
    EXPECT_EQ(click->prevInterestGroupID, 1);

    click->OnMouseDown();
    Pump();
    ASSERT_EQ(own->calls.size(), 2u);
    EXPECT_EQ(own->calls[1].value, 1);
    EXPECT_EQ(copy->interestGroupID, 1);
    EXPECT_FALSE(copy->globalSpeakingIndicator->activeSelf());

    // Without the key a click does nothing.
    input->SetKey(engine::KeyCode::LeftShift, false);
    // The released key needs a frame before the click, just as the pressed one did.
    Frame();
    click->OnMouseDown();
    Pump();
    EXPECT_EQ(own->calls.size(), 2u);
}

TEST_F(PresenceTest, AClickOnAnAnnouncerWithNoEarlierClickRestoresGroupZero) {
    engine::RoomClient::Main().settings().moderatorKey = kModeratorKey;
    AttendeeJoins();
    mptest::VoicePeer& peer = PeerJoins();
    RelayPlayer* copy = CopyOf(peer);
    // Set by hand, so the click takes the restoring path although no earlier click has stored a
    // group. What it restores is then 0, and the copy stays an announcer.
    copy->interestGroupID = 0;
    input->SetKey(engine::KeyCode::LeftShift, true);
    Frame();
    copy->GetComponent<RelayPlayerInteraction>()->OnMouseDown();
    Pump();
    EXPECT_EQ(copy->interestGroupID, 0);
}

TEST_F(PresenceTest, TheClickColliderIsEnabledAfterASecond) {
    AttendeeJoins();
    mptest::VoicePeer& peer = PeerJoins();
    auto* capsule = CopyOf(peer)->GetComponent<engine::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    // The second runs out between frame 30 and frame 70, which leaves room on both sides, so the
    // test does not hang on the exact frame.
    Frames(30);
    EXPECT_FALSE(capsule->enabled());
    Frames(40);
    EXPECT_TRUE(capsule->enabled());
}

TEST_F(PresenceTest, TheHandColliderFollowsTheRightHandWhileEnabled) {
    avatar->EnableHandCollider(true); // no presence yet: nothing to move
    RelayPlayer* local = AttendeeJoins();
    avatar->EnableHandCollider(true);
    // Enabling is checked in world space against the hand. Disabling is checked in local space,
    // because the collider returns to a fixed offset below its parent, wherever the presence
    // stands.
    EXPECT_LT(engine::Vector3::Distance(local->handCollider->position(), rightHand->position()), 1e-5f);
    avatar->EnableHandCollider(false);
    EXPECT_EQ(local->handCollider->localPosition(), engine::Vector3(0.0f, -0.5f, 0.0f));
}

} // namespace
