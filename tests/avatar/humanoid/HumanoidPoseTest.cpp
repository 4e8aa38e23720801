/*
 * Checks how a HumanoidPose snapshot is taken from a live HumanoidControl. One table covers
 * turning a float confidence into a byte. The fixture tests build a test avatar and run frames,
 * then read the pose either by calling Retrieve directly or through the onHumanoidPose listeners.
 * The bone order head, left hand, right hand is pinned along with the values.
 */
#include "avatar/humanoid/HumanoidPose.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HandTarget.h"
#include "engine/anim/TestAvatar.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "support/WorldTest.h"

namespace {

using Kardel::Humanoid::HumanoidControl;
using Kardel::Humanoid::HumanoidPose;
using Bone = Kardel::Humanoid::Tracking::Bone;

struct ByteCase {
    float confidence;
    int byte;
};

class ConfidenceByteTest : public ::testing::TestWithParam<ByteCase> {};

TEST_P(ConfidenceByteTest, TruncatesAndSaturates) {
    EXPECT_EQ(HumanoidPose::ConfidenceByte(GetParam().confidence), GetParam().byte) << GetParam().confidence;
}

INSTANTIATE_TEST_SUITE_P(HumanoidPose, ConfidenceByteTest,
                         ::testing::Values(ByteCase{0.999f, 254}, ByteCase{1.0f, 255}, ByteCase{0.2f, 51},
                                           ByteCase{0.0f, 0}, ByteCase{1.5f, 255}, ByteCase{-0.5f, 0},
                                           ByteCase{std::numeric_limits<float>::quiet_NaN(), 0}));

class HumanoidPoseTest : public vqtest::WorldTest {};

TEST_F(HumanoidPoseTest, RetrieveTakesHeadAndHandsInWorldSpace) {
    engine::GameObject* root = engine::GameObject::Create("Avatar");
    root->transform()->SetPosition({1, 0, 2});
    engine::BuildTestAvatar(*root, {});
    auto* humanoid = root->AddComponent<HumanoidControl>();
    humanoid->nwId = 77;
    engine::Application::RunFrame(1.0f / 60);
    auto* right = humanoid->rightHandTarget->main()->target.get();
    // Set after the frame and directly before Retrieve, so no update runs in between that could
    // replace them. The two different values would reveal swapped position and rotation
    // confidences.
    right->confidence.position = 0.2f;
    right->confidence.rotation = 1.0f;

    const HumanoidPose pose = HumanoidPose::Retrieve(*humanoid, 3.5f);
    EXPECT_EQ(pose.nwId, 77u);
    EXPECT_EQ(pose.humanoidId, humanoid->humanoidId);
    EXPECT_FLOAT_EQ(pose.time, 3.5f);
    ASSERT_EQ(pose.bones.size(), 3u);
    EXPECT_EQ(pose.bones[0].id, Bone::Head);
    EXPECT_EQ(pose.bones[1].id, Bone::LeftHand);
    EXPECT_EQ(pose.bones[2].id, Bone::RightHand);
    EXPECT_LT((pose.bones[2].position - right->transform->position()).magnitude(), 1e-5f);
    EXPECT_EQ(pose.bones[2].positionConfidence, 51);
    EXPECT_EQ(pose.bones[2].rotationConfidence, 255);
    EXPECT_TRUE(pose.blendshapes.empty());
}

TEST_F(HumanoidPoseTest, ListenersGetAFreshSnapshotEveryFrame) {
    engine::GameObject* root = engine::GameObject::Create("Avatar");
    engine::BuildTestAvatar(*root, {});
    auto* humanoid = root->AddComponent<HumanoidControl>();
    std::vector<HumanoidPose> seen;
    // The pose arrives by reference, so a copy is stored for the comparison after the frames have
    // run.
    humanoid->onHumanoidPose.push_back([&](const HumanoidPose& p) { seen.push_back(p); });
    engine::Application::RunFrames(3, 1.0f / 60);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_LT(seen[0].time, seen[2].time);
    EXPECT_FLOAT_EQ(seen[2].time, engine::Time::time());
    EXPECT_EQ(seen[2].humanoidId, humanoid->humanoidId);
    EXPECT_EQ(seen[2].bones.size(), 3u);
}

} // namespace
