/*
 * Checks how a mixer weighs, detects and shows a list of poses, and how pose events follow the
 * current pose. Raising one entry fades the others and may make it the current one; ShowPose then
 * either moves the hand target by the weights or, in Detect mode, just scores the entries against
 * the hand. Poses are built relative to the hand's present rotation, so that their scores are
 * known beforehand. The event test needs no mixer and feeds poses straight into a PoseEventList.
 */
#include "avatar/poses/PoseMixer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "PosesFixture.h"
#include "avatar/poses/PoseEvent.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"

namespace vqtest {
namespace {

using namespace Kardel::Humanoid;
using engine::Quaternion;
using engine::Vector3;

class PoseMixerTest : public PosesTest {
protected:
    // A pose that lifts the hand by `lift` metres, scored by the hand's rotation.
    std::shared_ptr<Pose> MakePose(const char* name, float lift, float degrees = 0.0f) {
        auto pose = std::make_shared<Pose>(name);
        BonePose* b = AddHand(*pose);
        b->setTranslation = true;
        b->translation = {0, lift, 0};
        b->setRotation = true;
        // Stores the hand's current rotation relative to the root, turned by the given degrees.
        // The pose is thus exactly that far from the hand: 0 scores 1, 45 scores 0.25 and 90
        // scores 0.
        b->rotation = Quaternion::Inverse(RootRotation()) * Hand(Side::Left)->bone->targetRotation() *
                      Quaternion::Euler(degrees, 0, 0);
        poses.push_back(pose);
        return pose;
    }
    // Shares ownership of each made pose until the test ends. Being declared before the mixer, it
    // is destroyed after it.
    std::vector<std::shared_ptr<Pose>> poses;
    PoseMixer mixer;
};

// A hand's loaded poses stay with the hand when a room change unloads the
// assets nothing else uses; only a handle to them, the hand lost its poses.
TEST_F(PoseMixerTest, ALoadedPoseOutlivesUnloadingTheUnusedAssets) {
    engine::Resources::RegisterAsset("MixerTestFist", [] { return std::make_shared<Pose>("MixerTestFist"); });
    // The loaded handle is a temporary that is gone after this statement, so what keeps the pose
    // through the unload is the mixer's own entry.
    mixer.Add(engine::Resources::Load<Pose>("MixerTestFist"));
    engine::Resources::UnloadUnusedAssets();
    ASSERT_EQ(mixer.mixedPoses.size(), 1u);
    ASSERT_TRUE(mixer.mixedPoses[0].pose);
    EXPECT_EQ(mixer.mixedPoses[0].pose->name, "MixerTestFist");
}

TEST_F(PoseMixerTest, RaisingAPoseFadesTheCurrentOne) {
    auto a = MakePose("A", 0.1f);
    auto b = MakePose("B", 0.2f);
    mixer.Add(a.get())->value = 1.0f;
    mixer.Add(b.get());
    EXPECT_TRUE(mixer.SetPoseValue(b.get(), 0.25f));
    // B rises from 0 to 0.25 and leaves 1 - 0.25 = 0.75 for A, so the two still add up to 1.
    EXPECT_FLOAT_EQ(mixer.mixedPoses[1].value, 0.25f);
    EXPECT_FLOAT_EQ(mixer.mixedPoses[0].value, 0.75f);
    EXPECT_EQ(mixer.currentPoseIx, 1);
    mixer.SetPoseValue(b.get(), 1.0f);
    EXPECT_FLOAT_EQ(mixer.mixedPoses[0].value, 0.0f);
    EXPECT_FLOAT_EQ(mixer.mixedPoses[1].value, 1.0f);
}

TEST_F(PoseMixerTest, AdditiveEntryNeitherBecomesCurrentNorFades) {
    auto a = MakePose("A", 0.1f);
    auto b = MakePose("B", 0.2f);
    auto c = MakePose("C", 0.3f);
    mixer.Add(a.get())->value = 1.0f;
    mixer.Add(b.get())->additive = true;
    mixer.Add(c.get());
    // Raising the additive entry leaves A both current and at its full weight.
    mixer.SetPoseValue(1, 0.5f);
    EXPECT_EQ(mixer.currentPoseIx, 0);
    EXPECT_FLOAT_EQ(mixer.mixedPoses[0].value, 1.0f);
    EXPECT_FLOAT_EQ(mixer.mixedPoses[1].value, 0.5f);
    // Fading does reach the additive entry: as C goes from 0 to 0.5 the others are halved, A from
    // 1 to 0.5 and B from 0.5 to 0.25.
    mixer.SetPoseValue(2, 0.5f);
    EXPECT_FLOAT_EQ(mixer.mixedPoses[0].value, 0.5f);
    EXPECT_FLOAT_EQ(mixer.mixedPoses[1].value, 0.25f);
}

TEST_F(PoseMixerTest, WeightZeroRemovesOnlyTheCurrentPose) {
    auto a = MakePose("A", 0.1f);
    auto b = MakePose("B", 0.2f);
    mixer.Add(a.get())->value = 1.0f;
    mixer.SetPoseValue(b.get(), 0.0f); // not current: appended, made current at 0
    ASSERT_EQ(mixer.mixedPoses.size(), 2u);
    EXPECT_EQ(mixer.currentPoseIx, 1);
    EXPECT_FLOAT_EQ(mixer.mixedPoses[0].value, 1.0f);
    // B is the current pose by now, so the same call that appended it before removes it this time.
    mixer.SetPoseValue(b.get(), 0.0f);
    ASSERT_EQ(mixer.mixedPoses.size(), 1u);
    EXPECT_EQ(mixer.mixedPoses[0].pose.get(), a.get());
    // The cast picks the overload that takes a pose; a null pose is refused with false.
    EXPECT_FALSE(mixer.SetPoseValue(static_cast<Pose*>(nullptr), 1.0f));
}

TEST_F(PoseMixerTest, IndexOutsideTheListIsLoggedAndChangesNothing) {
    auto a = MakePose("A", 0.1f);
    mixer.Add(a.get())->value = 0.4f;
    std::vector<std::string> errors;
    // The sink writes into a local vector, so the old sink has to be put back before the test
    // returns.
    auto old = engine::Debug::SetSink([&](engine::LogType type, std::string_view m) {
        if (type == engine::LogType::Error) errors.emplace_back(m);
    });
    // The list has one entry, so 1 is the first index past its end and -1 lies before its start.
    EXPECT_FALSE(mixer.SetPoseValue(1, 1.0f));
    EXPECT_FALSE(mixer.SetPoseValue(-1, 1.0f));
    engine::Debug::SetSink(old);
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_FLOAT_EQ(mixer.mixedPoses[0].value, 0.4f);
    EXPECT_EQ(mixer.currentPoseIx, 0);
}

TEST_F(PoseMixerTest, EqualScoresDetectTheEarlierEntry) {
    auto a = MakePose("A", 0.0f, 45);
    auto b = MakePose("B", 0.0f, 45);
    auto c = MakePose("C", 0.0f, 90);
    mixer.poseMode = PoseMixer::PoseMode::Detect;
    // C is 90 degrees off and scores 0, while A and B are both 45 off and score 0.25. A comes
    // before B, so the tie goes to index 1.
    mixer.Add(c.get());
    mixer.Add(a.get());
    mixer.Add(b.get());
    mixer.ShowPose(humanoid, Side::Left);
    EXPECT_EQ(mixer.detectedPoseIx, 1);
    EXPECT_EQ(mixer.detectedPose.get(), a.get());
    EXPECT_NEAR(mixer.mixedPoses[1].score, 0.25f, 1e-3f);

    PoseMixer empty;
    // An empty list resets the index to -1 but leaves the pose detected earlier as it was.
    empty.detectedPose = a.get();
    empty.ShowPose(humanoid, Side::Left);
    EXPECT_EQ(empty.detectedPoseIx, -1);
    EXPECT_EQ(empty.detectedPose.get(), a.get());
}

TEST_F(PoseMixerTest, DetectModeMovesNoTarget) {
    auto a = MakePose("A", 0.1f);
    mixer.Add(a.get())->value = 1.0f;
    mixer.poseMode = PoseMixer::PoseMode::Detect;
    // The hand is moved off its base first, so a reset to the base would show as clearly as the
    // pose's lift.
    const Vector3 before = HandTargetTransform(Side::Left)->position() + Vector3{0.05f, 0, 0};
    HandTargetTransform(Side::Left)->SetPosition(before);
    mixer.ShowPose(humanoid, Side::Left);
    EXPECT_EQ(HandTargetTransform(Side::Left)->position(), before);
}

TEST_F(PoseMixerTest, SetModeResetsEvenAtWeightZeroAndShowsAdditively) {
    auto a = MakePose("A", 0.1f);
    auto b = MakePose("B", 0.2f);
    b->bonePoses[0]->setRotation = false;
    mixer.Add(a.get());
    const Vector3 base = Hand(Side::Left)->TargetBasePosition();
    HandTargetTransform(Side::Left)->SetPosition(base + Vector3{0.05f, 0, 0});
    // The single entry has weight 0 and adds nothing, yet the hand returns from its 0.05 offset to
    // the base.
    mixer.ShowPose(humanoid, Side::Left);
    EXPECT_LT(Vector3::Distance(HandTargetTransform(Side::Left)->position(), base), 1e-4f);

    mixer.Add(b.get());
    mixer.mixedPoses[0].value = 1.0f;
    mixer.mixedPoses[1].value = 0.5f;
    mixer.ShowPose(humanoid, Side::Left);
    // A adds 1 * 0.1 and B adds 0.5 * 0.2, together 0.2 up in the root's space.
    const Vector3 expected = base + RootRotation() * Vector3{0, 0.1f + 0.1f, 0};
    EXPECT_LT(Vector3::Distance(HandTargetTransform(Side::Left)->position(), expected), 1e-4f);
}

TEST_F(PoseMixerTest, PoseNamesAndEditedEntry) {
    auto a = MakePose("A", 0.1f);
    mixer.Add(a.get());
    // An entry without a pose still takes a place in the name list, as an empty string.
    mixer.mixedPoses.push_back({});
    mixer.Add()->isEdited = true;
    EXPECT_EQ(mixer.GetPoseNames(), (std::vector<std::string>{"A", "", ""}));
    EXPECT_EQ(mixer.GetEditedPose(), &mixer.mixedPoses[2]);
    mixer.Cleanup();
    EXPECT_EQ(mixer.mixedPoses.size(), 2u);
    EXPECT_EQ(mixer.GetPoseIx(a.get()), 0);
}

TEST_F(PoseMixerTest, PoseEventsFireByType) {
    auto a = MakePose("A", 0.0f);
    auto b = MakePose("B", 0.0f);
    auto sameName = MakePose("B", 0.0f);
    PoseEventList list;
    auto onChange = std::make_shared<PoseEvent>();
    auto whileActive = std::make_shared<PoseEvent>(Kardel::EventHandler::Type::WhileActive);
    auto onEnd = std::make_shared<PoseEvent>(Kardel::EventHandler::Type::OnEnd);
    std::vector<std::string> fired;
    onChange->poseEvent.AddListener([&](Pose* p) { fired.push_back("change " + (p ? p->name : "-")); });
    // Uses the pose unchecked, which holds because a WhileActive event does not fire for the null
    // at the end of the sequence.
    whileActive->poseEvent.AddListener([&](Pose* p) { fired.push_back("active " + p->name); });
    onEnd->poseEvent.AddListener([&](Pose* p) { fired.push_back(std::string("end ") + (p ? "?" : "-")); });
    // Events fire in list order, which gives "change" before "active" or "end" within one
    // SetValue.
    list.events = {onChange, whileActive, onEnd};

    // The second A is no change and fires just "active". The other pose named B counts as the same
    // one too, since poses are told apart by name. Null fires the change and the end, and both
    // listeners receive null rather than the pose that ended.
    for (Pose* p : {a.get(), a.get(), b.get(), sameName.get(), static_cast<Pose*>(nullptr)}) list.SetValue(p);
    EXPECT_EQ(fired, (std::vector<std::string>{"change A", "active A", "active A", "change B", "active B", "active B",
                                               "change -", "end -"}));
    EXPECT_EQ(list.value(), nullptr);
}

} // namespace
} // namespace vqtest
