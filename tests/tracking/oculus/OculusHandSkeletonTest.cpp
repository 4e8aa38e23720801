/*
 * Runs the Oculus hand skeleton component against a simulated headset and checks the bone list,
 * the hierarchy, the pose and the status it arrives at. Each test first gives the simulator a
 * skeleton and, where it matters, a hand state, then starts the device and only then lets the
 * component build or update itself. The fixture makes a new tracking space and left hand for each
 * test, so nothing carries over between them.
 */
#include "tracking/oculus/OculusHandSkeleton.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/xr/SimulatedHeadset.h"

namespace Kardel::Tracking {
namespace {

namespace h = engine::headset;
using Device = Humanoid::Tracking::OculusDevice;
using engine::GameObject;
using F = Humanoid::Tracking::Finger;
using FB = Humanoid::Tracking::FingerBone;

class OculusHandSkeletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        ASSERT_TRUE(sim.Open());
        sim.SetVersion("1.44.0");
        sim.SetUserEyeHeight(0.0f);
        space = GameObject::Create("Oculus")->transform();
        GameObject* go = GameObject::Create("Left Hand Skeleton");
        // False keeps the local pose, so the hand sits in the tracking space and not at a
        // preserved world position.
        go->transform()->SetParent(space, false);
        hand = go->AddComponent<OculusHandSkeleton>();
        hand->isLeft = true;
    }
    // A chain: each bone under the one before, 1 cm apart.
    static h::Skeleton Chain(uint32_t numBones) {
        h::Skeleton s{};
        s.Type = 0;
        // Only the reported count follows the argument. The loop below fills 24 entries whatever
        // it is, so Chain(30) claims more bones than it describes.
        s.NumBones = numBones;
        for (int i = 0; i < 24; i++) {
            s.Bones[i].Id = i;
            // Bone 0 gets parent -1 and is the root; bone 7 gets parent 6.
            s.Bones[i].ParentBoneIndex = static_cast<int16_t>(i - 1);
            s.Bones[i].Pose.Orientation = {0, 0, 0, 1};
            s.Bones[i].Pose.Position = {0.0f, 0.0f, 0.01f};
        }
        return s;
    }
    // One frame by hand: the device is updated first, then the component that depends on it.
    void Frame() {
        Device::Update();
        hand->UpdateComponent();
    }
    engine::SimulatedHeadset sim;
    engine::Transform* space = nullptr;
    OculusHandSkeleton* hand = nullptr;
};

TEST_F(OculusHandSkeletonTest, BonesInPluginOrderPosedFromTheHandState) {
    sim.SetSkeleton(0, h::Success, Chain(24));
    h::HandStateInternal state{};
    state.Status = 1;
    state.RootPose.Orientation = {0, 0, 0, 1};
    state.RootPose.Position = {0.1f, 1.0f, 0.5f};
    for (auto& q : state.BoneRotations) q = {0, 0, 0, 1};
    // A quarter turn about z, as sin 45° = cos 45° = 0.7071. Bone 6 alone is turned, so a rotation
    // applied to the wrong index would show.
    state.BoneRotations[6] = {0.0f, 0.0f, 0.70710678f, 0.70710678f};
    sim.SetHandState(0, h::Success, state);
    Device::Start();
    Frame();

    ASSERT_EQ(hand->bones.size(), 24u);
    EXPECT_EQ(hand->bones[0]->transform->gameObject()->name, "Hand_WristRoot");
    EXPECT_EQ(hand->bones[19]->transform->gameObject()->name, "Hand_ThumbTip");
    EXPECT_EQ(hand->bones[1]->transform->parent(), hand->bones[0]->transform.get());
    EXPECT_FLOAT_EQ(hand->bones[1]->transform->localPosition().z, -0.01f) << "z flipped";
    EXPECT_EQ(hand->status, Tracker::Status::Tracking);
    EXPECT_FLOAT_EQ(hand->rotationConfidence, 0.9f);
    // The root pose gets the same z flip as the bones: 0.5 from the plugin becomes -0.5 here.
    EXPECT_NEAR((hand->transform()->position() - engine::Vector3(0.1f, 1.0f, -0.5f)).magnitude(), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(hand->bones[6]->transform->localRotation().z, 0.70710678f);
    EXPECT_EQ(hand->GetBone(F::Thumb, FB::Proximal), hand->bones[3]->transform.get()) << "Hand_Thumb1";
}

TEST_F(OculusHandSkeletonTest, HandStateWithoutStatusIsPresent) {
    sim.SetSkeleton(0, h::Success, Chain(24));
    // A value-initialised state has Status 0: the hand is known but not tracked, hence Present
    // with zero confidence.
    sim.SetHandState(0, h::Success, h::HandStateInternal{});
    Device::Start();
    Frame();
    EXPECT_EQ(hand->status, Tracker::Status::Present);
    EXPECT_EQ(hand->rotationConfidence, 0.0f);
}

TEST_F(OculusHandSkeletonTest, NoSkeletonLeavesTheListEmpty) {
    sim.SetSkeleton(0, h::Failure, h::Skeleton{});
    Device::Start();
    Frame();
    EXPECT_TRUE(hand->bones.empty());
    EXPECT_EQ(hand->status, Tracker::Status::Unavailable);
}

TEST_F(OculusHandSkeletonTest, TooManyBonesAndBadParentsAreKeptInside) {
    h::Skeleton s = Chain(30);
    s.Bones[2].ParentBoneIndex = 99; // out of range
    s.Bones[3].ParentBoneIndex = 3;  // itself
    s.Bones[4].ParentBoneIndex = 5;  // 4 closes a cycle with 5
    s.Bones[5].ParentBoneIndex = 4;
    s.Bones[7].ParentBoneIndex = 6; // sound
    sim.SetSkeleton(0, h::Success, s);
    Device::Start();
    hand->InitializeSkeleton();
    ASSERT_EQ(hand->bones.size(), 24u) << "clamped";
    // Bones with an unusable parent go directly under the hand. In the cycle of 4 and 5 it is
    // enough to move 4, after which 5 can keep 4 as its parent.
    for (int i : {2, 3, 4}) EXPECT_EQ(hand->bones[i]->transform->parent(), hand->transform()) << i;
    EXPECT_EQ(hand->bones[5]->transform->parent(), hand->bones[4]->transform.get()) << "the cycle broken once";
    EXPECT_EQ(hand->bones[7]->transform->parent(), hand->bones[6]->transform.get());
    EXPECT_EQ(hand->bones[6]->transform->parent(), hand->bones[5]->transform.get()) << "under a rehomed bone";
}

} // namespace
} // namespace Kardel::Tracking
