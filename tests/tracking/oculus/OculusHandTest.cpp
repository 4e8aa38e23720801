/*
 * Checks how an avatar's hands follow the Oculus plugin, in three ways: through tracked
 * controllers, through a rotation-only remote placed by an arm model, and through a hand tracking
 * skeleton that also bends the fingers. The fixture installs the Oculus factories and a simulated
 * headset, builds an avatar and keeps its two hand sensors. Tests then feed poses, buttons or hand
 * states to the simulator, run frames, and read the result from the hand targets, the shared
 * controller input and the log. Simulator input must be set before the frame that is to see it,
 * and hand tracking needs more than one frame because the skeleton is made during the first.
 */
#include "tracking/oculus/OculusHand.h"

#include <gtest/gtest.h>

#include "avatar/dev/AvatarModels.h"
#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/HandSkeleton.h"
#include "avatar/neighbours/TrackingFactories.h"
#include "avatar/poses/Pose.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "avatar/tracking_data/Controllers.h"
#include "engine/anim/TestAvatar.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/xr/SimulatedHeadset.h"
#include "engine/xr/XRSettings.h"
#include "tracking/oculus/OculusController.h"
#include "tracking/oculus/OculusDevice.h"
#include "tracking/oculus/OculusDevices.h"
#include "tracking/oculus/OculusHandSkeleton.h"
#include "tracking/oculus/OculusTracker.h"
#include "tracking/xr/EngineVRDetector.h"
#include "tracking/xr/EngineVRHand.h"

namespace Kardel::Humanoid {
namespace {

namespace h = engine::headset;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using Device = Tracking::OculusDevice;
using Type = OculusHumanoidTracker::AndroidDeviceType;

// The default tolerance is a thousandth of a unit, wide enough for float error through several
// chained transforms. The comparison is strict.
bool Near(const Vector3& a, const Vector3& b, float eps = 1e-3f) { return Vector3::Distance(a, b) < eps; }

// Copies the components unchanged, so the caller gives them in the plugin's frame, whose z axis
// runs opposite to the engine's.
h::PoseStatef Pose(Vector3 p, Quaternion q = Quaternion::identity) {
    h::PoseStatef pose{};
    pose.Pose.Position = {p.x, p.y, p.z};
    pose.Pose.Orientation = {q.x, q.y, q.z, q.w};
    return pose;
}

class OculusHandTest : public ::testing::Test {
protected:
    // The factories go in before any avatar exists, because the sensors on its targets are created
    // through them. The device is then loaded and one frame is run before the detector starts.
    void SetUp() override {
        engine::World::Reset();
        engine::ScriptedXR::Install();
        ASSERT_TRUE(sim.Open());
        sim.SetVersion("1.44.0");
        sim.SetUserEyeHeight(0.0f);
        sim.SetUserPresent(true);
        sim.SetNode(9, true, true, true, Pose({0, 1.6f, 0}));
        OculusDevices::Install();
        engine::XRSettings::SetEnabled(true);
        engine::XRSettings::LoadDeviceByName("Oculus");
        engine::Application::RunFrame(0.02f);
        EngineVRDetector::Start();
    }
    // The factories are global, so an empty set is put back; otherwise tests of other fixtures
    // would get Oculus sensors.
    void TearDown() override { TrackingFactories::Install({}); }
    // An avatar whose headset tracker its scene data switched on; the hands'
    // headset sensors start again now that it runs.
    void MakeAvatar(bool handTracking, Type type = Type::OculusQuest) {
        GameObject* root = GameObject::Create("Avatar");
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(root->transform(), false);
        engine::BuildTestAvatar(*model);
        avatar = root->AddComponent<HumanoidControl>();
        // The avatar holds its tracker by a base type. The cast gives access to the Oculus
        // settings, and a null result means the factory did not supply the expected class.
        tracker = dynamic_cast<OculusHumanoidTracker*>(avatar->oculus.get());
        ASSERT_NE(tracker, nullptr);
        tracker->enabled = true;
        tracker->handTracking = handTracking;
        tracker->androidDeviceType = type;
        // The settings above must be in place before this call, and the tracker is started before
        // the hand sensors that work under it.
        tracker->StartTracker(avatar);
        for (HandTarget* hand : {avatar->leftHandTarget.get(), avatar->rightHandTarget.get()}) {
            auto* sensor = dynamic_cast<OculusHand*>(hand->oculus.get());
            ASSERT_NE(sensor, nullptr) << "made through the installed factory";
            // Init ties the sensor to its target and Start then connects it to the avatar, in that
            // order.
            sensor->Init(hand);
            sensor->Start(avatar, hand->transform());
            (hand->isLeft ? left : right) = sensor;
        }
    }
    // The target transform that the sensor writes, with its confidence; most pose checks here read
    // it, not the avatar's own bone.
    HandTarget::TargetTransform& HandBone(OculusHand* s) { return *s->handTarget()->hand.target; }
    // Input is shared through the global controller 0, one side per hand. It holds the values of
    // the last frame run, so tests read it after RunFrame.
    ControllerSide& Side(bool isLeft) {
        Controller* c = Controllers::GetController(0);
        return isLeft ? c->left : c->right;
    }

