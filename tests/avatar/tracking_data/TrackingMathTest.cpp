/*
 * Checks the value types and helpers of the tracking data: bone id mapping, confidence decay,
 * angle normalisation and clamping, rotations, vectors and float to integer conversion. Each test
 * builds its own values and calls the code directly, so nothing is shared and the order of the
 * tests does not matter. The tables run as parameterised suites in which one body is executed per
 * row, while single cases stand as plain tests. Most of the expected values sit at the edges:
 * range ends, NaN, infinity, opposite or zero directions.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "avatar/tracking_data/Angle.h"
#include "avatar/tracking_data/BoneReference.h"
#include "avatar/tracking_data/Confidence.h"
#include "avatar/tracking_data/EngineAngles.h"
#include "avatar/tracking_data/Rotation.h"
#include "avatar/tracking_data/Rotations.h"

namespace vqtest {
namespace {

using namespace Kardel::Humanoid::Tracking;
using engine::Quaternion;
using engine::Vector3;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// One row of the table. The name becomes the suffix of the generated test name, so it must be
// unique in its table and hold only letters, digits and underscores.
struct BoneIdCase {
    const char* name;
    Bone bone;
    SideBone expected;
};

class BoneIdSetter : public ::testing::TestWithParam<BoneIdCase> {};

TEST_P(BoneIdSetter, DerivesTheSideBone) {
    BoneReference ref;
    // Setting the bone also fills in the side bone, but a bone that names a side does not set the
    // side: LeftFoot gives Foot while the side stays AnySide.
    ref.SetBoneId(GetParam().bone);
    EXPECT_EQ(ref.sideBoneId(), GetParam().expected);
    EXPECT_EQ(ref.side, Side::AnySide) << "the side is not changed";
}

INSTANTIATE_TEST_SUITE_P(Table, BoneIdSetter,
                         ::testing::Values(BoneIdCase{"LeftFoot", Bone::LeftFoot, SideBone::Foot},
                                           BoneIdCase{"RightHand", Bone::RightHand, SideBone::Hand},
                                           BoneIdCase{"LeftShoulder", Bone::LeftShoulder, SideBone::Shoulder},
                                           BoneIdCase{"RightToes", Bone::RightToes, SideBone::Toes},
                                           BoneIdCase{"Hips", Bone::Hips, SideBone::None},
                                           BoneIdCase{"Jaw", Bone::Jaw, SideBone::None}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SideBoneCase {
    const char* name;
    Side side;
    SideBone sideBone;
    Bone expected;
};

class SideBoneSetter : public ::testing::TestWithParam<SideBoneCase> {};

TEST_P(SideBoneSetter, DerivesTheBoneFromTheSide) {
    BoneReference ref;
    // The side goes in before the side bone because the bone is derived from the pair. With the
    // default AnySide, Hand would come out as None, as the first row shows.
    ref.side = GetParam().side;
    ref.SetSideBoneId(GetParam().sideBone);
    EXPECT_EQ(ref.boneId(), GetParam().expected);
    // The static lookup has to agree with the setter for the same pair.
    EXPECT_EQ(BoneReference::HumanoidBone(GetParam().side, GetParam().sideBone), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, SideBoneSetter,
                         ::testing::Values(SideBoneCase{"AnySideHand", Side::AnySide, SideBone::Hand, Bone::None},
                                           SideBoneCase{"RightHand", Side::Right, SideBone::Hand, Bone::RightHand},
                                           SideBoneCase{"LeftHand", Side::Left, SideBone::Hand, Bone::LeftHand},
                                           SideBoneCase{"LeftNone", Side::Left, SideBone::None, Bone::None}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoneReferenceTest, ANewReferenceIsAllZero) {
    BoneReference ref;
    EXPECT_EQ(ref.type, BoneType::AllBones);
    EXPECT_EQ(ref.side, Side::AnySide);
    EXPECT_EQ(ref.boneId(), Bone::None);
    EXPECT_EQ(ref.sideBoneId(), SideBone::None);
}

TEST(BoneReferenceTest, SideOfACentreBoneAndFingerBones) {
    // Starts as Right so that the write through the reference can be seen. A centre bone returns
    // None and still sets the side to Left, so a caller has to look at the returned side bone, not
    // at the side, to recognise a centre bone.
    Side side = Side::Right;
    EXPECT_EQ(BoneReference::HumanoidSideBone(Bone::Neck, side), SideBone::None);
    EXPECT_EQ(side, Side::Left);
    EXPECT_EQ(BoneReference::HumanoidSideBone(Finger::Little, FingerBone::Distal), SideBone::LittleDistal);
    BoneReference ref;
    ref.SetBoneId(Bone::LeftHand);
    // The hand itself does not count as a hand bone here; a finger bone does.
    EXPECT_FALSE(ref.isHandBone());
    ref.SetBoneId(Bone::RightLittleDistal);
    EXPECT_TRUE(ref.isHandBone());
    EXPECT_EQ(BoneName(Bone::LeftHand), "LeftHand");
}

// Bones are given as raw numbers, so renumbering the Bone enum breaks these rows even when the
// mapping still fits the new names.
struct PlatformCase {
    const char* name;
    int bone;
    int expected;
};

class PlatformTable : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(PlatformTable, MapsToThePlatformsHumanoidId) {
    EXPECT_EQ(static_cast<int>(BoneReference::HumanBodyBone(static_cast<Bone>(GetParam().bone))), GetParam().expected);
}

// The two numberings differ by no fixed offset: 1 goes to 0, 5 to 8 and 13 to 24. Bones 3, 16 and
// 94 all end at 55, so a result of 55 cannot be mapped back to one bone.
INSTANTIATE_TEST_SUITE_P(Table, PlatformTable,
                         ::testing::Values(PlatformCase{"LeftIndexMetacarpal", 16, 55}, PlatformCase{"Spine1", 3, 55},
                                           PlatformCase{"Chin", 94, 55}, PlatformCase{"Chest", 5, 8},
                                           PlatformCase{"Hips", 1, 0}, PlatformCase{"LeftThumbProximal", 13, 24},
                                           PlatformCase{"RightThumbProximal", 41, 39},
                                           PlatformCase{"RightLittleDistal", 59, 53}, PlatformCase{"RightToes", 63, 20},
                                           PlatformCase{"Jaw", 93, 23}, PlatformCase{"RightEye", 68, 22}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConfidenceTest, DegradeLowersAndClamps) {
    // Each part loses 0.01 and is then held to 0..1: 0.005 would become -0.005 and ends at 0,
    // while 1.0 becomes 0.99.
    Confidence c{0.005f, 1.0f, 0.5f};
    c.Degrade();
    EXPECT_FLOAT_EQ(c.position, 0.0f);
    EXPECT_FLOAT_EQ(c.rotation, 0.99f);
    EXPECT_FLOAT_EQ(c.length, 0.49f);
    // Shows that the clamp comes after the subtraction: 1.02 drops to 1.01 and is cut to 1.
    // Clamping first would have given 0.99.
    Confidence high{1.5f, 1.02f, -0.3f};
    high.Degrade();
    EXPECT_FLOAT_EQ(high.position, 1.0f);
    EXPECT_FLOAT_EQ(high.rotation, 1.0f);
    EXPECT_FLOAT_EQ(high.length, 0.0f);
}

struct NormalizeCase {
    const char* name;
    float angle;
    float expected;
};

class Normalization : public ::testing::TestWithParam<NormalizeCase> {};

// The range is above -180 up to and including 180, and both classes must give the same answer.
TEST_P(Normalization, BringsIntoTheHalfOpenRange) {
    EXPECT_FLOAT_EQ(Angle::Normalize(GetParam().angle), GetParam().expected);
    EXPECT_FLOAT_EQ(EngineAngles::Normalize(GetParam().angle), GetParam().expected);
}

// 540 - 360 is 180 and stays; 190 - 360 is -170; -180 itself moves to 180. The huge row rules out
// subtracting 360 in a loop: floats of that size lie 262144 apart, so the subtraction rounds back
// to the same value. 3.6e12f is really 3599999959040, which leaves 80.
INSTANTIATE_TEST_SUITE_P(Table, Normalization,
                         ::testing::Values(NormalizeCase{"Minus180", -180, 180}, NormalizeCase{"Plus180", 180, 180},
                                           NormalizeCase{"Plus540", 540, 180}, NormalizeCase{"Minus540", -540, 180},
                                           NormalizeCase{"Plus190", 190, -170}, NormalizeCase{"Minus190", -190, 170},
                                           NormalizeCase{"Huge", 3.6e12f, std::fmod(3.6e12f, 360.0f)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AngleTest, NonFiniteAnglesComeBackUnchanged) {
    EXPECT_EQ(Angle::Normalize(kInf), kInf);
    EXPECT_EQ(EngineAngles::Normalize(-kInf), -kInf);
    EXPECT_TRUE(std::isnan(Angle::Normalize(kNaN)));
    // Normalising leaves infinity as it is, and the upper bound then catches it.
    EXPECT_EQ(EngineAngles::Clamp(kInf, -90, 90), 90.0f);
}

TEST(AngleTest, ClampNormalisesFirstAndANaNBoundClampsNothing) {
    // 190 becomes -170 first and so meets the lower bound. Clamping the raw value would give +90.
    EXPECT_FLOAT_EQ(Angle::Clamp(190, -90, 90), -90);
    EXPECT_FLOAT_EQ(EngineAngles::Clamp(190, -90, 90), -90);
    // A comparison with NaN is false, so that one bound has no effect while the other still
    // applies: 120 is cut to 90 on the next line.
    EXPECT_FLOAT_EQ(EngineAngles::Clamp(-170, kNaN, 90), -170);
    EXPECT_FLOAT_EQ(EngineAngles::Clamp(120, kNaN, 90), 90);
    // Each axis is handled alone: 200 becomes -160 and then -90, 50 is cut to 10, and -100 stays
    // because its lower bound is NaN.
    Vector3 c = EngineAngles::Clamp(Vector3{200, 50, -100}, Vector3{-90, 0, kNaN}, Vector3{90, 10, 0});
    EXPECT_FLOAT_EQ(c.x, -90);
    EXPECT_FLOAT_EQ(c.y, 10);
    EXPECT_FLOAT_EQ(c.z, -100);
}

TEST(AngleTest, Difference) {
    // Goes from the first angle to the second by the shorter way: -170 - 170 is -340, and adding
    // 360 gives 20.
    EXPECT_FLOAT_EQ(EngineAngles::Difference(170, -170), 20);
    EXPECT_FLOAT_EQ(EngineAngles::Difference(-170, 170), -20);
}

TEST(AngleTest, SignedAngleCountsZeroAsPositive) {
    EXPECT_FLOAT_EQ(EngineAngles::SignedAngle(engine::Vector2{0, 1}, engine::Vector2{0, 1}), 0.0f);
    // The float comparison above takes -0 and +0 as equal, so the sign bit is checked separately.
    EXPECT_FALSE(std::signbit(EngineAngles::SignedAngle(engine::Vector2{0, 1}, engine::Vector2{0, 1})));
    // Turning from +y towards +x is positive, which is clockwise with y up and the reverse of the
    // usual mathematical sign.
    EXPECT_NEAR(EngineAngles::SignedAngle(engine::Vector2{0, 1}, engine::Vector2{1, 0}), 90.0f, 1e-4f);
    EXPECT_NEAR(EngineAngles::SignedAngle(engine::Vector2{0, 1}, engine::Vector2{-1, 0}), -90.0f, 1e-4f);
    // Opposite directions: the sign term is zero.
    EXPECT_NEAR(EngineAngles::SignedAngle(engine::Vector2{0, 1}, engine::Vector2{0, -1}), 180.0f, 1e-4f);
}

TEST(RotationsTest, RotateTurnsTheAxisAndKeepsTheAngle) {
    Quaternion r1 = Quaternion::AngleAxis(30, Vector3::up);
    Quaternion r2 = Quaternion::AngleAxis(90, Vector3::right);
    Quaternion r = Rotations::Rotate(r1, r2);
    // Conjugating by r2 keeps the 30 degrees of r1 and turns only its axis.
    EXPECT_TRUE(r == r2 * r1 * Quaternion::Inverse(r2));
    EXPECT_TRUE(r == Quaternion::AngleAxis(30, Vector3::forward)) << "up turned 90 about right is forward";
}

TEST(VectorsTest, DistanceToRayIsTheDistanceFromItsLine) {
    // The line runs along z through (1, 0, 0). For (1, 3, 5) the offset is (0, 3, 5); dropping the
    // part along z leaves 3.
    engine::Ray ray({1, 0, 0}, {0, 0, 1});
    EXPECT_FLOAT_EQ(Vectors::DistanceToRay(ray, {1, 3, 5}), 3.0f);
    EXPECT_FLOAT_EQ(Vectors::DistanceToRay(ray, {1, 0, -7}), 0.0f) << "behind the origin is on the line too";
}

TEST(TrackingRotationTest, FollowsTheEngineConventions) {
    EXPECT_FLOAT_EQ(Rotation().w, 0.0f) << "the default is all zero";
    // The axis has length 2 on purpose: it need not be a unit vector, and the turned vector below
    // still has length 1.
    Rotation r = Rotation::AngleAxis(90, Vector(0, 2, 0));
    Vector v = r * Vector::forward;
    EXPECT_NEAR(v.x, 1.0f, 1e-6f);
    EXPECT_NEAR(v.z, 0.0f, 1e-6f);
    Rotation e = Rotation_::Euler(10, 20, 30);
    Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_FLOAT_EQ(e.w, q.w);
    Rotation look = Rotation::LookRotation(Vector(1, 0, 1));
    Quaternion engineLook = Quaternion::LookRotation({1, 0, 1});
    // A dot product of 1 also fixes the sign. The negated quaternion is the same rotation but
    // would give -1.
    EXPECT_NEAR(Rotation::Dot(look, {engineLook.x, engineLook.y, engineLook.z, engineLook.w}), 1.0f, 1e-6f);
    Vector a = Rotation::ToAngles(Rotation::AngleAxis(90, Vector::forward));
    EXPECT_NEAR(a.z, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Rotation::RotateTowards(r, r, 5).w, r.w);
    // A factor above 1 is held to 1, so the result is the end rotation and does not go past it.
    Rotation s = Rotation::Slerp(Rotation::identity, r, 1.5f);
    EXPECT_NEAR(Rotation::Dot(s, r), 1.0f, 1e-6f);
}

} // namespace
} // namespace vqtest

#include "avatar/tracking_data/Conversions.h"

namespace vqtest {
namespace {

using namespace Kardel::Humanoid::Tracking;

// Converting an out-of-range float or NaN to an integer is undefined in C++, so these helpers must
// settle such input before the cast. In range they cut towards zero: 0.99 * 255 is 252.45 and
// gives 252.
TEST(ConversionsTest, FloatToIntegerSaturatesAndNaNGivesZero) {
    EXPECT_EQ(FloatToInt(2.9f), 2);
    EXPECT_EQ(FloatToInt(-2.9f), -2);
    EXPECT_EQ(FloatToInt(3e10f), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(FloatToInt(-3e10f), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(FloatToInt(std::numeric_limits<float>::infinity()), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(FloatToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(FloatToByte(0.99f * 255), 252);
    EXPECT_EQ(FloatToByte(300.0f), 255);
    EXPECT_EQ(FloatToByte(-4.0f), 0);
    EXPECT_EQ(FloatToByte(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(TrackingRotationTest, DegenerateLookRotationsTakeTheEngineFallback) {
    // Forward along up has no right axis: the shortest arc from forward, a unit rotation.
    Rotation up = Rotation::LookRotation(Vector::up);
    EXPECT_NEAR(up.Length(), 1.0f, 1e-6f);
    Vector f = up * Vector::forward;
    EXPECT_NEAR(f.y, 1.0f, 1e-5f);
    Rotation none = Rotation::LookRotation(Vector::zero);
    EXPECT_FLOAT_EQ(none.w, 1.0f) << "a zero forward gives identity";
}

TEST(TrackingVectorTest, NormalizeBelowTheThresholdIsZero) {
    // A vector this short gives the zero vector instead of being scaled up to length 1.
    EXPECT_FLOAT_EQ(Vector::Magnitude(Vector::Normalize({0.000001f, 0, 0})), 0.0f);
    EXPECT_FLOAT_EQ(Vector::Normalize({0, 0, 5}).z, 1.0f);
}

} // namespace
} // namespace vqtest
