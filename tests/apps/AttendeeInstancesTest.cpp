// Three application instances on one room server of the test's own: two in
// the lobby (one speaking a tone), one walked into the expo hall. A test
// attendee with a voice client of its own joins each room and records who it
// sees and hears there.
#include <chrono>
#include <gtest/gtest.h>

#include "apps/support/Journey.h"

namespace {

using Clock = std::chrono::steady_clock;

class AttendeeInstancesTest : public apptest::Journey {
protected:
    // Sign changes per second in what the peer heard from `actor`.
    double HeardFrequency(int actor) const {
        const auto& samples = peer->PresenceOf(actor)->heard->samples();
        int crossings = 0;
        for (size_t i = 1; i < samples.size(); ++i) crossings += (samples[i - 1] < 0) != (samples[i] < 0);
        return samples.empty() ? 0 : crossings / 2.0 * engine::kVoiceSampleRate / samples.size();
    }
};

TEST_F(AttendeeInstancesTest, TheLobbySeesAndHearsItsTwoAttendeesTheExpoHallNeither) {
    ASSERT_TRUE(Start("tone", {"--voice-tone", "440"}).started());
    ASSERT_TRUE(Start("quiet", {}).started());
    apptest::Instance& walker = Start("expo", {"--room", "EXPO_HALL"});
    ASSERT_TRUE(walker.started());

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

    // In the expo hall only the attendee who walked there. It arrives at the
    // hall's entrance, inside the hall's areas: once their zones are on (5 s
    // after the hall is built) it is in an area's network room.
    peer->Leave();
    peer.reset();
    ServeUntil([&] { return walker.log().find("Room Joined EXPO_HALL_AREA") != std::string::npos; }, 20);
    const std::string hall = walker.LastJoinedRoom();
    ASSERT_EQ(hall.rfind("EXPO_HALL", 0), 0u) << walker.log();
    PeerJoins(hall);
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
