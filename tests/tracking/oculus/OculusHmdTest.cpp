/*
 * Checks the headset component by itself, without an avatar: how it is found or created, how its
 * pose and status follow the plugin, and how it treats the main camera. The fixture starts the
 * simulated device, creates the headset under a tracking space and adds a tagged camera on a rig.
 * HeadAt then plays one frame with a chosen pose.
 */
#include "tracking/oculus/OculusHmd.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/xr/SimulatedHeadset.h"
#include "tracking/oculus/OculusDevice.h"

namespace Kardel::Tracking {
namespace {

namespace h = engine::headset;
using Device = Humanoid::Tracking::OculusDevice;
using engine::GameObject;
using engine::Vector3;

class OculusHmdTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        ASSERT_TRUE(sim.Open());
        sim.SetVersion("1.44.0");
        sim.SetUserEyeHeight(0.0f);
        Device::Start();
        space = GameObject::Create("Oculus")->transform();
        // The space is off the origin so that a pose written in world space, without the space's
        // own offset, would give a wrong x.
        space->SetPosition({1.0f, 0.0f, 0.0f});
        hmd = OculusHmd::Get(space, Vector3::zero, engine::Quaternion::identity);
        hmd->StartComponent(space);
        GameObject* rig = GameObject::Create("Rig");
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = engine::Camera::kMainCameraTag;
        camera = cam->AddComponent<engine::Camera>();
        // The camera needs a parent, because the component moves that parent and not the camera
        // itself.
        camera->transform()->SetParent(rig->transform(), false);
    }
    void HeadAt(Vector3 p, bool tracked = true) {
        h::PoseStatef pose{};
        pose.Pose.Position = {p.x, p.y, p.z};
        pose.Pose.Orientation = {0, 0, 0, 1};
        // Both nodes get the same pose, and the device is updated before the component so that it
        // reads this frame's values.
        sim.SetNode(9, true, tracked, tracked, pose);
        sim.SetNode(2, true, tracked, tracked, pose);
        Device::Update();
        hmd->UpdateComponent();
    }
    engine::SimulatedHeadset sim;
    engine::Transform* space = nullptr;
    OculusHmd* hmd = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(OculusHmdTest, GetFindsTheExistingHeadset) {
    EXPECT_EQ(hmd->gameObject()->name, "Oculus HMD");
    // The different position passed here must not matter: an existing headset is returned as it
    // is. Without a tracking space there is nothing to search, and the result is null.
    EXPECT_EQ(OculusHmd::Get(space, Vector3::one, engine::Quaternion::identity), hmd);
    EXPECT_EQ(OculusHmd::Get(nullptr, Vector3::one, engine::Quaternion::identity), nullptr);
}

TEST_F(OculusHmdTest, TrackedHeadsetTakesTheNodePoseAndTheCameraFollows) {
    sim.SetUserPresent(true);
    HeadAt({0.0f, 1.5f, 0.5f});
    EXPECT_EQ(hmd->status, Tracker::Status::Tracking);
    EXPECT_TRUE(hmd->gameObject()->activeSelf());
    EXPECT_TRUE(sim.TrackingPositionEnabled());
    EXPECT_GT(hmd->rotationConfidence, 0.0f);
    // The space adds 1 to x and the plugin's z of 0.5 is flipped, which gives (1, 1.5, -0.5).
    EXPECT_NEAR((hmd->transform()->position() - Vector3(1.0f, 1.5f, -0.5f)).magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR((camera->transform()->position() - hmd->transform()->position()).magnitude(), 0.0f, 1e-4f)
        << "the camera's parent moved onto the headset";
}

TEST_F(OculusHmdTest, UserAbsentIsPresentHiddenWithoutPositionalTracking) {
    sim.SetUserPresent(false);
    // The nodes are reported as tracked, so the missing user alone causes this state. The second
    // frame shows that it holds when the component starts from an already hidden object.
    for (int frame = 0; frame < 2; frame++) {
        HeadAt({0.0f, 1.5f, 0.0f});
        EXPECT_EQ(hmd->status, Tracker::Status::Present);
        EXPECT_FALSE(hmd->gameObject()->activeSelf());
        EXPECT_FALSE(sim.TrackingPositionEnabled()) << "switched off each frame";
        EXPECT_EQ(hmd->rotationConfidence, 0.0f);
        EXPECT_FALSE(hmd->wasTracking);
    }
}

TEST_F(OculusHmdTest, TrackingRegainedAfterAGapMovesTheSpaceSoTheViewContinues) {
    sim.SetUserPresent(true);
    HeadAt({0.0f, 1.5f, 0.0f});
    // One untracked frame makes the gap. The component has to drop to Present here for the next
    // tracked frame to count as regained.
    HeadAt({0.0f, 1.5f, 0.0f}, false);
    EXPECT_EQ(hmd->status, Tracker::Status::Present);
    camera->transform()->parent()->Translate({0.5f, 0.0f, 0.0f}, engine::Space::World);
    // Read after the gap and the rig's move, so the comparison covers only what the regaining
    // frame does to the space.
    Vector3 spaceBefore = space->position();
    HeadAt({0.0f, 1.5f, 0.0f});
    EXPECT_EQ(hmd->status, Tracker::Status::Tracking);
    EXPECT_NEAR((space->position() - (spaceBefore - Vector3(0.5f, 0.0f, 0.0f))).magnitude(), 0.0f, 1e-4f);
}

} // namespace
} // namespace Kardel::Tracking
