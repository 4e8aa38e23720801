// Canned gestures on the dev body: where each one puts the hands, which hand
// pose it picks, and when it asks for the networked hand collider.
#include "multiplayer/local_avatar/HumanoidGestures.h"

#include <gtest/gtest.h>
#include <optional>

#include "../support/LocalAvatarRig.h"
#include "avatar/dev/AvatarModels.h"
#include "avatar/targets/HandTarget.h"
#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "support/WorldTest.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using Gesture = HumanoidGestures::ActiveGesture;
using Pose = HumanoidGestures::Pose;

// Position in metres and Euler angles in degrees, both in the space of the avatar's root, plus the
// hand pose that must be fully on.
struct HandPlacement {
    Vector3 position, angles;
    Pose pose;
};

// One gesture under one combination of body and seat. An empty left placement is a check too: that
// hand must then stay exactly where it was. The name becomes the gtest parameter name, so it must
// be unique and hold only letters, digits or underscores.
struct GestureRow {
    const char* name;
    Gesture gesture;
    int gender; // the profile's; 1 to 4 are female bodies
    bool seated;
    HandPlacement right;
    // The last request the gesture makes for the networked hand collider; true in the two seated
    // wave rows alone.
    bool handCollider;
    std::optional<HandPlacement> left; // the rest pose places both hands
};

// Shared by the male hand shake, point and fist bump, standing and seated. Those rows differ only
// in position and hand pose.
const Vector3 kMaleForward{-94.9f, 0, -90};
// Female bodies need separate angles for standing and seated, unlike the male ones. Within each of
// the two, the three forward gestures also share one position.
const Vector3 kFemaleForwardAngles{280.971f, 118.292f, 154.771f};
const Vector3 kFemaleSeatedForwardAngles{277.054f, 151.287f, 120.405f};

// StartsInTheRestPose reads the first row by its index, so the standing male rest pose has to stay
// at the top. Angles may be written either way round, such as -25 or 335, because they are
// compared as rotations.
const GestureRow kRows[] = {
    {"MaleRest",
     Gesture::DEFAULT_POSE,
     0,
     false,
     {{0.2632f, 1, -0.11f}, {-25, 0.003f, -90}, Pose::HAND_OPEN},
     false,
     HandPlacement{{-0.2632f, 1, -0.11f}, {-25, 0.003f, 90}, Pose::HAND_OPEN}},
    {"MaleSeatedRest",
     Gesture::DEFAULT_POSE,
     0,
     true,
     {{0.1849f, 0.715f, 0.05f}, {-120.907f, 85.937f, -175.265f}, Pose::HAND_OPEN},
     false,
     HandPlacement{{-0.1849f, 0.715f, 0.05f}, {-74.332f, 104.002f, 0}, Pose::HAND_OPEN}},
    {"FemaleRest",
     Gesture::DEFAULT_POSE,
     3,
     false,
     {{0.238f, 0.897f, 0.134f}, {334.999f, 0.004f, 269.999f}, Pose::HAND_OPEN_FEMALE},
     false,
     HandPlacement{{-0.263f, 0.887f, 0.073f}, {335, 0.003f, 90}, Pose::HAND_OPEN_FEMALE}},
    {"FemaleSeatedRest",
     Gesture::DEFAULT_POSE,
     1,
     true,
     {{0.169f, 0.6f, 0.055f}, {300.907f, 265.937f, 4.735f}, Pose::HAND_OPEN_FEMALE},
     false,
     HandPlacement{{-0.185f, 0.715f, 0.05f}, {285.668f, 104.002f, 0}, Pose::HAND_OPEN_FEMALE}},
    {"UnknownBodyRestsAsMale",
     Gesture::DEFAULT_POSE,
     9,
     false,
     {{0.2632f, 1, -0.11f}, {-25, 0.003f, -90}, Pose::HAND_OPEN},
     false,
     HandPlacement{{-0.2632f, 1, -0.11f}, {-25, 0.003f, 90}, Pose::HAND_OPEN}},

    {"MaleWave", Gesture::WAVE, 0, false, {{0.192f, 1.566f, 0.243f}, {10, 250, 80}, Pose::HAND_OPEN}, false, {}},
    {"MaleSeatedWave", Gesture::WAVE, 0, true, {{0.178f, 1.164f, 0.249f}, {10, 250, 80}, Pose::HAND_OPEN}, true, {}},
    {"FemaleWave",
     Gesture::WAVE,
     3,
     false,
     {{0.205f, 1.506f, 0.302f}, {6.138f, 250.504f, 72.849f}, Pose::HAND_OPEN_FEMALE},
     false,
     {}},
    {"FemaleSeatedWave",
     Gesture::WAVE,
     2,
     true,
     {{0.206f, 1.265f, 0.193f}, {5.58f, 257.493f, 81.461f}, Pose::HAND_OPEN_FEMALE},
     true,
     {}},

    {"MaleHandShake",
     Gesture::HAND_SHAKE,
     0,
     false,
     {{0.201f, 1.503f, 0.3159f}, kMaleForward, Pose::HAND_OPEN},
     false,
     {}},
    {"MaleSeatedHandShake",
     Gesture::HAND_SHAKE,
     0,
     true,
     {{0.201f, 1.003f, 0.359f}, kMaleForward, Pose::HAND_OPEN},
     false,
     {}},
    {"FemaleHandShake",
     Gesture::HAND_SHAKE,
     4,
     false,
     {{0.137f, 1.428f, 0.462f}, kFemaleForwardAngles, Pose::HAND_OPEN_FEMALE},
     false,
     {}},
    {"FemaleSeatedHandShake",
     Gesture::HAND_SHAKE,
     3,
     true,
     {{0.197f, 1.059f, 0.341f}, kFemaleSeatedForwardAngles, Pose::HAND_OPEN_FEMALE},
     false,
     {}},

    {"MalePoint",
     Gesture::POINTING,
     0,
     false,
     {{0.141f, 1.506f, 0.3629f}, kMaleForward, Pose::HAND_POINTING},
     false,
     {}},
    {"MaleSeatedPoint",
     Gesture::POINTING,
     0,
     true,
     {{0.141f, 1.003f, 0.359f}, kMaleForward, Pose::HAND_POINTING},
     false,
     {}},
    {"FemalePoint",
     Gesture::POINTING,
     3,
     false,
     {{0.137f, 1.428f, 0.462f}, kFemaleForwardAngles, Pose::HAND_POINTING_FEMALE},
     false,
     {}},
    {"FemaleSeatedPoint",
     Gesture::POINTING,
     1,
     true,
     {{0.197f, 1.059f, 0.341f}, kFemaleSeatedForwardAngles, Pose::HAND_POINTING_FEMALE},
     false,
     {}},

    {"MaleFistBump",
     Gesture::FIST_BUMP,
     0,
     false,
     {{0.141f, 1.506f, 0.3629f}, kMaleForward, Pose::HAND_CLOSED},
     false,
     {}},
    {"MaleSeatedFistBump",
     Gesture::FIST_BUMP,
     0,
     true,
     {{0.141f, 1.003f, 0.359f}, kMaleForward, Pose::HAND_CLOSED},
     false,
     {}},
    {"FemaleFistBump",
     Gesture::FIST_BUMP,
     3,
     false,
     {{0.137f, 1.428f, 0.462f}, kFemaleForwardAngles, Pose::HAND_CLOSED_FEMALE},
     false,
     {}},
    {"FemaleSeatedFistBump",
     Gesture::FIST_BUMP,
     3,
     true,
     {{0.197f, 1.059f, 0.341f}, kFemaleSeatedForwardAngles, Pose::HAND_CLOSED_FEMALE},
     false,
     {}},
};

class GesturesTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        prefs.emplace("gestures");
        rig.emplace();
        // Away from the origin and turned: the tables are the avatar's own.
        rig->humanoid->transform()->SetPositionAndRotation({2.0f, 0.5f, -1.0f}, Quaternion::Euler(0, 90, 0));
        // Added after the root has been moved and turned, so the rest pose taken at the start is
        // also tested away from the origin. The frame that follows lets that start happen.
        gestures = HumanoidGestures::AddTo(rig->humanoid->gameObject(), *rig->registry);
        engine::Application::RunFrame(1.0f / 60);
    }
    void TearDown() override {
        rig.reset();
        WorldTest::TearDown();
        prefs.reset();
    }

    // Calls the public method that belongs to each enum value, which lets the table name gestures
    // by value and compare the same value with activeGesture() afterwards.
    void Play(Gesture g) {
        switch (g) {
        case Gesture::DEFAULT_POSE:
            gestures->DefaultPose();
            break;
        case Gesture::WAVE:
            gestures->Wave();
            break;
        case Gesture::HAND_SHAKE:
            gestures->HandShake();
            break;
        case Gesture::POINTING:
            gestures->Point();
            break;
        case Gesture::FIST_BUMP:
            gestures->FistBump();
            break;
        }
    }

    // Where the hand target is relative to the avatar's root, whatever rig node
    // it hangs under (the right forearm's, on this body).
    static void ExpectPlaced(Kardel::Humanoid::HandTarget* hand, const HandPlacement& expected) {
        engine::Transform* t = hand->transform();
        engine::Transform* root = hand->humanoid->transform();
        // Taking the world position back into root space cancels the offset and turn given in
        // SetUp. With the root raised by 0.5 m, for instance, a table height of 1 m is found at
        // 1.5 m in the world.
        EXPECT_LT(engine::Vector3::Distance(root->InverseTransformPoint(t->position()), expected.position), 1e-4f)
            << "position";
        // Multiplying by the inverse root rotation leaves the hand's turn relative to the avatar.
        // The angle between two quaternions ignores how the Euler angles were written, so -90 and
        // 270 about one axis count as equal.
        EXPECT_LT(Quaternion::Angle(Quaternion::Inverse(root->rotation()) * t->rotation(),
                                    Quaternion::Euler(expected.angles)),
                  0.01f)
            << "angles";
        const auto& mixer = hand->poseMixer_;
        // The enum value doubles as the index into the mixer's poses and into kHandPoses, so these
        // three orders have to agree.
        const int ix = static_cast<int>(expected.pose);
        EXPECT_EQ(mixer.currentPoseIx, ix);
        // Guards the indexing below. A fatal check returns from this helper only, and the calling
        // test carries on with its remaining checks.
        ASSERT_LT(static_cast<size_t>(ix), mixer.mixedPoses.size());
        // Being the current pose is not enough: its weight must be full, too.
        EXPECT_FLOAT_EQ(mixer.mixedPoses[ix].value, 1.0f);
        EXPECT_EQ(mixer.mixedPoses[ix].pose->name, Kardel::Dev::AvatarModels::kHandPoses[ix]);
    }

    std::optional<mptest::TempPrefsFolder> prefs;
    std::optional<mptest::LocalAvatarRig> rig;
    HumanoidGestures* gestures = nullptr;
};

