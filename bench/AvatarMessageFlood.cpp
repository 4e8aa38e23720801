// links: multiplayer
// A peer floods the attendee's networked players through our room server over
// ENet on 127.0.0.1: "RpcGrab" and "RpcInstantiateHumanoid" calls, plus two
// malformed poses at each of its 15 Hz stream ticks, for a fixed time, while a
// third client streams a pose of its own avatar at each of its ticks. The
// attendee runs the real networked player and steps 60 frames a second.
// flat_out:0 sends the calls at 95 % of the rate the server admits per peer, so
// the flood lasts the whole window; flat_out:1 sends as fast as the thread can,
// and the server cuts the flooder off.
// Reported: how the third client's poses reach the attendee's copy of its
// avatar (p50/p99 from stream tick to moved avatar, updates seen per tick sent,
// ticks never seen), the high-water mark of the flooder's grab and let-go
// queue, the avatars made from the flooder, what reached the attendee from it
// and how much of that was refused, and whether a
// good client was dropped.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/HandInteraction.h"
#include "engine/anim/TestAvatar.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/RemoteCalls.h"
#include "engine/net/RoomClient.h"
#include "engine/net/RoomServer.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/AvatarCatalogue.h"
#include "multiplayer/HumanoidNetworking.h"
#include "multiplayer/HumanoidPlayer.h"
#include "multiplayer/messages/HumanoidNetworkingMessages.h"
#include "tests/multiplayer/support/CatalogueBob.h"

namespace avbench {

using namespace Kardel::Humanoid;
namespace HN = Kardel::Humanoid::HumanoidNetworking;
using Clock = std::chrono::steady_clock;

constexpr double kFloodSeconds = 5.0;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kTickSeconds = 1.0 / 15.0;
constexpr int kFlatOutBatch = 32;

// The flooder's and the third client's "HumanoidPlayer": writes what it is
// given at each stream tick and ignores the calls it receives.
class StandInPlayer : public engine::Behaviour, public engine::IStreamObserver {
    VQ_TYPE(StandInPlayer, engine::Behaviour)

public:
    StandInPlayer() : Behaviour(false) {}
    StandInPlayer(const StandInPlayer& other) : Behaviour(other) {}
    static void Register(engine::TypeInfo& type) {
        engine::RemoteCalls::Add(type, "RpcInstantiateHumanoid", &StandInPlayer::Ignore);
        engine::RemoteCalls::Add(type, "RpcDestroyHumanoid", &StandInPlayer::Ignore);
        engine::RemoteCalls::Add(type, "RpcGrab", &StandInPlayer::Ignore);
        engine::RemoteCalls::Add(type, "RpcLetGo", &StandInPlayer::Ignore);
        engine::RemoteCalls::Add(type, "RpcChangeAvatar", &StandInPlayer::Ignore);
    }
    void Ignore(const std::vector<uint8_t>&, const engine::RpcInfo&) {}
    void OnSerializeView(engine::SerializationStream& stream, const engine::StreamInfo&) override {
        if (stream.isWriting()) {
            for (auto& item : outgoing) stream.SendNext(item);
            outgoing.clear();
            return;
        }
        while (stream.ReceiveNext()) {
        }
    }
    std::vector<engine::StreamItem> outgoing;
};

VQ_DEFINE_TYPE(StandInPlayer)

// Hands that take every grab and let-go without doing anything.
struct QuietHands : IHandInteraction {
    void CheckLetGo(HandTarget*) override {}
    void Grab(HandTarget*, engine::GameObject*, bool) override { ++grabs; }
    void LetGo(HandTarget*) override {}
    engine::Component* CreateGrabSocket(HandTarget*) override { return nullptr; }
    engine::Component* CreatePinchSocket(HandTarget*) override { return nullptr; }
    void DeterminePalmPosition(HandTarget*) override {}
    void StartInteraction(HandTarget*) override {}
    uint64_t grabs = 0;
};

size_t RemoteAvatars(const HumanoidPlayer& player) {
    size_t n = 0;
    for (const auto& h : player._humanoids)
        if (h && h->isRemote) ++n;
    return n;
}

// What reached the attendee's copy of the flooder's player.
struct FloodCounts {
    uint64_t instantiates = 0, grabs = 0, refusedInstantiates = 0, refusedPoses = 0;
    size_t avatars = 0;
};

// Sits beside the attendee's copy of the flooder's player: it is called after
// the player for each call, and reads each tick's items before the player does.
class FloodTally : public engine::Behaviour, public engine::IStreamObserver {
    VQ_TYPE(FloodTally, engine::Behaviour)

public:
    FloodTally() : Behaviour(false) {}
    FloodTally(const FloodTally& other) : Behaviour(other) {}
    static void Register(engine::TypeInfo& type) {
        engine::RemoteCalls::Add(type, "RpcInstantiateHumanoid", &FloodTally::OnInstantiate);
        engine::RemoteCalls::Add(type, "RpcGrab", &FloodTally::OnGrab);
    }
    void OnInstantiate(const std::vector<uint8_t>&, const engine::RpcInfo&) {
        ++counts->instantiates;
        const size_t now = RemoteAvatars(*player);
        if (now > counts->avatars)
            counts->avatars = now;
        else
            ++counts->refusedInstantiates;
    }
    void OnGrab(const std::vector<uint8_t>&, const engine::RpcInfo&) { ++counts->grabs; }
    void OnSerializeView(engine::SerializationStream& stream, const engine::StreamInfo&) override {
        if (stream.isWriting()) return;
        for (const auto& item : stream.items())
            if (auto* b = std::get_if<std::vector<uint8_t>>(&item);
                b && !b->empty() && !HN::Decode<HN::HumanoidPose>(*b))
                ++counts->refusedPoses;
    }
    FloodCounts* counts = nullptr;
    HumanoidPlayer* player = nullptr;
};

VQ_DEFINE_TYPE(FloodTally)

// Every buffered grab is logged; written out, the log would be most of the work.
struct QuietLog {
    QuietLog() : previous(engine::Debug::SetSink([](engine::LogType, std::string_view) {})) {}
    ~QuietLog() { engine::Debug::SetSink(previous); }
    engine::Debug::Sink previous;
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

struct Room {
    std::vector<std::unique_ptr<engine::RoomClient>> clients; // attendee, flooder, third

