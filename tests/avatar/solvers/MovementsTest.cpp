/*
 * Checks the rotation limits and angle helpers shared by the solvers. Table cases build a parent
 * bone with a known rotation, pass a wanted rotation through the angle limit and measure both the
 * result and the last local rotation, which the call updates in place. The speed cases run one
 * engine frame first, since the allowed turn depends on the frame time. The remaining tests feed
 * plain angles and single-axis rotations to the helpers.
 */
#include "avatar/solvers/Movements.h"

#include <cmath>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "support/WorldTest.h"

namespace vqtest {
namespace {

using namespace Kardel::Humanoid;
using engine::Quaternion;
using engine::Vector3;
using TargetedBone = HumanoidTarget::TargetedBone;

// Opens the protected steps and gives a bone a fixed tension.
struct Solver : Movements {
    using Movements::LimitAngle;
    using Movements::LimitRotationSpeed;
};

// Overrides the virtual tension, so a table row sets the value directly instead of posing joints
// to produce it.
struct TenseBone : TargetedBone {
    float tension = 0.0f;
    float GetTension() override { return tension; }
};

struct LimitCase {
    const char* name;
    float lastAngle;
    Vector3 lastAxis;
    float wantedAngle;
    Vector3 wantedAxis;
    float tension;
    float maxAngle;
    float expectedAngle; // of the result from the parent's target rotation
    float expectedLast;  // angle of the last local rotation afterwards
};

class LimitAngleTable : public WorldTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LimitAngleTable, LimitsByTensionAndMaximumAngle) {
    const LimitCase& c = GetParam();
    TargetedBone parent;
    parent.bone->transform = engine::GameObject::Create("Parent Bone")->transform();
    Quaternion q = Quaternion::AngleAxis(25, Vector3::forward);
    parent.bone->transform->SetRotation(q);
    // With identity here the parent's target rotation is simply the transform's rotation q, the
    // reference for the angles measured below.
    parent.bone->toTargetRotation = Quaternion::identity;
    TenseBone bone;
    bone.parent = &parent;
    bone.tension = c.tension;
    bone.bone->maxAngle = c.maxAngle;

    Quaternion last = Quaternion::AngleAxis(c.lastAngle, c.lastAxis);
    // The wanted rotation is in world space, the last one is local to the parent; q in front turns
    // the row's local angle into a world one.
    Quaternion wanted = q * Quaternion::AngleAxis(c.wantedAngle, c.wantedAxis);
    Quaternion result = Solver::LimitAngle(&bone, last, wanted);
    EXPECT_NEAR(Quaternion::Angle(q, result), c.expectedAngle, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, last), c.expectedLast, 0.01f);
    // An angle can match while the axis is wrong, so rows that pass unlimited are compared as
    // whole rotations too.
    if (c.expectedAngle > 0.0f && c.expectedAngle == c.wantedAngle) {
        EXPECT_TRUE(result == wanted);
    }
}

