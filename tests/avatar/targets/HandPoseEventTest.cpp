// The hand's pose event: fed every frame with the pose its mixer detects.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "HandsFixture.h"
#include "avatar/poses/PoseEvent.h"
#include "engine/core/Application.h"

namespace vqtest {
namespace {

using namespace Kardel::Humanoid;
using engine::Quaternion;
using Type = Kardel::EventHandler::Type;

// The mixer works over two frames, so each expected list shows what one event type reports for the
// same detection history. OnStart and OnEnd answer a transition, while WhileActive and
// WhileInactive answer every frame in the matching state.
struct PoseEventCase {
    const char* name;
    bool withPoses;
    Type type;
    bool lose;                      // the second frame's mix holds one entry without a pose
    std::vector<std::string> fired; // over two frames; "-" for no pose
};

class HandPoseEvent : public HandsTest, public ::testing::WithParamInterface<PoseEventCase> {
protected:
    // A left-hand pose turned `degrees` away from the hand's current shape.
    std::shared_ptr<Pose> MakePose(HumanoidControl* h, const char* name, float degrees) {
        // The returned pointer owns the pose, and the test hands the mixer only raw pointers. The
        // caller therefore has to keep the result alive while frames run.
        auto pose = std::make_shared<Pose>(name);
        BonePose* b = pose->AddBone(Tracking::Bone::LeftHand);
        b->setRotation = true;
        // The inverse root rotation makes the stored rotation relative to the humanoid, and the
        // Euler turn is applied last, in the hand's own frame. With 0 degrees the pose is exactly
        // the current shape.
        b->rotation = Quaternion::Inverse(h->transform()->rotation()) * Left(h)->hand.bone->targetRotation() *
                      Quaternion::Euler(degrees, 0, 0);
        return pose;
    }
};

TEST_P(HandPoseEvent, FiresByTypeWithTheDetectedPose) {
    const PoseEventCase& c = GetParam();
    HumanoidControl* h = Avatar();
    HandTarget* left = Left(h);
    auto open = MakePose(h, "Open", 80.0f);
    // Fist matches the hand exactly while Open is 80 degrees off, so Fist must win although Open
    // is added first.
    auto fist = MakePose(h, "Fist", 0.0f);
    // Detect only, so the mixer leaves the hand in the shape the poses compare with.
    left->poseMixer_.poseMode = PoseMixer::PoseMode::Detect;
    if (c.withPoses) {
        left->poseMixer_.Add(open.get());
        left->poseMixer_.Add(fist.get());
    }
    auto event = std::make_shared<PoseEvent>(c.type);
    std::vector<std::string> fired;
    event->poseEvent.AddListener([&](Pose* p) { fired.push_back(p ? p->name : "-"); });
    // Assigning the whole list leaves this as the only bound event, so nothing else can add to the
    // fired names.
    left->poseEvent.events = {event};

    engine::Application::RunFrame(1.0f / 60);
    // The swap happens between the frames: the first detects Fist, the second finds nothing.
    // OnChange therefore reports "Fist" and then "-", while OnEnd reports only the "-".
    if (c.lose) left->poseMixer_.mixedPoses = {MixedPose{}};
    engine::Application::RunFrame(1.0f / 60);
    EXPECT_EQ(fired, c.fired);
    EXPECT_EQ(left->poseEvent.value(), c.withPoses && !c.lose ? fist.get() : nullptr);
    EXPECT_EQ(left->poseEvent.label, "Pose Event");
    EXPECT_EQ(left->poseEvent.eventTypeLabels[static_cast<int>(Type::OnEnd)], "On No Pose Recongnized");
    EXPECT_EQ(left->poseEvent.fromEventLabel, "poseMixer.detectedPose");
}

// The null pose is a state of its own: WhileInactive calls its listener with null on both frames,
// whereas OnStart without poses stays silent.
INSTANTIATE_TEST_SUITE_P(Table, HandPoseEvent,
                         ::testing::Values(PoseEventCase{"RecognisedOnce", true, Type::OnStart, false, {"Fist"}},
                                           PoseEventCase{
                                               "WhileRecognised", true, Type::WhileActive, false, {"Fist", "Fist"}},
                                           PoseEventCase{"NoPoseNeverStarts", false, Type::OnStart, false, {}},
                                           PoseEventCase{"WhileNoPose", false, Type::WhileInactive, false, {"-", "-"}},
                                           PoseEventCase{"LostPoseEnds", true, Type::OnEnd, true, {"-"}},
                                           PoseEventCase{"ChangeToNoPose", true, Type::OnChange, true, {"Fist", "-"}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vqtest
