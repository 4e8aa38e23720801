// The attendee walks the main scene's avatar with the sample input script while
// another attendee, a room client of the test's own in the same lobby room,
// watches the presence that follows the walker's head.
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "apps/support/AppProcess.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"
#include "engine/net/RoomClient.h"
#include "engine/net/RoomServer.h"

namespace {

namespace fs = std::filesystem;

// The watching attendee: it joins the lobby room and keeps, for each presence
// copy of another actor, where it was first seen and how far it got from there.
class WatchingPeer {
public:
    WatchingPeer(uint16_t port) {
        room.SetManualTicks(false);
        room.settings().serverAddress = "127.0.0.1";
        room.settings().port = port;
        // The presence template's views as the application makes them: the
        // root's transform, then its hand collider's.
        presence_ = engine::GameObject::CreateTemplate("IxoPlayer");
        presence_->AddComponent<engine::NetworkView>()->AddObserved(presence_->AddComponent<engine::TransformSync>());
        engine::GameObject* hand = engine::GameObject::CreateTemplate("IxoPlayerHandCollider");
        hand->transform()->SetParent(presence_->transform(), false);
        hand->AddComponent<engine::NetworkView>()->AddObserved(hand->AddComponent<engine::TransformSync>());
        player_ = engine::GameObject::CreateTemplate("HumanoidPlayer");
        player_->AddComponent<engine::NetworkView>();
        room.SetTemplateProvider([this](std::string_view name) -> engine::GameObject* {
            if (name == "IxoPlayer") return presence_;
            if (name == "HumanoidPlayer") return player_;
            return nullptr;
        });
        room.ConnectUsingSettings();
    }

    void Service() {
        room.Service();
        if (!joinAsked_ && room.IsConnectedAndReady() && !room.InRoom()) {
            room.JoinOrCreateRoom("LOBBY", {}, "ZEFA");
            joinAsked_ = true;
        }
        for (engine::NetworkView* view : room.views()) {
            if (view->IsMine() || view->transform()->parent()) continue; // hand colliders ride along
            if (!view->GetComponent<engine::TransformSync>()) continue;
            const engine::Vector3 at = view->transform()->position();
            auto [seen, added] = seen_.try_emplace(view->viewID(), Track{at, at, 0.0f});
            Track& track = seen->second;
            track.last = at;
            track.farthest = std::max(track.farthest, engine::Vector3::Distance(track.first, at));
        }
    }

    float FarthestMove() const {
        float most = 0.0f;
        for (const auto& [id, track] : seen_) most = std::max(most, track.farthest);
        return most;
    }
    size_t PresencesSeen() const { return seen_.size(); }
    std::string Describe() const {
        std::ostringstream out;
        for (const auto& [id, track] : seen_)
            out << "view " << id << ": first (" << track.first.x << ", " << track.first.y << ", " << track.first.z
                << "), last (" << track.last.x << ", " << track.last.y << ", " << track.last.z << "), farthest "
                << track.farthest << " m\n";
        return out.str();
    }

    engine::RoomClient room;

private:
    struct Track {
        engine::Vector3 first, last;
        float farthest;
    };
    engine::GameObject* presence_ = nullptr;
    engine::GameObject* player_ = nullptr;
    bool joinAsked_ = false;
    std::map<int, Track> seen_;
};

class WalkingAvatarTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("vq-walk-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "data");
        server = engine::RoomServer::CreateEnet("127.0.0.1", 0);
        ASSERT_TRUE(server && server->Start());
    }
    void TearDown() override {
        app.reset();
        fs::remove_all(folder);
    }

    // The application on its own data folder, output to files.
    bool Start(std::vector<std::string> args) {
        std::vector<std::string> all{"--fps", "0", "--server", "127.0.0.1:" + std::to_string(server->port())};
        all.insert(all.end(), args.begin(), args.end());
        app = std::make_unique<apptest::AppProcess>(folder, "walker", std::move(all), folder / "data");
        return app->started();
    }
    // Services the peer over loopback until the application exits; its status,
    // -1 when it is still running after `ms`.
    int ServiceUntilExit(WatchingPeer& peer, int ms = 90000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            peer.Service();
            if (app->Exited()) {
                peer.Service(); // the last packets sent before the exit
                return app->status();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return -1;
    }
    std::string log() const { return app->log() + app->out(); }

    fs::path folder;
    std::unique_ptr<engine::RoomServer> server;
    std::unique_ptr<apptest::AppProcess> app;
};

TEST_F(WalkingAvatarTest, TheScriptedWalkMovesTheAvatarAndAnotherAttendeeSeesIt) {
    WatchingPeer peer(server->port());
    // At 60 frames a second the script's times are the clock's: back to back,
    // its walk 1.25 s in can come before the room is joined over the network.
    ASSERT_TRUE(
        Start({"--fps", "60", "--frames", "600", "--input-script", std::string(VQ_ASSETS_DIR) + "/dev/walk.json"}));
    const int status = ServiceUntilExit(peer);
    const std::string text = log();
    ASSERT_EQ(status, 0) << text;
    // In the room before the script walks, so the peer sees the walk itself.
    const size_t joined = text.find("Room Joined LOBBY");
    ASSERT_NE(joined, std::string::npos) << text;
    // The touch held past the tap's 0.75 s walks forward.
    const size_t walked = text.find("stop->FORWARD");
    ASSERT_NE(walked, std::string::npos) << text;
    EXPECT_LT(joined, walked) << text;
    ASSERT_TRUE(peer.room.InRoom());
    EXPECT_GE(peer.PresencesSeen(), 1u) << text;
    EXPECT_GE(peer.FarthestMove(), 1.0f) << peer.Describe() << text;
}

} // namespace
