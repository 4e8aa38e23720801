/*
 * Checks how the engine's head sensor makes, detaches and removes the first person camera, and
 * which way poses flow between that camera and the head target. The fixture installs the
 * factories, a test loads a device, and Avatar() builds the figure and starts its sensor, filling
 * the shared avatar, head and sensor pointers that the helpers read. The start moves the camera
 * from the head to a tracking root under "Real World". From then on Update lets the camera lead
 * the head, the head lead the camera, or shifts the root so that both agree, depending on the
 * device and the head's confidence.
 */
#include "tracking/xr/EngineVRHead.h"

#include <gtest/gtest.h>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/TrackingFactories.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/tracking_data/Controllers.h"
#include "core/services/AvatarServices.h"
#include "engine/anim/TestAvatar.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/media/AudioListener.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/xr/SimulatedHeadset.h"
#include "engine/xr/XRSettings.h"
#include "tracking/oculus/OculusDevice.h"
#include "tracking/xr/EngineVRDetector.h"
#include "tracking/xr/EngineVRHand.h"
#include "tracking/xr/EngineXRDevices.h"

namespace Kardel::Humanoid {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using T = EngineVRDevice::XRDeviceType;

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Compares the angle between the two rotations instead of their components, so the limit means the
// same for any axis.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) { EXPECT_LT(Quaternion::Angle(a, b), 0.05f); }

class EngineVRHeadTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        // The fixture keeps only a pointer to the installed provider, which it does not own.
        xr = &engine::ScriptedXR::Install();
        EngineXRDevices::Install();
    }
    // EngineXRDevices fills two separate registries, and both are emptied so that no later test
    // gets this fixture's devices.
    void TearDown() override {
        TrackingFactories::Install({});
        TrackingServices::SetEngineVRTrackerFactory(nullptr);
    }
    // Detection is not started here. The device kind is settled once Avatar() runs, so Load has to
    // come first.
    void Load(const char* device, bool enabled = true) {
        engine::XRSettings::SetEnabled(enabled);
        engine::XRSettings::LoadDeviceByName(device);
        engine::Application::RunFrame(0.02f);
    }
    // An avatar whose engine head sensor the scene switched on; the avatar's
    // own start ran with it off, so the sensor starts again as it would have.
    HumanoidControl* Avatar(bool engineHead = true, bool collisionFader = true) {
        GameObject* root = GameObject::Create("Avatar");
        // Off the world origin on purpose: a mix-up of local and world positions would show in the
        // expectations.
        root->transform()->SetPosition({1, 0, 2});
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(root->transform(), false);
        engine::BuildTestAvatar(*model);
        avatar = root->AddComponent<HumanoidControl>();
        head = avatar->headTarget.get();
        // Set before the sensor starts, because the fader is made along with the camera.
        head->collisionFader = collisionFader;
        sensor = dynamic_cast<EngineVRHead*>(head->engine.get());
        EXPECT_NE(sensor, nullptr) << "the installed factory makes the engine head";
        if (sensor) {
            EXPECT_FALSE(sensor->enabled) << "made switched off";
            sensor->enabled = engineHead;
            sensor->Start(avatar, head->transform());
        }
        return avatar;
    }
    // Gives null when either level is missing, which is how a test sees that no tracking root was
    // made. Valid only after avatar has been set.
    engine::Transform* Root() const {
        engine::Transform* rw = avatar->transform()->Find("Real World");
        return rw ? rw->Find("EngineVR root") : nullptr;
    }
    engine::Transform* Head() const { return head->head.target->transform.get(); }
    // The head2eyes offset is in the head's own space, so this is the world point where a camera
    // that agrees with the head has to be.
    engine::Vector3 Eyes() const { return Head()->TransformPoint(head->head2eyes); }

    engine::ScriptedXR* xr = nullptr;
    HumanoidControl* avatar = nullptr;
    HeadTarget* head = nullptr;
    EngineVRHead* sensor = nullptr;
};

