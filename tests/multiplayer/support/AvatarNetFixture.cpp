#include "AvatarNetFixture.h"

#include "CatalogueBob.h"
#include "engine/anim/TestAvatar.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/net/RemoteCalls.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/AvatarCatalogue.h"
#include "multiplayer/HumanoidNetworking.h"

namespace mptest {

using namespace Kardel::Humanoid;
namespace HN = Kardel::Humanoid::HumanoidNetworking;

VQ_DEFINE_TYPE(PeerPlayer)

void PeerPlayer::Register(engine::TypeInfo& type) {
    engine::RemoteCalls::Add(type, "RpcInstantiateHumanoid", &PeerPlayer::RpcInstantiateHumanoid);
    engine::RemoteCalls::Add(type, "RpcDestroyHumanoid", &PeerPlayer::RpcDestroyHumanoid);
    engine::RemoteCalls::Add(type, "RpcGrab", &PeerPlayer::RpcGrab);
    engine::RemoteCalls::Add(type, "RpcLetGo", &PeerPlayer::RpcLetGo);
    engine::RemoteCalls::Add(type, "RpcChangeAvatar", &PeerPlayer::RpcChangeAvatar);
}

void RegisterTestBodies() {
    for (const std::string& body : AvatarCatalogue::bodyTemplates())
        if (body != "female004")
            engine::Resources::RegisterTemplate(body, [](engine::GameObject& root) { engine::BuildTestAvatar(root); });
}

void AvatarNetFixture::SetUp() {
    // Emptied before anything is created or installed, as TearDown does again at the end.
    engine::World::Reset();
    HN::Install();
    HandInteraction::Install(hands);
    RegisterTestBodies();
    engine::Resources::RegisterTemplate("Crane", [](engine::GameObject& root) {
        root.AddComponent<engine::NetworkView>();
        root.AddComponent<engine::Rigidbody>()->SetMass(2.0f);
    });
    engine::Resources::RegisterTemplate("Container", [](engine::GameObject& root) {
        root.AddComponent<engine::NetworkView>();
        // Much heavier than the crane's 2, giving tests one light and one heavy networked body to
        // grab.
        root.AddComponent<engine::Rigidbody>()->SetMass(500.0f);
    });
    peerTemplate = engine::GameObject::CreateTemplate("HumanoidPlayer");
    auto* view = peerTemplate->AddComponent<engine::NetworkView>();
    view->AddObserved(peerTemplate->AddComponent<PeerPlayer>());
    engine::RoomServerOptions options;
    // Read through the fixture on each call, so a test moves the server's time by changing
    // serverTime.
    options.clock = [this] { return serverTime; };
    server = std::make_unique<engine::RoomServer>(network.CreateServer(), options);
}

void AvatarNetFixture::TearDown() {
    // Clients go before the server they are connected to, and the world is reset only once none of
    // them is left to touch its objects.
    others.clear();
    peer.reset();
    attendee.reset();
    server.reset();
    engine::World::Reset();
}

engine::RoomClient& AvatarNetFixture::Join(bool isPeer) {
    auto client = std::make_unique<engine::RoomClient>();
    // Keeps sending in the hands of Pump and Tick, so a test decides when messages move.
    client->SetManualTicks(true);
    client->SetTransportFactory([this](const engine::NetworkSettings&) { return network.CreateClient(); });
    if (isPeer)
        client->SetTemplateProvider([this](std::string_view name) -> engine::GameObject* {
            // Only the player's name is redirected; props such as the crane load as they do for an
            // attendee.
            return name == "HumanoidPlayer" ? peerTemplate : engine::Resources::LoadTemplate(name);
        });
    else
        client->SetTemplateProvider([](std::string_view name) { return engine::Resources::LoadTemplate(name); });
    // Taken before the pointer is moved away. The client itself stays where it is on the heap, so
    // the reference remains good whichever owner receives it.
    engine::RoomClient& c = *client;
    if (isPeer && !peer)
        peer = std::move(client);
    else if (!isPeer && !attendee)
        attendee = std::move(client);
    else
        others.push_back(std::move(client));
    c.ConnectUsingSettings();
    // Each step needs the server's answer before the next: connect, then join, then spawn.
    Pump();
    c.JoinOrCreateRoom("LOBBY", {}, "ZEFA");
    Pump();
    // A non-fatal check, because the fatal kind cannot be used in a function that returns a value.
    EXPECT_TRUE(c.InRoom());
    c.Instantiate("HumanoidPlayer", engine::Vector3::zero, engine::Quaternion::identity, 0);
    Pump();
    return c;
}

void AvatarNetFixture::Pump() {
    std::vector<engine::RoomClient*> all;
    for (auto* c : {attendee.get(), peer.get()})
        if (c) all.push_back(c);
    for (auto& c : others) all.push_back(c.get());
    // A delivered message can cause another, so rounds repeat until the network is quiet. The cap
    // of 20 ends an exchange that never settles.
    for (int round = 0; round < 20; ++round) {
        // Clients send, the server handles, clients receive: in this order a message can cross
        // from one client to another within a single round.
        for (auto* c : all) c->SendTick();
        server->Service();
        for (auto* c : all) c->Service();
        if (network.pending() == 0) break;
    }
}

void AvatarNetFixture::Tick() {
    for (auto* c : {attendee.get(), peer.get()})
        if (c) c->SerializeTick();
    for (auto& c : others) c->SerializeTick();
    Pump();
}

void AvatarNetFixture::Frame(float dt) { engine::Application::RunFrame(dt); }

HumanoidControl* AvatarNetFixture::LocalAvatar(const std::string& name) {
    engine::GameObject* root = engine::GameObject::Create(name);
    engine::GameObject* model = engine::GameObject::Create("Avatar_MakeHuman_medium_TP(Clone)");
    // The body is hung below the root and built before the control is added, so it is already
    // there when the component starts.
    model->transform()->SetParent(root->transform(), false);
    engine::BuildTestAvatar(*model);
    return root->AddComponent<HumanoidControl>();
}

engine::GameObject* AvatarNetFixture::Prop(const std::string& templateName) {
    engine::GameObject* obj = attendee->Instantiate(templateName, {0, 1, 1}, engine::Quaternion::identity, 0);
    // Delivers the spawn, so the other clients know the prop before the caller uses it.
    Pump();
    return obj;
}

HumanoidPlayer* AvatarNetFixture::AttendeePlayer() {
    // Only the attendee's own view counts; its copies of other players carry the same component.
    for (auto* v : attendee->views())
        if (v->IsMine())
            if (auto* p = v->GetComponent<HumanoidPlayer>()) return p;
    return nullptr;
}

// Valid only once the attendee has joined, since the player is dereferenced directly.
int AvatarNetFixture::AttendeeView() { return static_cast<int>(AttendeePlayer()->nwId()); }

PeerPlayer* AvatarNetFixture::PeerStandIn() {
    for (auto* v : peer->views())
        if (v->IsMine())
            if (auto* p = v->GetComponent<PeerPlayer>()) return p;
    return nullptr;
}

int AvatarNetFixture::PeerView() {
    for (auto* v : peer->views())
        if (v->IsMine()) return v->viewID();
    // Zero means the peer owns no view yet. PeerCall uses the same value to mean that no view was
    // given.
    return 0;
}

HumanoidPlayer* AvatarNetFixture::PeerCopy() {
    // A view has the same id on every client, so the peer's id finds its copy on the attendee.
    // Null until the spawn has arrived.
    engine::NetworkView* v = attendee->FindView(PeerView());
    return v ? v->GetComponent<HumanoidPlayer>() : nullptr;
}

void AvatarNetFixture::PeerCall(const char* method, std::vector<uint8_t> bytes, int view) {
    // With view left at 0 the call goes out on the peer's own player; another id sends it on a
    // different view that the peer knows.
    engine::NetworkView* v = peer->FindView(view ? view : PeerView());
    ASSERT_NE(v, nullptr);
    // The bytes go out unchecked, so a test can send malformed records too. Others leaves out the
    // peer itself.
    v->Rpc(method, engine::RpcTarget::Others, std::move(bytes));
    Pump();
}

HN::InstantiateHumanoid AvatarNetFixture::PeerInstantiate(uint8_t humanoidId) {
    return CatalogueBob(static_cast<uint64_t>(PeerView()), humanoidId);
}

HN::HumanoidPose AvatarNetFixture::PeerPoseAt(const engine::Vector3& at, float time, uint8_t humanoidId) {
    // An upright body with arms spread, hips at 1 and head at 1.7 above the given position. The
    // bone ids mark every part as present.
    HN::HumanoidPose pose;
    pose.nwId = static_cast<uint64_t>(PeerView());
    pose.humanoidId = humanoidId;
    pose.poseTime = time;
    pose.position = HN::Vector3S(at);
    pose.rotation = HN::Vector3S(0, 0, 0);
    auto part = [](int8_t bone, engine::Vector3 local) {
        HN::HumanoidTargetPose p;
        p.boneId = bone;
        p.localPosition = HN::Vector3S(local);
        // 255 is full confidence, 1.0 once decoded.
        p.positionConfidenceByte = 255;
        p.rotationConfidenceByte = 255;
        return p;
    };
    pose.hips = part(1, {0, 1.0f, 0});
    pose.head = part(7, {0, 1.7f, 0});
    // Fills only the shared part of the hand; the curls keep their defaults.
    static_cast<HN::HumanoidTargetPose&>(pose.leftHand) = part(12, {-0.6f, 1.4f, 0});
    static_cast<HN::HumanoidTargetPose&>(pose.rightHand) = part(40, {0.6f, 1.4f, 0});
    pose.leftFoot = part(34, {-0.1f, 0.05f, 0});
    pose.rightFoot = part(62, {0.1f, 0.05f, 0});
    return pose;
}

std::vector<HumanoidControl*> AvatarNetFixture::PeerAvatars() {
    std::vector<HumanoidControl*> out;
    if (HumanoidPlayer* copy = PeerCopy())
        for (const auto& h : copy->_humanoids)
            if (h && h->isRemote) out.push_back(h.get());
    return out;
}

} // namespace mptest
