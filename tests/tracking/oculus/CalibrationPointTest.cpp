#include "tracking/oculus/CalibrationPoint.h"

#include <gtest/gtest.h>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/TrackingFactories.h"
#include "avatar/targets/HandTarget.h"
#include "engine/anim/TestAvatar.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/xr/SimulatedHeadset.h"
#include "engine/xr/XRSettings.h"
#include "tracking/oculus/OculusDevices.h"
#include "tracking/xr/EngineVRDetector.h"

namespace Kardel {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

class CalibrationPointTest : public ::testing::Test {
protected:
    // The steps build on each other: the runtime is open and has a version before the device is
    // loaded by name, a frame runs before the detector starts, and the avatar's tracker starts
    // last because it supplies the space.
    void SetUp() override {
        engine::World::Reset();
        engine::ScriptedXR::Install();
        ASSERT_TRUE(sim.Open());
        sim.SetVersion("1.44.0");
        Humanoid::OculusDevices::Install();
        engine::XRSettings::SetEnabled(true);
        engine::XRSettings::LoadDeviceByName("Oculus");
        engine::Application::RunFrame(0.02f);
        Humanoid::EngineVRDetector::Start();

        GameObject* root = GameObject::Create("Avatar");
        GameObject* model = GameObject::Create("Model");
        // The model is put under the root and built before HumanoidControl is added to the root.
        model->transform()->SetParent(root->transform(), false);
        engine::BuildTestAvatar(*model);
        avatar = root->AddComponent<Humanoid::HumanoidControl>();
        avatar->oculus->enabled = true;
        avatar->oculus->StartTracker(avatar);
        space = avatar->oculus->trackerTransform.get();
        // Every test works through this transform, so a tracker that made none ends the setup
        // here.
        ASSERT_NE(space, nullptr);
    }
    // The factories are global and outlive the fixture, so an empty set is put in their place
    // after each test.
    void TearDown() override { TrackingFactories::Install({}); }
    // Marks 0.6 m apart in the scene; controllers in the tracking space at
    // the same layout, seen through the space's current pose.
    CalibrationPoint* Calibration(const Vector3& markAt) {
        GameObject* go = GameObject::Create("Calibration");
        // The parent is set before the component is added, because the component looks for its
        // humanoid above itself and the check below expects it at once.
        go->transform()->SetParent(avatar->transform(), false);
        auto* point = go->AddComponent<CalibrationPoint>();
        EXPECT_EQ(point->humanoid.get(), avatar) << "found above it";
        GameObject* l = GameObject::Create("Left Mark");
        GameObject* r = GameObject::Create("Right Mark");
        // The marks have no parent, so these are scene positions and stay put when the space
        // moves.
        l->transform()->SetPosition(markAt);
        r->transform()->SetPosition(markAt + Vector3(0.6f, 0, 0));
        point->leftCalibrationPoint = l->transform();
        point->rightCalibrationPoint = r->transform();
        for (bool isLeft : {true, false}) {
            GameObject* c = GameObject::Create(isLeft ? "Left Controller" : "Right Controller");
            c->transform()->SetParent(space, false);
            // Local positions, so moving the space carries both controllers along. They lie 0.6 m
            // apart on x, the same as the marks.
            c->transform()->SetLocalPosition(isLeft ? Vector3(0, 1, 0.4f) : Vector3(0.6f, 1, 0.4f));
            (isLeft ? point->leftController : point->rightController) = c->transform();
        }
        return point;
    }
    engine::SimulatedHeadset sim;
    Humanoid::HumanoidControl* avatar = nullptr;
    // Belongs to the avatar's tracker; the fixture only borrows it.
    engine::Transform* space = nullptr;
};

// The left mark is placed exactly where the left controller is, so the correction is zero. The
// calibration must still count as done, with both flags set and the object inactive.
TEST_F(CalibrationPointTest, ControllersAlreadyOnTheMarksChangeNothingAndStop) {
    CalibrationPoint* point = Calibration(space->TransformPoint({0, 1, 0.4f}));
    Vector3 before = space->position();
    Quaternion turned = space->rotation();
    point->Update();
    EXPECT_TRUE(point->leftDetected);
    EXPECT_TRUE(point->rightDetected);
    EXPECT_LT(Vector3::Distance(space->position(), before), 1e-4f);
    EXPECT_LT(Quaternion::Angle(space->rotation(), turned), 0.01f);
    EXPECT_FALSE(point->gameObject()->activeSelf()) << "done after one calibration";
    // A frame passes before the guide lines are looked at; by then both references must be empty.
    engine::Application::RunFrame(0.02f);
    EXPECT_FALSE(point->leftLineRenderer);
    EXPECT_FALSE(point->rightLineRenderer);
}

// Turning the space by -30 degrees keeps the controllers 0.6 m apart, so one rigid move can bring
// both onto the marks at (2, 1, 3) and (2.6, 1, 3). A single Update has to do all of it, to within
// 1 cm.
TEST_F(CalibrationPointTest, AShiftedAndTurnedSpaceIsBroughtOntoTheMarks) {
    space->SetPositionAndRotation({0.5f, 0, -0.3f}, Quaternion::Euler(0, -30, 0));
    // The user holds the controllers where the marks are, but the space is off.
    CalibrationPoint* point = Calibration({2, 1, 3});
    point->leftController->SetRotation(space->rotation());
    point->rightController->SetRotation(space->rotation());
    // Seen from the marks, the controllers must match each other before anything moves.
    point->Update();
    EXPECT_TRUE(point->leftDetected && point->rightDetected);
    EXPECT_LT(Vector3::Distance(point->leftController->position(), point->leftCalibrationPoint->position()), 0.01f);
    EXPECT_LT(Vector3::Distance(point->rightController->position(), point->rightCalibrationPoint->position()), 0.01f);
    EXPECT_FALSE(point->gameObject()->activeSelf());
}

// The controllers are 0.7 m apart and the marks 0.6 m, so no rigid move fits both. The space must
// stay where it is and the object stay active, to try again on a later Update.
TEST_F(CalibrationPointTest, ControllersApartFromTheMarksLayoutWaitWithGuideLines) {
    CalibrationPoint* point = Calibration({0, 1, 0});
    point->rightController->SetLocalPosition({0.7f, 1, 0.4f}); // 10 cm too far apart
    Vector3 before = space->position();
    point->Update();
    EXPECT_FALSE(point->leftDetected);
    EXPECT_FALSE(point->rightDetected);
    EXPECT_TRUE(point->gameObject()->activeSelf());
    EXPECT_LT(Vector3::Distance(space->position(), before), 1e-5f);
    ASSERT_TRUE(point->leftLineRenderer);
    EXPECT_FALSE(point->leftLineRenderer->useWorldSpace);
    EXPECT_FLOAT_EQ(point->leftLineRenderer->widthMultiplier, 0.01f);
    // The line is in the controller's local space and ends where the other mark lies as seen from
    // this one, 0.6 m along x, not at the other controller's 0.7 m. It shows the user where to
    // hold it.
    EXPECT_LT(Vector3::Distance(point->leftLineRenderer->GetPosition(1), {0.6f, 0, 0}), 1e-4f);
    EXPECT_EQ(point->leftLineRenderer->gameObject(), point->leftController->gameObject());
}

TEST_F(CalibrationPointTest, EmptyControllersAreTheHeadsetHandSensors) {
    // Both hands are started first, since that is what gives them the sensor transforms Update is
    // to find.
    for (Humanoid::HandTarget* hand : {avatar->leftHandTarget.get(), avatar->rightHandTarget.get()})
        hand->oculus->Start(avatar, hand->transform());
    ASSERT_TRUE(avatar->leftHandTarget->oculus->sensorTransform);
    CalibrationPoint* point = Calibration({0, 1, 0});
    // Calibration has filled these in, so they are emptied again before Update.
    point->leftController = nullptr;
    point->rightController = nullptr;
    point->Update();
    EXPECT_EQ(point->leftController.get(), avatar->leftHandTarget->oculus->sensorTransform.get());
    EXPECT_EQ(point->rightController.get(), avatar->rightHandTarget->oculus->sensorTransform.get());
}

} // namespace
} // namespace Kardel
