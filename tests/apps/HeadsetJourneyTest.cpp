// An attendee in a headset in the lobby, driven by the simulated headset
// runtime's script: the option button brings the VR menu up before the head,
// the stick shows a hand's teleport arc and the trigger sends the avatar along
// it; another attendee in the lobby sees it arrive there. A room change in the
// headset shows the loading box until the room is built, and no phone HUD.
// With hand tracking reported by the runtime, the hands follow the tracked
// hands, not controllers.
// The lobby's panel rides with the head; the menu's gaze button clicks once
// gazed at for its dwell, and its finger button once per press, not again
// within its cooldown. With tracked hands, a pinch takes a ball another
// attendee put before the wearer, and that attendee sees where it is carried.
#include <fstream>
#include <regex>

#include "apps/support/VenueJourney.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkView.h"

namespace {

// Where the left hand's arc meets the carpet: 2 m ahead of the hand, which is
// 0.2 m ahead and left of the head, from the lobby's entrance (0, 0, -5).
const engine::Vector3 kArcEnd{-0.25f, 0.0f, -2.8f};
constexpr float kNear = 0.5f;

class HeadsetJourneyTest : public apptest::VenueJourney {};

// Whether `log` has lines matching `patterns` in that order; `rest` is what
// follows the last match, or the first pattern not found.
bool InOrder(const std::string& log, const std::vector<std::string>& patterns, std::string& rest) {
    rest = log;
    for (const std::string& pattern : patterns) {
        std::smatch found;
        if (!std::regex_search(rest, found, std::regex(pattern))) {
            rest = pattern;
            return false;
        }
        rest = found.suffix().str();
    }
    return true;
}

TEST_F(HeadsetJourneyTest, TheMenuOpensFromItsButtonAndTheArcTeleportsTheAvatarWhereOthersSeeIt) {
    apptest::Instance& wearer =
        Start("wearer", {"--xr", "Oculus", "--headset-script", VQ_ASSETS_DIR "/dev/point-teleport.json"});
    ASSERT_TRUE(wearer.started());
    ASSERT_FALSE(wearer.WaitForLog("Room Joined LOBBY", 60000).empty()) << Logs();
    PeerJoins("LOBBY");
    // The room server is served while the wearer goes on.
    ASSERT_TRUE(ServeUntil([&] { return SeenNear(kArcEnd, kNear); }, 90)) << "seen at " << Seen() << "\n" << Logs();

    // In this order: held, the option button showed the menu at its distance;
    // let go, it hid; then the trigger sent the avatar along the arc.
    const std::vector<std::string> lines = {"VR menu shown 0\\.50 m before the head", "VR menu hidden",
                                            "TeleportRoot: False, teleporting Humanoid"};
    std::string rest;
    ASSERT_TRUE(InOrder(wearer.log(), lines, rest)) << rest << " after the lines before it\n" << Logs();
    StopAll();
}

// Where the right hand's gesture teleporter's 3 m arc meets the carpet.
const engine::Vector3 kGestureArcEnd{0.25f, 0.0f, -1.9f};

TEST_F(HeadsetJourneyTest, TheRightHandsGestureTeleporterSendsTheAvatarWhereOthersSeeIt) {
    // B held shows the arc, let go teleports.
    apptest::Instance& wearer =
        Start("wearer", {"--xr", "Oculus", "--headset-script", VQ_ASSETS_DIR "/dev/gesture-teleport.json"});
    ASSERT_TRUE(wearer.started());
    ASSERT_FALSE(wearer.WaitForLog("Room Joined LOBBY", 60000).empty()) << Logs();
    PeerJoins("LOBBY", {3, 0, -5});
    ASSERT_TRUE(ServeUntil([&] { return SeenNear(kGestureArcEnd, kNear); }, 90)) << "seen at " << Seen() << "\n"
                                                                                 << Logs();
    StopAll();
}

// Where the gesture teleporter's arc meets the carpet when the tracked right
// hand points ahead, palm down, 0.35 m before and 0.45 m below the eyes.
const engine::Vector3 kTrackedArcEnd{0.25f, 0.0f, -1.9f};

TEST_F(HeadsetJourneyTest, ATrackedHandThatPointsThenClosesTeleportsTheAvatarWhereOthersSeeIt) {
    // The right hand opens flat, points with the index, then makes a fist.
    apptest::Instance& wearer =
        Start("wearer", {"--xr", "Oculus", "--headset-script", VQ_ASSETS_DIR "/dev/tracked-gesture-teleport.json"});
    ASSERT_TRUE(wearer.started());
    ASSERT_FALSE(wearer.WaitForLog("Room Joined LOBBY", 60000).empty()) << Logs();
    PeerJoins("LOBBY", {3, 0, -5});
    ASSERT_TRUE(ServeUntil([&] { return SeenNear(kTrackedArcEnd, kNear); }, 90)) << "seen at " << Seen() << "\n"
                                                                                 << Logs();
    // Recognised in this order: open, pointing (the arc shows), closed (along it).
    std::string rest;
    EXPECT_TRUE(InOrder(wearer.log(),
                        {"Current Pose = HAND_OPEN", "Current Pose = POINTING", "Current Pose = HAND_CLOSED"}, rest))
        << rest << " after the lines before it\n"
        << Logs();
    StopAll();
}

// The lobby's walk target lies 2.6 m before the entrance; the automated walk
// stops with the hips 1 m short of it.
const engine::Vector3 kWalkEnd{0.0f, 0.0f, -3.4f};

TEST_F(HeadsetJourneyTest, AWalkTargetGazedAtIsWalkedToWhereOthersSeeTheAvatar) {
    // The head looks down at the target for two seconds, then up again.
    apptest::Instance& wearer =
        Start("wearer", {"--xr", "Oculus", "--headset-script", VQ_ASSETS_DIR "/dev/gaze-walk.json"});
    ASSERT_TRUE(wearer.started());
    ASSERT_FALSE(wearer.WaitForLog("Room Joined LOBBY", 60000).empty()) << Logs();
    PeerJoins("LOBBY", {3, 0, -5});
    ASSERT_TRUE(ServeUntil([&] { return SeenNear(kWalkEnd, 0.3f); }, 90)) << "seen at " << Seen() << "\n" << Logs();
    std::string rest;
    EXPECT_TRUE(InOrder(wearer.log(), {"begin selection", "selection made"}, rest)) << rest << "\n" << Logs();
    StopAll();
}

TEST_F(HeadsetJourneyTest, ARoomChangeShowsTheLoadingBoxUntilTheRoomIsBuilt) {
    apptest::Instance& wearer = Start(
        "wearer", {"--xr", "Oculus", "--headset-script", VQ_ASSETS_DIR "/dev/headset-lab.json", "--room", "EXPO_HALL"});
    ASSERT_TRUE(wearer.started());
    ASSERT_FALSE(wearer.WaitForLog("Room Joined EXPO_HALL", 90000).empty()) << Logs();
    // In this order: the box comes as the hall starts loading and goes only
    // once the hall's commands have built it.
    const std::vector<std::string> lines = {"Loading room EXPO_HALL", "VR loading box shown while EXPO_HALL loads",
                                            "Command \\(room EXPO_HALL\\): AddConferenceHall",
                                            "Command \\(room EXPO_HALL\\): AddBooth",
                                            "VR loading box hidden: EXPO_HALL is built"};
    std::string rest;
    ASSERT_TRUE(InOrder(wearer.log(), lines, rest)) << rest << " after the lines before it\n" << Logs();
    EXPECT_EQ(rest.find("VR loading box shown"), std::string::npos) << "shown again\n" << Logs();
    // The phone's sticks and buttons went as the headset came on, and the
    // rooms' loads did not bring them back.
    const std::string log = wearer.log();
    const size_t hidden = log.find("Phone HUD hidden: the headset is on");
    ASSERT_NE(hidden, std::string::npos) << log;
    EXPECT_EQ(log.find("Phone HUD shown", hidden), std::string::npos) << log;
    StopAll();
}

TEST_F(HeadsetJourneyTest, InTheLobbyThePanelRidesWithTheHeadAndTheMenusGazeAndFingerButtonsClickOncePerUse) {
    apptest::Instance& wearer =
        Start("wearer", {"--xr", "Oculus", "--headset-script", VQ_ASSETS_DIR "/dev/menu-buttons.json"});
    ASSERT_TRUE(wearer.started());
    // The lobby's meeting-room panel rides with the head while closed.
    ASSERT_FALSE(wearer.WaitForLog("VR panel MeetingRoomHud rides with the head", 60000).empty()) << Logs();
    ASSERT_FALSE(wearer.WaitForLog("VR menu hidden", 60000).empty()) << Logs();
    const std::string log = wearer.log();
    const size_t shown = log.find("VR menu shown"), touched = log.find("Enter Col Zone: ");
    const size_t hidden = log.find("VR menu hidden", shown);
    ASSERT_LT(shown, touched) << log;
    ASSERT_LT(touched, hidden) << log;
    // Gazed at as the menu comes up: it calibrates the avatar once, though
    // the gaze stays on it until the head turns away (and both the avatar and
    // its behaviours hear the button's request).
    EXPECT_EQ(apptest::Occurrences(log, "\nCalibrate\n", shown, touched), 1u) << log;
    // Three presses of the finger button, the second within the first's
    // cooldown: two calibrations.
    EXPECT_EQ(apptest::Occurrences(log, "Enter Col Zone: ACTION", touched, hidden), 3u) << log;
    EXPECT_EQ(apptest::Occurrences(log, "\nCalibrate\n", touched, hidden), 2u) << log;
    StopAll();
}

// Both hands tracked 0.3 m either side of the head, 0.4 m ahead and 0.2 m below it.
constexpr const char* kTrackedHands = R"({"version": "1.44.0", "steps": [{"at": 0, "eyeHeight": 1.6,
  "userPresent": true, "handTracking": true, "headsetType": "OculusQuest",
  "nodes": {"Head": {"present": true, "orientationTracked": true, "positionTracked": true, "position": [0, 0, 0],
                     "orientation": [0, 0, 0, 1]},
            "EyeCenter": {"present": true, "orientationTracked": true, "positionTracked": true, "position": [0, 0, 0],
                     "orientation": [0, 0, 0, 1]}},
  "skeletons": {"HandLeft": [{"parent": -1, "position": [0, 0, 0]}, {"parent": 0, "position": [0, 0, -0.05]}],
                "HandRight": [{"parent": -1, "position": [0, 0, 0]}, {"parent": 0, "position": [0, 0, -0.05]}]},
  "handStates": {"HandLeft": {"status": 1, "position": [-0.3, -0.2, -0.4], "orientation": [0, 0, 0, 1]},
                 "HandRight": {"status": 1, "position": [0.3, -0.2, -0.4], "orientation": [0, 0, 0, 1]}}}]})";

