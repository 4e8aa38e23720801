/*
 * Checks single poses: showing them on a hand or a face, scoring them against the current hand,
 * and recording them from the humanoid. Bone offsets and rotations are kept relative to the root,
 * so expected world values are built from the target's base position and RootRotation. Plain Show
 * starts from that base and also sets blendshapes, while ShowAdditive adds to where the target
 * already is. The parameter tables hold the limits at which scores and recorded offsets change.
 */
#include <gtest/gtest.h>

#include "PosesFixture.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace vqtest {
namespace {

using namespace Kardel::Humanoid;
using engine::Quaternion;
using engine::Vector3;

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(PosesTest, SideIndependentBonePoseIsMirroredOnTheRight) {
    Pose pose("Point");
    BonePose* b = AddHand(pose);
    // The bone carries no fixed id, which leaves the side to be chosen by each Show call.
    ASSERT_EQ(b->boneRef.boneId(), Bone::None);
    b->setTranslation = true;
    b->setRotation = true;
    b->translation = {0.1f, 0.02f, 0.03f};
    b->rotation = Quaternion::Euler(10, 20, 30);

    pose.Show(humanoid, Side::Left, 1.0f);
    pose.Show(humanoid, Side::Right, 1.0f);

    ExpectNear(HandTargetTransform(Side::Left)->position(),
               Hand(Side::Left)->TargetBasePosition() + RootRotation() * b->translation);
    // On the right, x changes sign for the offset: 0.1 becomes -0.1, while up and forward stay.
    ExpectNear(HandTargetTransform(Side::Right)->position(),
               Hand(Side::Right)->TargetBasePosition() + RootRotation() * Vector3{-0.1f, 0.02f, 0.03f});
    const Quaternion q = b->rotation;
    EXPECT_LT(Quaternion::Angle(HandTargetTransform(Side::Left)->rotation(), RootRotation() * q), 0.1f);
    // Mirroring across the same plane keeps the turn about x and reverses those about y and z,
    // hence the two changed signs.
    EXPECT_LT(Quaternion::Angle(HandTargetTransform(Side::Right)->rotation(),
                                RootRotation() * Quaternion{q.x, -q.y, -q.z, q.w}),
              0.1f);
}

struct ScoreCase {
    float degreesOff;
    bool setRotation;
    // The values fit (1 - angle / 90) squared: 45 degrees gives 0.5 * 0.5 = 0.25. Past 90 the
    // score stays 0; squaring without that cut would give 120 degrees about 0.11.
    float score;
};

class PoseScoreTest : public PosesTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(PoseScoreTest, ScoreFallsWithTheSquaredAngle) {
    const ScoreCase c = GetParam();
    Pose pose;
    BonePose* b = AddHand(pose);
    // A bone that sets no rotation scores 0 even when it matches the hand exactly, as the last
    // case shows.
    b->setRotation = c.setRotation;
    Quaternion current = Hand(Side::Left)->bone->targetRotation();
    b->rotation = Quaternion::Inverse(RootRotation()) * current * Quaternion::Euler(c.degreesOff, 0, 0);
    EXPECT_NEAR(b->GetScore(humanoid, Side::Left), c.score, 1e-3f);
    // With one bone, the pose's mean is that bone's own score.
    EXPECT_NEAR(pose.GetScore(humanoid, Side::Left), c.score, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Angles, PoseScoreTest,
                         ::testing::Values(ScoreCase{0, true, 1.0f}, ScoreCase{45, true, 0.25f},
                                           ScoreCase{90, true, 0.0f}, ScoreCase{120, true, 0.0f},
                                           ScoreCase{0, false, 0.0f}));

TEST_F(PosesTest, PoseWithoutBonesScoresZeroAndCentreBonesLowerTheMean) {
    Pose empty;
    EXPECT_EQ(empty.GetScore(humanoid, Side::Left), 0.0f);
    Pose pose;
    BonePose* hand = AddHand(pose);
    hand->setRotation = true;
    hand->rotation = Quaternion::Inverse(RootRotation()) * Hand(Side::Left)->bone->targetRotation();
    // The spine scores 0 but still counts in the mean: (1 + 0) / 2 = 0.5.
    pose.AddBone(Bone::Spine)->setRotation = true; // not found on a side
    EXPECT_NEAR(pose.GetScore(humanoid, Side::Left), 0.5f, 1e-3f);
}

TEST_F(PosesTest, PlainWeightIsClampedAndAdditiveZeroChangesNothing) {
    Pose pose;
    BonePose* b = AddHand(pose);
    b->setTranslation = true;
    b->translation = {0.0f, 0.1f, 0.0f};
    const Vector3 base = Hand(Side::Left)->TargetBasePosition();

    // 1.5 is cut to 1 and gives the full offset; -1 is cut to 0 and leaves the hand at its base.
    pose.Show(humanoid, Side::Left, 1.5f);
    ExpectNear(HandTargetTransform(Side::Left)->position(), base + RootRotation() * b->translation);
    pose.Show(humanoid, Side::Left, -1.0f);
    ExpectNear(HandTargetTransform(Side::Left)->position(), base);

    HandTargetTransform(Side::Left)->SetPosition(base + Vector3{0.2f, 0, 0});
    // Weight 0 keeps the 0.2 offset, where a plain Show would have gone back to the base. The next
    // call adds 0.5 * 0.1 = 0.05 on top of it.
    pose.ShowAdditive(humanoid, Side::Left, 0.0f);
    ExpectNear(HandTargetTransform(Side::Left)->position(), base + Vector3{0.2f, 0, 0});
    pose.ShowAdditive(humanoid, Side::Left, 0.5f);
    ExpectNear(HandTargetTransform(Side::Left)->position(), base + Vector3{0.2f, 0.05f, 0});
}

class BlendshapeTest : public PosesTest {
protected:
    void SetUp() override {
        PosesTest::SetUp();
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        // A shape has one offset for each of the three vertices. The order of adding fixes the
        // indices: Smile is 0, Blink is 1.
        mesh->AddBlendShape({"Smile", {{0, 0.1f, 0}, {0, 0, 0}, {0, 0, 0}}, {}});
        mesh->AddBlendShape({"Blink", {{0, 0, 0.1f}, {0, 0, 0}, {0, 0, 0}}, {}});
        renderer = engine::GameObject::Create("Face")->AddComponent<engine::SkinnedMeshRenderer>();
        renderer->SetSharedMesh(mesh);
    }
    engine::SkinnedMeshRenderer* renderer = nullptr;
};

TEST_F(BlendshapeTest, OnlyThePlainShowSetsWeightsTimesOneHundred) {
    Pose pose;
    pose.AddBlendshape(renderer, 1)->value = 0.5f;
    pose.AddBlendshape(renderer, 0); // value 0 leaves the weight alone
    // A weight set from elsewhere, there to show that an entry with value 0 does not overwrite it.
    renderer->SetBlendShapeWeight(0, 30.0f);

    pose.ShowAdditive(humanoid, Side::Left, 1.0f);
    EXPECT_EQ(renderer->GetBlendShapeWeight(1), 0.0f);
    pose.Show(humanoid, Side::Left, 0.8f);
    // Value times weight times one hundred: 0.5 * 0.8 * 100 = 40.
    EXPECT_NEAR(renderer->GetBlendShapeWeight(1), 40.0f, 1e-3f);
    EXPECT_EQ(renderer->GetBlendShapeWeight(0), 30.0f);
}

TEST_F(BlendshapeTest, IndexAtTheShapeCountIsSkipped) {
    Pose pose;
    // The mesh has two shapes, so 2 is the first index past the end. The entry without a renderer
    // is skipped in the same way.
    pose.AddBlendshape(renderer, 2)->value = 1.0f;
    pose.AddBlendshape(nullptr, 0)->value = 1.0f;
    pose.Show(humanoid, 1.0f);
    EXPECT_EQ(renderer->GetBlendShapeWeight(0), 0.0f);
    EXPECT_EQ(renderer->GetBlendShapeWeight(1), 0.0f);
}

struct OffsetCase {
    float offset;
    bool withReference;
    // With a reference bone the limit lies between 0.03 and 0.032. Without one, even an offset of
    // 0 is recorded.
    bool recorded;
};

class RecordTranslationTest : public PosesTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(RecordTranslationTest, SmallOffsetsAreDroppedOnlyWithAReference) {
    const OffsetCase c = GetParam();
    Pose pose;
    BonePose* b = pose.AddBone(Bone::LeftHand);
    b->boneRef.side = Side::Left;
    b->boneRef.SetSideBoneId(SideBone::Hand);
    if (c.withReference) b->SetReference(Bone::LeftForearm);
    // The offset is measured from the target's base position, so that is where the hand starts
    // from.
    HandTargetTransform(Side::Left)->SetPosition(Hand(Side::Left)->TargetBasePosition() + Vector3{0, c.offset, 0});
    b->UpdateTranslation(humanoid);
    EXPECT_EQ(b->setTranslation, c.recorded);
}

INSTANTIATE_TEST_SUITE_P(Offsets, RecordTranslationTest,
                         ::testing::Values(OffsetCase{0.03f, true, false}, OffsetCase{0.032f, true, true},
                                           OffsetCase{0.0f, false, true}));

TEST_F(PosesTest, CleanupKeepsOnlyEntriesThatSetSomething) {
    Pose pose;
    pose.AddBone(Bone::Hips);
    // Any one of the set flags is enough to keep a bone entry; the hips entry has none and goes.
    pose.AddBone(Bone::Head)->setScale = true;
    pose.AddBlendshape(nullptr, 0);
    // What counts is the value and not the renderer: this entry has no renderer and still stays.
    pose.AddBlendshape(nullptr, 1)->value = 0.3f;
    pose.Cleanup();
    ASSERT_EQ(pose.bonePoses.size(), 1u);
    EXPECT_EQ(pose.bonePoses[0]->boneRef.boneId(), Bone::Head);
    ASSERT_EQ(pose.blendshapePoses.size(), 1u);
    EXPECT_EQ(pose.blendshapePoses[0]->blendshapeId, 1);
}

TEST_F(PosesTest, RecordingKeepsTheHandsAndFeetWithTheirSide) {
    HandTargetTransform(Side::Right)->SetPosition(Hand(Side::Right)->TargetBasePosition() + Vector3{0, 0.1f, 0});
    Pose pose;
    pose.UpdatePose(humanoid);
    // Hands and feet get their entries though just the right hand was moved.
    for (Bone id : {Bone::Hips, Bone::Head, Bone::LeftHand, Bone::RightHand, Bone::LeftFoot, Bone::RightFoot})
        EXPECT_NE(pose.GetBone(id), nullptr) << static_cast<int>(id);
    BonePose* right = pose.GetBone(Bone::RightHand);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->boneRef.side, Side::Right);
    // The recorded offset is in the root's space, so turning it by the root's rotation gives back
    // the 0.1 lift in the world.
    ExpectNear(RootRotation() * right->translation, {0, 0.1f, 0});

    // Recording again finds the same entries.
    pose.UpdatePose(humanoid);
    // Hips, head, two hands and two feet make six; a second recording that added entries would
    // give more.
    EXPECT_EQ(pose.bonePoses.size(), 6u);
}

TEST_F(PosesTest, ReferenceLocalTakesTheParentBone) {
    Pose pose;
    BonePose* b = pose.AddBone(Bone::LeftHand);
    b->SetReferenceLocal(humanoid, Side::Left);
    EXPECT_EQ(b->referenceBoneRef.type, Kardel::Humanoid::Tracking::BoneType::SideBones);
    // The parent is stored as a side bone, so the reference names the forearm without tying it to
    // the left arm's bone id.
    EXPECT_EQ(b->referenceBoneRef.sideBoneId(), SideBone::Forearm);
    BonePose* hips = pose.AddBone(Bone::Hips);
    hips->SetReferenceLocal(humanoid);
    // The hips have no parent bone to refer to, so the reference stays None.
    EXPECT_EQ(hips->referenceBoneRef.boneId(), Bone::None);
}

} // namespace
} // namespace vqtest
