/*
 * Checks a part that slides and turns within limits relative to its parent frame, and that reports
 * its place in each range as a fraction from 0 to 1. Part() builds frame, part and joint with
 * closed position ranges, which a test then widens where it needs to. The part is displaced by
 * hand or driven at a speed, a physics step applies the limits, and the result is read from its
 * local pose, the joint's values and the event lists. Listen() adds an event that records what
 * such a list receives.
 */
#include "interaction/physics/MechanicalJoint.h"

#include <memory>
#include <vector>

#include "engine/physics/PhysicsTest.h"

namespace vqtest {
namespace {

using namespace engine;
using Kardel::FloatEvent;
using Kardel::KinematicLimitations;
using Kardel::MechanicalJoint;

// Records the values a list pushes.
class RecordingEvent : public FloatEvent {
public:
    // Borrowed from the test that owns the vector. SetValue uses it without a check, so it must be
    // set before the event joins a list, as Listen() does.
    std::vector<float>* seen = nullptr;
    void SetValue(float v) override {
        seen->push_back(v);
        // Passed on, so that the event still does its ordinary work besides recording.
        FloatEvent::SetValue(v);
    }
};

class MechanicalJointTest : public PhysicsTest {
protected:
    // A part under a frame at (1, 0, 0), with a kinematic body unless asked.
    MechanicalJoint* Part(bool body = true) {
        frame = GameObject::Create("Frame");
        // Away from the origin, so that mixing up world and local positions shows: local x = 0 is
        // world x = 1 here.
        frame->transform()->SetPosition({1, 0, 0});
        part = Box("Part", {1, 0, 0}, {0.1f, 0.1f, 0.1f});
        part->transform()->SetParent(frame->transform());
        if (body) part->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* joint = part->AddComponent<MechanicalJoint>();
        // Equal minimum and maximum pin the part to its base position on the limited axes.
        joint->minLocalPosition = Vector3::zero;
        joint->maxLocalPosition = Vector3::zero;
        return joint;
    }
    void Listen(Kardel::FloatEventHandlers& list, std::vector<float>& seen) {
        auto e = std::make_shared<RecordingEvent>();
        e->seen = &seen;
        list.events.push_back(e);
    }
    GameObject* frame = nullptr;
    GameObject* part = nullptr;
};

TEST_F(MechanicalJointTest, SliderIsPutBackIntoItsRangeAndReports) {
    auto* joint = Part();
    joint->minLocalPosition = {-0.1f, 0, 0};
    joint->maxLocalPosition = {0.1f, 0, 0};
    std::vector<float> xs;
    Listen(joint->xSliderEvents, xs);
    struct Case {
        float x, back, value;
    };
    // The value is taken after the part is put back, as (x - min) / (max - min): 0.15 becomes 0.1
    // and gives 0.2 / 0.2 = 1, while 0 gives 0.1 / 0.2 = 0.5.
    for (Case c :
         {Case{0.15f, 0.1f, 1.0f}, Case{0.0f, 0.0f, 0.5f}, Case{-0.1f, -0.1f, 0.0f}, Case{-0.3f, -0.1f, 0.0f}}) {
        part->transform()->SetLocalPosition({c.x, 0, 0});
        Step();
        EXPECT_NEAR(part->transform()->localPosition().x, c.back, 1e-4f) << c.x;
        EXPECT_NEAR(joint->xValue, c.value, 1e-4f) << c.x;
        ASSERT_FALSE(xs.empty());
        EXPECT_NEAR(xs.back(), c.value, 1e-4f) << "the list receives the value";
    }
}

TEST_F(MechanicalJointTest, OffsetsAreAlongThePartsOwnAxes) {
    auto* joint = Part();
    joint->limitX = joint->limitY = false;
    joint->maxLocalPosition = {0, 0, 0.5f};
    part->transform()->SetLocalRotation(Quaternion::AngleAxis(90, Vector3::up));
    // The quarter turn makes this 0.8 along the part's own z, past the maximum of 0.5. It is
    // therefore cut to 0.5, and zValue is 1. Measured along the frame's axes, the z offset would
    // have been 0.
    part->transform()->SetLocalPosition({0.8f, 0, 0}); // own z is the frame's x
    Step();
    EXPECT_NEAR(part->transform()->localPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(joint->zValue, 1.0f, 1e-4f);
}

TEST_F(MechanicalJointTest, DriveStopsAtTheEndsOfTheRange) {
    auto* joint = Part();
    joint->limitX = joint->limitY = false;
    joint->maxLocalPosition = {0, 0, 0.5f};
    Step();
    joint->MoveForward(0.2f);
    Step(50); // one second
    EXPECT_NEAR(part->transform()->localPosition().z, 0.2f, 0.01f);
    // Without a limit the part would be at 0.2 * 4 s = 0.8 by now. The end at 0.5 is reached after
    // 2.5 s.
    Step(150);
    EXPECT_NEAR(part->transform()->localPosition().z, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(joint->zValue, 1.0f);
    EXPECT_EQ(joint->speed.z, 0.0f) << "stopped at the end";
    Step(10);
    EXPECT_EQ(joint->speed.z, 0.0f) << "and stays stopped";
    joint->MoveForward(-0.2f);
    // Going back over 0.5 at 0.2 per second takes 125 steps, so 200 leave time to run into the
    // lower end.
    Step(200);
    EXPECT_NEAR(part->transform()->localPosition().z, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(joint->zValue, 0.0f);
    EXPECT_EQ(joint->speed.z, 0.0f);
}

TEST_F(MechanicalJointTest, KnobIsTurnedBackToItsLimit) {
    auto* joint = Part();
    joint->maxLocalAngle = 45;
    std::vector<float> angles;
    Listen(joint->angleEvents, angles);
    struct Case {
        float turn, back, value;
    };
    // The single maximum works in both directions, so the range is -45 to 45 degrees and the value
    // (angle + 45) / 90: 20 degrees gives 65/90, and the middle gives 0.5.
    for (Case c : {Case{60, 45, 1.0f}, Case{-45, -45, 0.0f}, Case{0, 0, 0.5f}, Case{20, 20, 65.0f / 90.0f}}) {
        part->transform()->SetLocalRotation(Quaternion::AngleAxis(c.turn, Vector3::up));
        Step();
        // Quaternion::Angle has no sign, so it is compared with the absolute limit; the side the
        // knob is on shows only in angleValue, 0 for -45 and 1 for 45.
        float angle = Quaternion::Angle(Quaternion::identity, part->transform()->localRotation());
        EXPECT_NEAR(angle, std::abs(c.back), 0.05f) << c.turn;
        EXPECT_NEAR(joint->angleValue, c.value, 1e-3f) << c.turn;
        ASSERT_FALSE(angles.empty());
        EXPECT_NEAR(angles.back(), c.value, 1e-3f);
    }
}

TEST_F(MechanicalJointTest, RotationDriveStopsAtTheLimit) {
    auto* joint = Part();
    joint->maxLocalAngle = 45;
    Step();
    joint->Rotate(90);
    // At 90 degrees per second the limit of 45 is reached after 25 steps; the other 25 show that
    // the part neither passes it nor keeps a speed.
    Step(50);
    EXPECT_EQ(joint->rotationSpeed, 0.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, part->transform()->localRotation()), 45.0f, 0.05f);
}

TEST_F(MechanicalJointTest, LerpPutsTheLimitedAxisAtAFraction) {
    auto* joint = Part();
    joint->minLocalPosition = {-0.2f, 0, 0};
    joint->maxLocalPosition = {0.2f, 0, 0.4f};
    part->transform()->SetLocalPosition({0, 0, 0.1f});
    // The Lerp calls act at once, without a physics step. The fraction is clamped to 1 here; 0.25
    // below gives -0.2 + 0.25 * 0.4 = -0.1.
    joint->LerpX(2);
    EXPECT_NEAR(part->transform()->localPosition().x, 0.2f, 1e-5f) << "clamped fraction";
    EXPECT_NEAR(part->transform()->localPosition().z, 0.1f, 1e-5f) << "the other coordinates kept";
    joint->LerpX(0.25f);
    EXPECT_NEAR(part->transform()->localPosition().x, -0.1f, 1e-5f);
    // With the limit on, LerpY(0.5) would move the part to 0.5 in a range from 0 to 1. Without it
    // the range has no meaning and y stays at 0.
    joint->limitY = false;
    joint->maxLocalPosition.y = 1;
    joint->LerpY(0.5f);
    EXPECT_NEAR(part->transform()->localPosition().y, 0.0f, 1e-6f) << "an unlimited axis does not move";
}

TEST_F(MechanicalJointTest, PartWithoutBodyIsDrivenButNeitherLimitedNorReporting) {
    auto* joint = Part(false);
    joint->maxLocalPosition = {0, 0, 0.5f};
    std::vector<float> zs;
    Listen(joint->zSliderEvents, zs);
    part->transform()->SetLocalPosition({0.3f, 0, 0});
    // One second at speed 1 carries the part to about 1, well past the maximum of 0.5, since the
    // limits are not applied to a part without a Rigidbody.
    joint->MoveForward(1);
    Step(50);
    EXPECT_NEAR(part->transform()->localPosition().x, 0.3f, 1e-5f) << "not limited";
    EXPECT_GT(part->transform()->localPosition().z, 0.9f) << "drives on without end";
    EXPECT_TRUE(zs.empty());
    EXPECT_EQ(joint->zValue, 0.0f);
    joint->MoveForward(-1);
    Step();
    EXPECT_EQ(joint->speed.z, 0.0f) << "a negative speed stops at once";
    // A follower still gets the corrections.
    EXPECT_NEAR(joint->GetCorrectionVector().x, -0.3f, 1e-5f);
}

TEST_F(MechanicalJointTest, ZeroRangeReportsTheMiddle) {
    auto* joint = Part();
    // Both kinds of range are empty, where the usual fraction would be 0 / 0. Positions then
    // report 0.5 and the angle 0, so neither passes a NaN to its listeners.
    joint->maxLocalAngle = 0;
    part->transform()->SetLocalPosition({0.2f, 0.1f, 0});
    Step();
    EXPECT_NEAR(part->transform()->localPosition().x, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(joint->xValue, 0.5f);
    EXPECT_FLOAT_EQ(joint->yValue, 0.5f);
    EXPECT_FLOAT_EQ(joint->angleValue, 0.0f) << "no angle range gives 0";
}

TEST_F(MechanicalJointTest, KinematicLimitationsIsAMechanicalJoint) {
    auto* go = GameObject::Create("Follower");
    auto* limits = go->AddComponent<KinematicLimitations>();
    // Code that looks for the base class has to find the derived component too. Its transform is
    // expected right after creation, without a step, and its parent stays null for an object at
    // the top level.
    EXPECT_EQ(go->GetComponent<MechanicalJoint>(), limits);
    EXPECT_EQ(limits->t.get(), go->transform());
    EXPECT_EQ(limits->parent.get(), nullptr);
}

TEST(MechanicalJointMath, TwistKeepsTheTurnAboutTheAxis) {
    // The product has w = cos 15 * cos 10 and y = sin 15 * cos 10. Their ratio is tan 15, which is
    // a turn of 30 degrees about up with the tilt removed.
    Quaternion r = Quaternion::AngleAxis(30, Vector3::up) * Quaternion::AngleAxis(20, Vector3::right);
    Quaternion twist = MechanicalJoint::GetTwist(r, Vector3::up);
    float angle;
    Vector3 axis;
    twist.ToAngleAxis(angle, axis);
    // The absolute value accepts an axis pointing either way along y.
    EXPECT_NEAR(std::abs(axis.y), 1.0f, 1e-4f);
    EXPECT_GT(angle, 25.0f);
    EXPECT_LT(angle, 35.0f);
    // The plane passes through (0, 1, 0) and its normal has length 2 on purpose of the check: only
    // a normalised one takes the point from y = 2 to y = 1, leaving x alone.
    Vector3 p = MechanicalJoint::ProjectPointOnPlane({1, 2, 3}, {0, 1, 0}, {0, 2, 0});
    EXPECT_NEAR(p.y, 1.0f, 1e-6f);
    EXPECT_NEAR(p.x, 1.0f, 1e-6f);
}

} // namespace
} // namespace vqtest
