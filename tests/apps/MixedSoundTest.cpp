// What an attendee hears, as SDL's disk audio driver writes the mixed output
// to a file: another attendee's tone, louder near and softer far as the voice
// roll-off says, and nothing of an attendee in another room's voice group.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "apps/support/Journey.h"
#include "apps/support/MixedOutput.h"
#include "engine/core/Transform.h"

namespace {

namespace fs = std::filesystem;

constexpr double kAppTone = 440, kOtherTone = 660;

class MixedSoundTest : public apptest::Journey {
protected:
    double Written() const { return heard.Written(); }

    apptest::MixedOutput heard;
};

TEST_F(MixedSoundTest, AnotherAttendeesToneIsHeardByDistanceAndNothingFromAnotherRoom) {
    heard = apptest::MixedOutput(folder / "heard.raw");
    // The speaker stands beside the listener where both arrive, walks ahead
    // with W held for a second, and back with S. Near is heard once it is back,
    // so a voice that reached the listener late on a loaded machine still counts.
    const fs::path walk = folder / "walk.json";
    std::ofstream(walk) << R"({"steps": [{"at": 16, "keys": {"w": true}}, {"at": 17, "keys": {"w": false}},)"
                           R"( {"at": 22, "keys": {"s": true}}, {"at": 23, "keys": {"s": false}}]})";
    apptest::Instance& listener = Start("listener", {"--headless", "--fps", "60"}, {heard.Driver(), heard.File()});
    apptest::Instance& speaker =
        Start("speaker", {"--fps", "60", "--voice-tone", std::to_string(static_cast<int>(kAppTone)), "--input-script",
                          walk.string()});
    apptest::Instance& elsewhere =
        Start("elsewhere", {"--room", "EXPO_HALL", "--voice-tone", std::to_string(static_cast<int>(kOtherTone))});
    ASSERT_TRUE(listener.started() && speaker.started() && elsewhere.started());
    ASSERT_FALSE(listener.WaitForLog("Sound: playing through disk").empty()) << listener.log();

    // The test attendee watches where the two lobby attendees stand, from far below.
    ASSERT_NO_FATAL_FAILURE(PeerJoins("LOBBY", engine::Vector3(0, -100, 0)));
    int speakerActor = 0, listenerActor = 0;
    ASSERT_TRUE(ServeUntil(
        [&] {
            if (peer->Presences().size() != 2) return false;
            for (auto [actor, presence] : peer->Presences())
                (peer->HeardFrom(actor) > 0 ? speakerActor : listenerActor) = actor;
            return speakerActor != 0 && listenerActor != 0 && speakerActor != listenerActor;
        },
        60))
        << Logs();
    // Their distance against the output's clock, until the walk back is long over: it ends 7 s after the walk
    // ahead began, on the speaker's clock, which a loaded machine may start well after the listener's.
    std::vector<std::pair<double, float>> distances;
    double walkedAt = -1;
    ServeUntil(
        [&] {
            const engine::Vector3 a = peer->PresenceOf(speakerActor)->transform()->position();
            const engine::Vector3 b = peer->PresenceOf(listenerActor)->transform()->position();
            distances.emplace_back(Written(), engine::Vector3::Distance(a, b));
            if (walkedAt < 0 && distances.back().second > distances.front().second + 0.1f) walkedAt = Written();
            return walkedAt >= 0 && Written() > walkedAt + 10;
        },
        90);
    ASSERT_FALSE(distances.empty());
    // Spans where the distance held still (within 2 cm) for at least 1.5 s. Each is heard over its last second but
    // half a second, clear of what the change takes to reach the output.
    struct Still {
        double from, to;
        float distance;
    };
    std::vector<Still> spans;
    for (const auto& [at, d] : distances) {
        if (spans.empty() || std::fabs(d - spans.back().distance) > 0.02f) spans.push_back({at, at, d});
        spans.back().to = at;
    }
    std::erase_if(spans, [](const Still& s) { return s.to - s.from < 1.5; });
    ASSERT_GE(spans.size(), 2u) << Logs();
    // Far: where the walk ahead ended; near: where the walk back ended.
    const auto farthest = std::max_element(spans.begin(), spans.end(),
                                           [](const Still& a, const Still& b) { return a.distance < b.distance; });
    const Still far = *farthest, near = spans.back();
    const double nearAt = near.to - 1.5, farAt = far.to - 1.5;
    const float nearDistance = near.distance, farDistance = far.distance;
    // On failure: the spans and the tone second by second.
    std::string timeline = "spans:";
    for (const Still& span : spans)
        timeline += " [" + std::to_string(span.from) + ", " + std::to_string(span.to) + "] " +
                    std::to_string(span.distance) + " m;";
    timeline += "\ntone by second:";
    for (int t = 0; t + 1 <= static_cast<int>(Written()); ++t)
        timeline += " " + std::to_string(heard.Level(t, t + 1, kAppTone, 0.75)).substr(0, 4);
    ASSERT_NE(farthest, spans.end() - 1) << "the speaker walked back\n" << timeline << "\n" << Logs();
    ASSERT_GT(farDistance, nearDistance + 0.5f) << "the speaker walked away\n" << timeline << "\n" << Logs();
    ASSERT_LT(farDistance, 3.0f) << "and stayed in voice range";
    // The tone (amplitude 0.5) at the voice roll-off's gain: linear to nothing at 3 m.
    auto expected = [](float d) { return 0.5 * (3.0 - d) / 3.0; };
    // The upper quartile of the blocks: a frame the listener ran late leaves silence, never a louder tone.
    const double nearLevel = heard.Level(nearAt, nearAt + 1.0, kAppTone, 0.75);
    const double farLevel = heard.Level(farAt, farAt + 1.0, kAppTone, 0.75);
    EXPECT_NEAR(nearLevel, expected(nearDistance), 0.06) << nearDistance << " m\n" << timeline << "\n" << Logs();
    EXPECT_NEAR(farLevel, expected(farDistance), 0.06) << farDistance << " m\n" << timeline << "\n" << Logs();
    EXPECT_GT(nearLevel, farLevel + 0.05) << timeline;
    // The attendee in the expo hall speaks all along, and none of it is here.
    EXPECT_LT(heard.Level(1.0, Written(), kOtherTone), 0.005);
    EXPECT_FALSE(elsewhere.log().find("Room Joined EXPO_HALL") == std::string::npos) << elsewhere.log();

    for (apptest::Instance* app : {&listener, &speaker, &elsewhere}) EXPECT_EQ(app->Stop(), 0) << app->log();
}

} // namespace
