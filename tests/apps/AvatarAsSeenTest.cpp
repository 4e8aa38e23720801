// What other attendees see of an attendee's avatar: the poses a test peer in
// the same room receives from application instances on a room server of the
// test's own, and whom it sees in which room.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <set>

#include "apps/support/Journey.h"

namespace {

namespace fs = std::filesystem;

// The male body every attendee wears at start: its eyes 1.68 m above its soles.
constexpr float kEyeHeight = 1.68f;
// The lobby's floor.
constexpr float kFloor = 0.0f;
// The standing wave's right hand, from the avatar's root.
const engine::Vector3 kWave{0.192f, 1.566f, 0.243f};

class AvatarAsSeenTest : public apptest::Journey {
protected:
    // Three quick taps on the screen: forward, backward, wave.
    fs::path ThreeTaps(float at) {
        const fs::path path = folder / "three-taps.json";
        std::ofstream out(path);
        out << R"({"steps": [)";
        for (int tap = 0; tap < 3; ++tap) {
            const float down = at + 0.1f * tap;
            out << (tap ? ", " : "") << R"({"at": )" << down
                << R"(, "touches": [{"finger": 0, "phase": "began", "position": [640, 500]}]}, {"at": )" << down + 0.05f
                << R"(, "touches": [{"finger": 0, "phase": "ended"}]})";
        }
        out << "]}";
        return path;
    }
    // The first avatar of an actor in the peer's room once it has been posed `poses` times.
    const mptest::SeenAvatar* Posed(int actor, size_t poses = 15) {
        const mptest::SeenAvatar* seen = peer->AvatarOf(actor);
        return seen && seen->poses >= poses ? seen : nullptr;
    }
    // The one other actor with an announced avatar, once there is exactly one more than `known`.
    int NewActor(const std::set<int>& known) {
        for (auto [actor, player] : peer->Players())
            if (!known.count(actor) && Posed(actor)) return actor;
        return 0;
    }
};

TEST_F(AvatarAsSeenTest, AStandingAttendeeAndAWavingOne) {
    PeerJoins("LOBBY");
    ASSERT_TRUE(Start("standing", {}).started());
    int standing = 0;
    ASSERT_TRUE(ServeUntil([&] { return (standing = NewActor({})) != 0; })) << Logs();
    ASSERT_TRUE(Start("waving", {"--input-script", ThreeTaps(8.0f).string()}).started());
    int waving = 0;
    ASSERT_TRUE(ServeUntil([&] { return (waving = NewActor({standing})) != 0; })) << Logs();
    // Standing a while: the avatar has settled.
    ServeUntil([] { return false; }, 2);

    const mptest::SeenAvatar* seen = peer->AvatarOf(standing);
    ASSERT_TRUE(seen && seen->pose);
    const auto& pose = *seen->pose;
    const float head = pose.head.localPosition.y;
    std::printf("root (%.3f %.3f %.3f) head %.3f hips %.3f lf %.3f rf %.3f lh %.3f rh (%.3f %.3f %.3f)\n",
                seen->root().x, seen->root().y, seen->root().z, head, pose.hips.localPosition.y,
                seen->World(pose.leftFoot).y, seen->World(pose.rightFoot).y, pose.leftHand.localPosition.y,
                pose.rightHand.localPosition.x, pose.rightHand.localPosition.y, pose.rightHand.localPosition.z);
    EXPECT_NEAR(seen->root().y, kFloor, 0.02f) << "the root stands on the floor";
    EXPECT_NEAR(head, kEyeHeight, 0.1f) << "the head at its body's eye height";
    EXPECT_LT(pose.hips.localPosition.y, head - 0.3f);
    EXPECT_GT(pose.hips.localPosition.y, 0.7f);
    for (const auto* foot : {&pose.leftFoot, &pose.rightFoot}) {
        EXPECT_GE(seen->World(*foot).y, kFloor - 0.02f) << "not sunk in";
        EXPECT_LT(seen->World(*foot).y, kFloor + 0.15f) << "at the floor";
    }

    // The waving attendee's right hand, once its three taps are done.
    ASSERT_TRUE(ServeUntil(
        [&] {
            const mptest::SeenAvatar* w = peer->AvatarOf(waving);
            return w && w->pose && w->pose->rightHand.localPosition.y > 1.2f;
        },
        30))
        << Logs();
    ServeUntil([] { return false; }, 1);
    const auto& wave = peer->AvatarOf(waving)->pose->rightHand;
    std::printf("wave (%.3f %.3f %.3f)\n", wave.localPosition.x, wave.localPosition.y, wave.localPosition.z);
    EXPECT_LT(engine::Vector3::Distance(wave.localPosition.vector3(), kWave), 0.02f);

    for (const auto& i : instances) EXPECT_EQ(i->Stop(), 0) << i->log();
    for (auto [actor, player] : peer->Players()) EXPECT_TRUE(player->refused.empty()) << player->refused.front();
}

} // namespace

