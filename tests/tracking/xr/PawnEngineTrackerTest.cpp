/*
 * Checks the engine tracking of the pawn, the simpler figure with a head camera and hands, and
 * then the stand-alone scene components for tracker, camera, controllers and headset. For the
 * pawn, a test loads a device and MakePawn wires everything on an inactive object, then activates
 * it. That activation detects the device, makes the "Engine" tracking space and moves the camera
 * into it. Later frames or direct Update calls carry node poses and tracking state to the camera
 * and hands, and the log tells how often the pawn was calibrated.
 */
#include "tracking/xr/PawnEngineTracker.h"

#include <gtest/gtest.h>

#include "avatar/neighbours/TrackingFactories.h"
#include "avatar/pawn/PawnControl.h"
#include "avatar/pawn/PawnHand.h"
#include "avatar/pawn/PawnHead.h"
#include "core/services/AvatarServices.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/xr/XRSettings.h"
#include "tracking/xr/EngineCameraComponent.h"
#include "tracking/xr/EngineController.h"
#include "tracking/xr/EngineControllerComponent.h"
#include "tracking/xr/EngineTrackerComponent.h"
#include "tracking/xr/EngineXR.h"
#include "tracking/xr/EngineXRDevices.h"
#include "tracking/xr/PawnEngineCamera.h"

namespace Kardel {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using D = EngineTracker::XRDeviceType;
using Side = Pawn::Side;

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class PawnEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        xr = &engine::ScriptedXR::Install();
        Humanoid::EngineXRDevices::Install();
    }
    // Both registries are static, so they are emptied to keep these devices from later tests.
    void TearDown() override {
        TrackingFactories::Install({});
        TrackingServices::SetEngineVRTrackerFactory(nullptr);
    }
    void Load(const char* device, bool enabled = true) {
        engine::XRSettings::SetEnabled(enabled);
        engine::XRSettings::LoadDeviceByName(device);
        engine::Application::RunFrame(0.02f);
    }
    // A pawn with its engine tracker and head camera switched on by the scene,
    // a camera under the head and three hands: left, right and either side.
    Pawn::PawnControl* MakePawn(bool trackerOn = true, bool calibrateAtStart = true) {
        GameObject* go = GameObject::Create("Pawn");
        // Kept inactive while it is wired up, so that nothing starts before the flags, the head
        // and the hands are set. SetActive(true) below is the real start.
        go->SetActive(false);
        go->transform()->SetPosition({2, 0, 1});
        auto* cc = go->AddComponent<engine::CharacterController>();
        cc->SetRadius(0.25f);
        cc->SetHeight(1.8f);
        // Half of the height of 1.8, which puts the bottom of the capsule at the pawn's own
        // origin.
        cc->SetCenter({0, 0.9f, 0});
        pawn = go->AddComponent<Pawn::PawnControl>();
        pawn->calibrateAtStart = calibrateAtStart;
        pawn->engineTracker->enabled = trackerOn;
        head = Pawn::PawnHead::Create(pawn);
        head->engineCamera->enabled = true;
        engine::Camera* camera = PawnEngineCamera::StaticAddCamera(head);
        cameraTransform = camera->transform();
        // A new camera is placed forward of the head by the body radius, here 0.25.
        EXPECT_FLOAT_EQ(cameraTransform->localPosition().z, pawn->radius());
        // Recorded before activation, since the start may give the camera a new parent. Tests
        // compare against it to see that the world position survived.
        cameraStart = cameraTransform->position();
        pawn->SetHeadTarget(head);
        left = Pawn::PawnHand::Create(pawn, Side::Left);
        right = Pawn::PawnHand::Create(pawn, Side::Right);
        either = Pawn::PawnHand::Create(pawn, Side::AnySide);
        pawn->SetLeftHandTarget(left);
        pawn->SetRightHandTarget(right);
        go->SetActive(true);
        // The pawn has been given only a left and a right hand, so the third is not started with
        // it and needs its own call.
        either->engineController->Start(either->transform());
        return pawn;
    }
    // Null when either level is missing; tests use that to show that no tracking space was made.
    engine::Transform* EngineRoot() const {
        engine::Transform* rw = pawn->transform()->Find("Real World");
        return rw ? rw->Find("Engine") : nullptr;
    }
    PawnEngineCamera* Camera() const { return dynamic_cast<PawnEngineCamera*>(head->engineCamera.get()); }
    // Counts log entries that are exactly "Calibrate". A count, unlike a search, also exposes a
    // calibration that is repeated every frame.
    int Calibrations() const {
        int n = 0;
        for (const auto& e : log.entries()) n += e.text == "Calibrate";
        return n;
    }

    engine::ScriptedXR* xr = nullptr;
    Pawn::PawnControl* pawn = nullptr;
    Pawn::PawnHead* head = nullptr;
    Pawn::PawnHand *left = nullptr, *right = nullptr, *either = nullptr;
    engine::Transform* cameraTransform = nullptr;
    Vector3 cameraStart;
    engine::LogCapture log;
};