class GestureTableTest : public GesturesTest, public ::testing::WithParamInterface<GestureRow> {};

TEST_P(GestureTableTest, PlacesTheHandsPicksThePoseAndSetsTheHandCollider) {
    const GestureRow& row = GetParam();
    // Gender and seat change after the start frame, and no frame runs between Play and the checks.
    // The gesture therefore has to read both when it is called and finish its placement, pose and
    // collider request within that call.
    rig->profile->Gender = row.gender;
    rig->seat->inSeat = row.seated;
    // Start from the other hand pose so a pose left over from the start cannot pass.
    rig->humanoid->leftHandTarget->poseMixer_.SetPoseValue(static_cast<int>(Pose::HAND_CLOSED), 1.0f);
    rig->humanoid->rightHandTarget->poseMixer_.SetPoseValue(static_cast<int>(Pose::HAND_CLOSED), 1.0f);
    const engine::Vector3 leftBefore = rig->humanoid->leftHandTarget->transform()->position();
    // The rest pose at the start may already have asked for the collider. Emptying the record
    // makes the later check for a non-empty one prove that this gesture asked.
    rig->presence->handCollider.clear();

    Play(row.gesture);

    EXPECT_EQ(gestures->activeGesture(), row.gesture);
    ExpectPlaced(rig->humanoid->rightHandTarget.get(), row.right);
    if (row.left) {
        ExpectPlaced(rig->humanoid->leftHandTarget.get(), *row.left);
    } else {
        // Exact equality is right here: a hand nobody touches keeps its very same numbers.
        EXPECT_EQ(rig->humanoid->leftHandTarget->transform()->position(), leftBefore) << "left hand kept";
    }
    ASSERT_FALSE(rig->presence->handCollider.empty());
    // Only the last request counts, since the rest pose makes two, one for each hand.
    EXPECT_EQ(rig->presence->handCollider.back(), row.handCollider);
    auto& animator = rig->humanoid->rightHandTarget->armAnimator;
    ASSERT_TRUE(animator);
    // Playing a gesture has to leave the animator off, and going back to rest has to turn it on
    // again.
    EXPECT_EQ(animator->enabled, row.gesture == Gesture::DEFAULT_POSE) << "the right arm animator";
}

INSTANTIATE_TEST_SUITE_P(Rows, GestureTableTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GesturesTest, StartsInTheRestPose) {
    EXPECT_EQ(gestures->activeGesture(), Gesture::DEFAULT_POSE);
    // A profile fresh from the rig must give the male standing pose without a gesture having been
    // called.
    ExpectPlaced(rig->humanoid->rightHandTarget.get(), kRows[0].right);
    ExpectPlaced(rig->humanoid->leftHandTarget.get(), *kRows[0].left);
}

TEST_F(GesturesTest, ASeatedWaveTakesTheHandColliderAndTheNextGestureParksIt) {
    // Two seated waves with a point between them show that the collider is taken anew each time,
    // not only once. The calls in turn ask for true, false, true, and then false twice.
    rig->seat->inSeat = true;
    rig->presence->handCollider.clear();
    gestures->Wave();
    gestures->Point();
    gestures->Wave();
    gestures->DefaultPose();
    // The rest pose places both hands, each placement repeating the request.
    EXPECT_EQ(rig->presence->handCollider, (std::vector<bool>{true, false, true, false, false}));
}

TEST_F(GesturesTest, ReachedThroughTheRegistryAndByName) {
    IHumanoidGestures* viaRegistry = rig->registry->humanoidGestures();
    // The registry hands out the interface, and the comparison converts the concrete pointer to
    // it, so both must name the same component.
    ASSERT_EQ(viaRegistry, gestures);
    // The method is found by its name as text, so renaming it would still compile and fail only
    // here.
    rig->humanoid->gameObject()->SendMessage("FistBump");
    EXPECT_EQ(gestures->activeGesture(), Gesture::FIST_BUMP);
}

} // namespace
