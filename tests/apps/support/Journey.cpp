/*
 * Runs a room server inside the test process, with application instances as children pointed at
 * its address and an optional peer driven by hand. SetUp() has to come first, because Start() and
 * PeerJoins() use the address and port it settles. The peer is serviced in ServeUntil(), so waits
 * for what it receives go through that loop.
 */
#include "apps/support/Journey.h"

#include <chrono>
#include <thread>
#include <unistd.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/net/NetworkView.h"

namespace apptest {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
fs::path MadeFolder(const fs::path& path) {
    fs::create_directories(path);
    return path;
}
} // namespace

Instance::Instance(const fs::path& folder, const std::string& name, std::vector<std::string> args,
                   std::vector<std::string> env)
    : AppProcess(folder, name, std::move(args), MadeFolder(folder / name), std::move(env)) {}

int Instance::Stop() {
    if (Exited()) return status();
    Terminate();
    return Wait(20000);
}

void Journey::SetUp() {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The process id and test name keep tests running in parallel out of each other's folders.
    folder = fs::temp_directory_path() / ("vq-journey-" + std::to_string(::getpid()) + "-" + test);
    fs::remove_all(folder);
    fs::create_directories(folder);
    engine::World::Reset();
    server = engine::RoomServer::CreateEnet("127.0.0.1", 0);
    ASSERT_TRUE(server && server->Start());
    // The server is asked for port 0, so the real port is read back only after it has started.
    address = "127.0.0.1:" + std::to_string(server->port());
}

void Journey::TearDown() {
    // The peer and the instances go before the server they are connected to, and the folder goes
    // last, once no instance writes there.
    peer.reset();
    instances.clear();
    server.reset();
    engine::World::Reset();
    fs::remove_all(folder);
}

Instance& Journey::Start(const std::string& name, std::vector<std::string> args, std::vector<std::string> env) {
    // In front: the last of a repeated option counts.
    args.insert(args.begin(), {"--server", address, "--fps", "0"});
    // Instances are held by pointer, so a reference returned earlier stays valid when the vector
    // grows.
    instances.push_back(std::make_unique<Instance>(folder, name, std::move(args), std::move(env)));
    return *instances.back();
}

std::string Journey::Logs() const {
    std::string all;
    for (const auto& i : instances) {
        all += i->log();
        if (i->Exited()) all += "(exited with status " + std::to_string(i->status()) + ")\n";
        all += "----\n";
    }
    return all;
}

bool Journey::ServeUntil(const std::function<bool()>& done, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        if (peer) {
            peer->Service();
            peer->Flush();
        }
        // The condition is tested before the instances, so it still counts as met in the round in
        // which one of them ends.
        if (done()) return true;
        for (const auto& i : instances)
            if (!i->running()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

void Journey::PeerJoins(const std::string& room) {
    peer = std::make_unique<mptest::VoicePeer>(nullptr);
    peer->room.settings().serverAddress = "127.0.0.1";
    peer->room.settings().port = server->port();
    peer->Join(room, "ZEFA");
    ASSERT_TRUE(ServeUntil([&] { return peer->room.InRoom(); })) << Logs();
    // The presence is made only once the peer is in the room; a failed join has already returned
    // above.
    peer->MakePresence();
}

size_t Journey::OthersPlayers() const {
    size_t n = 0;
    for (engine::NetworkView* v : peer->room.views())
        if (!v->IsMine() && v->gameObject()->name.find("HumanoidPlayer") != std::string::npos) ++n;
    return n;
}

} // namespace apptest
