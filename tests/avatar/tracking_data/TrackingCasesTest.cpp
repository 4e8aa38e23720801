// Worked cases of the tracking math, the bone numbering and the device-level
// records, beside the first set in TrackingMathTest.cpp.
#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "avatar/tracking_data/Angle.h"
#include "avatar/tracking_data/BoneReference.h"
#include "avatar/tracking_data/EngineAngles.h"
#include "avatar/tracking_data/Rotation.h"
#include "avatar/tracking_data/Rotations.h"
#include "avatar/tracking_data/Sensor.h"
#include "avatar/tracking_data/TrackingDevice.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "support/WorldTest.h"

namespace vqtest {
namespace {

using namespace Kardel::Humanoid::Tracking;
using engine::Quaternion;
using engine::Vector3;

// Copies the four components as they are, with no change of axes or sign, so a difference in
// convention between the two maths shows up as a failure.
Rotation FromEngine(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

// Compares components, not turns. A rotation and its negative turn a vector alike but fail here,
// so the sign of a result is part of what is checked.
void ExpectSameRotation(const Rotation& a, const Rotation& b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
    EXPECT_NEAR(a.w, b.w, tolerance);
}

// ---- tracking math ----

TEST(TrackingAngles, ClampsNormaliseEachComponentFirst) {
    // The order matters: clamping 190 directly would give 90, the opposite limit.
    EXPECT_FLOAT_EQ(Angle::Clamp(190, -90, 90), -90) << "190 is -170 first";
    EXPECT_FLOAT_EQ(Angle::Clamp(45, -90, 90), 45);
    EXPECT_FLOAT_EQ(Angle::Clamp(100, -90, 90), 90);
    // Each component has its own limits: 190 becomes -170 and stops at -90, 370 becomes 10 and
    // stops at 5, and -200 becomes 160, which lies inside 0 to 170.
    Vector c = Angles::Clamp({190, 370, -200}, {-90, -5, 0}, {90, 5, 170});
    EXPECT_FLOAT_EQ(c.x, -90);
    EXPECT_FLOAT_EQ(c.y, 5);
    EXPECT_FLOAT_EQ(c.z, 160);
    // The normal range leaves out -180 and includes 180, so -180 and 540 both give 180, while 190
    // wraps to -170.
    Vector n = Angles::Normalize({-180, 540, 190});
    EXPECT_FLOAT_EQ(n.x, 180);
    EXPECT_FLOAT_EQ(n.y, 180);
    EXPECT_FLOAT_EQ(n.z, -170);
}

TEST(TrackingAngles, SignedAngleIn3DFollowsTheTurnAboutUp) {
    // The sign tells the direction of the turn: forward to right is positive, forward to left
    // negative.
    EXPECT_NEAR(EngineAngles::SignedAngle(Vector3::forward, Vector3::right), 90.0f, 1e-4f);
    EXPECT_NEAR(EngineAngles::SignedAngle(Vector3::forward, Vector3::left), -90.0f, 1e-4f);
    EXPECT_NEAR(EngineAngles::SignedAngle(Vector3::forward, Vector3::forward), 0.0f, 1e-4f);
}

TEST(TrackingVector, NormalizeThreshold) {
    // The two inputs lie on either side of the limit. The shorter one gives zero instead of a
    // direction made from rounding noise; the longer one comes out at full length.
    EXPECT_FLOAT_EQ(Vector::Magnitude(Vector::Normalize({0.000009f, 0, 0})), 0.0f) << "at or below 0.00001: zero";
    EXPECT_NEAR(Vector::Normalize({0.00002f, 0, 0}).x, 1.0f, 1e-5f);
    Vector u = Vector::Normalize({0, 0, 5});
    EXPECT_FLOAT_EQ(u.z, 1.0f);
}

TEST(TrackingRotation, AngleAxisWithAZeroAndAScaledAxis) {
    // A zero axis has no direction to turn about, so the angle of 45 is dropped and the result is
    // identity.
    ExpectSameRotation(Rotation::AngleAxis(45, Vector::zero), Rotation::identity);
    // The axis is brought to unit length first. Used as given, its length of 2 would scale the
    // vector part and the result would no longer be a pure quarter turn.
    ExpectSameRotation(Rotation::AngleAxis(90, {0, 2, 0}), Rotation::AngleAxis(90, Vector::up));
    Vector v = Rotation::AngleAxis(90, {0, 2, 0}) * Vector::forward;
    EXPECT_NEAR(v.x, 1.0f, 1e-6f);
    EXPECT_NEAR(v.y, 0.0f, 1e-6f);
    EXPECT_NEAR(v.z, 0.0f, 1e-6f);
}

struct EulerCase {
    const char* name;
    Vector3 a, b;
};

class ProductAgainstTheEngine : public ::testing::TestWithParam<EulerCase> {};

// Builds the same two rotations in both maths and compares in stages: the conversion from angles,
// then the product in the same order, then a turned point. The first check that fails tells which
// stage has drifted.
TEST_P(ProductAgainstTheEngine, ComponentByComponent) {
    const EulerCase& c = GetParam();
    Quaternion qa = Quaternion::Euler(c.a), qb = Quaternion::Euler(c.b);
    Rotation ra = Rotation_::Euler(c.a.x, c.a.y, c.a.z), rb = Rotation_::Euler(c.b.x, c.b.y, c.b.z);
    ExpectSameRotation(ra, FromEngine(qa), 1e-6f);
    ExpectSameRotation(ra * rb, FromEngine(qa * qb));
    // Three different sizes and a negative sign, so that swapped axes or a lost sign can't cancel
    // out.
    Vector3 p{0.3f, -1.2f, 2.5f};
    Vector3 e = qa * p;
    Vector t = ra * Vector{p.x, p.y, p.z};
    EXPECT_NEAR(t.x, e.x, 1e-5f);
    EXPECT_NEAR(t.y, e.y, 1e-5f);
    EXPECT_NEAR(t.z, e.z, 1e-5f);
}

// Besides a plain yaw, the rows cover mixed axes, pitches of 80, 90 and 180 degrees, and an angle
// of 190 that lies past the half turn.
INSTANTIATE_TEST_SUITE_P(Table, ProductAgainstTheEngine,
                         ::testing::Values(EulerCase{"Yaw", {0, 90, 0}, {0, 45, 0}},
                                           EulerCase{"Mixed", {10, 20, 30}, {-40, 75, 5}},
                                           EulerCase{"Pitched", {80, -30, 0}, {0, 0, 120}},
                                           EulerCase{"Rolled", {0, 0, -170}, {35, 190, -60}},
                                           EulerCase{"Upside", {180, 0, 0}, {90, 90, 90}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TrackingRotation, SlerpClampsAndTheOppositeGivesTheStart) {
    Rotation a = Rotation::AngleAxis(10, Vector::up), b = Rotation::AngleAxis(70, Vector::right);
    // Slerp holds its fraction between 0 and 1: 1.5 acts as 1 and -2 as 0.
    ExpectSameRotation(Rotation::Slerp(a, b, 1.5f), Rotation::Slerp(a, b, 1));
    ExpectSameRotation(Rotation::Slerp(a, b, 1), Rotation::Normalize(b));
    ExpectSameRotation(Rotation::Slerp(a, b, -2), a);
    Rotation minusA{-a.x, -a.y, -a.z, -a.w};
    // Negating all four components keeps the turn but puts the two ends opposite each other, where
    // no single path joins them. The start must come back for any fraction tried, even 2.5 in the
    // unclamped form.
    for (float t : {0.0f, 0.3f, 1.0f, 2.5f}) ExpectSameRotation(Rotation::SlerpUnclamped(a, minusA, t), a);
    Rotation q = Rotation::AngleAxis(33, {1, 1, 0});
    // Start and target are equal here, so dividing the step by the angle between them would mean 5
    // / 0. The result must be q itself.
    ExpectSameRotation(Rotation::RotateTowards(q, q, 5), q);
    // 5 degrees of a 60-degree turn.
    Rotation towards = Rotation::RotateTowards(Rotation::identity, Rotation::AngleAxis(60, Vector::up), 5);
    // The step is a limit in degrees, not a fraction: 5 of 60 degrees is one twelfth of the way,
    // and the angle left from identity is 5.
    EXPECT_NEAR(Rotation::Angle(towards, Rotation::identity), 5.0f, 1e-3f);
}

TEST(TrackingRotation, ToAnglesPoleAndOrder) {
    // A quarter turn about forward is the pole of this angle order, where the other two angles
    // can't be told apart. The whole turn is reported in z and the rest stays 0.
    Vector pole = Rotation::ToAngles(Rotation::AngleAxis(90, Vector::forward));
    EXPECT_NEAR(pole.x, 0, 1e-4f);
    EXPECT_NEAR(pole.y, 0, 1e-4f);
    EXPECT_NEAR(pole.z, 90, 1e-4f);
    // Read from the right: 10 about right is applied first, then 30 about forward, then 20 about
    // up. ToAngles undoes exactly this order and gives back all three.
    Rotation ordered = Rotation::AngleAxis(20, Vector::up) * Rotation::AngleAxis(30, Vector::forward) *
                       Rotation::AngleAxis(10, Vector::right);
    Vector a = Rotation::ToAngles(ordered);
    EXPECT_NEAR(a.x, 10, 1e-3f);
    EXPECT_NEAR(a.y, 20, 1e-3f);
    EXPECT_NEAR(a.z, 30, 1e-3f);
    // The same three numbers composed by Euler don't come back, so Euler and ToAngles must not be
    // used as a round trip. One angle off by 0.01 or more is enough for this check.
    Vector euler = Rotation::ToAngles(Rotation_::Euler(10, 20, 30));
    EXPECT_FALSE(std::fabs(euler.x - 10) < 0.01f && std::fabs(euler.y - 20) < 0.01f && std::fabs(euler.z - 30) < 0.01f)
        << "not the Euler order";
}

TEST(TrackingRotation, RotateIsTheConjugation) {
    for (auto [r1, r2] : {std::pair{Quaternion::Euler(10, 20, 30), Quaternion::Euler(-50, 5, 80)},
                          std::pair{Quaternion::AngleAxis(120, {1, 1, 1}), Quaternion::AngleAxis(45, Vector3::up)}}) {
        Quaternion r = Kardel::Humanoid::Tracking::Rotations::Rotate(r1, r2);
        // Conjugation keeps the angle of r1 and turns its axis by r2. Swapping r2 and its inverse
        // would turn the axis the other way.
        EXPECT_TRUE(r == r2 * r1 * Quaternion::Inverse(r2));
    }
}

TEST(TrackingRotation, ZeroRotationsNormaliseAndInvertToIdentity) {
    // A zero rotation has no length to divide by. The static form, the member form and Inverse
    // each answer identity, so no NaN spreads from an unset value.
    ExpectSameRotation(Rotation::Normalize(Rotation()), Rotation::identity);
    Rotation z;
    z.Normalize();
    ExpectSameRotation(z, Rotation::identity);
    ExpectSameRotation(Rotation::Inverse(Rotation()), Rotation::identity);
    // Unit rotations: the conjugate.
    Rotation u = Rotation::AngleAxis(40, Vector::up);
    ExpectSameRotation(Rotation::Inverse(u), {-u.x, -u.y, -u.z, u.w});
    // A rotation of length 2: the true inverse, so q * q^-1 is identity.
    Rotation twice{2 * u.x, 2 * u.y, 2 * u.z, 2 * u.w};
    // The conjugate alone would give 4 here instead of 1, because the length of 2 counts twice in
    // the product. Inverse therefore has to divide by the squared length as well.
    ExpectSameRotation(twice * Rotation::Inverse(twice), Rotation::identity);
}

TEST(TrackingRotation, DegenerateLookRotations) {
    // Without a direction there is nothing to look along, so the answer is identity.
    ExpectSameRotation(Rotation::LookRotation(Vector::zero), Rotation::identity);
    // Parallel to up: the turn from (0, 0, 1) onto forward, a unit rotation.
    Rotation up = Rotation::LookRotation({0, 3, 0}, Vector::up);
    // The length of 3 has no effect, and the given up can't fix the roll when it lies along the
    // view. The shortest turn from forward is used instead.
    ExpectSameRotation(up, Rotation_::FromToRotation(Vector::forward, Vector::up));
    Rotation down = Rotation::LookRotation({0, -1, 0}, Vector::up);
    Vector f = down * Vector::forward;
    // Looking straight down leaves the roll open, so only the direction that forward ends up in is
    // checked.
    EXPECT_NEAR(f.y, -1.0f, 1e-5f);
    // Otherwise the matrix steps, against the engine.
    Rotation look = Rotation::LookRotation({1, 2, -3}, {0, 1, 0.2f});
    // The up vector is neither of unit length nor at a right angle to the view, so both maths must
    // square it up in the same way to agree.
    ExpectSameRotation(look, FromEngine(Quaternion::LookRotation({1, 2, -3}, {0, 1, 0.2f})), 1e-5f);
}

// ---- bone numbering ----

TEST(BoneNumbering, EverySideBoneAndBack) {
    // Bones 8 to 35 belong to the left and 36 to 63 to the right, 28 on each side. Each one is
    // split into side and side bone and joined again, first through the static functions and then
    // through a reference.
    for (int b = 8; b <= 63; ++b) {
        Bone bone = static_cast<Bone>(b);
        // Starts as neither side, so the check below passes only if the call has written it.
        Side side = Side::AnySide;
        SideBone sideBone = BoneReference::HumanoidSideBone(bone, side);
        EXPECT_EQ(side, b <= 35 ? Side::Left : Side::Right) << b;
        EXPECT_EQ(sideBone, BoneReference::HumanoidSideBone(bone)) << b;
        EXPECT_EQ(BoneReference::HumanoidBone(side, sideBone), bone) << b;
        BoneReference ref;
        ref.SetBoneId(bone);
        ref.side = side;
        // Writing the reference's own side bone back must land on the same bone. The side is set
        // just before, as the side bone alone doesn't tell left from right.
        ref.SetSideBoneId(ref.sideBoneId());
        EXPECT_EQ(ref.boneId(), bone) << b;
    }
    // Centre bones have the same number in both enumerations, which is checked in both directions
    // up to Count.
    for (int c = 0; c < static_cast<int>(CenterBone::Count); ++c) {
        EXPECT_EQ(static_cast<int>(BoneReference::HumanoidBone(static_cast<CenterBone>(c))), c);
        EXPECT_EQ(static_cast<int>(BoneReference::HumanoidCenterBone(static_cast<Bone>(c))), c);
    }
    EXPECT_EQ(BoneReference::HumanoidBone(FacialBone::Chin), Bone::Chin);
    EXPECT_EQ(BoneReference::HumanoidFaceBone(Bone::LeftEye), FacialBone::LeftEye);
    EXPECT_EQ(BoneReference::HumanoidSideBone(Finger::Thumb, FingerBone::Proximal), SideBone::ThumbProximal);
    EXPECT_EQ(BoneReference::HumanoidSideBone(Finger::Index, FingerBone::Metacarpal), SideBone::IndexMetacarpal);
}

// One bone number with the answer expected from each range test. The plain side answer has no
// column, since it must equal left or right.
struct RangeCase {
    int bone;
    bool center, leftSide, rightSide, hand, leftHand, rightHand, facial;
};

class BoneRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(BoneRanges, AtTheirEdges) {
    const RangeCase& c = GetParam();
    BoneReference ref;
    ref.SetBoneId(static_cast<Bone>(c.bone));
    EXPECT_EQ(ref.isCenterBone(), c.center);
    EXPECT_EQ(ref.isLeftSideBone(), c.leftSide);
    EXPECT_EQ(ref.isRightSideBone(), c.rightSide);
    EXPECT_EQ(ref.isSideBone(), c.leftSide || c.rightSide);
    EXPECT_EQ(ref.isHandBone(), c.hand);
    EXPECT_EQ(ref.isLeftHandBone(), c.leftHand);
    EXPECT_EQ(ref.isRightHandBone(), c.rightHand);
    EXPECT_EQ(ref.isFacialBone(), c.facial);
}

// The rows sit on the borders. Bone 7 is the last before the left side, 36 begins the right and 64
// is facial. The left hand runs from 13 to 31, with 12 and 32 just outside it but still on the
// left. The right hand's ends lie 28 higher, at 41 and 59.
INSTANTIATE_TEST_SUITE_P(Table, BoneRanges,
                         ::testing::Values(RangeCase{7, true, false, false, false, false, false, false},
                                           RangeCase{12, false, true, false, false, false, false, false},
                                           RangeCase{13, false, true, false, true, true, false, false},
                                           RangeCase{31, false, true, false, true, true, false, false},
                                           RangeCase{32, false, true, false, false, false, false, false},
                                           RangeCase{36, false, false, true, false, false, false, false},
                                           RangeCase{41, false, false, true, true, false, true, false},
                                           RangeCase{59, false, false, true, true, false, true, false},
                                           RangeCase{64, false, false, false, false, false, false, true}),
                         [](const auto& info) { return "Bone" + std::to_string(info.param.bone); });

// The table is checked by name instead of by a second copy of its numbers: each bone's name is
// looked up in the engine, and a name the engine doesn't know must stand in the table as LastBone.
TEST(BoneNumbering, ThePlatformTableAgreesWithTheEnginesNames) {
    const auto& table = BoneReference::humanBodyBones();
    ASSERT_EQ(table.size(), 95u);
    int none = 0;
    for (int b = 0; b < 95; ++b) {
        std::string name(BoneName(static_cast<Bone>(b)));
        // The platform calls the forearm the lower arm.
        if (auto at = name.find("Forearm"); at != std::string::npos) name.replace(at, 7, "LowerArm");
        engine::HumanBodyBones expected = engine::HumanBoneFromName(name).value_or(engine::HumanBodyBones::LastBone);
        EXPECT_EQ(table[static_cast<size_t>(b)], expected) << name;
        if (table[static_cast<size_t>(b)] == engine::HumanBodyBones::LastBone) ++none;
    }
    // The comparison alone would still pass if a name stopped resolving and its entry were
    // LastBone too. The fixed count catches that: 95 entries less 41 leaves 54 mapped bones.
    EXPECT_EQ(none, 41) << "entries of 55: bones the platform has not got";
}

// ---- device-level records ----

class DeviceRecords : public WorldTest {};

TEST_F(DeviceRecords, ANewDeviceViewKeepsPositionsAndZeroesRotations) {
    DeviceView view;
    // The position passes through unchanged even though the view's orientation is still all zero,
    // so a view that was never set acts on positions as if it had no turn.
    Vector p = view.ToWorldPosition({1, 2, 3});
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.y, 2);
    EXPECT_FLOAT_EQ(p.z, 3);
    Rotation r = view.ToWorldOrientation(Rotation::AngleAxis(30, Vector::up));
    // Every term of the product has a zero factor. An orientation must therefore be given to the
    // view before its world rotations mean anything.
    EXPECT_FLOAT_EQ(r.LengthSquared(), 0.0f) << "the all-zero orientation turns every rotation into zero";
    // A record's world pose goes through the view.
    view.position = {0, 1, 0};
    view.orientation = Rotation::AngleAxis(90, Vector::up);
    struct Probe : Sensor {
        using Sensor::Sensor;
        // Stands in for a device by writing the local pose directly. The world pose follows only
        // when UpdateSensor is called.
        void Place(const Vector& p) { localSensorPosition_ = p, localSensorRotation_ = Rotation::identity; }
    } sensor(&view);
    sensor.Place({0, 0, 1});
    sensor.UpdateSensor();
    // The view turns (0, 0, 1) by 90 degrees about up into (1, 0, 0), then adds its own position
    // (0, 1, 0), giving (1, 1, 0). Adding before turning would give the same here, because the
    // offset lies on the axis.
    EXPECT_NEAR(sensor.sensorPosition().x, 1.0f, 1e-6f);
    EXPECT_NEAR(sensor.sensorPosition().y, 1.0f, 1e-6f);
    EXPECT_EQ(sensor.Update(), Kardel::Tracker::Status::Unavailable);
}

TEST_F(DeviceRecords, ArmAndBoneOrientations) {
    // Both points are the same, so the bone has no direction and the result is identity.
    ExpectSameRotation(Sensor::CalculateBoneRotation({1, 2, 3}, {1, 2, 3}, Vector::up), Rotation::identity);
    // Out of reach: a fixed 10 degrees about the look frame's up.
    Vector shoulder{0, 1.4f, 0}, hand{1.0f, 1.4f, 0};
    Rotation r = Rotation::LookRotation(hand - shoulder, Vector::up);
    Rotation expected = Rotation::AngleAxis(10, r * Vector::up) * r * Rotation::AngleAxis(-90, Vector::up);
    // The hand is 1.0 away but the two lengths reach only 0.3 + 0.25 = 0.55. The cosine would be
    // (0.09 + 1 - 0.0625) / 0.6, about 1.71, which no angle has, so the fixed bend is used.
    ExpectSameRotation(ArmSensor::CalculateUpperArmOrientation(shoulder, 0.3f, Vector::up, 0.25f, hand, false),
                       expected);
    // Within reach: the cosine rule, here a right triangle of 0.3 and 0.4 over 0.5.
    Vector near{0.5f, 1.4f, 0};
    Rotation rn = Rotation::LookRotation(near - shoulder, Vector::up);
    // From the cosine rule, (0.09 + 0.25 - 0.16) / (2 * 0.3 * 0.5) is 0.6, the same as 0.3 / 0.5,
    // or about 53.13 degrees. The factor turns radians into degrees.
    float a = std::acos(0.3f / 0.5f) * 57.29578f;
    // With the last argument true both the bend and the final quarter turn change sign: -a and +90
    // here, against +10 and -90 above.
    ExpectSameRotation(ArmSensor::CalculateUpperArmOrientation(shoulder, 0.3f, Vector::up, 0.4f, near, true),
                       Rotation::AngleAxis(-a, rn * Vector::up) * rn * Rotation::AngleAxis(90, Vector::up));
    // The whole arm has no elbow bend: it is the look from shoulder to hand followed by the
    // quarter turn alone.
    ExpectSameRotation(ArmSensor::CalculateArmOrientation(shoulder, Vector::up, near, false),
                       rn * Rotation::AngleAxis(-90, Vector::up));
}

// A device that counts its reads.
struct CountingDevice : TrackingDevice {
    int boneReads = 0, trackerReads = 0;
    // Gives the same answer for any bone. Members not set here stay zero from the braces, so the
    // test can tell the fixed values from unread ones.
    SensorTransformC GetBoneData(uint32_t, Bone) override {
        ++boneReads;
        SensorTransformC data{};
        data.positionConfidence = 0.7f;
        data.position = Vec3(Vector3{1, 2, 3});
        return data;
    }
    // The raw status 2 is what the tracker record later reports as Tracking.
    TrackerTransformC GetTrackerData() override {
        ++trackerReads;
        TrackerTransformC data{};
        data.status = 2;
        data.actorCount = 3;
        return data;
    }
};

// Records from GetBone and GetTracker fetch lazily: a getter asks the device only when the frame
// has moved on since the last read, and further getters in that frame use the stored data.
TEST_F(DeviceRecords, CachesReachTheDeviceOncePerFrame) {
    CountingDevice device;
    auto bone = device.GetBone(0, Bone::LeftHand);
    auto tracker = device.GetTracker();
    // Frame 0 is not later than the record's starting time, so the getter returns the initial zero
    // and the device's x of 1 is not seen yet.
    EXPECT_FLOAT_EQ(bone->position().x, 0.0f) << "nothing is read while the frame is not above lastTime (0)";
    EXPECT_EQ(device.boneReads, 0);
    engine::Application::RunFrame(1.0f / 60);
    // After one frame the first getter causes the read, and the confidence on the next line comes
    // from the same stored data.
    EXPECT_FLOAT_EQ(bone->position().y, 2.0f);
    EXPECT_FLOAT_EQ(bone->positionConfidence(), 0.7f);
    EXPECT_EQ(device.boneReads, 1) << "two reads in a frame reach the device once";
    EXPECT_EQ(tracker->status(), Kardel::Tracker::Status::Tracking);
    EXPECT_EQ(tracker->actorCount(), 3);
    EXPECT_EQ(device.trackerReads, 1);
    engine::Application::RunFrame(1.0f / 60);
    // The value is dropped on purpose; the call only makes the record fetch again in the new
    // frame, raising the count to 2.
    bone->rotation();
    EXPECT_EQ(device.boneReads, 2);
    // The null device's answers.
    TrackingDevice null;
    // The base class can be used by itself: it reports Unavailable, an identity rotation and zero
    // confidence, so callers get defined values without a device.
    EXPECT_EQ(null.status(), Kardel::Tracker::Status::Unavailable);
    EXPECT_TRUE(null.GetBoneRotation(0, Side::Left, Finger::Index, FingerBone::Distal) == Quaternion::identity);
    EXPECT_FLOAT_EQ(null.GetBoneData(0, Side::Left, SideBone::Hand).rotationConfidence, 0.0f);
    // A record asked for by side and side bone keeps that pair and leaves boneId at None; the
    // whole-body number is not filled in.
    auto side = null.GetBone(0, Side::Right, SideBone::Hand);
    EXPECT_EQ(side->boneId, Bone::None);
    EXPECT_EQ(side->sideBoneId, SideBone::Hand);
}

struct LogErrorCase {
    int index;
    const char* expected;
};

class LogErrorTable : public WorldTest, public ::testing::WithParamInterface<LogErrorCase> {};

TEST_P(LogErrorTable, LogsByIndex) {
    engine::LogCapture log;
    // Only the entries before the last are complete messages. The last is a prefix for any other
    // index, which is put after it as a number.
    TrackingDevice::LogError(GetParam().index, {"first", "second", "failed: "});
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].type, engine::LogType::Error);
    EXPECT_EQ(log.entries()[0].text, GetParam().expected);
}

// With three entries, index 1 picks its own text. Index 2 names the prefix itself and so counts as
// out of range, giving "failed: 2", and 5 and -1 go the same way without reading outside the list.
INSTANTIATE_TEST_SUITE_P(Table, LogErrorTable,
                         ::testing::Values(LogErrorCase{1, "second"}, LogErrorCase{5, "failed: 5"},
                                           LogErrorCase{2, "failed: 2"}, LogErrorCase{-1, "failed: -1"}));

} // namespace
} // namespace vqtest
