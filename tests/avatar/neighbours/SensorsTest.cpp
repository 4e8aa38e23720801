// The sensor base, the body sensors and the trackers on the test avatar, a
// fresh world each.
#include <gtest/gtest.h>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/HandSkeleton.h"
#include "avatar/neighbours/Sensor.h"
#include "avatar/neighbours/SensorComponent.h"
#include "avatar/neighbours/Tracker.h"
#include "avatar/targets/FootTarget.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/tracking_data/Controllers.h"
#include "engine/anim/TestAvatar.h"
#include "engine/core/Application.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "support/WorldTest.h"

namespace vqtest {
namespace {

using namespace Kardel;
using namespace Kardel::Humanoid;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60;

// These two helpers carry engine values into tracking data component by component, with no change
// of axis or sign, so a pose put into a record can be compared directly with the engine pose that
// comes out.
Tracking::Vector V(const Vector3& v) { return {v.x, v.y, v.z}; }
Tracking::Rotation R(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

struct NamedTracker : HumanoidTracker {
    // AddTracker gives the tracker object this name and finds it again by it, which is why two
    // NamedTrackers end up sharing one object.
    std::string name() const override { return "Test Tracker"; }
};

// A device record that reports tracking at a fixed world pose.
struct FixedRecord : Tracking::Sensor {
    // The pose is stored once and Update leaves it alone, so the record reports the same place
    // however often it is asked.
    FixedRecord(Tracking::DeviceView* view, const Vector3& p, const Quaternion& r) : Sensor(view) {
        sensorPosition_ = V(p);
        sensorRotation_ = R(r);
    }
    // Reports Tracking on every update, whatever status was set before. A test can therefore lower
    // the sensor's own status while the device goes on tracking.
    Kardel::Tracker::Status Update() override {
        status = Kardel::Tracker::Status::Tracking;
        return status;
    }
};

class SensorsTest : public WorldTest {
protected:
    // The base set-up runs first, as the objects below are created in its world. The model is
    // parented and built before HumanoidControl is added, and the control has its targets as soon
    // as AddComponent returns, so the hand can be read without running a frame.
    void SetUp() override {
        WorldTest::SetUp();
        GameObject* root = GameObject::Create("Avatar");
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(root->transform(), false);
        engine::BuildTestAvatar(*model);
        h = root->AddComponent<HumanoidControl>();
        hand = h->leftHandTarget.get();
        // Gives the tracker its trackerTransform, under which sensors are created and which
        // several tests use directly. It needs the control, so it comes after it.
        tracker.AddTracker(h, "");
        tracker.enabled = true;
    }
    HumanoidControl* h = nullptr;
    HandTarget* hand = nullptr;
    NamedTracker tracker;
};

// ---- the sensor base ----

TEST_F(SensorsTest, WithoutATrackerTheDevicePathDoesNothing) {
    HumanoidSensor sensor;
    // Start is called without Init, so the sensor knows its target but has no tracker. The test
    // then lifts one obstacle at a time: no tracker, a disabled tracker, and finally an enabled
    // one, which lets the record's pose through.
    sensor.Start(h, hand->transform());
    FixedRecord record(tracker.deviceView.get(), {0.5f, 1.0f, 0.3f}, Quaternion::identity);
    sensor.sensor = &record;
    sensor.sensorTransform = GameObject::Create("Sensor")->transform();
    // With an identity offset the target should land exactly on the record's position, so the last
    // distance check can name the record's own numbers.
    sensor.sensor2TargetRotation = Quaternion::identity;
    sensor.SetStatus(Kardel::Tracker::Status::Tracking);
    Vector3 before = hand->transform()->position();
    sensor.Update();
    EXPECT_TRUE(hand->transform()->position() == before) << "no humanoid tracker";
    sensor.Init(&tracker);
    tracker.enabled = false;
    sensor.Update();
    EXPECT_TRUE(hand->transform()->position() == before) << "a disabled tracker";
    tracker.enabled = true;
    sensor.Update();
    EXPECT_LT(Vector3::Distance(hand->transform()->position(), {0.5f, 1.0f, 0.3f}), 1e-5f);
    // A sensor that is not tracking hides its object (the record still tracks).
    sensor.SetStatus(Kardel::Tracker::Status::Present);
    sensor.Update();
    EXPECT_FALSE(sensor.sensorTransform->gameObject()->activeSelf());
}

TEST_F(SensorsTest, AMissingResourceStillNamesTheSensorObject) {
    HumanoidSensor sensor;
    sensor.Init(&tracker);
    sensor.Start(h, hand->transform());
    sensor.CreateSensorTransform(hand->transform(), "No Such Controller", {0, 0, 0.1f}, Quaternion::identity);
    // An ASSERT, because the lines below dereference the transform and would crash without it.
    ASSERT_TRUE(sensor.sensorTransform);
    EXPECT_EQ(sensor.sensorTransform->gameObject()->name, "No Such Controller");
    // The sensor object hangs under the tracker object, so moving the tracker carries its sensors
    // along.
    EXPECT_EQ(sensor.sensorTransform->parent(), tracker.trackerTransform.get());
    // It sits 0.1 m ahead of the target, in the target's frame.
    Vector3 expected = hand->transform()->position() + hand->transform()->rotation() * Vector3(0, 0, 0.1f);
    EXPECT_LT(Vector3::Distance(sensor.sensorTransform->position(), expected), 1e-5f);
    HumanoidSensor plain;
    plain.Init(&tracker);
    plain.CreateSensorTransform(hand->transform(), "", Vector3::zero, Quaternion::identity);
    EXPECT_EQ(plain.sensorTransform->gameObject()->name, "Sensor");
}

TEST_F(SensorsTest, MeasuringThenWritingLeavesTheTarget) {
    HumanoidSensor sensor;
    sensor.Init(&tracker);
    sensor.Start(h, hand->transform());
    engine::Transform* s = GameObject::Create("Sensor")->transform();
    s->SetPositionAndRotation({0.2f, 1.1f, 0.4f}, Quaternion::Euler(20, 70, -10));
    // The scale shows whether measuring and writing treat the offset alike. If one of them took
    // the factor 2 into account and the other did not, the target would jump on the first write.
    s->SetLocalScale({2, 2, 2});
    sensor.sensorTransform = s;
    Vector3 p = hand->transform()->position();
    Quaternion r = hand->transform()->rotation();
    // SetSensor2Target stores where the target lies as seen from the sensor, and
    // UpdateTargetTransform applies that offset to the sensor's pose. Run back to back with
    // nothing moved between them, the two must cancel out, even for a tilted sensor.
    sensor.SetSensor2Target();
    sensor.UpdateTargetTransform();
    EXPECT_LT(Vector3::Distance(hand->transform()->position(), p), 1e-5f);
    EXPECT_TRUE(hand->transform()->rotation() == r);
    // Moving the sensor carries the target by the offset.
    s->SetPosition(s->position() + Vector3(0, 0.5f, 0));
    sensor.UpdateTargetTransform();
    EXPECT_LT(Vector3::Distance(hand->transform()->position(), p + Vector3(0, 0.5f, 0)), 1e-5f);
}

TEST_F(SensorsTest, ComponentConfidencesDecideTheWrite) {
    HumanoidSensor sensor;
    auto* component = GameObject::Create("Device")->AddComponent<SensorComponent>();
    component->transform()->SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(0, 45, 0));
    HumanoidTarget::TargetTransform* bone = hand->hand.target.get();
    Vector3 before = bone->transform->position();
    // Confidences are listed as position, rotation, length. The bone starts surer than the device
    // will ever be here, which shows that its own values do not protect it from a write.
    bone->confidence = {0.8f, 0.8f, 0.0f};
    // A new component has zero position and rotation confidence, and that pair makes UpdateTarget
    // leave the pose and the confidence alone.
    sensor.UpdateTarget(bone, component);
    EXPECT_TRUE(bone->transform->position() == before) << "(0, 0): untouched";
    EXPECT_FLOAT_EQ(bone->confidence.position, 0.8f);
    // One non-zero confidence is enough for both parts to be written. Position goes to (1, 2, 3)
    // although its own confidence is 0, and the bone's 0.8 drops to 0 with it.
    component->rotationConfidence = 0.3f;
    sensor.UpdateTarget(bone, component);
    EXPECT_LT(Vector3::Distance(bone->transform->position(), {1, 2, 3}), 1e-5f) << "both written";
    EXPECT_TRUE(bone->transform->rotation() == Quaternion::Euler(0, 45, 0));
    EXPECT_FLOAT_EQ(bone->confidence.rotation, 0.3f);
    EXPECT_FLOAT_EQ(bone->confidence.position, 0.0f) << "overwritten, not compared";
    // From a plain transform: 0.5 each.
    sensor.sensor2TargetRotation = Quaternion::identity;
    // A plain transform carries no confidences, so this overload puts in fixed ones: position
    // rises from 0 to 0.5 and rotation from 0.3 to 0.5.
    sensor.UpdateTarget(bone, component->transform());
    EXPECT_FLOAT_EQ(bone->confidence.position, 0.5f);
    EXPECT_FLOAT_EQ(bone->confidence.rotation, 0.5f);
}

TEST_F(SensorsTest, AMeasuredOffsetWhoseComponentsAddUpToZeroIsKept) {
    HumanoidSensor sensor;
    sensor.Init(&tracker);
    sensor.Start(h, hand->transform());
    sensor.sensorTransform = GameObject::Create("Sensor")->transform();
    sensor.sensorTransform->SetPosition({0, 3, 0});
    // A valid unit rotation: four squares of 0.25 add up to 1. Its plain sum is 0.5 - 0.5 + 0.5 -
    // 0.5 = 0, so a test for "unmeasured" that adds the components would take it for empty and
    // overwrite it.
    sensor.sensor2TargetRotation = Quaternion(0.5f, -0.5f, 0.5f, -0.5f);
    sensor.CheckSensorTransform();
    EXPECT_FLOAT_EQ(sensor.sensor2TargetRotation.x, 0.5f);
    EXPECT_FLOAT_EQ(sensor.sensor2TargetRotation.w, -0.5f);
    // All four components at zero is no rotation at all, and stands for an offset not yet
    // measured. CheckSensorTransform then works one out from the current poses of sensor and
    // target.
    sensor.sensor2TargetRotation = Quaternion(0, 0, 0, 0);
    sensor.CheckSensorTransform();
    EXPECT_TRUE(sensor.sensorTransform->rotation() * sensor.sensor2TargetRotation == hand->transform()->rotation())
        << "an unmeasured offset is measured";
    // Switched off, the sensor object goes at the end of the frame.
    engine::Ref<engine::Transform> object = sensor.sensorTransform;
    sensor.enabled = false;
    sensor.CheckSensorTransform();
    EXPECT_FALSE(sensor.sensorTransform);
    // The sensor drops its own reference at once, but the object lives on until the frame ends.
    // The separate Ref follows the object, and reads as none once it has really been destroyed.
    engine::Application::RunFrame(kFrame);
    EXPECT_FALSE(object);
}

TEST_F(SensorsTest, ShowSensorLeavesLineRenderers) {
    HumanoidSensor sensor;
    sensor.ShowSensor(false); // no sensor object: nothing
    sensor.sensorTransform = GameObject::Create("Sensor")->transform();
    auto* mesh = sensor.sensorTransform->gameObject()->AddComponent<engine::MeshRenderer>();
    auto* line = GameObject::Create("Line")->AddComponent<engine::LineRenderer>();
    // The line is placed below the sensor object so that it lies within reach of the switch; left
    // elsewhere, it would stay enabled for the wrong reason.
    line->transform()->SetParent(sensor.sensorTransform.get(), false);
    sensor.ShowSensor(false);
    EXPECT_FALSE(mesh->enabled());
    EXPECT_TRUE(line->enabled());
}

// ---- the body sensors ----

class ArmRecord : public SensorsTest {
protected:
    // The fixture's set-up must come first because it provides h and hand.
    void SetUp() override {
        SensorsTest::SetUp();
        sensor.Start(h, hand->transform());
        using Bone = HumanoidTarget::TargetedBone;
        // Clears the confidences of the four arm bones, so that a comparison between record and
        // target depends on just the values a test sets itself.
        for (Bone* b : std::initializer_list<Bone*>{&hand->shoulder, &hand->upperArm, &hand->forearm, &hand->hand})
            b->target->confidence = {};
    }
    Kardel::Humanoid::ArmSensor sensor;
    Tracking::ArmSensor record{true, nullptr};
};

TEST_F(ArmRecord, ALessSureArmIsSolvedUnderTheHand) {
    hand->hand.target->confidence.position = 0.5f;
    // The hand within reach, in front of the shoulder.
    Vector3 p = hand->upperArm.target->transform->position() + Vector3(-0.25f, -0.15f, 0.2f);
    // The offset is about 0.35 m long: the squares 0.0625 + 0.0225 + 0.04 add up to 0.125, whose
    // root is 0.354. The arm has to bend to reach it.
    hand->hand.target->transform->SetPosition(p);
    record.upperArm.confidence.rotation = 0.9f;
    // The forearm's 0.5 merely equals the hand's position confidence, and the arm is solved from
    // the hand. In the next test both arm bones have 0.9 against the same 0.5, and the record's
    // rotations are copied instead.
    record.forearm.confidence.rotation = 0.5f;
    record.upperArm.confidence.position = 0.3f;
    record.upperArm.rotation = R(Quaternion::identity);
    record.hand.confidence.rotation = 0.4f;
    Quaternion upperBefore = hand->upperArm.target->transform->rotation();
    sensor.UpdateArm(record);
    EXPECT_FALSE(hand->upperArm.target->transform->rotation() == upperBefore) << "solved by IK";
    // The pose comes from the solver, but the confidences are still the record's own, bone by
    // bone.
    EXPECT_FLOAT_EQ(hand->upperArm.target->confidence.rotation, 0.9f);
    EXPECT_FLOAT_EQ(hand->upperArm.target->confidence.position, 0.3f);
    EXPECT_FLOAT_EQ(hand->forearm.target->confidence.rotation, 0.5f);
    EXPECT_LT(Vector3::Distance(hand->hand.target->transform->position(), p), 1e-5f) << "the hand stays";
    EXPECT_FLOAT_EQ(hand->hand.target->confidence.rotation, 0.4f);
    // The forearm's outward axis points at the hand.
    engine::Transform* fore = hand->forearm.target->transform.get();
    // On the left arm the bones run along their local -x axis.
    Vector3 along = fore->rotation() * Vector3(-1, 0, 0);
    // The dot product of two unit vectors is 1 when they point the same way; a tolerance of 0.0001
    // allows an angle of about 0.8 degrees.
    EXPECT_NEAR(Vector3::Dot(along, (p - fore->position()).normalized()), 1.0f, 1e-4f);
}

TEST_F(ArmRecord, ASureArmIsCopiedBoneByBone) {
    hand->hand.target->confidence.position = 0.5f;
    record.upperArm.confidence = {0.0f, 0.9f, 0.0f};
    // With a position confidence of 0.7 the elbow is read from the record. At 0 it would be worked
    // out from the upper arm, as FallbacksAlongOutward shows.
    record.forearm.confidence = {0.7f, 0.9f, 0.0f};
    record.forearm.position = {0.1f, 1.2f, 0.3f};
    record.forearm.rotation = R(Quaternion::Euler(0, 30, 0));
    // Only the length confidence is set, so a mix-up in the order of the three values would show
    // in the checks on the shoulder.
    record.shoulder.confidence = {0.0f, 0.0f, 0.25f};
    sensor.UpdateArm(record);
    EXPECT_LT(Vector3::Distance(hand->forearm.target->transform->position(), {0.1f, 1.2f, 0.3f}), 1e-5f);
    EXPECT_TRUE(hand->forearm.target->transform->rotation() == Quaternion::Euler(0, 30, 0));
    EXPECT_FLOAT_EQ(hand->forearm.target->confidence.position, 0.7f);
    EXPECT_FLOAT_EQ(hand->shoulder.target->confidence.length, 0.25f) << "the shoulder takes the record's confidence";
    EXPECT_FLOAT_EQ(hand->shoulder.target->confidence.rotation, 0.0f);
}

TEST_F(ArmRecord, FallbacksAlongOutward) {
    record.forearm.position = {9, 9, 9}; // read only with a position confidence
    // The record's position confidence is 0, so (9, 9, 9) is ignored and the elbow goes to the end
    // of the upper arm: its position plus its outward axis times the bone length.
    sensor.UpdateForearm(record);
    engine::Transform* upper = hand->upperArm.target->transform.get();
    Vector3 elbow = upper->position() + (upper->rotation() * Vector3(-1, 0, 0)) * hand->upperArm.bone->length;
    EXPECT_LT(Vector3::Distance(hand->forearm.target->transform->position(), elbow), 1e-5f);
    // The wrist is reckoned from the forearm in the same way, so the forearm has to be updated
    // first; in the other order the hand would be hung from an old elbow.
    sensor.UpdateHand(record);
    engine::Transform* fore = hand->forearm.target->transform.get();
    Vector3 wrist = fore->position() + (fore->rotation() * Vector3(-1, 0, 0)) * hand->forearm.bone->length;
    EXPECT_LT(Vector3::Distance(hand->hand.target->transform->position(), wrist), 1e-5f);
    EXPECT_FLOAT_EQ(hand->hand.target->confidence.position, 0.0f) << "the fallback writes no confidence";
}

TEST_F(ArmRecord, ALessSureRecordHandDoesNotMoveTheHand) {
    hand->hand.target->confidence.position = 0.6f;
    Vector3 p = hand->hand.target->transform->position();
    record.hand.confidence.position = 0.4f;
    record.hand.position = {3, 3, 3};
    sensor.UpdateHand(record);
    EXPECT_TRUE(hand->hand.target->transform->position() == p);
    // Equality counts as sure enough: 0.4 against 0.6 left the hand where it was, while 0.6
    // against 0.6 moves it.
    record.hand.confidence.position = 0.6f;
    sensor.UpdateHand(record);
    EXPECT_LT(Vector3::Distance(hand->hand.target->transform->position(), {3, 3, 3}), 1e-5f) << "at least as sure";
}

TEST_F(ArmRecord, FingerRecordsReachThePhalangesThroughTheBonesTable) {
    FingersTarget::TargetedFinger& index = hand->fingers.index;
    // Bent 35 degrees about the curl axis from its base pose: half a curl on the left.
    Quaternion bend = Quaternion::Euler(0, 0, 35) * index.proximal.target->baseRotation;
    // The records hold rotations relative to the parent bone, so they are compared with
    // localRotation below, not with the world rotation.
    record.indexFinger.proximal.rotation = R(bend);
    record.indexFinger.intermediate.rotation = R(Quaternion::Euler(0, 0, 20));
    record.indexFinger.distal.rotation = R(Quaternion::Euler(0, 0, 10));
    sensor.UpdateFingers(record);
    using Phalanx = std::pair<HumanoidTarget::TargetedBone*, Quaternion>;
    for (auto [bone, local] :
         {Phalanx{&index.proximal, bend}, Phalanx{&index.intermediate, Quaternion::Euler(0, 0, 20)},
          Phalanx{&index.distal, Quaternion::Euler(0, 0, 10)}}) {
        engine::Transform* t = bone->target->transform.get();
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->localRotation() == local) << t->gameObject()->name;
    }
    // curl() is read straight after UpdateFingers, with no update of the finger target in between.
    EXPECT_NEAR(index.curl(), 0.5f, 1e-3f) << "the curl follows the new pose";
    EXPECT_TRUE(hand->fingers.middle.proximal.target->transform->localRotation() == Quaternion::identity)
        << "an untracked record is the identity pose";
}

// The generic skeleton with finger bones mapped, one tip removed.
struct MappedSkeleton : HandSkeleton {
    // Five ids go to each finger, in the order of the generic list. A finger value of 1 and a bone
    // value of 3 give 1 + 5 + 3 - 1 = 8, the slot just before IndexTip at 9.
    int32_t GetBoneId(Tracking::Finger f, Tracking::FingerBone b) override {
        return 1 + 5 * static_cast<int>(f) + static_cast<int>(b) - 1;
    }
};

TEST_F(ArmRecord, AFingerBoneWithoutItsNextBoneIsLeft) {
    GameObject* go = GameObject::Create("Left Hand Skeleton");
    auto* skeleton = go->AddComponent<MappedSkeleton>();
    // The side has to be set before the skeleton is built, because it decides the sign of the bone
    // offsets.
    skeleton->isLeft = true;
    skeleton->InitializeSkeleton();
    // A bone's direction is taken from itself to the next one. Without the tip the distal bone has
    // no direction, so its target must be left as it is.
    skeleton->bones[9] = nullptr; // IndexTip
    sensor.handSkeleton = skeleton;
    HumanoidTarget::TargetTransform phalanx;
    phalanx.transform = GameObject::Create("Phalanx")->transform();
    sensor.UpdateFingerBoneFromSkeleton(&phalanx, Tracking::Finger::Index, Tracking::FingerBone::Distal);
    EXPECT_TRUE(phalanx.transform->rotation() == Quaternion::identity) << "no tip bone: unchanged";
    sensor.UpdateFingerBoneFromSkeleton(&phalanx, Tracking::Finger::Index, Tracking::FingerBone::Proximal);
    // On the left hand the next bone lies 2 cm along -x. LookRotation uses the direction alone,
    // the fixed Euler turn fits it to the phalanx's axes, and the hand target's rotation is then
    // put in front to reach world space.
    Quaternion q = Quaternion::LookRotation(Vector3(-0.02f, 0, 0), Vector3::forward) * Quaternion::Euler(-90, 0, 90);
    EXPECT_TRUE(phalanx.transform->rotation() == hand->hand.target->transform->rotation() * q);
}

TEST_F(SensorsTest, ControllerInputAddsOntoOtherSourcesClamped) {
    ArmController controller;
    controller.Start(h, hand->transform());
    // The sensor id and the side of the controller follow from the target given to Start, here the
    // left hand.
    EXPECT_EQ(controller.sensorID, Tracking::Sensor::ID::LeftHand);
    EXPECT_EQ(controller.controllerInput, Controllers::GetController(0));
    EXPECT_EQ(controller.status(), Kardel::Tracker::Status::Unavailable) << "no record";
    Controller* c = Controllers::GetController(0);
    // These stand for input that another source has already written this frame. UpdateInput has to
    // add to it, so that two devices can drive one controller.
    c->left.stickHorizontal = 0.6f;
    c->left.trigger1 = -0.5f;
    c->left.buttons[3] = true;
    Tracking::ArmController record(true, nullptr);
    record.input.stickHorizontal = 0.7f;
    record.input.trigger1 = 0.2f;
    record.input.buttons[0] = true;
    record.input.stickPress = true;
    record.input.stickTouch = true; // not passed on
    controller.UpdateInput(c, record);
    EXPECT_FLOAT_EQ(c->left.stickHorizontal, 1.0f) << "0.6 + 0.7 clamped";
    // -0.5 + 0.2 = -0.3 is kept, so the lower limit of the clamp is below zero, for the trigger
    // too.
    EXPECT_FLOAT_EQ(c->left.trigger1, -0.3f);
    // Buttons are combined with a logical or: 0 comes from the record, and 3 stays pressed
    // although the record has it released.
    EXPECT_TRUE(c->left.buttons[0] && c->left.buttons[3]);
    EXPECT_TRUE(c->left.stickButton);
    EXPECT_FALSE(c->left.stickTouch);
    EXPECT_FLOAT_EQ(c->right.stickHorizontal, 0.0f);
    controller.controller = &record;
    // Once a record is attached, a status set on the sensor is passed on to it.
    controller.SetStatus(Kardel::Tracker::Status::Present);
    EXPECT_EQ(record.status, Kardel::Tracker::Status::Present);
}

TEST_F(SensorsTest, HeadRecordAndNeckFromHead) {
    HeadSensor sensor;
    sensor.Start(h, h->headTarget->transform());
    ASSERT_EQ(sensor.headTarget(), h->headTarget.get());
    Tracking::HeadSensor record(tracker.deviceView.get());
    record.head.position = {0, 1.7f, 0.1f};
    record.head.rotation = R(Quaternion::Euler(0, 20, 0));
    // Position confidence 0 with rotation confidence 0.9: the head turns but stays where it is,
    // and the record's position is not used.
    record.head.confidence = {0.0f, 0.9f, 0.1f};
    sensor.sensor2TargetRotation = Quaternion::identity;
    Vector3 p = h->headTarget->head.target->transform->position();
    sensor.UpdateHeadTargetTransform(record);
    EXPECT_TRUE(h->headTarget->head.target->transform->rotation() == Quaternion::Euler(0, 20, 0));
    EXPECT_LT(Vector3::Distance(h->headTarget->head.target->transform->position(), p), 1e-5f) << "no position";
    EXPECT_FLOAT_EQ(h->headTarget->head.target->confidence.length, 0.1f);
    // The neck takes the head's rotation and is then set one neck length below the head along its
    // own up axis. A 20 degree turn about up leaves that axis vertical, so here the neck ends up
    // straight under the head. It reads the head target, so the head has to be written first.
    sensor.UpdateNeckTargetFromHead();
    engine::Transform* neck = h->headTarget->neck.target->transform.get();
    EXPECT_TRUE(neck->rotation() == Quaternion::Euler(0, 20, 0));
    EXPECT_LT(Vector3::Distance(neck->position() + neck->up() * h->headTarget->neck.bone->length, p), 1e-4f);
    EXPECT_LT(Vector3::Distance(h->headTarget->head.target->transform->position(), p), 1e-5f) << "the head stays";
}

TEST_F(SensorsTest, ALegBoneWithoutARecordPositionHangsBelowItsParent) {
    LegSensor sensor;
    sensor.Start(h, h->leftFootTarget->transform());
    ASSERT_EQ(sensor.footTarget(), h->leftFootTarget.get());
    Tracking::LegSensor record(true, nullptr);
    record.lowerLeg.confidence = {0.0f, 0.6f, 0.0f};
    record.lowerLeg.rotation = R(Quaternion::Euler(10, 0, 0));
    FootTarget* foot = h->leftFootTarget.get();
    engine::Transform* upper = foot->upperLeg.target->transform.get();
    // The tilt separates the leg's own down axis from the world's. At 30 degrees the knee lies
    // 0.87 bone lengths lower and 0.5 further back, not straight below the hip.
    upper->SetRotation(Quaternion::Euler(30, 0, 0));
    sensor.UpdateLowerLeg(record);
    Vector3 knee = upper->position() + (upper->rotation() * Vector3::down) * foot->upperLeg.bone->length;
    EXPECT_LT(Vector3::Distance(foot->lowerLeg.target->transform->position(), knee), 1e-5f);
    EXPECT_TRUE(foot->lowerLeg.target->transform->rotation() == Quaternion::Euler(10, 0, 0));
    EXPECT_FLOAT_EQ(foot->lowerLeg.target->confidence.rotation, 0.6f);
    Vector3 hip = upper->position();
    // The upper leg has no bone above it to hang from, so without a record position there is
    // nothing to place it by.
    sensor.UpdateUpperLeg(record); // no record pose and no parent: kept
    EXPECT_TRUE(upper->position() == hip);
}

// ---- trackers ----

TEST_F(SensorsTest, ShowTrackerSwitchesAllButLineRenderers) {
    tracker.ShowTracker(false);
    auto* mesh = tracker.trackerTransform->gameObject()->AddComponent<engine::MeshRenderer>();
    GameObject* ray = GameObject::Create("Ray");
    ray->transform()->SetParent(tracker.trackerTransform.get(), false);
    auto* line = ray->AddComponent<engine::LineRenderer>();
    // Asked again now that there are renderers to switch; the first call ran before the mesh was
    // added.
    tracker.ShowTracker(false);
    EXPECT_FALSE(mesh->enabled());
    EXPECT_TRUE(line->enabled());
    HumanoidTracker none;
    none.ShowTracker(true); // no tracker object: nothing
    // The static form takes the transform itself and has to accept null.
    HumanoidTracker::ShowTracker(nullptr, true);
    tracker.ShowTracker(true);
    EXPECT_TRUE(mesh->enabled());
}

TEST_F(SensorsTest, AddTrackerFindsOrMakesOneObject) {
    NamedTracker other;
    // The result tells whether an object was made: false means an existing one was found. The
    // transform is filled in either way.
    EXPECT_FALSE(other.AddTracker(h, "")) << "the fixture made it";
    EXPECT_EQ(other.trackerTransform, tracker.trackerTransform);
    engine::Transform* realWorld = h->realWorld();
    EXPECT_EQ(realWorld->childCount(), 1);
    EXPECT_EQ(realWorld->GetChild(0)->gameObject()->name, "Test Tracker");
    // An inactive tracker object is not found: a second is made.
    tracker.trackerTransform->gameObject()->SetActive(false);
    EXPECT_TRUE(other.AddTracker(h, ""));
    EXPECT_EQ(realWorld->childCount(), 2);
    // Under a given Real World the new object sits at its origin.
    NamedTracker third;
    GameObject* space = GameObject::Create("Space");
    space->transform()->SetPosition({5, 0, 0});
    // The new object goes under Space's Real World with no offset of its own, so its world
    // position is that of Space.
    EXPECT_TRUE(third.AddTracker(space, ""));
    EXPECT_TRUE(third.trackerTransform->position() == Vector3(5, 0, 0));
}

TEST_F(SensorsTest, ARealWorldDeeperThanAChildIsNotFound) {
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetParent(h->transform(), false);
    GameObject* deep = GameObject::Create("Real World");
    deep->transform()->SetParent(holder->transform(), false);
    GameObject* root = GameObject::Create("Root");
    root->transform()->SetPosition({1, 0, 0});
    // Moves the holder from the avatar to Root, which leaves "Real World" two levels below Root.
    // The search looks at direct children, so it must pass over this one and make its own.
    holder->transform()->SetParent(root->transform(), false);
    engine::Transform* made = Kardel::Tracker::GetRealWorld(root->transform());
    EXPECT_NE(made, deep->transform());
    EXPECT_EQ(made->parent(), root->transform());
    // The new object takes Root's pose: its local position is zero although Root stands at (1, 0,
    // 0).
    EXPECT_TRUE(made->localPosition() == Vector3::zero);
    EXPECT_EQ(Kardel::Tracker::GetRealWorld(root->transform()), made) << "found the second time";
    Kardel::Tracker plain;
    plain.StartTracker(root->transform());
    EXPECT_EQ(plain.realWorld.get(), made->gameObject());
}

TEST_F(SensorsTest, AdjustTrackingTurnsAboutTheTrackerObjectsOrigin) {
    engine::Transform* t = tracker.trackerTransform.get();
    t->SetPositionAndRotation({1, 0, 0}, Quaternion::Euler(0, 90, 0));
    GameObject* sensorObject = GameObject::Create("Sensor");
    sensorObject->transform()->SetParent(t, false);
    sensorObject->transform()->SetLocalPosition({0, 0, 1});
    // Before this call the sensor is at (2, 0, 0), one metre ahead of a tracker that faces +x.
    // Afterwards the tracker faces -z from (1, 1, 0), which puts the sensor at (1, 1, -1). A turn
    // about the world origin would have swung the tracker itself to (0, 1, -1).
    tracker.AdjustTracking({0, 1, 0}, Quaternion::Euler(0, 90, 0));
    EXPECT_LT(Vector3::Distance(t->position(), {1, 1, 0}), 1e-5f) << "its origin moves by the translation only";
    EXPECT_TRUE(t->rotation() == Quaternion::Euler(0, 180, 0));
    EXPECT_LT(Vector3::Distance(sensorObject->transform()->position(), {1, 1, -1}), 1e-5f);
    EXPECT_LT(Vector3::Distance(tracker.ToWorldPosition({0, 0, 1}), {1, 1, -1}), 1e-5f);
}

struct CountingSubTracker : SubTracker {
    int updates = 0;
    bool shown = false;
    bool IsPresent() override { return true; }
    // Counts the calls and keeps the last flag, so a test can tell that the call arrived and with
    // what value.
    void UpdateTracker(bool showRealObjects) override {
        ++updates;
        shown = showRealObjects;
    }
};

TEST_F(SensorsTest, ASubTrackerIndexOutsideTheListDoesNothing) {
    // Gives the tracker its humanoid, whose showRealObjects is handed on to the sub trackers.
    tracker.StartTracker(h);
    auto* sub = GameObject::Create("Camera")->AddComponent<CountingSubTracker>();
    tracker.subTrackers.emplace_back(sub);
    // Slot 1 exists but is empty. With two entries, the calls below try a valid index, an empty
    // slot, one past the end and a negative index; a count of 1 means that just the first got
    // through.
    tracker.subTrackers.emplace_back(nullptr);
    tracker.UpdateSubTracker(0);
    tracker.UpdateSubTracker(1);
    tracker.UpdateSubTracker(2);
    tracker.UpdateSubTracker(-1);
    EXPECT_EQ(sub->updates, 1);
    EXPECT_EQ(sub->shown, h->showRealObjects);
}

// ---- hand skeletons ----

struct SkeletonCase {
    bool isLeft;
};

class GenericHand : public WorldTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GenericHand, PlacesEveryBone) {
    bool left = GetParam();
    // Left fingers run along -x and right fingers along +x, so the expected x values are
    // multiplied by this sign.
    float s = left ? -1.0f : 1.0f;
    auto* skeleton = GameObject::Create("Hand")->AddComponent<HandSkeleton>();
    skeleton->isLeft = left;
    skeleton->InitializeSkeleton();
    // 26 slots: five for each of the five fingers, then the forearm at 25. An ASSERT, because the
    // checks below index into the list.
    ASSERT_EQ(skeleton->bones.size(), 26u);
    for (int empty : {0, 5, 10, 15, 20}) EXPECT_FALSE(skeleton->bones[static_cast<size_t>(empty)]) << empty;
    auto local = [&](int id) { return skeleton->bones[static_cast<size_t>(id)]->transform->localPosition(); };
    // The thumb's first bone is the exception to the mirroring: its position and rotation are the
    // same on both hands.
    EXPECT_TRUE(local(1) == Vector3(0, 0, 0.02f));
    EXPECT_TRUE(skeleton->bones[1]->transform->localRotation() == Quaternion::Euler(0, 20, 25));
    // The first bones of the other fingers have ids 6, 11, 16 and 21. They share one x and step 2
    // cm across the palm, with z going 0.02, 0, -0.02, -0.04.
    for (int f = 1; f <= 4; ++f)
        EXPECT_LT(Vector3::Distance(local(1 + 5 * f), {0.06f * s, 0, 0.04f - 0.02f * f}), 1e-6f) << f;
    EXPECT_LT(Vector3::Distance(local(12), {0.023f * s, 0, 0}), 1e-6f) << "middle";
    EXPECT_LT(Vector3::Distance(local(24), {0.015f * s, 0, 0}), 1e-6f) << "little";
    EXPECT_LT(Vector3::Distance(local(3), {0.02f * s, 0, 0}), 1e-6f) << "thumb";
    EXPECT_EQ(skeleton->bones[4]->transform->parent(), skeleton->bones[3]->transform.get());
    EXPECT_EQ(skeleton->bones[9]->transform->gameObject()->name, "IndexTip");
    // The forearm runs away from the fingers, so its sign is the opposite of theirs.
    EXPECT_LT(Vector3::Distance(local(25), {left ? 0.2f : -0.2f, 0, 0}), 1e-6f);
    // The base maps no finger bone; the forearm is found.
    EXPECT_EQ(skeleton->GetBone(Tracking::Finger::Index, Tracking::FingerBone::Proximal), nullptr);
    EXPECT_EQ(skeleton->GetForearmBone(), skeleton->bones[25]->transform.get());
    EXPECT_EQ(skeleton->GetWristBone(), skeleton->transform());
}