// Limits act only when the wanted angle is not below the last one. From 50 back to 20 passes even
// at tension 5 and maximum 0, while 30 to 30 about another axis is cut to 10. Half tension lets
// three quarters of the way through, 40 · 0.75 = 30, and tension 1 or more stays at the last
// angle.
INSTANTIATE_TEST_SUITE_P(
    Table, LimitAngleTable,
    ::testing::Values(LimitCase{"HundredWithMaxThirtyGivesThirty", 0, Vector3::up, 100, Vector3::up, 0, 30, 30, 30},
                      LimitCase{"TensionOneHoldsTheBone", 20, Vector3::up, 50, Vector3::up, 1, 90, 20, 20},
                      LimitCase{"TensionAboveOneHoldsTheBone", 20, Vector3::up, 50, Vector3::up, 1.7f, 90, 20, 20},
                      LimitCase{"HalfTensionKeepsThreeQuarters", 0, Vector3::up, 40, Vector3::up, 0.5f, 90, 30, 30},
                      LimitCase{"MaxZeroSnapsToTheParent", 0, Vector3::up, 40, Vector3::up, 0, 0, 0, 0},
                      LimitCase{"BackTowardRestIsNeverSlowed", 50, Vector3::up, 20, Vector3::up, 5, 0, 20, 20},
                      LimitCase{"EqualAngleGoesThroughTheLimit", 30, Vector3::up, 30, Vector3::right, 0, 10, 10, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LimitAngleTest, WithoutAParentBoneTheRotationPasses) {
    TargetedBone parent; // no bone transform
    TargetedBone bone;
    Quaternion last = Quaternion::AngleAxis(5, Vector3::up);
    Quaternion wanted = Quaternion::AngleAxis(120, Vector3::right);
    EXPECT_TRUE(Solver::LimitAngle(&bone, last, wanted) == wanted);
    // A parent without a bone transform has to behave like no parent at all: the wanted rotation
    // passes and last keeps its value.
    bone.parent = &parent;
    EXPECT_TRUE(Solver::LimitAngle(&bone, last, wanted) == wanted);
    EXPECT_TRUE(last == Quaternion::AngleAxis(5, Vector3::up)) << "untouched";
}

struct SpeedCase {
    const char* name;
    float dt;
    float wanted;
    float expected;
};

class RotationSpeed : public WorldTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(RotationSpeed, AtMost360DegreesPerSecond) {
    engine::Application::RunFrame(GetParam().dt);
    ASSERT_FLOAT_EQ(engine::Time::deltaTime(), GetParam().dt);
    Quaternion from = Quaternion::AngleAxis(10, Vector3::right);
    // Multiplying on the left makes the difference a pure turn about the world's up axis, so its
    // angle is the row's wanted value whatever the starting rotation.
    Quaternion to = Quaternion::AngleAxis(GetParam().wanted, Vector3::up) * from;
    Quaternion r = Solver::LimitRotationSpeed(from, to);
    EXPECT_NEAR(Quaternion::Angle(from, r), GetParam().expected, 0.01f);
    if (GetParam().expected > 0) {
        EXPECT_TRUE(Quaternion::AngleAxis(GetParam().expected, Vector3::up) * from == r) << "about the same axis";
    }
}

// The allowance is 360 degrees times the frame time: 36 at 0.1 s, so 90 is cut and 30 arrives, and
// nothing at 0 s.
INSTANTIATE_TEST_SUITE_P(Table, RotationSpeed,
                         ::testing::Values(SpeedCase{"ZeroFrameTimeKeepsTheOld", 0.0f, 90, 0},
                                           SpeedCase{"NinetyIsCutTo36", 0.1f, 90, 36},
                                           SpeedCase{"ThirtyIsReached", 0.1f, 30, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AngleFunctionsTest, Angle180KeepsBothEnds) {
    // A full turn is removed, 540 − 360 = 180, but the end itself is not flipped to −180. Infinity
    // must come back unchanged, because taking off full turns would never bring it into range.
    EXPECT_FLOAT_EQ(Movements::Angle180(540), 180);
    EXPECT_FLOAT_EQ(Movements::Angle180(-540), -180);
    EXPECT_FLOAT_EQ(Movements::Angle180(-180), -180);
    EXPECT_FLOAT_EQ(Movements::Angle180(180), 180);
    EXPECT_FLOAT_EQ(Movements::Angle180(190), -170);
    EXPECT_EQ(Movements::Angle180(INFINITY), INFINITY);
    EXPECT_TRUE(std::isnan(Movements::Angle180(NAN)));
    EXPECT_FLOAT_EQ(Movements::AngleDifference(170, -170), 20);
    EXPECT_FLOAT_EQ(Movements::AngleDifference(-170, 170), -20);
}

TEST_F(WorldTest, MuscleTensionAndClampRotationPerAxis) {
    engine::Transform* bone = engine::GameObject::Create("Bone")->transform();
    Vector3 neg{-90, -90, -90}, pos{60, 60, 60};
    bone->SetRotation(Quaternion::Euler(-45, 0, 0));
    // Tension is the squared share of the limit on that side: 45 of 90 degrees negative and 30 of
    // 60 positive are both 0.5, hence 0.25.
    EXPECT_NEAR(Movements::MuscleTension(bone, Quaternion::identity, neg, pos).x, 0.25f, 1e-4f);
    bone->SetRotation(Quaternion::Euler(30, 0, 0));
    EXPECT_NEAR(Movements::MuscleTension(bone, Quaternion::identity, neg, pos).x, 0.25f, 1e-4f);
    bone->SetRotation(Quaternion::Euler(0, 80, 0));
    Movements::ClampRotation(bone, Quaternion::identity, neg, pos);
    EXPECT_TRUE(bone->rotation() == Quaternion::Euler(0, 60, 0));
}

} // namespace
} // namespace vqtest