TEST_F(HeadsetJourneyTest, HandTrackingReportedByTheRuntimeMovesTheHandsByTheTrackedHands) {
    const std::filesystem::path script = folder / "tracked-hands.json";
    std::ofstream(script) << kTrackedHands;
    apptest::Instance& wearer =
        Start("hands", {"--avatar-stage", "--xr", "Oculus", "--headset-script", script.string(), "--frames", "200"});
    ASSERT_TRUE(wearer.started());
    // Each hand at its tracked hand's pose, with the hand-tracking confidence.
    auto hand = [&](const char* bone) {
        return wearer.WaitForLog(std::string("Avatar stage: Stage Avatar target ") + bone +
                                     R"( at \(([-0-9.]+), ([-0-9.]+), ([-0-9.]+)\), rotation \([^)]*\), )"
                                     R"(confidence ([0-9.]+)/([0-9.]+))",
                                 60000);
    };
    const auto left = hand("LeftHand"), right = hand("RightHand");
    ASSERT_EQ(left.size(), 6u) << Logs();
    ASSERT_EQ(right.size(), 6u) << Logs();
    for (const auto& line : {left, right}) {
        EXPECT_EQ(line[4], "0.90") << line[0];
        EXPECT_EQ(line[5], "0.90") << line[0];
    }
    EXPECT_NEAR(std::stof(right[1]) - std::stof(left[1]), 0.6f, 0.02f) << left[0] << "\n" << right[0];
    EXPECT_NEAR(std::stof(left[2]), std::stof(right[2]), 0.02f);
    EXPECT_EQ(wearer.Stop(), 0) << Logs();
}

