// The object tracker, the body skeleton and the shells of the devices this
// system does not support.
#include "tracking/ObjectTracker.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "support/WorldTest.h"
#include "tracking/BodySkeleton.h"
#include "tracking/RealWorldConfiguration.h"
#include "tracking/UnsupportedDevices.h"

namespace vqtest {
namespace {

using namespace Kardel;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Seconds per frame, handed to RunFrame so that results do not depend on the real clock.
constexpr float kFrame = 1.0f / 60;

class TrackingComponentsTest : public WorldTest {};

// A device part that counts its updates and reports nothing.
class CountingComponent : public SensorComponent {
public:
    int updates = 0;
    // Forwards to the base after counting, so the normal update still runs and only the number of
    // calls is added.
    void UpdateComponent() override {
        ++updates;
        SensorComponent::UpdateComponent();
    }
};

// Goes through three stages: a tracker without a component, one whose component updates itself,
// and one whose component has been started by hand. The update count tells the last two apart.
TEST_F(TrackingComponentsTest, TheObjectFollowsItsComponentEveryFrame) {
    GameObject* device = GameObject::Create("Device");
    auto* component = device->AddComponent<CountingComponent>();
    auto* prop = GameObject::Create("Prop")->AddComponent<ObjectTracker>();
    // The offset is set before any component is assigned, so the first frame also shows that an
    // offset alone does not move the object.
    prop->sensor2ObjectPosition = {0, 0, 0.5f};
    prop->sensor2ObjectRotation = Quaternion::Euler(0, 90, 0);
    engine::Application::RunFrame(kFrame);
    EXPECT_TRUE(prop->transform()->position() == Vector3::zero) << "no component: nothing";

    prop->sensorComponent = component;
    device->transform()->SetPositionAndRotation({1, 1, 0}, Quaternion::identity);
    // The component was already alive in the first frame, so the count is cleared to cover the
    // next frame only.
    component->updates = 0;
    engine::Application::RunFrame(kFrame);
    EXPECT_EQ(component->status, Tracker::Status::Unavailable);
    // Unavailable or not, the pose is written: the offset in the object's own frame.
    EXPECT_TRUE(prop->transform()->rotation() == Quaternion::Euler(0, 90, 0));
    // The device is unrotated at (1, 1, 0). The 90 degree yaw turns the offset (0, 0, 0.5) into
    // (0.5, 0, 0), which gives (1.5, 1, 0). Adding the offset unturned would give (1, 1, 0.5).
    EXPECT_LT(Vector3::Distance(prop->transform()->position(), {1.5f, 1, 0}), 1e-5f);
    EXPECT_EQ(component->updates, 2) << "its own update and the tracker's";

    device->transform()->SetPosition({0, 2, 0});
    engine::Application::RunFrame(kFrame);
    // The same turned offset on the new device position: (0, 2, 0) + (0.5, 0, 0).
    EXPECT_LT(Vector3::Distance(prop->transform()->position(), {0.5f, 2, 0}), 1e-5f);
    // Once started, even with a null argument, the component is updated once a frame instead of
    // twice.
    component->StartComponent(nullptr); // a sensor takes it over
    component->updates = 0;
    engine::Application::RunFrame(kFrame);
    EXPECT_EQ(component->updates, 1);
}

// Sets the fields by name through the type registry instead of through the members. The strings
// are part of the contract: renaming a registered field fails here even if the C++ member keeps
// its name.
TEST_F(TrackingComponentsTest, TheObjectTrackersSettingsAreSceneFields) {
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find("ObjectTracker");
    ASSERT_NE(type, nullptr);
    auto* component = GameObject::Create("Device")->AddComponent<SensorComponent>();
    auto* prop = GameObject::Create("Prop")->AddComponent<ObjectTracker>();
    ASSERT_NE(type->FindField("sensorComponent"), nullptr);
    // The reference is passed as a plain Object, so the setter has to bring it back to the field's
    // own component type; the pointer comparison below checks that it did.
    EXPECT_TRUE(type->FindField("sensorComponent")->set(*prop, engine::Value(engine::Ref<engine::Object>(component))));
    EXPECT_TRUE(type->FindField("sensor2ObjectPosition")->set(*prop, engine::Value(Vector3{0, 1, 0})));
    EXPECT_TRUE(type->FindField("physics")->set(*prop, engine::Value(true)));
    EXPECT_EQ(prop->sensorComponent.get(), component);
    EXPECT_TRUE(prop->sensor2ObjectPosition == Vector3(0, 1, 0));
    EXPECT_NE(type->FindField("sensor2ObjectRotation"), nullptr);
}

TEST_F(TrackingComponentsTest, ASensorComponentTakesItsParentAsTrackerTransform) {
    GameObject* tracker = GameObject::Create("Tracker");
    GameObject* part = GameObject::Create("Part");
    // The parent has to be set before the component is added, because the tracker transform is
    // expected right after AddComponent, with no frame run in between.
    part->transform()->SetParent(tracker->transform(), false);
    auto* component = part->AddComponent<SensorComponent>();
    EXPECT_EQ(component->trackerTransform.get(), tracker->transform());
    EXPECT_TRUE(component->autoUpdate);
}

TEST_F(TrackingComponentsTest, BodySkeletonLinesAndRenderers) {
    auto* body = GameObject::Create("Body")->AddComponent<BodySkeleton>();
    auto hips = TrackedBone::Create("Hips", body->transform());
    auto spine = TrackedBone::Create("Spine", hips->transform.get());
    spine->transform->SetLocalPosition({0, 0.2f, 0});
    // The null entry sits between two real bones, so the render update has to step over it and
    // still reach the spine.
    body->bones = {hips, nullptr, spine};
    auto* line = spine->transform->gameObject()->GetComponent<engine::LineRenderer>();
    line->SetEnabled(false);
    body->UpdateSkeletonRender();
    // Line points are in the bone's own space. The spine is 0.2 above the hips, so seen from the
    // spine the hips, the far end of the line, lie at (0, -0.2, 0).
    EXPECT_LT(Vector3::Distance(line->GetPosition(1), {0, -0.2f, 0}), 1e-6f);
    EXPECT_FALSE(line->enabled()) << "the body's lines keep their switches";
    auto* mesh = body->gameObject()->AddComponent<engine::MeshRenderer>();
    // Switched off first, so that an enabled mesh later can only come from EnableRenderer.
    mesh->SetEnabled(false);
    body->EnableRenderer();
    EXPECT_FALSE(mesh->enabled()) << "show off";
    body->show = true;
    body->EnableRenderer();
    EXPECT_TRUE(mesh->enabled());
    // Show is still true here, so DisableRenderer switches the mesh off whatever that setting
    // says.
    body->DisableRenderer();
    EXPECT_FALSE(mesh->enabled());
    EXPECT_FALSE(line->enabled());
}

// One object carries all seven component shells at once, which also shows that they can be added
// side by side.
TEST_F(TrackingComponentsTest, ShellsOfUnsupportedDevicesAreMadeAndDoNothing) {
    GameObject* go = GameObject::Create("Shells");
    EXPECT_NE(go->AddComponent<AzureKinect>(), nullptr);
    EXPECT_NE(go->AddComponent<OpenVRHandSkeleton>(), nullptr);
    EXPECT_NE(go->AddComponent<WindowsMRControllerComponent>(), nullptr);
    EXPECT_NE(go->AddComponent<WindowsMRHmdComponent>(), nullptr);
    EXPECT_NE(go->AddComponent<Tracking::OpenVRController>(), nullptr);
    EXPECT_NE(go->AddComponent<Tracking::OpenVRHmd>(), nullptr);
    EXPECT_NE(go->AddComponent<Tracking::OpenVR>(), nullptr);
    VrtkTracker vrtk;
    EXPECT_FALSE(vrtk.enabled);
    WindowsMRDevice windowsMR;
    (void)windowsMR;
    // One frame with every shell in the scene, so their update paths run as well as their
    // construction.
    engine::Application::RunFrame(kFrame);
    EXPECT_EQ(go->GetComponent<Tracking::OpenVR>()->status, Tracker::Status::Unavailable);
    RealWorldConfiguration configuration;
    EXPECT_TRUE(configuration.trackers.empty());
    // Pins the number itself: inserting an entry before Tobii without fixing its value would fail
    // here.
    EXPECT_EQ(static_cast<int>(TrackerId::Tobii), 10);
}

} // namespace
} // namespace vqtest
