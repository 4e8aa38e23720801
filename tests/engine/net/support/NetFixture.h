/*
 * Runs server and clients in one thread of control with no real network or clock. Clients made by
 * AddClient have manual ticks, so traffic moves when a test calls Pump, which sends, serves and
 * receives in turn until nothing is pending. Time on the server is the serverTime field, which
 * tests advance themselves. Clients find what to instantiate in the shared templates map, and the
 * NetProbe on each copy records the calls, stream reads and instantiation that reach it.
 */
#pragma once
// A room server and clients on the in-process loopback network, with ticks
// driven by the test, and a probe component that records what reaches it.
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/LoopbackTransport.h"
#include "engine/net/RoomClient.h"
#include "engine/net/RoomServer.h"

namespace nettest {

struct Received {
    std::string method;
    int sender = 0;
    engine::RpcArg arg;
};

class NetProbe : public engine::Behaviour, public engine::IStreamObserver, public engine::INetworkInstantiated {
    VQ_TYPE(NetProbe, engine::Behaviour)

public:
    NetProbe() : Behaviour(false) {}
    // Copies the Behaviour part alone, so a probe cloned from a template starts with empty records
    // and nothing outgoing.
    NetProbe(const NetProbe& other) : Behaviour(other) {}
    static void Register(engine::TypeInfo& type);

    void RpcBytes(const std::vector<uint8_t>& bytes, const engine::RpcInfo& info) {
        calls.push_back({"RpcBytes", info.senderActor, bytes});
    }
    void RpcFlag(bool value, const engine::RpcInfo& info) { calls.push_back({"RpcFlag", info.senderActor, value}); }
    // Takes no RpcInfo, so the sender is recorded as 0.
    void RpcByte(uint8_t value) { calls.push_back({"RpcByte", 0, value}); }
    // Reachable by message name, not remotely.
    void LocalOnly() { calls.push_back({"LocalOnly", 0, {}}); }

    void OnSerializeView(engine::SerializationStream& stream, const engine::StreamInfo& info) override {
        if (stream.isWriting()) {
            // outgoing is not cleared, so the same items go out on each write until the test
            // changes them.
            for (const auto& item : outgoing) stream.SendNext(item);
            ++writes;
            return;
        }
        lastSender = info.senderActor;
        std::vector<engine::StreamItem> got;
        while (auto item = stream.ReceiveNext()) got.push_back(*item);
        // One entry per read, even an empty one, so reads.size() counts the deliveries.
        reads.push_back(got);
    }
    void OnNetworkInstantiate(const engine::InstantiateInfo& info) override {
        ++instantiated;
        instantiateOwner = info.ownerActor;
    }

    std::vector<Received> calls;
    std::vector<engine::StreamItem> outgoing;
    std::vector<std::vector<engine::StreamItem>> reads;
    int writes = 0;
    int lastSender = 0;
    int instantiated = 0;
    int instantiateOwner = 0;
};

class NetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the templates are made, so they belong to the fresh world.
        engine::World::Reset();
        engine::RoomServerOptions options;
        options.clock = [this] { return serverTime; };
        server = std::make_unique<engine::RoomServer>(network.CreateServer(), options);
        avatar = MakeTemplate("Avatar", 1);
        twoViews = MakeTemplate("TwoViews", 2);
    }
    void TearDown() override {
        // Clients and server go before the world is reset and while the network still exists.
        clients.clear();
        server.reset();
        engine::World::Reset();
    }

    // A fresh server with these options on the same network and clock.
    void RestartServer(engine::RoomServerOptions options) {
        // The old server is gone before the new one is created, so the two never share the
        // network. Any clock in the options passed in is replaced.
        server.reset();
        options.clock = [this] { return serverTime; };
        server = std::make_unique<engine::RoomServer>(network.CreateServer(), options);
    }

    // A template with a probe on the root and `views` network views (the
    // second on a child), the root view observing the probe.
    engine::GameObject* MakeTemplate(const std::string& name, int views) {
        auto* t = engine::GameObject::CreateTemplate(name);
        auto* view = t->AddComponent<engine::NetworkView>();
        auto* probe = t->AddComponent<NetProbe>();
        view->AddObserved(probe);
        if (views > 1) {
            auto* child = engine::GameObject::CreateTemplate("Child");
            child->transform()->SetParent(t->transform());
            child->AddComponent<engine::NetworkView>();
        }
        templates[name] = t;
        return t;
    }

    engine::RoomClient& AddClient(const std::string& version = "1") {
        auto client = std::make_unique<engine::RoomClient>();
        client->SetManualTicks(true);
        client->settings().gameVersion = version;
        client->SetTransportFactory([this](const engine::NetworkSettings&) { return network.CreateClient(); });
        // A name that is not in templates gives null.
        client->SetTemplateProvider([this](std::string_view name) -> engine::GameObject* {
            auto it = templates.find(std::string(name));
            return it == templates.end() ? nullptr : it->second;
        });
        clients.push_back(std::move(client));
        return *clients.back();
    }

    // Flush, serve and receive until the network is quiet.
    void Pump() {
        // The cap ends a test whose traffic does not settle. Bytes the server holds back count as
        // unsettled too, and a test may run without a server.
        for (int round = 0; round < 20; ++round) {
            for (auto& c : clients) c->SendTick();
            if (server) server->Service();
            for (auto& c : clients) c->Service();
            if (network.pending() == 0 && (!server || server->heldBytes() == 0)) break;
        }
    }

    // One serialisation tick on every client, delivered.
    void Tick() {
        for (auto& c : clients) c->SerializeTick();
        Pump();
    }

    engine::RoomClient& Joined(const std::string& room = "Lobby", const std::string& version = "1") {
        auto& c = AddClient(version);
        c.ConnectUsingSettings();
        // The connection has to be settled before a room is asked for.
        Pump();
        c.JoinOrCreateRoom(room);
        Pump();
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(c.InRoom());
        return c;
    }

    // Runs a frame so that deferred destruction happens.
    void EndFrame() { engine::Application::RunFrame(0.0f); }

    static NetProbe* ProbeOf(engine::RoomClient& c, int view) {
        auto* v = c.FindView(view);
        return v ? v->GetComponent<NetProbe>() : nullptr;
    }

    double serverTime = 0;
    // Declared before server and clients, so it is destroyed after them.
    engine::net::LoopbackNetwork network;
    std::unique_ptr<engine::RoomServer> server;
    std::vector<std::unique_ptr<engine::RoomClient>> clients;
    std::map<std::string, engine::GameObject*> templates;
    engine::GameObject* avatar = nullptr;
    engine::GameObject* twoViews = nullptr;
};

} // namespace nettest