INSTANTIATE_TEST_SUITE_P(Sides, GenericHand, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Left" : "Right"); });

class SkeletonTest : public WorldTest {};

TEST_F(SkeletonTest, ShortListsAndOutOfRangeIdsGiveNone) {
    struct FarSkeleton : HandSkeleton {
        int32_t GetBoneId(Tracking::Finger, Tracking::FingerBone) override { return 40; }
    };
    auto* skeleton = GameObject::Create("Hand")->AddComponent<FarSkeleton>();
    // Asked before InitializeSkeleton, while the bone list is still empty; the id must be checked
    // against the list's size before it is used.
    EXPECT_EQ(skeleton->GetBone(Tracking::Finger::Thumb, Tracking::FingerBone::Tip), nullptr) << "no list";
    skeleton->InitializeSkeleton();
    EXPECT_EQ(skeleton->GetBone(Tracking::Finger::Thumb, Tracking::FingerBone::Tip), nullptr) << "id beyond the list";
    // Cuts off slots 24 and 25, and with them the forearm.
    skeleton->bones.resize(24);
    EXPECT_EQ(skeleton->GetForearmBone(), nullptr) << "fewer than 26 bones";
}

TEST_F(SkeletonTest, FindHandSkeletonSkipsInactiveAndTheOtherSide) {
    GameObject* tracker = GameObject::Create("Tracker");
    auto add = [&](const char* name, bool left) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(tracker->transform(), false);
        auto* s = go->AddComponent<HandSkeleton>();
        s->isLeft = left;
        return s;
    };
    HandSkeleton* hidden = add("Hidden", true);
    // The hidden skeleton was added first and has the wanted side, so a search that overlooked its
    // state would return it before reaching the active one.
    hidden->gameObject()->SetActive(false);
    HandSkeleton* right = add("Right", false);
    HandSkeleton* left = add("Left", true);
    EXPECT_EQ(HandSkeleton::FindHandSkeleton(tracker->transform(), true), left);
    EXPECT_EQ(HandSkeleton::FindHandSkeleton(tracker->transform(), false), right);
    EXPECT_EQ(HandSkeleton::FindHandSkeleton(nullptr, true), nullptr);
    // Called on the left skeleton, yet it makes a right one: the side comes from the argument and
    // not from the caller.
    GameObject* made = left->CreateHandSkeleton(tracker->transform(), false, true);
    EXPECT_EQ(made->name, "Right Hand Skeleton");
    EXPECT_EQ(made->transform()->parent(), tracker->transform());
}

