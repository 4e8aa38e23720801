#include "apps/support/VenueJourney.h"

#include <chrono>
#include <cmath>
#include <thread>
#include <unistd.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace apptest {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void VenueJourney::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = fs::temp_directory_path() / ("vq-journey-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    engine::World::Reset();
    server = engine::RoomServer::CreateEnet("127.0.0.1", 0);
    ASSERT_TRUE(server && server->Start());
    address = "127.0.0.1:" + std::to_string(server->port());
}

void VenueJourney::TearDown() {
    peer.reset();
    instances.clear();
    server.reset();
    engine::World::Reset();
    fs::remove_all(folder);
}

AppProcess& VenueJourney::Start(const std::string& name, std::vector<std::string> args) {
    args.insert(args.end(), {"--server", address, "--fps", "0"});
    fs::create_directories(folder / name);
    instances.push_back(std::make_unique<AppProcess>(folder, name, std::move(args), folder / name));
    return *instances.back();
}

std::string VenueJourney::Logs() {
    std::string all;
    for (const auto& i : instances) {
        all += i->log();
        if (i->Exited()) all += "(exited with status " + std::to_string(i->status()) + ")\n";
        all += "----\n";
    }
    return all;
}

bool VenueJourney::ServeUntil(const std::function<bool()>& done, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        if (peer) {
            peer->Service();
            peer->Flush();
        }
        if (done()) return true;
        for (const auto& i : instances)
            if (i->Exited()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

void VenueJourney::PeerJoins(const std::string& room) {
    peer = std::make_unique<mptest::VoicePeer>(nullptr);
    peer->room.settings().serverAddress = "127.0.0.1";
    peer->room.settings().port = server->port();
    peer->Join(room, "ZEFA");
    ASSERT_TRUE(ServeUntil([&] { return peer->room.InRoom(); })) << Logs();
    peer->MakePresence();
}

std::vector<engine::Vector3> VenueJourney::OthersSeenAt() const {
    std::vector<engine::Vector3> at;
    if (!peer) return at;
    for (auto [actor, presence] : peer->Presences()) at.push_back(presence->transform()->position());
    return at;
}

void VenueJourney::StopAll() {
    for (const auto& i : instances) {
        if (!i->Exited()) i->Terminate();
        EXPECT_EQ(i->Wait(20000), 0) << i->log();
    }
}

float FloorDistance(const engine::Vector3& a, const engine::Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

} // namespace apptest