namespace {

// What one peer saw of other actors' presences and players, by view number.
struct Sightings {
    std::set<int> presences, players;
    std::optional<std::chrono::steady_clock::time_point> first;
};

Sightings SeenBy(const mptest::VoicePeer& peer) {
    Sightings seen;
    for (const mptest::Arrival& a : peer.arrivals()) {
        if (a.actor == peer.actor()) continue;
        (a.what == "IxoPlayer" ? seen.presences : seen.players).insert(a.view);
        if (!seen.first) seen.first = a.at;
    }
    return seen;
}

// The attendee walks from the lobby to the expo hall: a peer in each room.
TEST_F(AvatarAsSeenTest, AnAttendeeWalkingOnIsSeenInTheLobbyFirstThenOnceInTheExpoHall) {
    PeerJoins("LOBBY");
    mptest::VoicePeer expo(nullptr);
    expo.room.settings().serverAddress = "127.0.0.1";
    expo.room.settings().port = server->port();
    expo.Join("EXPO_HALL", "ZEFA");
    auto serveBoth = [&](const std::function<bool()>& done, double seconds) {
        return ServeUntil(
            [&] {
                expo.Service();
                expo.Flush();
                return done();
            },
            seconds);
    };
    ASSERT_TRUE(serveBoth([&] { return expo.room.InRoom(); }, 30)) << Logs();
    expo.MakePresence();

    apptest::Instance& walker = Start("walker", {"--room", "EXPO_HALL"});
    ASSERT_TRUE(walker.started());
    ASSERT_TRUE(serveBoth([&] { return expo.Presences().size() == 1; }, 60)) << Logs();
    // A while longer: a second join would show as a new presence.
    serveBoth([] { return false; }, 3);

    const Sightings lobby = SeenBy(*peer), hall = SeenBy(expo);
    EXPECT_EQ(lobby.presences.size(), 1u) << "seen in the lobby";
    EXPECT_EQ(hall.presences.size(), 1u) << "one presence in the expo hall, made once";
    EXPECT_EQ(hall.players.size(), 1u) << "one networked player";
    ASSERT_TRUE(lobby.first && hall.first);
    EXPECT_LT(*lobby.first, *hall.first) << "the lobby first";
    EXPECT_TRUE(peer->Presences().empty()) << "gone from the lobby";
    // Standing at the hall's entrance it is in one of the hall's areas, whose
    // network room it may go on to once the area zones are on.
    const std::string log = walker.log();
    size_t joins = 0;
    for (size_t at = log.find("Room Joined EXPO_HALL\n"); at != std::string::npos;
         at = log.find("Room Joined EXPO_HALL\n", at + 1))
        ++joins;
    EXPECT_EQ(joins, 1u) << log;
    EXPECT_EQ(walker.Stop(), 0) << log;
}

} // namespace
