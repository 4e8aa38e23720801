// The room's scene: the master client's synced load goes to the members and
// later joiners, who load it unless it is active; what arrives during a load
// waits for it.
#include <gtest/gtest.h>
#include <map>

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "support/NetFixture.h"

using namespace engine;

namespace {

class RoomSceneTest : public nettest::NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        for (const char* name : {"Hall A", "Hall B"})
            SceneManager::RegisterScene(name, [this, name](Scene&) { ++builds[name]; });
        SceneManager::LoadScene("Hall A"); // outside a frame: at once
        builds.clear();
    }
    // Frames until no client waits for a load (at most a second).
    void FinishLoads() {
        for (int i = 0; i < 60; ++i) {
            bool loading = false;
            for (auto& c : clients) loading = loading || c->IsLoadingScene();
            if (!loading) break;
            Application::RunFrame(1.0f / 60.0f);
            Pump();
        }
    }
    static std::string Active() { return SceneManager::GetActiveScene()->name(); }

    std::map<std::string, int> builds;
};

TEST_F(RoomSceneTest, TheMastersLoadReachesMembersAndLaterJoiners) {
    auto& master = Joined("Hall");
    auto& member = Joined("Hall");
    master.SetSceneSync(true);
    ASSERT_TRUE(master.LoadRoomScene("Hall B"));
    EXPECT_TRUE(master.IsLoadingScene());
    Pump();
    EXPECT_EQ(server->roomScene("Hall"), "Hall B");
    EXPECT_TRUE(member.IsLoadingScene()) << "Hall A is still active here";
    EXPECT_EQ(member.CurrentRoom()->scene, "Hall B");
    FinishLoads();
    EXPECT_EQ(builds["Hall B"], 2) << "the master and the member";
    EXPECT_EQ(Active(), "Hall B");

    // A joiner with another scene active loads the room's.
    SceneManager::LoadScene("Hall A");
    auto& joiner = Joined("Hall");
    EXPECT_EQ(joiner.CurrentRoom()->scene, "Hall B");
    FinishLoads();
    EXPECT_EQ(builds["Hall B"], 3);
    // One with it active already does not load it again.
    auto& another = Joined("Hall");
    EXPECT_FALSE(another.IsLoadingScene());
    FinishLoads();
    EXPECT_EQ(builds["Hall B"], 3);
}

TEST_F(RoomSceneTest, OnlyTheMasterWithSyncOnLoadsForTheRoom) {
    auto& master = Joined("Hall");
    auto& member = Joined("Hall");
    // Sync off: a plain local load.
    ASSERT_TRUE(master.LoadRoomScene("Hall B"));
    Pump();
    EXPECT_EQ(server->roomScene("Hall"), "");
    EXPECT_FALSE(member.IsLoadingScene());
    FinishLoads();
    EXPECT_EQ(builds["Hall B"], 1);

    // A member with sync on loads only for itself.
    member.SetSceneSync(true);
    ASSERT_TRUE(member.LoadRoomScene("Hall A"));
    Pump();
    EXPECT_EQ(server->roomScene("Hall"), "");
    EXPECT_FALSE(master.IsLoadingScene());
    EXPECT_EQ(master.CurrentRoom()->scene, "");
    FinishLoads();
    EXPECT_EQ(builds["Hall A"], 1);
}

TEST_F(RoomSceneTest, NamesThatAreNotScenesHereAreNotLoaded) {
    LogCapture log;
    auto& master = Joined("Hall");
    master.SetSceneSync(true);
    EXPECT_FALSE(master.LoadRoomScene("Nowhere"));
    EXPECT_FALSE(master.LoadRoomScene(""));
    EXPECT_FALSE(master.IsLoadingScene());
    Pump();
    EXPECT_EQ(server->roomScene("Hall"), "");
    EXPECT_TRUE(log.Contains(LogType::Error, "Room: no scene named 'Nowhere' to load"));
}

TEST_F(RoomSceneTest, AMasterNamingASceneThisBuildLacksLoadsNothing) {
    LogCapture log;
    // A master of another build, speaking the frames directly.
    auto link = network.CreateClient();
    link->Connect();
    Pump();
    for (const net::ClientMessage& m : {net::ClientMessage(net::Hello{net::kProtocolVersion, "1"}),
                                        net::ClientMessage(net::JoinRoom{"Hall", "", true, 0, 3}),
                                        net::ClientMessage(net::SetRoomScene{"Their Hall"})}) {
        link->Send(net::ChannelOf(m), net::Encode(m));
        link->Flush();
        Pump();
    }
    ASSERT_EQ(server->roomScene("Hall"), "Their Hall");
    auto& joiner = Joined("Hall");
    EXPECT_EQ(joiner.CurrentRoom()->scene, "Their Hall");
    EXPECT_FALSE(joiner.IsLoadingScene());
    EXPECT_EQ(Active(), "Hall A");
    EXPECT_TRUE(log.Contains(LogType::Warning, "Room: the room's scene 'Their Hall' is not a scene here; not loaded"));
}

TEST_F(RoomSceneTest, ObjectsArrivingDuringALoadAreMadeInTheLoadedScene) {
    auto& master = Joined("Hall");
    master.SetSceneSync(true);
    ASSERT_TRUE(master.LoadRoomScene("Hall B"));
    FinishLoads();
    GameObject* made = master.Instantiate("Avatar", {}, Quaternion::identity);
    ASSERT_NE(made, nullptr);
    const int view = NetworkView::Get(made)->viewID();
    Pump();

    // The joiner gets the scene, then the cached object: it waits for the load.
    SceneManager::LoadScene("Hall A");
    auto& joiner = Joined("Hall");
    EXPECT_TRUE(joiner.IsLoadingScene());
    EXPECT_EQ(joiner.FindView(view), nullptr);
    FinishLoads();
    Pump();
    Application::RunFrame(1.0f / 60.0f);
    ASSERT_NE(joiner.FindView(view), nullptr) << "made after the load, not destroyed by it";
    EXPECT_EQ(joiner.FindView(view)->gameObject()->scene(), SceneManager::GetActiveScene());
}

} // namespace
