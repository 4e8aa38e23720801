// Three application instances on one room server of the test's own: two in
// the lobby (one speaking a tone), one walked into the expo hall. A test
// attendee with a voice client of its own joins each room and records who it
// sees and hears there.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

#include "apps/support/AppProcess.h"
#include "engine/core/World.h"
#include "engine/net/RoomServer.h"
#include "multiplayer/support/VoicePeer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One instance of the application on a data folder of its own, ended with
// SIGTERM (or killed when the test stops early).
class Instance : public apptest::AppProcess {
public:
    Instance(const fs::path& folder, const std::string& name, std::vector<std::string> args)
        : AppProcess(folder, name, std::move(args), MadeFolder(folder / name)) {}
    bool running() { return !Exited(); }
    // Stops it and returns its exit status (-1 when it does not end in time).
    int Stop() {
        if (Exited()) return status();
        Terminate();
        return Wait(20000);
    }

private:
    static fs::path MadeFolder(const fs::path& path) {
        fs::create_directories(path);
        return path;
    }
};

class AttendeeInstancesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("vq-instances-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        engine::World::Reset();
        server = engine::RoomServer::CreateEnet("127.0.0.1", 0);
        ASSERT_TRUE(server && server->Start());
        address = "127.0.0.1:" + std::to_string(server->port());
    }
    void TearDown() override {
        peer.reset();
        instances.clear();
        server.reset();
        engine::World::Reset();
        fs::remove_all(folder);
    }

    Instance& Start(const std::string& name, std::vector<std::string> args) {
        args.insert(args.end(), {"--server", address, "--fps", "0"});
        instances.push_back(std::make_unique<Instance>(folder, name, std::move(args)));
        return *instances.back();
    }
    std::string Logs() const {
        std::string all;
        for (const auto& i : instances) all += i->log() + "\n----\n";
        return all;
    }

    // The peer, the server and the instances' packets on the loopback until
    // `done`, at most `seconds`.
    bool ServeUntil(const std::function<bool()>& done, double seconds = 60) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            if (peer) {
                peer->Service();
                peer->Flush();
            }
            if (done()) return true;
            for (const auto& i : instances)
                if (!i->running()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    void PeerJoins(const std::string& room) {
        peer = std::make_unique<mptest::VoicePeer>(nullptr);
        peer->room.settings().serverAddress = "127.0.0.1";
        peer->room.settings().port = server->port();
        peer->Join(room, "ZEFA");
        ASSERT_TRUE(ServeUntil([&] { return peer->room.InRoom(); })) << Logs();
        peer->MakePresence();
    }
    // The networked players of the others in the peer's room.
    size_t OthersPlayers() const {
        size_t n = 0;
        for (engine::NetworkView* v : peer->room.views())
            if (!v->IsMine() && v->gameObject()->name.find("HumanoidPlayer") != std::string::npos) ++n;
        return n;
    }
    // Sign changes per second in what the peer heard from `actor`.
    double HeardFrequency(int actor) const {
        const auto& samples = peer->PresenceOf(actor)->heard->samples();
        int crossings = 0;
        for (size_t i = 1; i < samples.size(); ++i) crossings += (samples[i - 1] < 0) != (samples[i] < 0);
        return samples.empty() ? 0 : crossings / 2.0 * engine::kVoiceSampleRate / samples.size();
    }

    fs::path folder;
    std::unique_ptr<engine::RoomServer> server;
    std::string address;
    std::vector<std::unique_ptr<Instance>> instances;
    std::unique_ptr<mptest::VoicePeer> peer;
};

TEST_F(AttendeeInstancesTest, TheLobbySeesAndHearsItsTwoAttendeesTheExpoHallNeither) {
    ASSERT_TRUE(Start("tone", {"--voice-tone", "440"}).started());
    ASSERT_TRUE(Start("quiet", {}).started());
    ASSERT_TRUE(Start("expo", {"--room", "EXPO_HALL"}).started());

    PeerJoins("LOBBY");
    ASSERT_TRUE(ServeUntil([&] { return peer->Presences().size() == 2 && OthersPlayers() == 2; }))
        << peer->Presences().size() << " presence copies, " << OthersPlayers() << " players\n"
        << Logs();
    // One of the two speaks: its copy's speaker shows it and the tone is heard;
    // the other is silent.
    int toneActor = 0;
    ASSERT_TRUE(ServeUntil([&] {
        for (auto [actor, presence] : peer->Presences())
            if (presence->heard && presence->heard->samples().size() >= engine::kVoiceSampleRate / 2 &&
                presence->GetComponent<engine::VoiceSpeaker>()->isSpeaking())
                toneActor = actor;
        return toneActor != 0;
    })) << Logs();
    EXPECT_NEAR(HeardFrequency(toneActor), 440.0, 20.0);
    // At the pace of a microphone, though its frames run ahead of real time.
    const size_t before = peer->HeardFrom(toneActor);
    const auto from = Clock::now();
    ServeUntil([] { return false; }, 2);
    const double seconds = std::chrono::duration<double>(Clock::now() - from).count();
    EXPECT_LT(peer->HeardFrom(toneActor) - before, (seconds + 0.5) * engine::kVoiceSampleRate);
    for (auto [actor, presence] : peer->Presences()) {
        if (actor != toneActor) {
            EXPECT_EQ(peer->HeardFrom(actor), 0u) << "the quiet attendee";
        }
    }

    // In the expo hall only the attendee who walked there.
    peer->Leave();
    peer.reset();
    PeerJoins("EXPO_HALL");
    ASSERT_TRUE(ServeUntil([&] { return peer->Presences().size() == 1 && OthersPlayers() == 1; })) << Logs();
    // A while longer: no lobby attendee shows up, nothing is heard.
    ServeUntil([] { return false; }, 2);
    EXPECT_EQ(peer->Presences().size(), 1u);
    EXPECT_EQ(OthersPlayers(), 1u);
    for (auto [actor, presence] : peer->Presences()) EXPECT_EQ(peer->HeardFrom(actor), 0u);

    for (const auto& i : instances) EXPECT_EQ(i->Stop(), 0) << i->log();
    // The tone is held to real time, so nothing went over the server's rates.
    EXPECT_EQ(server->stats().rateLimited, 0u) << Logs();
}

} // namespace
