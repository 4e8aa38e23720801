#pragma once
// The attendee and a test peer in one room. The attendee's client uses the
// application's templates, so its networked players are real; the peer's
// client makes a recording stand-in for "HumanoidPlayer", through which a test
// plays the other attendee byte by byte: it sends any remote call on any
// view, writes any stream item, and reads what the attendee sends.
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/HandInteraction.h"
#include "engine/core/GameObject.h"
#include "engine/net/LoopbackTransport.h"
#include "engine/net/RoomClient.h"
#include "engine/net/RoomServer.h"
#include "multiplayer/HumanoidPlayer.h"
#include "multiplayer/messages/HumanoidNetworkingMessages.h"

namespace mptest {

struct PeerCall {
    std::string method;
    int sender = 0;
    std::vector<uint8_t> bytes;
};

// The test peer's stand-in for every networked player.
class PeerPlayer : public engine::Behaviour, public engine::IStreamObserver {
    VQ_TYPE(PeerPlayer, engine::Behaviour)

public:
    PeerPlayer() : Behaviour(false) {}
    PeerPlayer(const PeerPlayer& other) : Behaviour(other) {}
    static void Register(engine::TypeInfo& type);

    void Record(const char* method, const std::vector<uint8_t>& b, const engine::RpcInfo& info) {
        calls.push_back({method, info.senderActor, b});
    }
    void RpcInstantiateHumanoid(const std::vector<uint8_t>& b, const engine::RpcInfo& i) {
        Record("RpcInstantiateHumanoid", b, i);
    }
    void RpcDestroyHumanoid(const std::vector<uint8_t>& b, const engine::RpcInfo& i) {
        Record("RpcDestroyHumanoid", b, i);
    }
    void RpcGrab(const std::vector<uint8_t>& b, const engine::RpcInfo& i) { Record("RpcGrab", b, i); }
    void RpcLetGo(const std::vector<uint8_t>& b, const engine::RpcInfo& i) { Record("RpcLetGo", b, i); }
    void RpcChangeAvatar(const std::vector<uint8_t>& b, const engine::RpcInfo& i) { Record("RpcChangeAvatar", b, i); }

    void OnSerializeView(engine::SerializationStream& stream, const engine::StreamInfo&) override {
        if (stream.isWriting()) {
            for (auto& item : outgoing) stream.SendNext(item);
            outgoing.clear();
            return;
        }
        std::vector<std::vector<uint8_t>> tick;
        while (auto item = stream.ReceiveNext())
            if (auto* b = std::get_if<std::vector<uint8_t>>(&*item)) tick.push_back(*b);
        reads.push_back(tick);
    }

    std::vector<PeerCall> calls;
    // Written at the next serialisation tick, then cleared.
    std::vector<engine::StreamItem> outgoing;
    std::vector<std::vector<std::vector<uint8_t>>> reads;
};

// The catalogue's bodies as test avatars, all but "female004", which stays
// missing from the resources (registrations outlive a world).
void RegisterTestBodies();

// Hand interaction that records the grabs and let-gos it is asked for.
struct RecordingHands : Kardel::Humanoid::IHandInteraction {
    struct Event {
        std::string what; // "grab" or "letgo"
        Kardel::Humanoid::HandTarget* hand = nullptr;
        engine::GameObject* obj = nullptr;
        bool rangeCheck = false;
    };
    void CheckLetGo(Kardel::Humanoid::HandTarget*) override {}
    void Grab(Kardel::Humanoid::HandTarget* h, engine::GameObject* obj, bool rangeCheck) override {
        events.push_back({"grab", h, obj, rangeCheck});
    }
    void LetGo(Kardel::Humanoid::HandTarget* h) override { events.push_back({"letgo", h, nullptr, false}); }
    engine::Component* CreateGrabSocket(Kardel::Humanoid::HandTarget*) override { return nullptr; }
    engine::Component* CreatePinchSocket(Kardel::Humanoid::HandTarget*) override { return nullptr; }
    void DeterminePalmPosition(Kardel::Humanoid::HandTarget*) override {}
    void StartInteraction(Kardel::Humanoid::HandTarget*) override {}
    std::vector<Event> events;
};

class AvatarNetFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Connects and joins "LOBBY"; the attendee's template provider is the application's.
    engine::RoomClient& Join(bool peer);
    // Flush, serve and receive until the network is quiet.
    void Pump();
    // One serialisation tick on every client, delivered.
    void Tick();
    // One frame of the frame loop (after-animation steps, deferred destruction).
    void Frame(float dt = 1.0f / 60.0f);

    // A local avatar with the test body, registered as the avatar does.
    Kardel::Humanoid::HumanoidControl* LocalAvatar(const std::string& name = "Attendee Avatar");
    // The attendee's and the peer's networked players.
    Kardel::Humanoid::HumanoidPlayer* AttendeePlayer();
    PeerPlayer* PeerStandIn();
    // The attendee's copy of the peer's player.
    Kardel::Humanoid::HumanoidPlayer* PeerCopy();
    int PeerView();
    int AttendeeView();

    // A record from the peer on its own view (or on another view).
    void PeerCall(const char* method, std::vector<uint8_t> bytes, int view = 0);
    void PeerPose(std::vector<uint8_t> bytes) { PeerStandIn()->outgoing.emplace_back(std::move(bytes)); }
    // An instantiate of the peer's avatar, valid unless changed.
    Kardel::Humanoid::HumanoidNetworking::InstantiateHumanoid PeerInstantiate(uint8_t humanoidId = 0);
    // A pose of the peer's avatar standing at the position, all six parts sure.
    Kardel::Humanoid::HumanoidNetworking::HumanoidPose PeerPoseAt(const engine::Vector3& at, float time,
                                                                  uint8_t humanoidId = 0);
    // The remote avatars the attendee holds for the peer.
    std::vector<Kardel::Humanoid::HumanoidControl*> PeerAvatars();

    // A networked prop ("Crane", a view and a light rigid body) made by the attendee.
    engine::GameObject* Prop(const std::string& templateName = "Crane");

    std::shared_ptr<RecordingHands> hands = std::make_shared<RecordingHands>();
    engine::net::LoopbackNetwork network;
    std::unique_ptr<engine::RoomServer> server;
    std::unique_ptr<engine::RoomClient> attendee;
    std::unique_ptr<engine::RoomClient> peer;
    std::vector<std::unique_ptr<engine::RoomClient>> others;
    engine::GameObject* peerTemplate = nullptr;
    double serverTime = 0;
};

} // namespace mptest
