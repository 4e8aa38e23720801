/*
 * Drives one left and one right controller component from a simulated headset. A test sets node
 * poses and button states, then Frame polls the shared device once and updates both components,
 * which read that polled state. The checks cover the pose in the scene, the confidences, whether
 * the model shows, and how press and touch are folded into single numbers.
 */
#include "tracking/oculus/OculusController.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/xr/SimulatedHeadset.h"
#include "tracking/oculus/OculusDevice.h"

namespace Kardel::Tracking {
namespace {

namespace h = engine::headset;
using Device = Humanoid::Tracking::OculusDevice;
using engine::GameObject;
using engine::Vector3;

class OculusControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        ASSERT_TRUE(sim.Open());
        sim.SetVersion("1.44.0");
        // With a zero eye height the device adds nothing to y, so the expected positions keep the
        // scripted height.
        sim.SetUserEyeHeight(0.0f);
        Device::Start();
        space = GameObject::Create("Oculus")->transform();
        // An offset space shows that poses are taken relative to it and not to the scene origin.
        space->SetPosition({0.0f, 0.0f, 1.0f});
        for (bool isLeft : {true, false}) {
            GameObject* model = GameObject::Create(isLeft ? "Left Quest Controller" : "Right Quest Controller");
            model->transform()->SetParent(space, false);
            OculusController* c = model->AddComponent<OculusController>();
            c->isLeft = isLeft;
            c->StartComponent(space);
            (isLeft ? left : right) = c;
        }
    }
    // The node is reported as present in any case; only the two tracked flags vary. Nodes 3 and 4
    // are the left and right hand.
    void Hand(int node, bool rotationTracked, bool positionTracked, Vector3 p = Vector3::zero) {
        h::PoseStatef pose{};
        pose.Pose.Position = {p.x, p.y, p.z};
        pose.Pose.Orientation = {0, 0, 0, 1};
        sim.SetNode(node, true, rotationTracked, positionTracked, pose);
    }
    // The device must be updated before the components, or they would show the poses of the poll
    // before.
    void Frame() {
        h::PoseStatef head{};
        head.Pose.Orientation = {0, 0, 0, 1};
        sim.SetNode(9, true, true, true, head);
        Device::Update();
        left->UpdateComponent();
        right->UpdateComponent();
    }
    engine::SimulatedHeadset sim;
    engine::Transform* space = nullptr;
    OculusController* left = nullptr;
    OculusController* right = nullptr;
};

// A button reads 1 when pressed, 0 when only touched and -1 when neither; joystick.z follows the
// same scale. The index trigger reads its pull when touched and -1 otherwise.
TEST_F(OculusControllerTest, EachSideReadsItsOwnControllerPressVersusTouch) {
    Hand(3, true, true, {-0.2f, 1.0f, 0.3f});
    Hand(4, true, true, {0.2f, 1.0f, 0.3f});
    h::ControllerState4 l{};
    l.State.Buttons = 0x100 | 0x100000; // X, Start
    l.State.Touches = 0x100 | 0x400;    // X, left stick
    l.State.LThumbstick = {0.5f, -0.25f};
    sim.SetControllerState(Device::LTouch, l);
    h::ControllerState4 r{};
    r.State.Buttons = 0x200000; // Back
    r.State.Touches = 0x2 | 0x10;
    r.State.RIndexTrigger = 0.75f;
    sim.SetControllerState(Device::RTouch, r);
    Frame();

    EXPECT_EQ(left->status, Tracker::Status::Tracking);
    // The device flips z, so 0.3 becomes -0.3, and the space's offset of 1 makes it 0.7.
    EXPECT_NEAR((left->transform()->position() - Vector3(-0.2f, 1.0f, 0.7f)).magnitude(), 0.0f, 1e-4f);
    EXPECT_GT(left->rotationConfidence, 0.0f);
    EXPECT_TRUE(left->show());
    EXPECT_FLOAT_EQ(left->joystick.x, 0.5f);
    EXPECT_FLOAT_EQ(left->joystick.y, -0.25f);
    EXPECT_FLOAT_EQ(left->joystick.z, 0.0f) << "touched";
    EXPECT_FLOAT_EQ(left->buttonAX, 1.0f);
    EXPECT_FLOAT_EQ(left->buttonBY, -1.0f);
    EXPECT_FLOAT_EQ(left->indexTrigger, -1.0f) << "not touched";
    EXPECT_FLOAT_EQ(left->option, 1.0f);

    EXPECT_FLOAT_EQ(right->buttonAX, -1.0f) << "the left controller's X is not the right's A";
    EXPECT_FLOAT_EQ(right->buttonBY, 0.0f);
    EXPECT_FLOAT_EQ(right->indexTrigger, 0.75f);
    EXPECT_FLOAT_EQ(right->joystick.z, -1.0f);
    EXPECT_FLOAT_EQ(right->option, 0.0f) << "always 0 on the right";
}

// A node that is present but has lost both flags gives Present, not Unavailable. The right side
// stays tracked, so one lost controller must not affect the other.
TEST_F(OculusControllerTest, UntrackedControllerIsPresentAndHidden) {
    Hand(3, false, false);
    Hand(4, true, true);
    Frame();
    EXPECT_EQ(left->status, Tracker::Status::Present);
    EXPECT_EQ(left->rotationConfidence, 0.0f);
    EXPECT_EQ(left->positionConfidence, 0.0f);
    EXPECT_FALSE(left->show());
    EXPECT_EQ(right->status, Tracker::Status::Tracking);
}

// Turning positionalTracking off makes the component read the remote's mask. The button is set
// under that mask alone, so a 1 in buttonAX shows which one was asked. Rotation keeps its
// confidence without a position.
TEST_F(OculusControllerTest, RemoteWithoutPositionalTrackingReadsTheTrackedRemoteMask) {
    left->positionalTracking = false;
    Hand(3, true, false);
    h::ControllerState4 remote{};
    remote.State.Buttons = 0x100;
    sim.SetControllerState(Device::LTrackedRemote, remote);
    Frame();
    EXPECT_EQ(left->positionConfidence, 0.0f);
    EXPECT_GT(left->rotationConfidence, 0.0f);
    EXPECT_FLOAT_EQ(left->buttonAX, 1.0f);
}

} // namespace
} // namespace Kardel::Tracking
