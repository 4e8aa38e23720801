// The attendee and the test peer over ENet on 127.0.0.1, against the real
// room server on its own thread.
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

#include "engine/anim/TestAvatar.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "multiplayer/AvatarCatalogue.h"
#include "multiplayer/HumanoidNetworking.h"
#include "support/AvatarNetFixture.h"

namespace mptest {
namespace {

using namespace Kardel::Humanoid;
namespace HN = Kardel::Humanoid::HumanoidNetworking;
using engine::Vector3;

// Holds a server and two clients in one process and one engine world. The clients run on manual
// ticks, so a test has to drive them itself through Poll, WaitUntil or SerializeTick.
class EnetAvatarTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        HN::Install();
        RegisterTestBodies();
        peerTemplate = engine::GameObject::CreateTemplate("HumanoidPlayer");
        auto* view = peerTemplate->AddComponent<engine::NetworkView>();
        view->AddObserved(peerTemplate->AddComponent<PeerPlayer>());
        // Port 0 lets the system pick a free port, so parallel runs don't collide. Client() reads
        // the real number back from the server, which is why it is called only after SetUp.
        server = engine::RoomServer::CreateEnet("127.0.0.1", 0);
        ASSERT_TRUE(server);
        // A fatal failure here keeps the test body from running, while TearDown still runs.
        ASSERT_TRUE(server->Start());
    }
    // The clients go first, while the server and the world's objects still exist, and the world is
    // reset last.
    void TearDown() override {
        peer.reset();
        attendee.reset();
        server.reset();
        engine::World::Reset();
    }
    std::unique_ptr<engine::RoomClient> Client(bool isPeer) {
        auto c = std::make_unique<engine::RoomClient>();
        c->SetManualTicks(true);
        c->settings().port = server->port();
        if (isPeer)
            c->SetTemplateProvider(
                [this](std::string_view name) { return name == "HumanoidPlayer" ? peerTemplate : nullptr; });
        else
            c->SetTemplateProvider([](std::string_view name) { return engine::Resources::LoadTemplate(name); });
        return c;
    }
    void Poll() {
        for (auto* c : {attendee.get(), peer.get()})
            if (c) {
                c->SendTick();
                c->Service();
            }
    }
    // Polls both clients until the condition holds or five seconds pass.
    bool WaitUntil(const std::function<bool()>& done) {
        // The steady clock keeps the limit independent of changes to the wall clock. The condition
        // is tested once per poll, after it, so callers may count polls inside the condition.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            Poll();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Uses EXPECT because the ASSERT macros need a function that returns void. A failed step is
    // therefore reported but doesn't stop the join, and the caller must check the result for null.
    engine::NetworkView* Join(engine::RoomClient& c) {
        EXPECT_TRUE(c.ConnectUsingSettings());
        EXPECT_TRUE(WaitUntil([&] { return c.state() == engine::ClientState::ConnectedToGameServer; }));
        c.JoinOrCreateRoom("LOBBY", {}, "ZEFA");
        EXPECT_TRUE(WaitUntil([&] { return c.InRoom(); }));
        engine::GameObject* obj = c.Instantiate("HumanoidPlayer", Vector3::zero, engine::Quaternion::identity, 0);
        return obj ? obj->GetComponent<engine::NetworkView>() : nullptr;
    }

    engine::GameObject* peerTemplate = nullptr;
    std::unique_ptr<engine::RoomServer> server;
    std::unique_ptr<engine::RoomClient> attendee, peer;
};

TEST_F(EnetAvatarTest, WalkingPosesBothWays) {
    engine::GameObject* floor = engine::GameObject::Create("Floor");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0, where the avatar walks. It
    // reaches 20 to each side, far beyond a walk of 3 s.
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
    engine::GameObject* root = engine::GameObject::Create("Anna");
    engine::GameObject* model = engine::GameObject::Create("Avatar_MakeHuman_medium_TP(Clone)");
    model->transform()->SetParent(root->transform(), false);
    engine::BuildTestAvatar(*model);
    HumanoidControl* avatar = root->AddComponent<HumanoidControl>();

    attendee = Client(false);
    peer = Client(true);
    engine::NetworkView* mine = Join(*attendee);
    engine::NetworkView* theirs = Join(*peer);
    ASSERT_TRUE(mine && theirs);
    const int peerView = theirs->viewID();
    // Both directions must be known, because the lines below use the FindView results without
    // checking them for null.
    ASSERT_TRUE(WaitUntil([&] { return attendee->FindView(peerView) && peer->FindView(mine->viewID()); }));
    // The peer sees the attendee announce itself when the peer enters.
    PeerPlayer* attendeeOnPeer = peer->FindView(mine->viewID())->GetComponent<PeerPlayer>();
    ASSERT_TRUE(WaitUntil([&] { return !attendeeOnPeer->calls.empty(); }));
    auto announced = HN::Decode<HN::InstantiateHumanoid>(attendeeOnPeer->calls[0].bytes);
    ASSERT_TRUE(announced);
    EXPECT_EQ(announced->name, "Anna");

    // The peer's avatar appears on the attendee's side.
    HN::InstantiateHumanoid bob;
    // The id must be that of the view the peer sends through; the poses below repeat it so that
    // they reach this same avatar.
    bob.nwId = static_cast<uint64_t>(peerView);
    bob.name = "Bob";
    bob.avatarPrefabName = "female002";
    bob.gender = "2";
    theirs->Rpc("RpcInstantiateHumanoid", engine::RpcTarget::Others, bob.Serialize());
    HumanoidPlayer* peerCopy = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        peerCopy = attendee->FindView(peerView)->GetComponent<HumanoidPlayer>();
        return peerCopy && !peerCopy->_humanoids.empty();
    }));
    HumanoidControl* remote = peerCopy->_humanoids[0].get();
    EXPECT_EQ(remote->gameObject()->name, "Bob (Remote)");
    EXPECT_EQ(remote->gender, 2);

    // 3 s of walking poses at 15 a second, while the attendee walks with Move.
    PeerPlayer* stand = theirs->GetComponent<PeerPlayer>();
    avatar->Move({0, 0, 1});
    Vector3 last;
    // Each tick stands for 1/15 s, as do its four frames of 1/60 s, so simulated time keeps pace
    // with poseTime. Tick 45 ends at poseTime 3 and z = 3.
    for (int tick = 1; tick <= 45; ++tick) {
        HN::HumanoidPose pose;
        pose.nwId = bob.nwId;
        pose.poseTime = tick / 15.0f;
        last = {0.5f, 0, tick / 15.0f};
        pose.position = HN::Vector3S(last);
        stand->outgoing.emplace_back(pose.Serialize());
        peer->SerializeTick();
        for (int f = 0; f < 4; ++f) engine::Application::RunFrame(1.0f / 60.0f);
        attendee->SerializeTick();
        Poll();
    }
    // The streams go on at their rhythm while the test waits: an unreliable
    // frame may be lost on a busy machine, a later one brings the same pose.
    HN::HumanoidPose standing;
    standing.nwId = bob.nwId;
    standing.poseTime = 3.0f;
    standing.position = HN::Vector3S(last);
    int polls = 0;
    // True on calls 60, 120 and so on. With the 1 ms sleep per poll, that is at least 60 ms
    // between sends, close to 15 a second. Both waits below share the counter.
    auto every = [&polls](int n) { return ++polls % n == 0; };
    EXPECT_TRUE(WaitUntil([&] {
        if (every(60)) {
            stand->outgoing.emplace_back(standing.Serialize());
            peer->SerializeTick();
        }
        return Vector3::Distance(remote->transform()->position(), last) < 0.01f;
    })) << remote->transform()->position().ToString();

    avatar->Stop();
    // Sends the resting pose once; the wait below repeats it in case this one is lost.
    attendee->SerializeTick();
    const Vector3 at = avatar->transform()->position();
    EXPECT_GT(at.z, 1.0f) << "Move drove the attendee's avatar";
    // Searches from the newest read backwards and skips empty ones, since a read may have brought
    // no item. The result is also empty when the item found doesn't decode as a pose.
    auto lastDecoded = [&]() -> std::optional<HN::HumanoidPose> {
        for (auto it = attendeeOnPeer->reads.rbegin(); it != attendeeOnPeer->reads.rend(); ++it)
            if (!it->empty()) return HN::Decode<HN::HumanoidPose>(it->front());
        return std::nullopt;
    };
    ASSERT_TRUE(WaitUntil([&] {
        if (every(60)) attendee->SerializeTick();
        auto p = lastDecoded();
        return p && Vector3::Distance(p->position.vector3(), at) < 0.01f;
    }));
    // The poses the peer decoded walk forward.
    std::vector<float> zs;
    for (const auto& tick : attendeeOnPeer->reads)
        for (const auto& item : tick)
            if (auto p = HN::Decode<HN::HumanoidPose>(item)) zs.push_back(p->position.z);
    // Of the 45 or more poses sent, over 20 must arrive, which leaves room for losses. Only the
    // first and last are compared, so the walk must gain more than 1 in z overall.
    ASSERT_GT(zs.size(), 20u);
    EXPECT_LT(zs.front(), zs.back() - 1.0f);
}

} // namespace
} // namespace mptest