    // The simulator and the log capture belong to the fixture, while the pointers below refer to
    // objects in the engine world and are not deleted here. They stay null until MakeAvatar has
    // run.
    engine::SimulatedHeadset sim;
    engine::LogCapture log;
    HumanoidControl* avatar = nullptr;
    OculusHumanoidTracker* tracker = nullptr;
    OculusHand* left = nullptr;
    OculusHand* right = nullptr;
};

TEST_F(OculusHandTest, ControllerModelsPerDeviceType) {
    EXPECT_STREQ(OculusHand::ModelName(Type::OculusQuest, true), "Left Quest Controller");
    EXPECT_STREQ(OculusHand::ModelName(Type::OculusQuest, false), "Right Quest Controller");
    EXPECT_STREQ(OculusHand::ModelName(Type::OculusGo, true), "OculusGo Controller");
    EXPECT_STREQ(OculusHand::ModelName(Type::GearVR, false), "GearVR Controller");
    // Any device type without a case of its own gets the Touch models; the value 7 stands in for
    // such a type. Unlike the Go and GearVR names, these differ per side.
    EXPECT_STREQ(OculusHand::ModelName(static_cast<Type>(7), true), "Left Touch Controller");
    EXPECT_STREQ(OculusHand::ModelName(static_cast<Type>(7), false), "Right Touch Controller");
}

// A plugin hand: wrist, then each finger's bones in a straight row ahead of it.
h::Skeleton HandSkeletonOf(uint32_t numBones) {
    h::Skeleton s{};
    s.Type = 0;
    s.NumBones = numBones;
    for (int i = 0; i < 24; i++) {
        s.Bones[i].Id = i;
        // All bones but the first hang directly from bone 0, so each position is an offset from
        // the wrist. Bone 6 lies at (0.02, 0, 0.12) and bone 7 at (0.03, 0, 0.14), which gives
        // successive finger bones a distinct, non-zero direction between them.
        s.Bones[i].ParentBoneIndex = static_cast<int16_t>(i == 0 ? -1 : 0);
        s.Bones[i].Pose.Orientation = {0, 0, 0, 1};
        s.Bones[i].Pose.Position = {0.01f * static_cast<float>(i % 4), 0.0f, 0.02f * static_cast<float>(i)};
    }
    return s;
}

h::HandStateInternal HandState(int32_t status) {
    h::HandStateInternal state{};
    state.Status = status;
    state.RootPose.Orientation = {0, 0, 0, 1};
    state.RootPose.Position = {-0.2f, 1.1f, -0.3f};
    // The zeroed struct would leave quaternions with w = 0, which are not rotations, so each one
    // is set to identity explicitly.
    for (auto& q : state.BoneRotations) q = {0, 0, 0, 1};
    return state;
}

TEST_F(OculusHandTest, UntrackedHandsHaveNoConfidenceAndIgnoreTheButtons) {
    sim.SetSkeleton(0, h::Success, HandSkeletonOf(24));
    // Status 0 means a hand that is reported but not tracked, which has to show up as Present and
    // not as Tracking.
    sim.SetHandState(0, h::Success, HandState(0));
    MakeAvatar(true);
    sim.SetNode(3, true, true, true, Pose({-0.2f, 1, 0.3f}));
    h::ControllerState4 pressed{};
    // The controller is posed and pressed on purpose: with hand tracking on, neither may reach the
    // hand or the shared input.
    pressed.State.Buttons = 0x100 | 0x400; // X, left stick
    sim.SetControllerState(Device::LTouch, pressed);
    for (int i = 0; i < 3; ++i) engine::Application::RunFrame(0.02f);
    ASSERT_TRUE(left->handSkeleton) << "made on the first frame";
    EXPECT_EQ(left->handSkeleton->gameObject()->name, "Left Hand Skeleton");
    EXPECT_EQ(left->handSkeleton->transform()->parent(), tracker->trackerTransform.get());
    EXPECT_EQ(left->status(), Tracker::Status::Present);
    EXPECT_FLOAT_EQ(HandBone(left).confidence.position, 0.0f);
    EXPECT_FLOAT_EQ(HandBone(left).confidence.rotation, 0.0f);
    EXPECT_FALSE(Side(true).buttons[0]);
    EXPECT_FALSE(Side(true).stickButton);
    // A search finds the skeleton already made, and the tracker component holds the same one, so
    // there is a single left skeleton and no duplicate.
    EXPECT_EQ(left->FindHandSkeleton(true), left->handSkeleton.get());
    auto* component = dynamic_cast<Kardel::Tracking::OculusTracker*>(tracker->tracker.get());
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->leftHandSkeleton(), left->handSkeleton.get());
}

TEST_F(OculusHandTest, QuestControllersGivePoseAndInputPerSide) {
    MakeAvatar(false);
    ASSERT_TRUE(left->oculusController);
    EXPECT_EQ(left->sensorTransform->gameObject()->name, "Left Quest Controller");
    EXPECT_TRUE(left->oculusController->positionalTracking);
    EXPECT_TRUE(left->oculusController->isLeft);
    EXPECT_FALSE(right->oculusController->isLeft);
    // The two hands get different poses and different buttons, so input mixed up between the sides
    // would be noticed.
    sim.SetNode(3, true, true, true, Pose({-0.2f, 1.0f, 0.3f}));
    sim.SetNode(4, true, true, true, Pose({0.2f, 1.1f, 0.3f}));
    h::ControllerState4 l{};
    l.State.Buttons = 0x100 | 0x400 | 0x100000; // X, left stick, Start
    l.State.Touches = 0x100 | 0x400;
    l.State.LThumbstick = {0.5f, -0.25f};
    l.State.LHandTrigger = 0.3f;
    sim.SetControllerState(Device::LTouch, l);
    h::ControllerState4 r{};
    r.State.Buttons = 0x200000;         // Back
    // These are touches without presses, apart from Back above. The index trigger's touch bit
    // matters: with it the trigger reports its analogue value 0.75, while the left one, without
    // it, reports -1.
    r.State.Touches = 0x2 | 0x4 | 0x10; // B, right stick and index trigger touched
    r.State.RIndexTrigger = 0.75f;
    sim.SetControllerState(Device::RTouch, r);
    engine::Application::RunFrame(0.02f);

    EXPECT_EQ(left->status(), Tracker::Status::Tracking);
    EXPECT_FLOAT_EQ(HandBone(left).confidence.position, 0.99f);
    engine::Transform* controller = left->oculusController->transform();
    engine::Transform* bone = HandBone(left).transform.get();
    // The target is the controller's pose with a fixed offset: the rotation is multiplied by
    // sensor2TargetRotation, then the position offset is turned by the resulting bone rotation,
    // not by the controller's.
    EXPECT_LT(Quaternion::Angle(bone->rotation(), controller->rotation() * left->sensor2TargetRotation), 0.05f);
    EXPECT_TRUE(Near(bone->position(), controller->position() + bone->rotation() * left->sensor2TargetPosition));

    const ControllerSide& ls = Side(true);
    EXPECT_FLOAT_EQ(ls.stickHorizontal, 0.5f);
    EXPECT_FLOAT_EQ(ls.stickVertical, -0.25f);
    EXPECT_TRUE(ls.stickButton);
    EXPECT_TRUE(ls.stickTouch);
    EXPECT_TRUE(ls.buttons[0]);
    EXPECT_FALSE(ls.buttons[1]);
    EXPECT_FLOAT_EQ(ls.trigger1, -1.0f) << "untouched";
    // The hand trigger has no touch bit set either, yet gives its value; the -1 for untouched
    // applies to trigger1.
    EXPECT_FLOAT_EQ(ls.trigger2, 0.3f);
    EXPECT_TRUE(ls.option);

    const ControllerSide& rs = Side(false);
    EXPECT_FALSE(rs.stickButton) << "touched only";
    EXPECT_TRUE(rs.stickTouch);
    EXPECT_FALSE(rs.buttons[1]) << "touched is not pressed";
    EXPECT_FLOAT_EQ(rs.trigger1, 0.75f);
    EXPECT_FALSE(rs.option) << "the right controller has no option";

    // The simulator keeps a running list of vibrations, so the count is compared with the one just
    // before the call.
    int before = static_cast<int>(sim.Vibrations().size());
    right->Vibrate(1.0f, 0.8f);
    EXPECT_EQ(static_cast<int>(sim.Vibrations().size()), before + 1);
}

TEST_F(OculusHandTest, AGoRemoteTrackedInRotationIsPlacedByTheArmModel) {
    MakeAvatar(false, Type::OculusGo);
    EXPECT_EQ(left->sensorTransform->gameObject()->name, "OculusGo Controller");
    EXPECT_FALSE(left->oculusController->positionalTracking);
    // Rotation is tracked but position is not, as the last flag is false. The position (5, 5, 5)
    // is a decoy: a hand that took it would end up well above the limit of 3 checked below.
    sim.SetNode(3, true, true, false, Pose({5, 5, 5}));
    h::ControllerState4 remote{};
    remote.State.Buttons = 0x100000;
    sim.SetControllerState(Device::LTrackedRemote, remote);
    engine::Application::RunFrame(0.02f);
    EXPECT_FLOAT_EQ(left->oculusController->positionConfidence, 0.0f);
    EXPECT_FLOAT_EQ(left->oculusController->rotationConfidence, 0.9f);
    Vector3 placed = HandBone(left).transform->position();
    EXPECT_LT(placed.y, 3.0f) << "not the node's position";
    // The arm model depends on the hand's rotation and the hips, not on the hand's present
    // position. Running it again must therefore give the same place if the frame already used it.
    left->CalculateHandPosition();
    EXPECT_TRUE(Near(HandBone(left).transform->position(), placed)) << "the arm model placed it";
    EXPECT_TRUE(Side(true).option) << "input read through the tracked-remote mask";
}

struct PointingCase {
    const char* name;
    Vector3 pointing;     // the remote's pointing axis, in the hips' frame
    Vector3 push;         // forward and upward push of the shoulder point
    // Not normalised; the test does that. In the cases below the forward part is 0.2 where the
    // pointing axis has 0 or -0.8, so the forearm still runs somewhat forwards.
    Vector3 forearmAlong; // the direction the forearm runs after bending
};

class OculusArmModelTest : public OculusHandTest, public ::testing::WithParamInterface<PointingCase> {};

TEST_P(OculusArmModelTest, TheHandHangsOneForearmFromThePushedShoulder) {
    const PointingCase& c = GetParam();
    MakeAvatar(false, Type::OculusGo);
    HandTarget* hand = left->handTarget();
    engine::Transform* hips = avatar->hipsTarget->hips.target->transform.get();
    ASSERT_NE(hips, nullptr);
    // The remote's pointing axis is the hand's turned by a quarter about the vertical.
    // An up axis off every case's pointing axis, so each look rotation is well defined.
    Quaternion pointing = hips->rotation() * Quaternion::LookRotation(c.pointing, Vector3(0, 0.3f, -1));
    // Euler(0, 90, 0) takes the wanted pointing axis back to the hand's own rotation, which is
    // what the arm model starts from.
    HandBone(left).transform->SetRotation(pointing * Quaternion::Euler(0, 90, 0));
    left->CalculateHandPosition();

    // The avatar's own forearm bone gives the length when there is one with a positive length;
    // otherwise the target's length is used.
    float forearm = hand->forearm.bone && hand->forearm.bone->length > 0 ? hand->forearm.bone->length
                                                                         : hand->forearm.target->length;
    // The left shoulder is a fixed offset in the hips' frame. For the "up" case with unrotated
    // hips at the origin and a forearm of 0.25, the pushed point is (-0.25, 0.35, 0.10). The
    // normalised direction (0, 0.981, 0.196) adds (0, 0.245, 0.049), which puts the hand at about
    // (-0.25, 0.595, 0.149).
    Vector3 shoulder = hips->position() + hips->rotation() * Vector3(-0.25f, 0.15f, -0.05f);
    Vector3 expected = shoulder + hips->rotation() * (c.push + c.forearmAlong.normalized() * forearm);
    EXPECT_TRUE(Near(HandBone(left).transform->position(), expected)) << c.name;
    EXPECT_TRUE(
        Near(left->sensorTransform->position(), HandBone(left).transform->TransformPoint(-left->sensor2TargetPosition)))
        << "the controller model follows";
    Vector3 placed = HandBone(left).transform->position();
    // The hand is moved away first, so the next check passes only if the other arm model really
    // writes the position. That function moves the hand target and also returns where the sensor
    // belongs.
    HandBone(left).transform->SetPosition(Vector3::zero);
    Vector3 sensorAt = EngineVRHand::CalculateHandPosition(hand, left->sensor2TargetPosition);
    EXPECT_TRUE(Near(HandBone(left).transform->position(), placed)) << "the engine hand's arm model is the same";
    EXPECT_TRUE(Near(sensorAt, left->sensorTransform->position()));
}

// Test names are built from the index because GoogleTest does not accept spaces in them, as in
// "backwards and down". The readable name appears in the failure message instead.
INSTANTIATE_TEST_SUITE_P(Pointing, OculusArmModelTest,
                         ::testing::Values(PointingCase{"ahead", {0, 0, 1}, {0, 0, 0}, {0, 0, 1}},
                                           PointingCase{"up", {0, 1, 0}, {0, 0.2f, 0.15f}, {0, 1, 0.2f}},
                                           PointingCase{
                                               "backwards and down", {0, -0.6f, -0.8f}, {0, 0, 0}, {0, -0.6f, 0.2f}}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(OculusHandTest, TrackedHandsFollowTheSkeleton) {
    sim.SetSkeleton(0, h::Success, HandSkeletonOf(24));
    sim.SetHandState(0, h::Success, HandState(1));
    MakeAvatar(true);
    // Made on the first frame, the skeleton updates itself from the next on.
    for (int i = 0; i < 3; ++i) engine::Application::RunFrame(0.02f);
    ASSERT_TRUE(left->handSkeleton);
    ASSERT_EQ(left->status(), Tracker::Status::Tracking);
    EXPECT_FLOAT_EQ(HandBone(left).confidence.position, 0.9f);
    EXPECT_FLOAT_EQ(HandBone(left).confidence.rotation, 0.9f);
    engine::Transform* wrist = left->handSkeleton->transform();
    EXPECT_TRUE(Near(HandBone(left).transform->position(), wrist->position()));
    // Half turns about x and y together make a half turn about z, the fixed difference between the
    // plugin's wrist axes and those of the hand target.
    EXPECT_LT(
        Quaternion::Angle(HandBone(left).transform->rotation(), wrist->rotation() * Quaternion::Euler(180, 180, 0)),
        0.05f);
    EXPECT_FALSE(left->oculusController->show()) << "the controller is hidden";

    engine::Transform* proximal = left->handSkeleton->GetBone(Tracking::Finger::Index, Tracking::FingerBone::Proximal);
    engine::Transform* next = left->handSkeleton->GetBone(Tracking::Finger::Index, Tracking::FingerBone::Intermediate);
    ASSERT_TRUE(proximal && next);
    auto& finger = *left->handTarget()->fingers.index.proximal.target;
    // Finger targets have transforms of their own; without one there would be no direction to
    // compare.
    ASSERT_TRUE(finger.transform);
    // The finger's target runs along the tracked bone.
    const Vector3 along = finger.transform->rotation() * left->handTarget()->outward;
    EXPECT_TRUE(Near(along, (next->position() - proximal->position()).normalized()));
    EXPECT_EQ(left->FindHandSkeleton(true), left->handSkeleton.get());
}

// Finger bends in degrees: proximal, intermediate, distal, each from its parent.
struct Bend {
    float proximal, intermediate, distal;
};

// A plugin hand laid out as the runtime lays it out: the fingers run along the
// wrist's -x for a right hand and +x for a left one (in the plugin's frame),
// the palm faces -y (right) or +y (left), and each finger bends towards the
// palm about the plugin's z axis.
h::Skeleton ShapedHandSkeleton(bool isLeft) {
    // The sign mirrors the whole table. Bone 6, listed as (0.09, 0, 0.02), becomes (0.09, 0,
    // -0.02) on the left hand and (-0.09, 0, 0.02) on the right.
    const float s = isLeft ? 1.0f : -1.0f; // along the fingers
    h::Skeleton k{};
    k.Type = isLeft ? 0 : 1;
    k.NumBones = 24;
    // Each entry is a parent index and an offset. Tips come last, at 19 to 23, so bone 19 hangs
    // from the thumb's bone 5 and bone 20 from the index's bone 8.
    struct B {
        int parent;
        float x, y, z;
    };
    // Offsets from the parent in the wrist's frame: x along the fingers, z across the palm.
    const B bones[24] = {
        {-1, 0, 0, 0},           {0, -0.05f, 0, 0},    {0, 0.02f, -0.01f, 0.02f}, {2, 0.03f, 0, 0.01f},
        {3, 0.03f, 0, 0.02f},    {4, 0.03f, 0, 0.02f}, {0, 0.09f, 0, 0.02f},      {6, 0.04f, 0, 0},
        {7, 0.025f, 0, 0},       {0, 0.09f, 0, 0},     {9, 0.045f, 0, 0},         {10, 0.03f, 0, 0},
        {0, 0.085f, 0, -0.02f},  {12, 0.04f, 0, 0},    {13, 0.025f, 0, 0},        {0, 0.03f, 0, -0.03f},
        {15, 0.05f, 0, -0.005f}, {16, 0.03f, 0, 0},    {17, 0.02f, 0, 0},         {5, 0.025f, 0, 0.02f},
        {8, 0.02f, 0, 0},        {11, 0.02f, 0, 0},    {14, 0.025f, 0, 0},        {18, 0.02f, 0, 0}};
    for (int i = 0; i < 24; i++) {
        k.Bones[i].Id = i;
        k.Bones[i].ParentBoneIndex = static_cast<int16_t>(bones[i].parent);
        k.Bones[i].Pose.Orientation = {0, 0, 0, 1};
        // Mirrored across the palm for the other side: the thumb stays on the palm's inner edge.
        k.Bones[i].Pose.Position = {s * bones[i].x, bones[i].y, -s * bones[i].z};
    }
    return k;
}

// `index` bends the index finger, `others` the middle, ring and little fingers.
h::HandStateInternal ShapedHandState(Bend index, Bend others) {
    h::HandStateInternal state = HandState(1);
    // A turn by an angle about z is the quaternion (0, 0, sin(angle/2), cos(angle/2)); 70 degrees
    // gives about (0, 0, 0.574, 0.819). The same positive sign suits both hands: it turns -x
    // towards -y on the right and +x towards +y on the left, each time towards the palm.
    auto bend = [&](int bone, float degrees) {
        const float half = degrees * engine::Mathf::Deg2Rad / 2.0f;
        state.BoneRotations[bone] = {0, 0, std::sin(half), std::cos(half)};
    };
    // The rows are index, middle, ring and little finger. The little finger starts at 16 because
    // bone 15 lies between it and the wrist; that bone and the thumb stay unbent.
    const int fingers[4][3] = {{6, 7, 8}, {9, 10, 11}, {12, 13, 14}, {16, 17, 18}};
    for (int f = 0; f < 4; ++f) {
        const Bend& b = f == 0 ? index : others;
        bend(fingers[f][0], b.proximal);
        bend(fingers[f][1], b.intermediate);
        bend(fingers[f][2], b.distal);
    }
    return state;
}

struct HandShapeCase {
    const char* shape;
    Bend index, others;
    const char* pose; // the hand pose recognised
};

class OculusHandShapeTest : public OculusHandTest, public ::testing::WithParamInterface<HandShapeCase> {};

// The tracked fingers bend the avatar's fingers as they bend from the wrist,
// so the hand's mixer recognises the shape the tracked hand makes.
TEST_P(OculusHandShapeTest, ATrackedHandsShapeIsRecognisedOnBothHands) {
    const HandShapeCase& c = GetParam();
    Dev::AvatarModels::Register();
    for (bool isLeft : {true, false}) {
        // Both hands are fed before the avatar is made, with skeleton and state stored per side: 0
        // for left, 1 for right.
        sim.SetSkeleton(isLeft ? 0 : 1, h::Success, ShapedHandSkeleton(isLeft));
        sim.SetHandState(isLeft ? 0 : 1, h::Success, ShapedHandState(c.index, c.others));
    }
    MakeAvatar(true);
    // The mixer can only recognise poses it has been given, so they are added before the frames
    // run.
    Dev::AvatarModels::AddHandPoses(avatar);
    for (int i = 0; i < 5; ++i) engine::Application::RunFrame(0.02f);
    for (OculusHand* sensor : {left, right}) {
        ASSERT_EQ(sensor->status(), Tracker::Status::Tracking);
        PoseMixer& mixer = sensor->handTarget()->poseMixer_;
        // All scores are collected before the assertions, so a failure shows how close the other
        // poses came.
        std::string scores;
        for (const MixedPose& m : mixer.mixedPoses) scores += m.pose->name + " " + std::to_string(m.score) + "; ";
        ASSERT_TRUE(mixer.detectedPose) << scores;
        EXPECT_EQ(mixer.detectedPose->name, c.pose)
            << c.shape << (sensor == left ? ", left hand: " : ", right hand: ") << scores;
    }
}

// The pointing and fist cases differ only in the index finger. The bends add up along a finger:
// 70, 80 and 50 put the last bone at 200 degrees from the wrist. The shape also serves as the test
// name, so it must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(Shapes, OculusHandShapeTest,
                         ::testing::Values(HandShapeCase{"flat", {0, 0, 0}, {0, 0, 0}, "HandOpen"},
                                           HandShapeCase{"pointing", {0, 0, 0}, {70, 80, 50}, "HandPointing"},
                                           HandShapeCase{"fist", {70, 80, 50}, {70, 80, 50}, "HandClosed"}),
                         [](const auto& info) { return std::string(info.param.shape); });

// A finger turned sideways onto the hand's forward (as a thumb lies) and a
// degree either side of it: the target turns by that degree, not by a flip.
TEST_F(OculusHandTest, AFingerCrossingTheHandsForwardTurnsItsTargetSmoothly) {
    Dev::AvatarModels::Register();
    sim.SetSkeleton(0, h::Success, ShapedHandSkeleton(true));
    MakeAvatar(true);
    // Both calls use the same avatar and skeleton, and only the turn of one bone changes, so any
    // difference between the results comes from that degree.
    auto targetAt = [&](float degrees) {
        h::HandStateInternal state = ShapedHandState({0, 0, 0}, {0, 0, 0});
        const float half = degrees * engine::Mathf::Deg2Rad / 2.0f;
        state.BoneRotations[6] = {0, std::sin(half), 0,
                                  std::cos(half)}; // the index's first bone, about the palm's normal
        sim.SetHandState(0, h::Success, state);
        for (int i = 0; i < 3; ++i) engine::Application::RunFrame(0.02f);
        return left->handTarget()->fingers.index.proximal.target->transform->rotation();
    };
    const Quaternion before = targetAt(89.5f), after = targetAt(90.5f);
    ASSERT_EQ(left->status(), Tracker::Status::Tracking);
    EXPECT_NEAR(Quaternion::Angle(before, after), 1.0f, 0.1f);
    // At 90 degrees about y the left index, along the plugin's +x, points to -z, which is +z after
    // the flip: the hand's forward. Half a degree away the dot product is still above 0.9999.
    const Vector3 forward = HandBone(left).transform->forward();
    EXPECT_GT(Vector3::Dot(before * left->handTarget()->outward, forward), 0.99f) << "along the hand's forward";
}

TEST_F(OculusHandTest, AFingerBoneTheSkeletonLacksIsLoggedOnce) {
    sim.SetSkeleton(0, h::Success, HandSkeletonOf(4)); // wrist, forearm stub and the thumb's first two
    sim.SetHandState(0, h::Success, HandState(1));
    MakeAvatar(true);
    // Several frames are needed here: the lookup fails again on each update, and the log must
    // still hold a single line.
    for (int i = 0; i < 4; ++i) engine::Application::RunFrame(0.02f);
    ASSERT_EQ(left->status(), Tracker::Status::Tracking);
    int lines = 0;
    // The whole text must match, trailing space included, so lines about other fingers or bones
    // are not counted.
    for (const auto& e : log.entries()) lines += e.text == "Index Proximal ";
    EXPECT_EQ(lines, 1);
}

} // namespace
} // namespace Kardel::Humanoid