// Just before the right hand of a wearer at the lobby's entrance, where the
// pinching thumb and index tips meet once the hand comes 0.12 m forward.
const engine::Vector3 kBallAt{0.28f, 1.33f, -4.41f};

std::string Text(const engine::Vector3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

TEST_F(HeadsetJourneyTest, ATrackedHandsPinchCarriesABallWhereAnotherAttendeeSeesIt) {
    // The script's right hand closes thumb and index, comes forward to the
    // ball, carries it to the right and opens.
    apptest::Instance& wearer =
        Start("wearer", {"--xr", "Oculus", "--headset-script", VQ_ASSETS_DIR "/dev/tracked-pinch.json"});
    ASSERT_TRUE(wearer.started());
    ASSERT_FALSE(wearer.WaitForLog("Room Joined LOBBY", 60000).empty()) << Logs();
    PeerJoins("LOBBY", {3, 0, -5});
    engine::GameObject* ball = peer->PlaceBall(kBallAt);
    ASSERT_NE(ball, nullptr);
    const int ballView = ball->GetComponent<engine::NetworkView>()->viewID();
    auto wearersPlayer = [&]() -> const mptest::SeenPlayer* {
        for (const auto& [actor, player] : peer->Players()) return player;
        return nullptr;
    };
    // Let go, it streams again from the wearer, who took it over.
    auto carried = [&] {
        const mptest::SeenPlayer* player = wearersPlayer();
        return player && !player->letGos.empty() && ball->transform()->position().x > kBallAt.x + 0.1f;
    };
    ASSERT_TRUE(ServeUntil(carried, 90)) << "the ball at " << Text(ball->transform()->position()) << "\n" << Logs();
    const mptest::SeenPlayer& player = *wearersPlayer();
    ASSERT_EQ(player.grabs.size(), 1u);
    EXPECT_EQ(player.grabs[0].nwId_grabbedObject, static_cast<uint64_t>(ballView));
    EXPECT_FALSE(player.grabs[0].isLeft);
    EXPECT_EQ(player.grabs[0].grabType, 1) << "a pinch";
    EXPECT_FALSE(player.letGos[0].isLeft);
    // Where the right hand let it go, as the attendee sees the hand.
    ASSERT_TRUE(player.avatars.begin() != player.avatars.end() && player.avatars.begin()->second.pose);
    const mptest::SeenAvatar& avatar = player.avatars.begin()->second;
    const engine::Vector3 hand = avatar.World(avatar.pose->rightHand);
    EXPECT_LT(engine::Vector3::Distance(ball->transform()->position(), hand), 0.15f)
        << "the ball at " << Text(ball->transform()->position()) << ", the hand at " << Text(hand);
    StopAll();
}

} // namespace
