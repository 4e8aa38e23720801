// Voice zones and what attendees hear: a zone's group for whoever stands in
// it, booth visits reported to the web API, the mute icons over attendees in
// other groups, and the voice itself between the attendee and a test peer.
#include <gtest/gtest.h>

#include "core/DoNotDestroyData.h"
#include "core/UserInfo.h"
#include "core/commands/CommLineIn.h"
#include "core/support/Frames.h"
#include "core/web/WebCallsUtil.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/net/VoiceClient.h"
#include "engine/net/VoiceSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "multiplayer/InterestGroupTrigger.h"
#include "multiplayer/IxoPlayerTemplate.h"
#include "multiplayer/ProximityInterestGroupTrigger.h"
#include "multiplayer/local_avatar/PointersController.h"
#include "support/LocalHttpServer.h"
#include "support/PresenceFixture.h"
#include "venue/RoomLoader.h"

namespace {

class VoiceZoneTest : public mptest::PresenceFixture {
protected:
    void SetUp() override {
        web.http().Post(R"(/(.*))",
                        [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
        ASSERT_TRUE(web.Start());
        PresenceFixture::SetUp();
        WebCallsUtil::SetWebApiBase(web.Url("/"));
        // The command entry posts the web API's reports.
        engine::GameObject::Create("CommLineIn")->AddComponent<CommLineIn>();
        zone = engine::GameObject::Create("Booth7AudioZone")->AddComponent<InterestGroupTrigger>();
        zone->Init(107, true);
    }
    void TearDown() override {
        PresenceFixture::TearDown();
        web.Stop();
    }
    static engine::Collider* Centre(RelayPlayer* player) {
        return player->centerCollider->GetComponent<engine::BoxCollider>();
    }
    std::vector<std::string> Visits() {
        std::vector<std::string> out;
        for (auto& r : web.received())
            if (r.path.rfind("/api/boothvisit/", 0) == 0) out.push_back(r.path);
        return out;
    }
    // Frames until the local web API has had n visits (loopback HTTP: up to 10 s).
    bool WaitForVisits(size_t n) {
        bool reached = vqtest::RunFramesUntil([&] {
            Pump();
            return Visits().size() >= n;
        });
        return reached && Visits().size() == n;
    }
    vqtest::LocalHttpServer web;
    InterestGroupTrigger* zone = nullptr;
};

struct VisitorCase {
    int signedInAs; // 0: nobody signed in
    const char* path;
};
class BoothVisitTest : public VoiceZoneTest, public ::testing::WithParamInterface<VisitorCase> {};

TEST_P(BoothVisitTest, EnteringABoothZoneJoinsItsGroupAndReportsOneVisit) {
    if (GetParam().signedInAs) {
        auto user = std::make_shared<UserInfo>();
        user->UserID = GetParam().signedInAs;
        DoNotDestroyData::Instance()->SaveUserInfo(user);
    }
    RelayPlayer* local = AttendeeJoins();
    zone->OnTriggerEnter(Centre(local));
    EXPECT_EQ(voice->interestGroupID, 107);
    EXPECT_TRUE(voice->isInBooth);
    EXPECT_EQ(engine::VoiceClient::Main().listenGroup(), 107);
    EXPECT_EQ(voice->recorder_->interestGroup, 107);
    EXPECT_EQ(local->interestGroupID, 107);
    EXPECT_TRUE(local->isInBooth);
    EXPECT_EQ(zone->occupant.get(), local->gameObject());
    ASSERT_TRUE(WaitForVisits(1));
    EXPECT_EQ(Visits()[0], GetParam().path);

    // Entering again without leaving reports nothing more (the next entry's
    // visit is the second one the web API sees).
    zone->OnTriggerEnter(Centre(local));

    zone->OnTriggerExit(Centre(local));
    EXPECT_EQ(voice->interestGroupID, 1);
    EXPECT_FALSE(voice->isInBooth);
    EXPECT_EQ(local->interestGroupID, 1);
    EXPECT_EQ(zone->occupant.get(), nullptr);
    zone->OnTriggerEnter(Centre(local));
    ASSERT_TRUE(WaitForVisits(2)) << "a new entry is a new visit";
    vqtest::RunFramesUntil([&] { return Visits().size() > 2; }, 0.02f, 0.3);
    EXPECT_EQ(Visits().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Visitors, BoothVisitTest,
                         ::testing::Values(VisitorCase{42, "/api/boothvisit/1/7/42"},
                                           VisitorCase{0, "/api/boothvisit/1/7/9"}),
                         [](const auto& info) { return info.param.signedInAs ? "SignedIn" : "NobodySignedIn"; });

TEST_F(VoiceZoneTest, OnlyTheCentreColliderCountsAndANonBoothZoneReportsNoVisit) {
    RelayPlayer* local = AttendeeJoins();
    zone->OnTriggerEnter(local->GetComponent<engine::SphereCollider>());
    EXPECT_EQ(voice->interestGroupID, 1);
    auto* lounge = engine::GameObject::Create("LoungeZone")->AddComponent<InterestGroupTrigger>();
    lounge->Init(20, false);
    lounge->OnTriggerEnter(Centre(local));
    EXPECT_EQ(voice->interestGroupID, 20);
    EXPECT_FALSE(voice->isInBooth);
    vqtest::RunFramesUntil([&] { return !Visits().empty(); }, 0.02f, 0.3);
    EXPECT_TRUE(Visits().empty());
}

TEST_F(VoiceZoneTest, AnotherAttendeeInAZoneShowsTheMuteIconUntilItLeaves) {
    RelayPlayer* local = AttendeeJoins();
    mptest::VoicePeer& peer = PeerJoins();
    RelayPlayer* copy = CopyOf(peer);
    auto* proximity = local->GetComponent<ProximityInterestGroupTrigger>();
    engine::GameObject* icon = copy->pointersController->outOfRangeIcon.get();
    proximity->OnTriggerEnter(copy->GetComponent<engine::SphereCollider>());
    EXPECT_FALSE(icon->activeSelf()) << "same group";
    ASSERT_EQ(proximity->humanoidsNearby.size(), 1u);

    zone->OnTriggerEnter(Centre(copy));
    EXPECT_EQ(copy->interestGroupID, 107);
    EXPECT_TRUE(copy->isInBooth);
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_EQ(voice->interestGroupID, 1) << "our own group is unchanged";

    zone->OnTriggerEnter(Centre(local)); // now both in the booth
    EXPECT_FALSE(icon->activeSelf());
    zone->OnTriggerExit(Centre(local));
    EXPECT_TRUE(icon->activeSelf());
    zone->OnTriggerExit(Centre(copy));
    EXPECT_FALSE(icon->activeSelf());

    proximity->OnTriggerExit(copy->GetComponent<engine::SphereCollider>());
    EXPECT_TRUE(proximity->humanoidsNearby.empty());
    EXPECT_TRUE(icon->activeSelf()) << "leaving the proximity shows it";
}

TEST_F(VoiceZoneTest, WalkingIntoAZoneAndNearAnotherAttendeeIsSeenByThePhysics) {
    auto* box = zone->gameObject()->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({2.0f, 3.0f, 2.0f});
    zone->transform()->SetPosition({10.0f, 1.5f, 0.0f});
    RelayPlayer* local = AttendeeJoins();
    mptest::VoicePeer& peer = PeerJoins();
    peer.MoveTo({1.5f, 1.7f, 2.0f}); // beside the attendee's head
    Tick();
    Frames(5);
    auto* proximity = local->GetComponent<ProximityInterestGroupTrigger>();
    ASSERT_EQ(proximity->humanoidsNearby.size(), 1u);
    EXPECT_EQ(proximity->humanoidsNearby[0].get(), CopyOf(peer));
    EXPECT_EQ(voice->interestGroupID, 1);

    head->SetPosition({10.0f, 1.6f, 0.0f}); // into the booth
    Frames(5);
    EXPECT_EQ(voice->interestGroupID, 107);
    EXPECT_TRUE(proximity->humanoidsNearby.empty());
    EXPECT_TRUE(CopyOf(peer)->pointersController->outOfRangeIcon->activeSelf()) << "shown as it left the proximity";
    head->SetPosition({0.0f, 1.6f, 0.0f});
    Frames(5);
    EXPECT_EQ(voice->interestGroupID, 1);
    EXPECT_EQ(zone->occupant.get(), nullptr);
}

TEST_F(VoiceZoneTest, TheAttendeeAndAPeerHearEachOtherOnlyInTheSameGroup) {
    engine::VoiceRecorder::SetDefaultSource(std::make_shared<engine::ToneSource>(440.0, 0.5));
    RelayPlayer* local = AttendeeJoins();
    mptest::VoicePeer& peer = PeerJoins();
    peer.SetTone(330.0);
    RelayPlayer* copy = CopyOf(peer);
    ASSERT_NE(copy, nullptr);
    auto* audio = copy->GetComponent<engine::AudioSource>();
    auto* speaking = copy->pointersController->speakingIcon.get();
    const int me = engine::RoomClient::Main().LocalPlayer().actorNumber;
    auto talk = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            peer.Speak(1.0 / 60.0);
            Frame();
        }
    };

    talk(12);
    EXPECT_TRUE(speaking->activeSelf());
    EXPECT_GT(audio->queuedSampleCount() + audio->TakePlayedSamples().size(), 0u) << "the peer's tone plays here";
    EXPECT_GT(peer.HeardFrom(me), 0u) << "ours reaches the peer";

    // In the booth we hear neither the peer nor it us; its icon says so.
    auto* proximity = local->GetComponent<ProximityInterestGroupTrigger>();
    proximity->OnTriggerEnter(copy->GetComponent<engine::SphereCollider>());
    zone->OnTriggerEnter(Centre(local));
    talk(30); // the speaking flag runs out
    size_t heardByPeer = peer.HeardFrom(me);
    audio->ClearQueue();
    audio->TakePlayedSamples();
    talk(12);
    EXPECT_TRUE(copy->pointersController->outOfRangeIcon->activeSelf());
    EXPECT_FALSE(speaking->activeSelf());
    EXPECT_EQ(audio->queuedSampleCount(), 0u);
    EXPECT_EQ(peer.HeardFrom(me), heardByPeer);

    // The peer walks in and talks to the booth's group: heard again.
    peer.SetTransmitGroup(107);
    peer.SetListenGroup(107);
    zone->OnTriggerEnter(Centre(copy));
    talk(12);
    EXPECT_FALSE(copy->pointersController->outOfRangeIcon->activeSelf());
    EXPECT_TRUE(speaking->activeSelf());
    EXPECT_GT(audio->queuedSampleCount() + audio->TakePlayedSamples().size(), 0u);
    EXPECT_GT(peer.HeardFrom(me), heardByPeer);
}

// A listener already in a booth's group joins the room's voice while another
// attendee talks to group 1: the server's first frames race the listener's
// group, and none of them may be heard.
TEST_F(VoiceZoneTest, AListenerHearsNothingOfAnotherGroupWhileItsVoiceJoins) {
    mptest::VoicePeer& speaker = PeerJoins();
    speaker.SetTone(440.0);
    peers.push_back(
        std::make_unique<mptest::VoicePeer>([this](const engine::NetworkSettings&) { return network.CreateClient(); }));
    mptest::VoicePeer& listener = *peers.back();
    listener.SetListenGroup(107);
    listener.Join("LOBBY");
    Pump();
    ASSERT_TRUE(listener.room.InRoom());
    listener.MakePresence(); // its voice connects now
    // A frame from the speaker between each step of the join.
    for (int round = 0; round < 20; ++round) {
        speaker.Speak(0.02);
        speaker.Service();
        listener.Flush();
        server->Service();
        listener.Service();
    }
    ASSERT_EQ(listener.voice.state(), engine::ClientState::Joined);
    EXPECT_EQ(listener.HeardFrom(speaker.actor()), 0u);

    // Talking to the listener's group is heard.
    speaker.SetTransmitGroup(107);
    for (int round = 0; round < 5; ++round) {
        speaker.Speak(0.02);
        Pump();
    }
    EXPECT_GT(listener.HeardFrom(speaker.actor()), 0u);
}

} // namespace

namespace {

// The booth command's zone: a kinematic trigger body with the zone component,
// so that it notices presence copies, which carry no body of their own.
TEST(BoothZoneFileTest, TheBoothsZoneCarriesTheTriggerAndABody) {
    engine::World::Reset();
    IxoPlayerTemplate::Install();
    engine::GameObject* zone = engine::Resources::LoadTemplate("BoothAudioZone");
    ASSERT_NE(zone, nullptr);
    ASSERT_GT(zone->transform()->childCount(), 0);
    engine::GameObject* area = zone->transform()->GetChild(0)->gameObject();
    EXPECT_NE(area->GetComponent<InterestGroupTrigger>(), nullptr);
    auto* body = area->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(area->GetComponent<engine::BoxCollider>()->isTrigger());
    engine::World::Reset();
}

} // namespace
