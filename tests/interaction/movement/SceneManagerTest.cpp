// The scene list: switching through its entries with the room's scene sync,
// so a second client and later joiners follow; no peer can ask for a load.
#include "interaction/movement/SceneManager.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/net/LoopbackTransport.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RoomClient.h"
#include "engine/net/RoomServer.h"

namespace {

using engine::RoomClient;

const std::vector<std::string> kEntries{"List Hall A", "List Hall B", "List Hall C"};

// Three scenes are registered whose builders append their name to built, which shows the loads
// that ran and how often. Clients and server talk over an in-memory network, and only when pumped.
// The clients share the one engine world of the process, so loads by different clients land in the
// same list.
class SceneListTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        for (const auto& name : kEntries)
            engine::SceneManager::RegisterScene(name, [this, name](engine::Scene&) { built.push_back(name); });
        engine::SceneManager::LoadScene(kEntries[0]);
        // The load of the first entry has been noted by its builder; cleared so that built holds
        // just the loads a test causes.
        built.clear();
        switchTemplate = engine::GameObject::CreateTemplate("Scene Switch");
        switchTemplate->AddComponent<engine::NetworkView>();
        switchTemplate->AddComponent<Kardel::SceneManager>()->sceneNames = kEntries;
        server = std::make_unique<engine::RoomServer>(network.CreateServer());
    }
    void TearDown() override {
        clients.clear();
        server.reset();
        engine::World::Reset();
    }

    // The list in the scene, its entries given.
    Kardel::SceneManager* List(std::vector<std::string> names) {
        engine::GameObject* go = engine::GameObject::Create("Scene List");
        go->SetActive(false); // the list is scene data, set before it wakes
        auto* list = go->AddComponent<Kardel::SceneManager>();
        list->sceneNames = std::move(names);
        go->SetActive(true);
        return list;
    }
    void Frames(int n = 3) {
        for (int i = 0; i < n; ++i) {
            engine::Application::RunFrame(1.0f / 60.0f);
            Pump();
        }
    }
    void Pump() {
        // One round carries a message from a client to the server and on to the other clients; an
        // answer needs a further round. The loop ends once nothing is in transit, and the cap of
        // 20 keeps peers that go on answering each other from hanging the test.
        for (int round = 0; round < 20; ++round) {
            for (RoomClient* c : All()) c->SendTick();
            server->Service();
            for (RoomClient* c : All()) c->Service();
            if (network.pending() == 0) break;
        }
    }
    std::vector<RoomClient*> All() {
        std::vector<RoomClient*> all{&RoomClient::Main()};
        for (auto& c : clients) all.push_back(c.get());
        return all;
    }
    RoomClient& Join(RoomClient& c) {
        // Manual ticks leave the sending to Pump. The pump between connecting and joining lets the
        // connection complete before the room is asked for.
        c.SetManualTicks(true);
        c.SetTransportFactory([this](const engine::NetworkSettings&) { return network.CreateClient(); });
        c.SetTemplateProvider(
            [this](std::string_view name) { return name == "Scene Switch" ? switchTemplate : nullptr; });
        c.ConnectUsingSettings();
        Pump();
        c.JoinOrCreateRoom("Hall");
        Pump();
        EXPECT_TRUE(c.InRoom());
        return c;
    }
    RoomClient& JoinNew() {
        clients.push_back(std::make_unique<RoomClient>());
        return Join(*clients.back());
    }

    std::vector<std::string> built;
    engine::GameObject* switchTemplate = nullptr;
    engine::net::LoopbackNetwork network;
    std::unique_ptr<engine::RoomServer> server;
    // Held by pointer, so references returned by JoinNew stay valid when a later client makes the
    // vector grow.
    std::vector<std::unique_ptr<RoomClient>> clients;
};

struct Step {
    const char* name;
    size_t entries;
    int current;
    bool next; // else previous
    int loaded;
};

class SceneListStepTest : public SceneListTest, public ::testing::WithParamInterface<Step> {};

TEST_P(SceneListStepTest, LoadsTheEntryItComesTo) {
    const Step& s = GetParam();
    Kardel::SceneManager* list = List({kEntries.begin(), kEntries.begin() + static_cast<long>(s.entries)});
    list->currentScene = s.current;
    if (s.next)
        list->NextScene();
    else
        list->PreviousScene();
    EXPECT_EQ(list->currentScene, s.loaded);
    EXPECT_TRUE(RoomClient::Main().sceneSync());
    Frames();
    EXPECT_EQ(built, (std::vector<std::string>{kEntries[static_cast<size_t>(s.loaded)]}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), kEntries[static_cast<size_t>(s.loaded)]);
}