    void Service() {
        for (auto& c : clients) c->SendTick();
        for (auto& c : clients) c->Service();
    }
    template <class F>
    bool WaitFor(F&& done, double seconds = 10) {
        auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        while (!done()) {
            if (Clock::now() > until) return false;
            Service();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Connects, joins "LOBBY" and makes the client's networked player; null
    // standIn: the application's templates.
    engine::NetworkView* Join(uint16_t port, engine::GameObject* standIn) {
        auto client = std::make_unique<engine::RoomClient>();
        client->SetManualTicks(true);
        client->settings().serverAddress = "127.0.0.1";
        client->settings().port = port;
        client->SetTemplateProvider([standIn](std::string_view name) -> engine::GameObject* {
            return standIn && name == HumanoidPlayer::kTemplateName ? standIn : engine::Resources::LoadTemplate(name);
        });
        engine::RoomClient& c = *client;
        clients.push_back(std::move(client));
        c.ConnectUsingSettings();
        if (!WaitFor([&] { return c.IsConnectedAndReady(); })) return nullptr;
        c.JoinOrCreateRoom("LOBBY", {}, "ZEFA");
        if (!WaitFor([&] { return c.InRoom(); })) return nullptr;
        engine::GameObject* player =
            c.Instantiate(HumanoidPlayer::kTemplateName, engine::Vector3::zero, engine::Quaternion::identity, 0);
        return player ? player->GetComponent<engine::NetworkView>() : nullptr;
    }
    HumanoidPlayer* CopyOf(int view) {
        engine::NetworkView* v = clients[0]->FindView(view);
        return v ? v->GetComponent<HumanoidPlayer>() : nullptr;
    }
};

HN::InstantiateHumanoid Instantiate(int view, uint8_t humanoidId) {
    return mptest::CatalogueBob(static_cast<uint64_t>(view), humanoidId);
}

// The third client's avatar standing at x = tick, all six parts sure.
std::vector<uint8_t> PoseAt(int view, int tick) {
    HN::HumanoidPose pose;
    pose.nwId = static_cast<uint64_t>(view);
    pose.poseTime = static_cast<float>(tick * kTickSeconds);
    pose.position = HN::Vector3S(static_cast<float>(tick), 0, 0);
    pose.rotation = HN::Vector3S(0, 0, 0);
    auto part = [](int8_t bone, engine::Vector3 local) {
        HN::HumanoidTargetPose p;
        p.boneId = bone;
        p.localPosition = HN::Vector3S(local);
        p.positionConfidenceByte = 255;
        p.rotationConfidenceByte = 255;
        return p;
    };
    pose.hips = part(1, {0, 1.0f, 0});
    pose.head = part(7, {0, 1.7f, 0});
    static_cast<HN::HumanoidTargetPose&>(pose.leftHand) = part(12, {-0.6f, 1.4f, 0});
    static_cast<HN::HumanoidTargetPose&>(pose.rightHand) = part(40, {0.6f, 1.4f, 0});
    pose.leftFoot = part(34, {-0.1f, 0.05f, 0});
    pose.rightFoot = part(62, {0.1f, 0.05f, 0});
    return pose.Serialize();
}

void SetUpWorld(const std::shared_ptr<QuietHands>& hands) {
    engine::World::Reset();
    HN::Install();
    HandInteraction::Install(hands);
    for (const std::string& body : AvatarCatalogue::bodyTemplates())
        engine::Resources::RegisterTemplate(body, [](engine::GameObject& root) { engine::BuildTestAvatar(root); });
    engine::Resources::RegisterTemplate("Crane", [](engine::GameObject& root) {
        root.AddComponent<engine::NetworkView>();
        root.AddComponent<engine::Rigidbody>()->SetMass(2.0f);
    });
}

void BM_AvatarMessageFlood(benchmark::State& state) {
    const bool flatOut = state.range(0) != 0;
    for (auto _ : state) {
        auto hands = std::make_shared<QuietHands>();
        SetUpWorld(hands);
        engine::GameObject* standIn = engine::GameObject::CreateTemplate(HumanoidPlayer::kTemplateName);
        standIn->AddComponent<engine::NetworkView>()->AddObserved(standIn->AddComponent<StandInPlayer>());

        engine::RoomServerOptions options;
        const double admitted = options.reliablePerSecond;
        auto server = engine::RoomServer::CreateEnet("127.0.0.1", 0, options);
        if (!server || !server->Start()) {
            state.SkipWithError("cannot start the room server");
            return;
        }
        QuietLog quiet;
        Room room;
        engine::NetworkView* attendeeView = room.Join(server->port(), nullptr);
        engine::NetworkView* floodView = room.Join(server->port(), standIn);
        engine::NetworkView* thirdView = room.Join(server->port(), standIn);
        if (!attendeeView || !floodView || !thirdView) {
            state.SkipWithError("a client could not join");
            return;
        }
        const int floodId = floodView->viewID(), thirdId = thirdView->viewID();
        engine::RoomClient& attendee = *room.clients[0];
        engine::RoomClient& flooder = *room.clients[1];
        engine::RoomClient& third = *room.clients[2];
        engine::GameObject* crane = attendee.Instantiate("Crane", {0, 1, 1}, engine::Quaternion::identity, 0);
        thirdView->Rpc("RpcInstantiateHumanoid", engine::RpcTarget::Others, Instantiate(thirdId, 0).Serialize());
        bool ready = room.WaitFor([&] {
            HumanoidPlayer* t = room.CopyOf(thirdId);
            return room.CopyOf(floodId) && t && !t->_humanoids.empty() &&
                   flooder.FindView(crane->GetComponent<engine::NetworkView>()->viewID());
        });
        if (!ready) {
            state.SkipWithError("the room did not settle");
            return;
        }
        FloodCounts counts;
        {
            HumanoidPlayer* copy = room.CopyOf(floodId);
            auto* tally = copy->gameObject()->AddComponent<FloodTally>();
            tally->counts = &counts;
            tally->player = copy;
            counts.avatars = RemoteAvatars(*copy);
            auto& observed = attendee.FindView(floodId)->observed;
            observed.insert(observed.begin(), engine::Ref<engine::Component>(tally));
        }
        HN::Grab grab;
        grab.nwId = static_cast<uint64_t>(floodId);
        grab.nwId_grabbedObject = room.CopyOf(floodId)->GetObjectIdentity(crane);
        const std::vector<uint8_t> grabBytes = grab.Serialize();

        std::map<int, Clock::time_point> sentAt;
        std::vector<double> latencyMs;
        int ticks = 0, lastSeen = 0, missed = 0;
        uint64_t calls = 0, dropped = 0;
        size_t highWater = 0, floodAvatars = 0;
        auto see = [&](Clock::time_point now) {
            if (HumanoidPlayer* f = room.CopyOf(floodId)) {
                highWater = std::max(highWater, f->messageQueue.size());
                floodAvatars = std::max(floodAvatars, RemoteAvatars(*f));
                dropped = std::max<uint64_t>(dropped, f->droppedMessages());
            }
            HumanoidPlayer* t = room.CopyOf(thirdId);
            if (!t || t->_humanoids.empty() || !t->_humanoids[0]) return;
            const int at = static_cast<int>(std::lround(t->_humanoids[0]->transform()->position().x));
            if (at <= lastSeen || !sentAt.count(at)) return;
            latencyMs.push_back(Seconds(now - sentAt[at]) * 1e3);
            missed += at - lastSeen - 1;
            lastSeen = at;
        };
        auto send = [&](uint64_t i) {
            if (i % 2 == 0)
                floodView->Rpc("RpcGrab", engine::RpcTarget::Others, grabBytes);
            else
                floodView->Rpc("RpcInstantiateHumanoid", engine::RpcTarget::Others,
                               Instantiate(floodId, static_cast<uint8_t>(i / 2 % 256)).Serialize());
        };

        const auto start = Clock::now();
        auto nextFrame = start, nextTick = start, lastFrame = start;
        for (auto now = start; Seconds(now - start) < kFloodSeconds; now = Clock::now()) {
            if (flooder.InRoom()) {
                if (flatOut) {
                    for (int i = 0; i < 2 * kFlatOutBatch; ++i) send(calls++);
                } else {
                    const auto allowed = static_cast<uint64_t>(0.95 * admitted * Seconds(now - start));
                    while (calls < allowed) send(calls++);
                }
            }
            if (now >= nextTick) {
                ++ticks;
                sentAt[ticks] = now;
                third.FindView(thirdId)->GetComponent<StandInPlayer>()->outgoing.emplace_back(PoseAt(thirdId, ticks));
                if (engine::NetworkView* v = flooder.FindView(floodId)) {
                    auto* s = v->GetComponent<StandInPlayer>();
                    // Different each tick: a view does not resend items that did not change.
                    const auto t = static_cast<uint8_t>(ticks);
                    s->outgoing.emplace_back(std::vector<uint8_t>{0xFF, 0x01, t});
                    std::vector<uint8_t> junk(300, 0xAB);
                    junk.back() = t;
                    s->outgoing.emplace_back(std::move(junk));
                }
                for (auto& c : room.clients) c->SerializeTick();
                nextTick += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kTickSeconds));
            }
            room.Service();
            see(Clock::now());
            if (now >= nextFrame) {
                engine::Application::RunFrame(static_cast<float>(Seconds(now - lastFrame)));
                lastFrame = now;
                nextFrame += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
                see(Clock::now());
            }
            std::this_thread::sleep_for(std::chrono::microseconds(250));
        }
        // The last ticks' poses still on their way.
        room.WaitFor(
            [&] {
                see(Clock::now());
                return lastSeen >= ticks;
            },
            0.5);

        const bool attendeeDropped = !attendee.InRoom();
        const bool thirdDropped = !third.InRoom() || !room.CopyOf(thirdId);
        const bool flooderCut = !flooder.InRoom();
        auto stats = server->stats();
        room.clients.clear();
        server->Stop();
        engine::World::Reset();

        state.counters["flat_out"] = flatOut;
        state.counters["calls_sent"] = static_cast<double>(calls);
        state.counters["third_ticks"] = ticks;
        state.counters["third_updates_per_tick"] = ticks ? static_cast<double>(latencyMs.size()) / ticks : 0;
        state.counters["third_ticks_missed"] = missed + (ticks - lastSeen);
        state.counters["third_p50_ms"] = Percentile(latencyMs, 0.50);
        state.counters["third_p99_ms"] = Percentile(latencyMs, 0.99);
        state.counters["queue_high_water"] = static_cast<double>(highWater);
        state.counters["queue_dropped"] = static_cast<double>(dropped);
        state.counters["flood_avatars"] = static_cast<double>(floodAvatars);
        state.counters["flood_instantiates_in"] = static_cast<double>(counts.instantiates);
        state.counters["flood_grabs_in"] = static_cast<double>(counts.grabs);
        state.counters["refused_instantiates"] = static_cast<double>(counts.refusedInstantiates);
        state.counters["refused_poses"] = static_cast<double>(counts.refusedPoses);
        state.counters["grabs_applied"] = static_cast<double>(hands->grabs);
        state.counters["good_dropped"] = (attendeeDropped ? 1 : 0) + (thirdDropped ? 1 : 0);
        state.counters["flooder_cut_off"] = flooderCut;
        state.counters["server_rate_limited"] = static_cast<double>(stats.rateLimited);
        state.counters["server_malformed"] = static_cast<double>(stats.malformed);
    }
}
BENCHMARK(BM_AvatarMessageFlood)
    ->ArgName("flat_out")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace avbench