TEST_F(EngineVRHeadTest, TheFirstPersonCameraAndItsFader) {
    Load("cardboard");
    Avatar();
    ASSERT_TRUE(sensor->camera);
    engine::Camera* camera = sensor->camera.get();
    GameObject* go = camera->gameObject();
    EXPECT_EQ(go->name, "First Person Camera");
    EXPECT_EQ(go->tag, "MainCamera");
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.1f);
    EXPECT_NE(go->GetComponent<engine::AudioListener>(), nullptr);
    EXPECT_EQ(sensor->cameraTransform.get(), camera->transform());
    EXPECT_EQ(engine::Camera::main(), camera);
    EXPECT_EQ(sensor->name(), "First Person Camera");

    engine::Transform* fader = camera->transform()->Find("Fader");
    ASSERT_NE(fader, nullptr);
    EXPECT_EQ(fader->gameObject()->GetComponent<engine::Collider>(), nullptr);
    // The fader sits just beyond the near plane: 0.11 against 0.1. Any nearer than 0.1 and the
    // camera would clip it away.
    ExpectNear(fader->localPosition(), {0, 0, 0.11f});
    ExpectSameRotation(fader->localRotation(), Quaternion::Euler(-90, 0, 0));
    auto* renderer = fader->gameObject()->GetComponent<engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->enabled()) << "the fader's user switches it on";
    auto material = renderer->sharedMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->name, "FadeMaterial");
    EXPECT_EQ(material->shader()->name, "Standard");
    // The blend, depth and queue settings work together: they make the alpha of the colour decide
    // how much of the scene is covered. At the starting alpha of 0 the fader hides nothing even
    // when its renderer is on.
    EXPECT_FLOAT_EQ(material->GetFloat("_Mode"), 2);
    EXPECT_EQ(material->GetInt("_SrcBlend"), 5);
    EXPECT_EQ(material->GetInt("_DstBlend"), 10);
    EXPECT_EQ(material->GetInt("_ZWrite"), 0);
    EXPECT_TRUE(material->IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_FALSE(material->IsKeywordEnabled("_ALPHATEST_ON"));
    EXPECT_FALSE(material->IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"));
    EXPECT_EQ(material->renderQueue(), 3000);
    EXPECT_EQ(material->color(), engine::Color(0, 0, 0, 0));
    EXPECT_TRUE(material->isTransparent());

    EXPECT_EQ(TrackingFactories::CheckCamera(head), camera) << "checked again: the same camera, one fader";
    int faders = 0;
    // Each comparison adds 1 for a match. Counting is needed because Find would return one fader
    // even if the second check had added another.
    for (engine::Transform* c : camera->transform()->children()) faders += c->gameObject()->name == "Fader";
    EXPECT_EQ(faders, 1);
}

TEST_F(EngineVRHeadTest, ChecksAfterTheCameraMovedUnderTheRootKeepOneCamera) {
    Load("cardboard");
    Avatar();
    engine::Camera* camera = sensor->camera.get();
    ASSERT_EQ(camera->transform()->parent(), Root()) << "detached from the head";
    // The camera is no longer a child of the head, so a search below the head alone would miss it
    // and make a second one.
    EXPECT_EQ(EngineVRHead::CheckCamera(head), camera) << "a body change finds the same camera";
    EXPECT_EQ(engine::Camera::allCamerasCount(), 1);
    sensor->enabled = false;
    EXPECT_EQ(EngineVRHead::CheckCamera(head), nullptr);
    // The check returns null at once, but the object itself goes with the frame, after which the
    // sensor's reference tests false.
    engine::Application::RunFrame(0.02f);
    EXPECT_FALSE(sensor->cameraTransform) << "the detached camera is the one removed";
}

TEST_F(EngineVRHeadTest, TheFaderDarkensTheRenderedView) {
    Load("cardboard");
    Avatar();
    engine::Camera* camera = sensor->camera.get();
    GameObject* wall = engine::CreatePrimitive(engine::PrimitiveType::Cube);
    // The wall stands 2 units ahead of the camera and is 4 units wide and high, so it fills the
    // centre pixel that is sampled.
    wall->transform()->SetPosition(camera->transform()->TransformPoint({0, 0, 2}));
    wall->transform()->SetLocalScale({4, 4, 0.1f});
    auto* fade = camera->transform()->Find("Fader")->gameObject()->GetComponent<engine::Renderer>();
    // The fader is made with its renderer off, so without this line no alpha value would change
    // the picture.
    fade->SetEnabled(true);
    // Sums the three colour channels of the middle pixel of a 16 by 16 picture. The first reading,
    // with a transparent fader, is the reference for the later ones: if it were 0.6, half alpha
    // should give about 0.3.
    auto brightness = [&] {
        auto picture = engine::OffscreenRenderer::Capture(*camera, 16, 16);
        engine::Color c = picture->GetPixel(8, 8);
        return c.r + c.g + c.b;
    };
    float clear = brightness();
    EXPECT_GT(clear, 0.3f) << "transparent black shows the wall";
    fade->sharedMaterial()->SetColor(engine::Color(0, 0, 0, 0.5f));
    float half = brightness();
    EXPECT_NEAR(half, clear * 0.5f, 0.05f);
    fade->sharedMaterial()->SetColor(engine::Color(0, 0, 0, 1));
    EXPECT_LT(brightness(), 0.01f);
}

TEST_F(EngineVRHeadTest, WithoutTheCollisionFaderACheckRemovesTheFader) {
    Load("cardboard");
    Avatar();
    engine::Transform* camera = sensor->cameraTransform.get();
    ASSERT_NE(camera->Find("Fader"), nullptr);
    // The flag is read again at the next check, not when it changes. The camera is kept and only
    // its fader goes, within the call, so no frame has to run before looking.
    head->collisionFader = false;
    EXPECT_EQ(EngineVRHead::CheckCamera(head)->transform(), camera);
    EXPECT_EQ(camera->Find("Fader"), nullptr) << "destroyed at once";
}

TEST_F(EngineVRHeadTest, ASwitchedOffSensorDeactivatesTheHeadsCamera) {
    Load("cardboard");
    // Built by hand instead of through Avatar(), because the scene's own camera has to hang under
    // the head before the sensor starts.
    GameObject* root = GameObject::Create("Avatar");
    GameObject* model = GameObject::Create("Model");
    model->transform()->SetParent(root->transform(), false);
    engine::BuildTestAvatar(*model);
    avatar = root->AddComponent<HumanoidControl>();
    head = avatar->headTarget.get();
    GameObject* own = GameObject::Create("Scene Camera");
    own->AddComponent<engine::Camera>();
    own->transform()->SetParent(head->transform(), false);
    // Starting a sensor that is off merely deactivates the camera it finds. The removal comes with
    // CheckCamera below and is complete after a frame.
    head->engine->Start(avatar, head->transform());
    EXPECT_FALSE(own->activeSelf());
    EXPECT_EQ(Root(), nullptr) << "no tracking root";
    EXPECT_EQ(own->transform()->Find("Fader"), nullptr);

    EXPECT_EQ(EngineVRHead::CheckCamera(head), nullptr) << "off: the camera goes";
    engine::Application::RunFrame(0.02f);
    // The argument includes inactive objects; without it the deactivated camera would be passed
    // over and the test would prove nothing.
    EXPECT_EQ(head->gameObject()->GetComponentInChildren<engine::Camera>(true), nullptr);
}

TEST_F(EngineVRHeadTest, WithXROffTheCameraLeadsTheHeadAtLowConfidence) {
    Load("Oculus", false);
    Avatar();
    // With XR off the loaded name does not count: "Oculus" still ends as Cardboard.
    EXPECT_EQ(EngineVRDevice::xrDevice(), T::Cardboard);
    engine::Transform* camera = sensor->cameraTransform.get();
    ASSERT_NE(Root(), nullptr);
    EXPECT_EQ(camera->parent(), Root());
    ExpectNear(Root()->position(), Head()->position());
    camera->SetRotation(Quaternion::Euler(0, 30, 0));
    // Cleared so that the 0.9 and 0.5 below can only have been written by this Update.
    head->head.target->confidence = {};
    sensor->Update();
    EXPECT_FLOAT_EQ(head->head.target->confidence.rotation, 0.9f);
    EXPECT_FLOAT_EQ(head->head.target->confidence.position, 0.5f);
    ExpectSameRotation(Head()->rotation(), camera->rotation());
    // The camera stands at the eyes, so the head is found by going back along head2eyes in the
    // camera's space.
    ExpectNear(Head()->position(), camera->TransformPoint(-head->head2eyes));
    ExpectNear(sensor->sensor2TargetPosition, -head->head2eyes);
}

TEST_F(EngineVRHeadTest, BeforeAnyDetectionTheCameraFollowsTheHead) {
    Load("cardboard");
    Avatar();
    // Has to follow Avatar(), whose start settles the device and would replace the value.
    EngineVRDevice::SetXrDevice(T::None);
    engine::Transform* camera = sensor->cameraTransform.get();
    Head()->SetPositionAndRotation({0.3f, 1.5f, 2.2f}, Quaternion::Euler(0, 45, 0));
    // An arbitrary value that Update would not write itself, so a change would reveal that the
    // head had been overwritten.
    head->head.target->confidence.rotation = 0.4f;
    head->head.target->confidence.position = 0.4f;
    sensor->Update();
    ExpectSameRotation(camera->rotation(), Head()->rotation());
    // The data runs opposite to the test above: the camera is placed at the head plus the turned
    // eye offset.
    ExpectNear(camera->position(), Head()->position() + Head()->rotation() * head->head2eyes);
    EXPECT_FLOAT_EQ(head->head.target->confidence.position, 0.4f) << "the head is not written";
}

TEST_F(EngineVRHeadTest, ATrackedHeadShiftsTheRootSoTheTrackedCameraAgrees) {
    // Presence and node pose are scripted before the load, so the device is already tracked when
    // the avatar starts.
    xr->SetPresent("OpenVR", true);
    xr->SetNode(engine::XRNode::CenterEye, {0.2f, 1.7f, 0.1f}, Quaternion::Euler(0, 20, 0));
    Load("OpenVR");
    Avatar();
    engine::Transform* camera = sensor->cameraTransform.get();
    // OpenVR's room origin is the world's: the root is not lifted.
    ExpectNear(Root()->position(), {0, 0, 0}, 1e-5f);
    // Lets the engine put the camera at the node before anything is measured. The last expectation
    // works out only if the camera stood at the node's pose under the root when the shift was
    // taken.
    engine::Application::RunFrame(0.02f);
    Vector3 placed{1.4f, 1.62f, 2.3f};
    Quaternion turned = Quaternion::Euler(0, 20, 0);
    Head()->SetPositionAndRotation(placed, turned);
    // Higher than the 0.9 and 0.5 the camera itself would give, so the head counts as placed by a
    // better source and must not be overwritten.
    head->head.target->confidence.position = 0.99f;
    head->head.target->confidence.rotation = 0.99f;
    Vector3 cameraBefore = camera->position();
    Vector3 rootBefore = Root()->position();
    sensor->Update();
    ExpectNear(camera->position(), cameraBefore);
    // The root moves by exactly the gap between eyes and camera. With the eyes at x 1.5 and the
    // camera at x 1.2, for example, it would move by 0.3, while the camera keeps its world
    // position for this frame.
    ExpectNear(Root()->position() - rootBefore, Eyes() - cameraBefore);
    // The headset's head is not overwritten.
    ExpectNear(Head()->position(), placed);
    EXPECT_FLOAT_EQ(head->head.target->confidence.position, 0.99f);
    // The engine puts the camera at the centre-eye node under the moved root.
    camera->SetLocalPositionAndRotation({0.2f, 1.7f, 0.1f}, Quaternion::Euler(0, 20, 0));
    ExpectNear(camera->position(), Eyes());
}

TEST_F(EngineVRHeadTest, TheHeadsetRootIsRaisedByTheUsersEyeHeight) {
    engine::SimulatedHeadset sim;
    ASSERT_TRUE(sim.Open());
    sim.SetVersion("1.44.0");
    sim.SetUserEyeHeight(1.6f);
    // The device layer is started after the simulator has its version and eye height, and before
    // the avatar asks for the height.
    Tracking::OculusDevice::Start();
    xr->SetPresent("Oculus", true);
    Load("Oculus");
    Avatar();
    ASSERT_NE(Root(), nullptr);
    ExpectNear(Root()->localPosition(), {0, 1.6f, 0});
    sim.SetUserEyeHeight(1.5f);
    // Detaching again reads the eye height anew, so the root drops from 1.6 to 1.5 instead of
    // keeping or adding to the old offset.
    sensor->DetachCamera();
    ExpectNear(Root()->localPosition(), {0, 1.5f, 0});
    ExpectSameRotation(Root()->rotation(), Head()->rotation());
}

TEST_F(EngineVRHeadTest, HandsTurnFromTheNodeAxesPerSide) {
    Load("cardboard");
    Avatar();
    auto* left = dynamic_cast<EngineVRHand*>(avatar->leftHandTarget->engine.get());
    auto* right = dynamic_cast<EngineVRHand*>(avatar->rightHandTarget->engine.get());
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    left->Start(avatar, avatar->leftHandTarget->transform());
    right->Start(avatar, avatar->rightHandTarget->transform());
    // The sides mirror each other: both the x and the y angle change sign, so one shared offset
    // would leave one hand turned the wrong way.
    ExpectSameRotation(left->sensor2TargetRotation, Quaternion::Euler(-90, 90, 0));
    ExpectSameRotation(right->sensor2TargetRotation, Quaternion::Euler(90, -90, 0));
    ExpectNear(left->sensor2TargetPosition, Vector3::zero);
    EXPECT_EQ(left->sensorID, Tracking::Sensor::ID::LeftHand);
    EXPECT_EQ(right->controllerInput, Controllers::GetController(0));
}

} // namespace
} // namespace Kardel::Humanoid