TEST_F(SkeletonTest, LinesAfterTheFirstRenderUpdateAndRenderersOnce) {
    auto* skeleton = GameObject::Create("Hand")->AddComponent<HandSkeleton>();
    skeleton->InitializeSkeleton();
    auto* line = skeleton->bones[2]->transform->gameObject()->GetComponent<engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->useWorldSpace);
    EXPECT_FLOAT_EQ(line->startWidth, 0.01f);
    EXPECT_EQ(line->sharedMaterial()->name, "BoneWhite");
    EXPECT_EQ(line->sharedMaterial(), Kardel::TrackedBone::boneWhite()) << "one material for every line";
    EXPECT_TRUE(line->GetPosition(1) == Vector3::zero) << "both points at the origin";
    skeleton->UpdateSkeletonRender();
    // The points are in the bone's own space. This right-hand bone sits 2 cm along +x from its
    // parent, so seen from the bone the parent is at -0.02. The points are updated even while show
    // is off; show decides just whether the line is enabled.
    EXPECT_LT(Vector3::Distance(line->GetPosition(1), {-0.02f, 0, 0}), 1e-6f) << "to the parent";
    EXPECT_FALSE(line->enabled()) << "show is off";
    skeleton->show = true;
    skeleton->UpdateSkeletonRender();
    EXPECT_TRUE(line->enabled());

    auto* mesh = skeleton->gameObject()->AddComponent<engine::MeshRenderer>();
    mesh->SetEnabled(false);
    skeleton->show = false;
    skeleton->EnableRenderer();
    EXPECT_FALSE(mesh->enabled()) << "show off: nothing";
    skeleton->show = true;
    skeleton->EnableRenderer();
    EXPECT_TRUE(mesh->enabled());
    // Switched off behind the skeleton's back. EnableRenderer acts when show is on and rendered is
    // still false, so this second call leaves the mesh off.
    mesh->SetEnabled(false);
    skeleton->EnableRenderer();
    EXPECT_FALSE(mesh->enabled()) << "once: already rendered";
    EXPECT_TRUE(line->enabled());
    skeleton->DisableRenderer();
    // Clearing the flag is what allows a later EnableRenderer to act again.
    EXPECT_FALSE(skeleton->rendered);
    EXPECT_TRUE(line->enabled()) << "lines are not switched";
}

} // namespace
} // namespace vqtest
