/*
 * Checks the small pieces around the avatar code: finding the local player's networking, the
 * statics kept per world, the replaceable tracking factories, and the base pose arithmetic of
 * trackers and sensors. The tests call the code directly and run no frames, so effects must show
 * as soon as a call returns. The lookup test relies on a networking double whose locality is set
 * by hand. Shared state matters twice: a world reset has to bring the statics back to their
 * defaults, and the installed factory set is put back before its test ends.
 */
#include <gtest/gtest.h>

#include "avatar/neighbours/EngineVRDevice.h"
#include "avatar/neighbours/IHumanoidNetworking.h"
#include "avatar/neighbours/TrackingFactories.h"
#include "avatar/pawn/PawnControl.h"
#include "avatar/tracking_data/Controllers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "support/WorldTest.h"

namespace vqtest {
namespace {

using namespace Kardel;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

class NeighboursTest : public WorldTest {};

// A networked player double: records nothing, answers its locality.
class FakeNetworking : public engine::Behaviour, public Humanoid::IHumanoidNetworking {
public:
    // Starts false, so a newly added component counts as a remote player until a test sets it.
    bool local = false;
    void Send(bool) override {}
    void Send(uint8_t) override {}
    void Send(int32_t) override {}
    void Send(float) override {}
    void Send(const Vector3&) override {}
    void Send(const Quaternion&) override {}
    // The receive calls answer nullopt, which means no value arrived, as opposed to a received
    // zero or false.
    std::optional<bool> ReceiveBool() override { return std::nullopt; }
    std::optional<uint8_t> ReceiveByte() override { return std::nullopt; }
    std::optional<int32_t> ReceiveInt() override { return std::nullopt; }
    std::optional<float> ReceiveFloat() override { return std::nullopt; }
    std::optional<Vector3> ReceiveVector3() override { return std::nullopt; }
    std::optional<Quaternion> ReceiveQuaternion() override { return std::nullopt; }
    float sendRate() const override { return 15; }
    Pawn::PawnNetworking::DebugLevel debug() const override { return Pawn::PawnNetworking::DebugLevel::Error; }
    Pawn::PawnNetworking::Smoothing smoothing() const override { return Pawn::PawnNetworking::Smoothing::None; }
    bool createLocalRemotes() const override { return false; }
    void SetCreateLocalRemotes(bool) override {}
    bool isLocal() const override { return local; }
    void InstantiatePawn(Pawn::PawnControl*) override {}
    void DestroyPawn(Pawn::PawnControl*) override {}
    void Grab(Pawn::PawnHand*, GameObject*, bool) override {}
    void LetGo(Pawn::PawnHand*) override {}
    void InstantiateHumanoid(Humanoid::HumanoidControl*) override {}
    void DestroyHumanoid(Humanoid::HumanoidControl*) override {}
    void ChangeAvatar(Humanoid::HumanoidControl*, std::string_view) override {}
};

TEST_F(NeighboursTest, TheLocalHumanoidNetworkingIsTheFirstLocalOne) {
    EXPECT_EQ(Humanoid::HumanoidNetworking::GetLocalHumanoidNetworking(), nullptr);
    auto* remote = GameObject::Create("Remote Player")->AddComponent<FakeNetworking>();
    // A remote player alone gives null: the lookup does not fall back to a networking component
    // that is not local.
    EXPECT_EQ(Humanoid::HumanoidNetworking::GetLocalHumanoidNetworking(), nullptr);
    auto* first = GameObject::Create("Player 1")->AddComponent<FakeNetworking>();
    // Set after the component was added and after two lookups came back null, so the next lookup
    // has to ask isLocal() afresh instead of keeping an earlier answer.
    first->local = true;
    auto* second = GameObject::Create("Player 2")->AddComponent<FakeNetworking>();
    second->local = true;
    EXPECT_EQ(Humanoid::HumanoidNetworking::GetLocalHumanoidNetworking(), first);
    (void)remote;

    // A pawn's networking reads as none once its component is gone.
    auto* pawn = GameObject::Create("Pawn")->AddComponent<Pawn::PawnControl>();
    pawn->SetNetworking(first);
    EXPECT_EQ(pawn->networking(), first);
    // Immediate destruction takes effect before the next line, with no frame needed. From here on
    // the raw pointer first must not be dereferenced; the pawn has to notice the loss by itself.
    engine::Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(pawn->networking(), nullptr);
}

// Reads the defaults, changes them all, resets the world and reads them again. The first round
// matters too: it would catch values left behind by an earlier test.
TEST_F(NeighboursTest, PerWorldStatics) {
    EXPECT_EQ(Pawn::PawnNetworking::debug(), Pawn::PawnNetworking::DebugLevel::Error);
    EXPECT_EQ(EngineTracker::xrDevice(), EngineTracker::XRDeviceType::None);
    EXPECT_EQ(Humanoid::EngineVRDevice::xrDevice(), Humanoid::EngineVRDevice::XRDeviceType::None);
    Pawn::PawnNetworking::SetDebug(Pawn::PawnNetworking::DebugLevel::Info);
    EngineTracker::SetXrDevice(EngineTracker::XRDeviceType::OpenVR);
    Humanoid::EngineVRDevice::SetXrDevice(Humanoid::EngineVRDevice::XRDeviceType::Cardboard);
    // Asking for a controller brings the controller list into being, so the exists() check after
    // the reset has something that must have gone.
    Controllers::GetController(2)->left.option = true;
    engine::World::Reset();
    EXPECT_EQ(Pawn::PawnNetworking::debug(), Pawn::PawnNetworking::DebugLevel::Error);
    EXPECT_EQ(EngineTracker::xrDevice(), EngineTracker::XRDeviceType::None);
    EXPECT_EQ(Humanoid::EngineVRDevice::xrDevice(), Humanoid::EngineVRDevice::XRDeviceType::None);
    EXPECT_FALSE(Controllers::exists());
}

TEST_F(NeighboursTest, FactoriesGiveInertBasesUntilInstalled) {
    auto head = TrackingFactories::NewEngineVRHead();
    EXPECT_FALSE(head->enabled) << "switched off until scene values switch it on";
    EXPECT_TRUE(TrackingFactories::NewEngineController()->enabled);
    EXPECT_FALSE(TrackingFactories::NewEngineCamera()->enabled);
    EXPECT_EQ(TrackingFactories::NewEngineCamera()->name(), "First Person Camera");
    EXPECT_TRUE(TrackingFactories::NewArmAnimator()->enabled);
    EXPECT_EQ(TrackingFactories::CheckCamera(nullptr), nullptr);
    auto device = TrackingFactories::NewTraditionalDevice();
    // The device passes the id on to the factories' setControllerID slot, whose default hands back
    // the shared controller of that id.
    EXPECT_EQ(device->SetControllerID(1), Controllers::GetController(1));

    // Install replaces the whole set, so the old one is kept for the last line. The checks in
    // between are EXPECTs, which carry on after a failure; an ASSERT would return early and leave
    // this test's slots installed.
    TrackingFactories previous = TrackingFactories::installed();
    struct Counted : Humanoid::LegSensor {};
    int made = 0;
    TrackingFactories f;
    // The lambda holds a reference to the local counter, so it must not stay installed once this
    // test returns.
    f.legAnimator = [&] {
        ++made;
        return std::unique_ptr<Humanoid::LegSensor>(std::make_unique<Counted>());
    };
    f.setControllerID = [](TraditionalDevice&, int) -> Controller* { return nullptr; };
    TrackingFactories::Install(f);
    auto leg = TrackingFactories::NewLegAnimator();
    EXPECT_NE(dynamic_cast<Counted*>(leg.get()), nullptr);
    EXPECT_EQ(made, 1);
    // The device was made before Install, yet it answers with the new slot: the slot is looked up
    // at each call and not stored in the device.
    EXPECT_EQ(device->SetControllerID(1), nullptr) << "the installed slot";
    EXPECT_NE(TrackingFactories::NewTorsoAnimator(), nullptr) << "unset members keep the inert default";
    TrackingFactories::Install(previous);
}

TEST_F(NeighboursTest, TrackerAndSensorBaseBehaviour) {
    Tracker tracker;
    tracker.AdjustTracking({1, 0, 0}, Quaternion::identity); // no tracker object: nothing
    auto* node = GameObject::Create("Tracker")->transform();
    node->SetRotation(Quaternion::AngleAxis(90, Vector3::up));
    tracker.trackerTransform = node;
    // The tracker already faces +x after its 90 degree turn. A move along its own forward axis
    // would end at (1, 0, 0); the expected (0, 0, 1) shows that the translation is not turned. The
    // rotations add up: 90 + 10 = 100 degrees about up.
    tracker.AdjustTracking({0, 0, 1}, Quaternion::AngleAxis(10, Vector3::up));
    EXPECT_LT(Vector3::Distance(node->position(), {0, 0, 1}), 1e-5f) << "world axes";
    EXPECT_TRUE(node->rotation() == Quaternion::AngleAxis(100, Vector3::up));

    Humanoid::HeadSensor sensor;
    auto* target = GameObject::Create("Target")->transform();
    target->SetPositionAndRotation({0, 1.5f, 0}, Quaternion::AngleAxis(90, Vector3::up));
    sensor.UpdateSensorTransformFromTarget(target); // no sensor transform: nothing
    auto* sensorObject = GameObject::Create("Sensor")->transform();
    sensorObject->SetLocalScale({3, 3, 3});
    sensor.sensorTransform = sensorObject;
    // The offset runs from sensor to target, so placing the sensor takes it away again, along the
    // target's axes. The target's 90 degree turn makes (0, 0, 0.1) into (0.1, 0, 0), and 0 - 0.1
    // gives x = -0.1. The sensor's scale of 3 must not enter, or x would be -0.3.
    sensor.sensor2TargetPosition = {0, 0, 0.1f};
    sensor.sensor2TargetRotation = Quaternion::AngleAxis(20, Vector3::right);
    sensor.UpdateSensorTransformFromTarget(target);
    EXPECT_LT(Vector3::Distance(sensorObject->position(), {-0.1f, 1.5f, 0}), 1e-5f);
    EXPECT_TRUE(sensorObject->rotation() * sensor.sensor2TargetRotation == target->rotation());

    auto* model = GameObject::Create("Model");
    model->transform()->SetParent(sensorObject, false);
    auto* renderer = model->AddComponent<engine::MeshRenderer>();
    auto* line = GameObject::Create("Ray")->AddComponent<engine::LineRenderer>();
    // Both renderers sit on children of the sensor object, so the line stays on because of its
    // type and not because the switch fails to reach it.
    line->transform()->SetParent(sensorObject, false);
    sensor.ShowSensor(false);
    EXPECT_FALSE(renderer->enabled());
    EXPECT_TRUE(line->enabled()) << "line renderers are left alone";
    sensor.ShowSensor(true);
    EXPECT_TRUE(renderer->enabled());
}

} // namespace
} // namespace vqtest
