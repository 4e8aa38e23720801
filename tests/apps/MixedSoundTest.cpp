// What an attendee hears, as SDL's disk audio driver writes the mixed output
// to a file: another attendee's tone, louder near and softer far as the voice
// roll-off says, and nothing of a voice group the listener is not in.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <thread>
#include <unistd.h>

#include "apps/support/AppProcess.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/RoomServer.h"
#include "multiplayer/support/VoicePeer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRate = 48000; // the output: float stereo
constexpr double kAppTone = 440, kPeerTone = 660;

// The level of `hz` in the left channel of [from, to) seconds of the output:
// a sine of amplitude A reads A.
double Level(const fs::path& raw, double from, double to, double hz) {
    std::ifstream in(raw, std::ios::binary);
    const auto first = static_cast<std::streamoff>(from * kRate) * 2 * 4;
    const auto frames = static_cast<size_t>((to - from) * kRate);
    std::vector<float> samples(frames * 2);
    in.seekg(first);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 4));
    const size_t got = static_cast<size_t>(in.gcount()) / 8;
    if (got < frames / 2) return -1;
    double re = 0, im = 0;
    for (size_t i = 0; i < got; ++i) {
        const double angle = 2 * std::numbers::pi * hz * static_cast<double>(i) / kRate;
        re += samples[2 * i] * std::cos(angle);
        im -= samples[2 * i] * std::sin(angle);
    }
    return 2 * std::hypot(re, im) / static_cast<double>(got);
}

class MixedSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("vq-sound-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        engine::World::Reset();
        server = engine::RoomServer::CreateEnet("127.0.0.1", 0);
        ASSERT_TRUE(server && server->Start());
    }
    void TearDown() override {
        peer.reset();
        listener.reset();
        speaker.reset();
        server.reset();
        engine::World::Reset();
        fs::remove_all(folder);
    }
    std::unique_ptr<apptest::AppProcess> Start(const std::string& name, std::vector<std::string> args,
                                               std::vector<std::string> env = {}) {
        fs::create_directories(folder / name);
        args.insert(args.end(), {"--fps", "0", "--server", "127.0.0.1:" + std::to_string(server->port())});
        return std::make_unique<apptest::AppProcess>(folder, name, std::move(args), folder / name, std::move(env));
    }
    // The peer speaking its tone in real time, with the server's traffic, until
    // `done` or `seconds` have passed.
    bool ServeUntil(const std::function<bool()>& done, double seconds) {
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        auto last = Clock::now();
        while (Clock::now() < end) {
            peer->Service();
            const auto now = Clock::now();
            if (speaking) peer->Speak(std::chrono::duration<double>(now - last).count());
            last = now;
            peer->Flush();
            if (done()) return true;
            if (listener->Exited() || speaker->Exited()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // Seconds of output written so far.
    double Written() const {
        std::error_code ec;
        const auto bytes = fs::file_size(raw, ec);
        return ec ? 0.0 : static_cast<double>(bytes) / (kRate * 2 * 4);
    }
    // Plays on for `seconds` and gives the span of output written meanwhile,
    // less the first half second the change takes to be heard.
    std::pair<double, double> Listen(double seconds) {
        const double from = Written() + 0.5;
        ServeUntil([] { return false; }, seconds);
        return {from, Written()};
    }
    std::string Logs() const { return listener->log() + "\n----\n" + speaker->log(); }

    fs::path folder, raw;
    std::unique_ptr<engine::RoomServer> server;
    std::unique_ptr<apptest::AppProcess> listener, speaker;
    std::unique_ptr<mptest::VoicePeer> peer;
    bool speaking = false;
};

TEST_F(MixedSoundTest, AnotherAttendeesToneIsHeardByDistanceAndNotFromAnotherGroup) {
    raw = folder / "heard.raw";
    listener = Start("listener", {"--headless"}, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + raw.string()});
    speaker = Start("speaker", {"--voice-tone", std::to_string(static_cast<int>(kAppTone))});
    ASSERT_TRUE(listener->started() && speaker->started());
    ASSERT_FALSE(listener->WaitForLog("Sound: playing through disk").empty()) << listener->log();

    peer = std::make_unique<mptest::VoicePeer>(nullptr);
    peer->room.settings().serverAddress = "127.0.0.1";
    peer->room.settings().port = server->port();
    peer->Join("LOBBY", "ZEFA");
    ASSERT_TRUE(ServeUntil([&] { return peer->room.InRoom(); }, 60)) << Logs();
    peer->MakePresence(engine::Vector3(0, -100, 0)); // far off while the speaker is found
    peer->SetTone(kPeerTone);
    // The two attendees' presences; the one whose voice the peer hears is the speaker.
    int listenerActor = 0;
    ASSERT_TRUE(ServeUntil(
        [&] {
            if (peer->Presences().size() != 2) return false;
            for (auto [actor, presence] : peer->Presences())
                if (peer->HeardFrom(actor) > 0) {
                    for (auto [other, p] : peer->Presences())
                        if (other != actor) listenerActor = other;
                }
            return listenerActor != 0;
        },
        60))
        << Logs();

    // The speaking attendee, wherever it stands in the lobby, is heard.
    auto [toneFrom, toneTo] = Listen(3);
    const double appTone = Level(raw, toneFrom, toneTo, kAppTone);
    EXPECT_GT(appTone, 0.02) << "the other attendee's tone in the mix\n" << Logs();
    EXPECT_LT(Level(raw, toneFrom, toneTo, kPeerTone), 0.005) << "the peer is silent yet";

    // The peer speaks beside the listener, then across the room: linear
    // roll-off to nothing at 3 m, so 0.5 m and 2.5 m away differ fivefold.
    const engine::Vector3 at = peer->PresenceOf(listenerActor)->transform()->position();
    speaking = true;
    peer->MoveTo(at + engine::Vector3(0.5f, 0, 0));
    auto [nearFrom, nearTo] = Listen(3);
    peer->MoveTo(at + engine::Vector3(2.5f, 0, 0));
    auto [farFrom, farTo] = Listen(3);
    const double nearLevel = Level(raw, nearFrom, nearTo, kPeerTone);
    const double farLevel = Level(raw, farFrom, farTo, kPeerTone);
    EXPECT_GT(nearLevel, 0.2) << Logs();
    EXPECT_GT(farLevel, 0.01) << Logs();
    EXPECT_NEAR(nearLevel / farLevel, 5.0, 1.5) << "near " << nearLevel << ", far " << farLevel << "\n" << Logs();

    // Close by, but speaking to a group the listener does not hear.
    peer->MoveTo(at + engine::Vector3(0.5f, 0, 0));
    peer->SetTransmitGroup(42);
    auto [groupFrom, groupTo] = Listen(3);
    EXPECT_LT(Level(raw, groupFrom, groupTo, kPeerTone), 0.005) << Logs();
    EXPECT_GT(Level(raw, groupFrom, groupTo, kAppTone), 0.02) << "the speaker still is";

    listener->Terminate();
    speaker->Terminate();
    EXPECT_EQ(listener->Wait(20000), 0) << listener->log();
    EXPECT_EQ(speaker->Wait(20000), 0) << speaker->log();
}

} // namespace