struct NameCase {
    const char* device;
    bool enabled;
    D expected;
};

// Combines the pawn fixture with the case table; the lookup is static, so these cases need no
// pawn.
class PawnDeviceNameTest : public PawnEngineTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(PawnDeviceNameTest, DeviceFromTheLoadedName) {
    Load(GetParam().device, GetParam().enabled);
    EXPECT_EQ(PawnEngineTracker::DetermineLoadedDevice(), GetParam().expected);
}

// Unlike the avatar's detector, this one has no Cardboard fallback: XR off, "cardboard" and "none"
// all give None.
INSTANTIATE_TEST_SUITE_P(Names, PawnDeviceNameTest,
                         ::testing::Values(NameCase{"Oculus", false, D::None}, NameCase{"Oculus", true, D::Oculus},
                                           NameCase{"OpenVR", true, D::OpenVR},
                                           NameCase{"WindowsMR", true, D::WindowsMR},
                                           NameCase{"cardboard", true, D::None}, NameCase{"none", true, D::None}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(PawnEngineTest, ADeviceMakesTheTrackingSpaceAndTheCameraMovesIntoIt) {
    Load("WindowsMR");
    MakePawn();
    EXPECT_EQ(EngineTracker::xrDevice(), D::WindowsMR);
    ASSERT_NE(EngineRoot(), nullptr);
    EXPECT_EQ(pawn->engineTracker->trackerTransform.get(), EngineRoot());
    // At the world origin.
    ExpectNear(EngineRoot()->position(), Vector3::zero);
    EXPECT_EQ(cameraTransform->parent(), EngineRoot()) << "detached, world pose kept";
    ExpectNear(cameraTransform->position(), cameraStart);
    // A false result means the child already existed. A second call must not stack another
    // tracking space under the pawn.
    EXPECT_EQ(pawn->engineTracker->AddTracker(pawn->transform(), "Engine"), false) << "found, not made";
    EXPECT_EQ(Camera()->name(), "First Person Camera");
    EXPECT_EQ(cameraTransform->gameObject()->tag, "MainCamera");
}

TEST_F(PawnEngineTest, AnUnknownDeviceOrASwitchedOffTrackerMakesNothing) {
    Load("cardboard");
    MakePawn();
    EXPECT_EQ(EngineTracker::xrDevice(), D::None);
    EXPECT_EQ(EngineRoot(), nullptr);
    EXPECT_EQ(cameraTransform->parent(), head->transform()) << "not detached";

    // Repeats the set-up for a second case with the opposite cause: a known device, but the
    // tracker off. The first pawn is gone after the reset, and MakePawn points the pawn, head,
    // hand and camera fields at the new one.
    engine::World::Reset();
    engine::ScriptedXR::Install();
    Humanoid::EngineXRDevices::Install();
    Load("OpenVR");
    MakePawn(false);
    EXPECT_EQ(EngineTracker::xrDevice(), D::None) << "no detection";
    EXPECT_EQ(EngineRoot(), nullptr);
}

TEST_F(PawnEngineTest, TheCameraReportsTheHeadNodeAndCalibratesOnce) {
    // The last argument is the tracked flag. A node that exists but is not tracked gives Present,
    // a tracked one Tracking, and a removed one Unavailable; calibration waits for Tracking.
    xr->SetNode(engine::XRNode::Head, {0, 1.7f, 0}, Quaternion::identity, false);
    Load("Oculus");
    MakePawn();
    engine::Application::RunFrame(0.02f);
    EXPECT_EQ(Camera()->status(), Tracker::Status::Present);
    EXPECT_EQ(Calibrations(), 0);
    xr->SetNode(engine::XRNode::Head, {0, 1.7f, 0}, Quaternion::identity, true);
    engine::Application::RunFrame(0.02f);
    EXPECT_EQ(Camera()->status(), Tracker::Status::Tracking);
    // A second tracked frame: the count must stay at 1, because the camera remembers in calibrated
    // that it is done.
    engine::Application::RunFrame(0.02f);
    EXPECT_EQ(Calibrations(), 1);
    EXPECT_TRUE(Camera()->calibrated);
    xr->RemoveNode(engine::XRNode::Head);
    engine::Application::RunFrame(0.02f);
    EXPECT_EQ(Camera()->status(), Tracker::Status::Unavailable);
}

TEST_F(PawnEngineTest, WithoutCalibrateAtStartTheCameraNeverCalibrates) {
    // Tracked from the first frame, so a lack of tracking cannot be the reason why no calibration
    // happens.
    xr->SetNode(engine::XRNode::Head, {0, 1.7f, 0}, Quaternion::identity, true);
    Load("Oculus");
    MakePawn(true, false);
    for (int i = 0; i < 3; ++i) engine::Application::RunFrame(0.02f);
    EXPECT_EQ(Camera()->status(), Tracker::Status::Tracking);
    EXPECT_EQ(Calibrations(), 0);
    EXPECT_FALSE(Camera()->calibrated) << "checked again every frame";
}

TEST_F(PawnEngineTest, HandsTakeTheirNodesInTheTrackingSpace) {
    xr->SetNode(engine::XRNode::LeftHand, {-0.2f, 1.0f, 0.3f}, Quaternion::Euler(0, 10, 0));
    xr->SetNode(engine::XRNode::RightHand, {0.2f, 1.1f, 0.3f}, Quaternion::Euler(0, -10, 0));
    Load("OpenVR");
    MakePawn();
    // Moved and turned so that local and world poses differ. The left node at (-0.2, 1, 0.3) is
    // turned by 90 degrees about y to (0.3, 1, 0.2) and ends at (1.3, 1, 0.2) in the world.
    EngineRoot()->SetPositionAndRotation({1, 0, 0}, Quaternion::Euler(0, 90, 0));
    for (Pawn::PawnHand* hand : {left, right, either}) hand->engineController->Update();
    // A fixed quarter turn about x from node to hand. It is multiplied on the right, so it applies
    // in the node's own axes whatever the turn of the tracking space.
    const Quaternion down = Quaternion::AngleAxis(90, Vector3::right);
    auto expect = [&](Pawn::PawnHand* hand, engine::XRNode node) {
        ExpectNear(hand->transform()->position(),
                   EngineRoot()->TransformPoint(engine::InputTracking::GetLocalPosition(node)));
        EXPECT_LT(Quaternion::Angle(hand->transform()->rotation(),
                                    EngineRoot()->rotation() * engine::InputTracking::GetLocalRotation(node) * down),
                  0.05f);
    };
    expect(left, engine::XRNode::LeftHand);
    expect(right, engine::XRNode::RightHand);
    // The hand for either side follows the right node.
    expect(either, engine::XRNode::RightHand);
}

TEST_F(PawnEngineTest, WithXROffTheHandsStayPut) {
    xr->SetNode(engine::XRNode::LeftHand, {-0.2f, 1.0f, 0.3f}, Quaternion::identity);
    Load("OpenVR");
    MakePawn();
    // Switched off only after the hands have started with a device, so it is Update itself that
    // has to notice and leave the pose alone.
    engine::XRSettings::SetEnabled(false);
    Vector3 before = left->transform()->position();
    left->engineController->Update();
    ExpectNear(left->transform()->position(), before);
}

TEST_F(PawnEngineTest, TheCameraFaderAndCameraChecks) {
    Load("cardboard");
    MakePawn();
    PawnEngineCamera* sensor = Camera();
    // No fader comes with the camera here; it has to be asked for before Fader() has a material to
    // change.
    sensor->InitFader();
    engine::Transform* fader = cameraTransform->Find("Fader");
    ASSERT_NE(fader, nullptr);
    auto* renderer = fader->gameObject()->GetComponent<engine::Renderer>();
    EXPECT_TRUE(renderer->enabled()) << "this fader is shown";
    ASSERT_EQ(sensor->fadeMaterial, renderer->sharedMaterial());
    // The strength is limited to 1, so 1.5 gives full black, while 0.25 passes through as the
    // alpha.
    sensor->Fader(1.5f);
    EXPECT_FLOAT_EQ(sensor->fadeMaterial->color().a, 1.0f);
    sensor->Fader(0.25f);
    EXPECT_EQ(sensor->fadeMaterial->color(), engine::Color(0, 0, 0, 0.25f));

    EXPECT_EQ(PawnEngineCamera::CheckCamera(head)->transform(), cameraTransform);
    head->engineCamera->enabled = false;
    // The null comes back at once, but the object stays until the frame ends, hence the frame
    // before the search. The search starts at the head because no tracking space was made for this
    // device and the camera never left it.
    EXPECT_EQ(PawnEngineCamera::CheckCamera(head), nullptr);
    engine::Application::RunFrame(0.02f);
    EXPECT_EQ(head->transform()->Find("First Person Camera"), nullptr) << "removed at the frame's end";
}

TEST_F(PawnEngineTest, SceneTrackingSpaceComponents) {
    xr->SetNode(engine::XRNode::CenterEye, {0, 1.6f, 0}, Quaternion::Euler(0, 30, 0));
    xr->SetNode(engine::XRNode::LeftHand, {-0.2f, 1.2f, 0.3f}, Quaternion::Euler(10, 0, 0));
    Load("Oculus");
    GameObject* realWorld = GameObject::Create("Real World");
    auto* tracker = Tracking::EngineTrackerComponent::Get(realWorld->transform());
    EXPECT_EQ(tracker->gameObject()->name, "Engine");
    EXPECT_EQ(tracker->realWorld.get(), realWorld->transform());
    // Get looks before it creates: the first call made the "Engine" object and the second has to
    // return the same component.
    EXPECT_EQ(Tracking::EngineTrackerComponent::Get(realWorld->transform()), tracker);
    auto* cameraComponent = Tracking::EngineCameraComponent::Get(tracker);
    ASSERT_TRUE(cameraComponent->camera);
    EXPECT_FLOAT_EQ(cameraComponent->camera->nearClipPlane, 0.05f);
    EXPECT_EQ(tracker->engineCamera(), cameraComponent);
    auto* controller = Tracking::EngineControllerComponent::Get(tracker, true);
    EXPECT_EQ(controller->gameObject()->name, "Left Controller");
    // Without a tracker there is no place to put a controller, so the result is null and nothing
    // is made.
    EXPECT_EQ(Tracking::EngineControllerComponent::Get(nullptr, true), nullptr);
    // Controller models are made when the component starts, which takes a frame after Get.
    engine::Application::RunFrame(0.02f);
    ASSERT_TRUE(controller->model) << "made when it starts";
    EXPECT_EQ(controller->model->name, "Left Touch Controller");

    // The camera sits where the engine put it; the hand is placed from it.
    engine::Transform* camera = cameraComponent->transform();
    // The same 30 degrees as the centre-eye node, so the turn between node space and world, ro
    // below, is none. Taking the node's (0, 1.6, 0) from the camera's position leaves (1, 0, 2) as
    // the origin, and the left hand lands at (0.8, 1.2, 2.3).
    camera->SetPositionAndRotation({1, 1.6f, 2}, Quaternion::Euler(0, 30, 0));
    controller->UpdateComponent();
    // The status stays Unavailable although the node still gives a pose and the hand is placed
    // from it.
    EXPECT_EQ(controller->status, Tracker::Status::Unavailable);
    Quaternion ro = camera->rotation() * Quaternion::Inverse(Quaternion::Euler(0, 30, 0));
    ExpectNear(controller->transform()->position(), Vector3(1, 0, 2) + ro * Vector3(-0.2f, 1.2f, 0.3f));

    auto* exr = Tracking::EngineXR::Get(realWorld->transform());
    EXPECT_EQ(exr->gameObject()->name, "EngineXR");
    // Asking for a headset that does not exist returns null and logs an error; it does not create
    // one. Once the component is added to the same object, hmd() finds it.
    EXPECT_EQ(exr->GetHmd({}, Quaternion::identity), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "no HMD"));
    auto* hmd = exr->gameObject()->AddComponent<Tracking::EngineXRHmd>();
    EXPECT_EQ(exr->hmd(), hmd);
}

TEST_F(PawnEngineTest, ControllerModelsPerDevice) {
    // A null name stands for a device without a controller model, so no model is expected on
    // either side.
    struct Case {
        const char* device;
        const char* left;
        const char* right;
    };
    // Each round loads its device before making the components, because the model is chosen when
    // they start.
    for (Case c :
         {Case{"OpenVR", "Vive Controller", "Vive Controller"},
          Case{"cardboard", "Generic Controller", "Generic Controller"}, Case{"WindowsMR", nullptr, nullptr}}) {
        Load(c.device);
        GameObject* realWorld = GameObject::Create("Real World");
        auto* tracker = Tracking::EngineTrackerComponent::Get(realWorld->transform());
        auto* l = Tracking::EngineControllerComponent::Get(tracker, true);
        auto* r = Tracking::EngineControllerComponent::Get(tracker, false);
        engine::Application::RunFrame(0.02f);
        if (!c.left) {
            EXPECT_FALSE(l->model) << c.device;
            EXPECT_FALSE(r->model) << c.device;
        } else {
            ASSERT_TRUE(l->model && r->model) << c.device;
            EXPECT_EQ(l->model->name, c.left);
            EXPECT_EQ(r->model->name, c.right);
        }
        // Removed at once and not at the frame's end, so that the next round's "Real World" does
        // not share the scene with this one.
        engine::Object::DestroyImmediate(realWorld);
    }
}

} // namespace
} // namespace Kardel
