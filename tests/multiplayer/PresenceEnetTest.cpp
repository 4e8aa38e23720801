// The attendee's start-up road into the lobby over ENet on 127.0.0.1, with a
// test peer speaking a tone: who hears whom as the attendee and the peer walk
// into a booth's voice zone, and voice following a room change.
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/Transform.h"
#include "engine/media/AudioSource.h"
#include "engine/net/VoiceClient.h"
#include "engine/net/VoiceSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/InterestGroupTrigger.h"
#include "multiplayer/IxoPlayerTemplate.h"
#include "multiplayer/RelayPlayer.h"
#include "multiplayer/RelayPlayerManager.h"
#include "multiplayer/RelayStarter.h"
#include "multiplayer/VoiceManager.h"
#include "multiplayer/local_avatar/PointersController.h"
#include "multiplayer/support/RoomSessionFixture.h"
#include "multiplayer/support/VoicePeer.h"

namespace {

class PresenceEnetTest : public mptest::RoomSessionTest {
protected:
    void SetUp() override {
        RoomSessionTest::SetUp();
        IxoPlayerTemplate::Install();
        head = engine::GameObject::Create("Head Target")->transform();
        head->SetPosition({0.0f, 1.6f, 0.0f});
        avatar->headTarget_ = head;
        engine::VoiceRecorder::SetDefaultSource(std::make_shared<engine::ToneSource>(440.0, 0.5));
        zone = engine::GameObject::Create("Booth7AudioZone")->AddComponent<InterestGroupTrigger>();
        auto* box = zone->gameObject()->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({2.0f, 3.0f, 2.0f});
        // A zone's own kinematic body: the copies of others carry none.
        auto* body = zone->gameObject()->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        zone->transform()->SetPosition({10.0f, 1.5f, 0.0f});
        zone->Init(107, true);
    }
    void TearDown() override {
        engine::Application::RemoveHook(voicePeerHook);
        voicePeer.reset();
        RoomSessionTest::TearDown();
    }
    // The session driver as the main scene holds it, signing in at start.
    void StartRealSession() {
        sessionObject = engine::GameObject::Create("LogInOnPC");
        starter = sessionObject->AddComponent<NetworkingStarter>();
        starter->autoStart = false;
        starter->playerPrefab = engine::Resources::LoadTemplate(RelayStarter::kPlayerTemplate);
        sessionObject->AddComponent<RelayPlayerManager>();
        voice = sessionObject->AddComponent<VoiceManager>();
        session = sessionObject->AddComponent<LogInOnPC>();
    }
    void PeerJoinsLobby() {
        voicePeer = std::make_unique<mptest::VoicePeer>(nullptr);
        voicePeer->room.settings().serverAddress = "127.0.0.1";
        voicePeer->room.settings().port = server->port();
        voicePeer->room.SetManualTicks(false);
        voicePeer->SetTone(330.0);
        voicePeerHook = engine::Application::AddHook(engine::FramePhase::PreFrame, [this] {
            voicePeer->Service();
            voicePeer->Speak(kFrame);
        });
        voicePeer->Join("LOBBY", LogInOnPC::kCompanyID);
        ASSERT_TRUE(RunUntil([&] { return voicePeer->room.InRoom(); }));
        voicePeer->MakePresence({0.5f, 1.6f, 0.5f}); // beside the attendee
    }
    RelayPlayer* Local() {
        GameObjectRef local = avatar->GetLocalPlayer();
        return local ? local->GetComponent<RelayPlayer>() : nullptr;
    }
    RelayPlayer* CopyOfPeer() {
        for (engine::NetworkView* v : engine::RoomClient::Main().views())
            if (v->ownerActorNr() == voicePeer->actor())
                if (auto* p = v->GetComponent<RelayPlayer>()) return p;
        return nullptr;
    }
    using GameObjectRef = engine::GameObject*;
    static size_t Arrived(engine::AudioSource* audio, size_t& played) {
        played += audio->TakePlayedSamples().size();
        return played + audio->queuedSampleCount();
    }

    engine::Transform* head = nullptr;
    InterestGroupTrigger* zone = nullptr;
    VoiceManager* voice = nullptr;
    std::unique_ptr<mptest::VoicePeer> voicePeer;
    int voicePeerHook = 0;
};

TEST_F(PresenceEnetTest, VoiceGroupsFollowTheZonesAndTheRoom) {
    StartRealSession();
    engine::VoiceClient& myVoice = engine::VoiceClient::Main();
    ASSERT_TRUE(RunUntil([&] {
        return JoinedRoom() == "LOBBY" && Local() && myVoice.state() == engine::ClientState::Joined;
    })) << JoinedRoom();
    const int me = engine::RoomClient::Main().LocalPlayer().actorNumber;

    PeerJoinsLobby();
    ASSERT_TRUE(RunUntil([&] { return CopyOfPeer() && voicePeer->PresenceOf(me); }));
    RelayPlayer* copy = CopyOfPeer();
    auto* audio = copy->GetComponent<engine::AudioSource>();
    engine::GameObject* speaking = copy->pointersController->speakingIcon.get();
    engine::GameObject* mute = copy->pointersController->outOfRangeIcon.get();
    size_t played = 0;
    ASSERT_TRUE(RunUntil([&] { return speaking->activeSelf() && Arrived(audio, played) > 0; }))
        << "the speaking icon over the peer and its tone in the copy's audio source";
    ASSERT_TRUE(RunUntil([&] { return voicePeer->HeardFrom(me) > 0; })) << "our tone reaches the peer";

    // Into the booth: the peer, in group 1, is no longer heard and shows its mute icon.
    head->SetPosition({10.0f, 1.6f, 0.0f});
    ASSERT_TRUE(RunUntil([&] { return voice->interestGroupID == 107 && mute->activeSelf(); }));
    Frames(30); // what was on its way is played out
    audio->ClearQueue();
    played = 0;
    audio->TakePlayedSamples();
    size_t peerHeard = voicePeer->HeardFrom(me);
    Frames(30);
    EXPECT_EQ(Arrived(audio, played), 0u);
    EXPECT_FALSE(speaking->activeSelf());
    EXPECT_EQ(voicePeer->HeardFrom(me), peerHeard) << "nor does the peer hear us";

    // The peer streams itself into the zone and speaks to its group: heard again.
    voicePeer->SetTransmitGroup(107);
    voicePeer->SetListenGroup(107);
    voicePeer->MoveTo({10.2f, 1.6f, 0.2f});
    ASSERT_TRUE(RunUntil([&] {
        return copy->interestGroupID == 107 && !mute->activeSelf() && speaking->activeSelf() &&
               Arrived(audio, played) > 0;
    }));
    ASSERT_TRUE(RunUntil([&] { return voicePeer->HeardFrom(me) > peerHeard; }));

    // A room change leaves the lobby's room, and voice follows into the new one
    // (away from the lobby's booth zone).
    head->SetPosition({0.0f, 1.6f, 0.0f});
    ChangeRoomTo(RoomLoader::ROOMS::EXPO_HALL);
    ASSERT_TRUE(JoinedAndSettled("EXPO_HALL"));
    ASSERT_TRUE(RunUntil([&] { return Local() && myVoice.state() == engine::ClientState::Joined; }));
    EXPECT_TRUE(RunUntil([&] { return voicePeer->PresenceOf(me) == nullptr; })) << "gone from the lobby";
    EXPECT_EQ(CopyOfPeer(), nullptr);
    EXPECT_TRUE(RunUntil([&] { return voice->interestGroupID == 1; }));
}

} // namespace