// The index wraps by the number of entries: 0 - 1 over 3 gives 2, and 2 + 1 over 3 gives 0. A
// start outside the list is brought in as well, as 5 + 1 over 2 gives 0.
INSTANTIATE_TEST_SUITE_P(Steps, SceneListStepTest,
                         ::testing::Values(Step{"PreviousFromTheFirstOfThree", 3, 0, false, 2},
                                           Step{"NextFromTheLastOfThree", 3, 2, true, 0},
                                           Step{"NextFromBuildIndexFiveWithTwo", 2, 5, true, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SceneListTest, TheListTakesTheActiveBuildIndexAndLoadsNothingElse) {
    Kardel::SceneManager* list = List(kEntries);
    EXPECT_EQ(list->currentScene, engine::SceneManager::GetActiveScene()->buildIndex);
    EXPECT_EQ(list->listAtCreation(), kEntries);
    list->currentScene = 1;
    // -1 and 3 lie just outside the valid 0 to 2; a refused id must leave currentScene as it was.
    for (int id : {-1, 3, 99}) list->LoadScene(id);
    EXPECT_EQ(list->currentScene, 1);

    // Entries changed after creation are not loaded: the list was taken then.
    list->sceneNames = {"Elsewhere"};
    list->RpcLoadScene("Elsewhere");
    Frames();
    EXPECT_TRUE(built.empty());
    list->RpcLoadScene(kEntries[2]);
    Frames();
    EXPECT_EQ(built, (std::vector<std::string>{kEntries[2]}));

    Kardel::SceneManager* empty = List({});
    // With no entries there is nothing to wrap by, so stepping either way keeps the index.
    empty->currentScene = 4;
    empty->NextScene();
    empty->PreviousScene();
    EXPECT_EQ(empty->currentScene, 4);

    // The % of C++ keeps the sign, -7 % 3 being -1, so a negative remainder has to be raised by
    // the divisor, here to 2. A divisor of 0 gives back the number itself.
    EXPECT_EQ(Kardel::SceneManager::mod(-1, 3), 2);
    EXPECT_EQ(Kardel::SceneManager::mod(6, 2), 0);
    EXPECT_EQ(Kardel::SceneManager::mod(-7, 3), 2);
    EXPECT_EQ(Kardel::SceneManager::mod(4, 0), 4);
}

TEST_F(SceneListTest, ASecondClientAndALaterJoinerLoadTheMastersScene) {
    RoomClient& master = Join(RoomClient::Main());
    RoomClient& second = JoinNew();
    ASSERT_TRUE(master.LocalPlayer().isMasterClient);
    Kardel::SceneManager* list = List(kEntries);
    list->LoadScene(1);
    // Messages only, no frame yet: the server already knows the scene and the second client has
    // begun to load, while the builders are checked after the frames below.
    Pump();
    EXPECT_EQ(server->roomScene("Hall"), kEntries[1]);
    EXPECT_TRUE(second.IsLoadingScene());
    Frames();
    EXPECT_EQ(built, (std::vector<std::string>{kEntries[1], kEntries[1]})) << "the master and the second client";

    // Loaded straight in the engine and not through the list, so the room's scene stays the second
    // entry. It puts the world elsewhere, which makes the joiner's own load visible.
    engine::SceneManager::LoadScene(kEntries[0]);
    built.clear();
    RoomClient& joiner = JoinNew();
    EXPECT_TRUE(joiner.IsLoadingScene());
    Frames();
    EXPECT_EQ(built, (std::vector<std::string>{kEntries[1]}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), kEntries[1]);
}

TEST_F(SceneListTest, APeerCannotCallRpcLoadScene) {
    engine::LogCapture log;
    RoomClient& owner = JoinNew();
    RoomClient& peer = JoinNew();
    engine::GameObject* made = owner.Instantiate("Scene Switch", {}, engine::Quaternion::identity);
    ASSERT_NE(made, nullptr);
    Pump();
    // The peer calls on its own copy of the owner's object, found by the shared view ID, and the
    // owner must refuse the call. Called locally, the same method does load, as the list test
    // above shows.
    engine::NetworkView* view = peer.FindView(engine::NetworkView::Get(made)->viewID());
    ASSERT_NE(view, nullptr);
    const auto refusedBefore = owner.stats().callsRefused;
    peer.Rpc(*view, "RpcLoadScene", engine::RpcTarget::Others, std::vector<uint8_t>{'L'});
    Pump();
    Frames();
    EXPECT_EQ(owner.stats().callsRefused, refusedBefore + 1);
    EXPECT_TRUE(built.empty());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "RpcLoadScene is not remotely callable"))
        << testing::PrintToString(log.Texts());
}

} // namespace
