/*
 * Builds small scenes of jointed bodies, runs fixed steps and checks where the bodies end up and
 * whether the joint still exists. A joint without a connected body holds its object to the world;
 * SetConnectedBody ties it to another body instead. The tests cover holding and carrying,
 * projection, motion and swing limits, breaking, and what happens when a joint or its connected
 * body is destroyed. Those that expect a joint to break watch it through a Ref, which turns false
 * when the joint is gone.
 */
#include <cmath>

#include "PhysicsTest.h"
#include "engine/core/Debug.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"

namespace vqtest {
namespace {

using namespace engine;

class JointTest : public PhysicsTest {
protected:
    // For objects that need their body configured, or a pointer to it. A joint brings a Rigidbody
    // with it, so some tests add only the joint.
    static Rigidbody* Body(GameObject* go, bool kinematic = false) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetIsKinematic(kinematic);
        return rb;
    }
};

TEST_F(JointTest, FixedJointToTheWorldHoldsAgainstGravity) {
    auto* go = Box("Lamp", {0, 3, 0}, {0.2f, 0.2f, 0.2f});
    Body(go);
    go->AddComponent<FixedJoint>();
    // In these 2 s a loose lamp would fall nearly 20 m.
    Step(100);
    EXPECT_NEAR(go->transform()->position().y, 3.0f, 0.01f);
}

TEST_F(JointTest, FixedJointCarriesTheConnectedBody) {
    auto* hand = Box("Hand", {0, 2, 0}, {0.2f, 0.2f, 0.2f});
    // Kinematic, so the hand goes only where MovePosition sends it and the cup's weight cannot
    // pull it down.
    auto* handBody = Body(hand, true);
    auto* cup = Box("Cup", {0, 1.7f, 0}, {0.2f, 0.2f, 0.2f});
    auto* joint = cup->AddComponent<FixedJoint>();
    joint->SetConnectedBody(handBody);
    Step(5);
    for (int i = 0; i < 50; ++i) {
        // Each target is 0.02 m from the current position, so every move needs its own step; 50 of
        // them add up to 1 m.
        handBody->MovePosition(hand->transform()->position() + Vector3(0.02f, 0, 0));
        Step();
    }
    EXPECT_NEAR(hand->transform()->position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(cup->transform()->position().x, 1.0f, 0.03f) << "the cup followed the hand";
    EXPECT_NEAR(cup->transform()->position().y, 1.7f, 0.03f);
    EXPECT_EQ(cup->GetComponents<Joint>().size(), 1u);
}

TEST_F(JointTest, ConfigurableJointLockedWithProjectionKeepsUpWithFastMoves) {
    auto* hand = Box("Hand", {0, 2, 0}, {0.1f, 0.1f, 0.1f});
    auto* handBody = Body(hand, true);
    auto* load = Box("Load", {0, 1.5f, 0}, {0.3f, 0.3f, 0.3f});
    auto* loadBody = Body(load);
    loadBody->SetMass(20);
    auto* joint = hand->AddComponent<ConfigurableJoint>();
    // Goes through pointers to the six setters to lock every linear and angular axis, so the load
    // has no freedom left.
    for (auto set : {&ConfigurableJoint::SetXMotion, &ConfigurableJoint::SetYMotion, &ConfigurableJoint::SetZMotion,
                     &ConfigurableJoint::SetAngularXMotion, &ConfigurableJoint::SetAngularYMotion,
                     &ConfigurableJoint::SetAngularZMotion})
        (joint->*set)(ConfigurableJointMotion::Locked);
    joint->projectionMode = JointProjectionMode::PositionAndRotation;
    joint->projectionDistance = 0.01f;
    joint->projectionAngle = 1.0f;
    joint->SetConnectedBody(loadBody);
    Step(3);
    // Jump the hand 2 m in one step: without projection the heavy load lags behind.
    handBody->MovePosition({2, 2, 0});
    Step();
    // The load's point that was at the hand is back within 1 cm of it, turned by at most 1 degree.
    Vector3 held = load->transform()->TransformPoint({0, 0.5f, 0});
    // The hand is 0.5 m above the load's centre. Box sizes the collider and leaves the transform
    // unscaled, so a local 0.5 is half a metre. The bound is projectionDistance plus a little for
    // rounding.
    EXPECT_LE((held - hand->transform()->position()).magnitude(), 0.0101f) << held.ToString();
    // The hand never turns, so the load's angle is measured from identity; projectionAngle allows
    // 1 degree.
    EXPECT_LE(Quaternion::Angle(load->transform()->rotation(), Quaternion::identity), 1.01f);
}

TEST_F(JointTest, ConfigurableJointLimitsAndFreeAxes) {
    // Free along x, limited to 0.2 m along y, locked along z, hanging from the world.
    auto* go = Box("Slider", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
    auto* rb = Body(go);
    auto* joint = go->AddComponent<ConfigurableJoint>();
    joint->SetXMotion(ConfigurableJointMotion::Free);
    joint->SetYMotion(ConfigurableJointMotion::Limited);
    joint->SetZMotion(ConfigurableJointMotion::Locked);
    joint->SetLinearLimit(0.2f);
    for (auto set : {&ConfigurableJoint::SetAngularXMotion, &ConfigurableJoint::SetAngularYMotion,
                     &ConfigurableJoint::SetAngularZMotion})
        (joint->*set)(ConfigurableJointMotion::Locked);
    Step();
    // Pushes equally along x and z, so the difference in the end comes from the joint. 60 steps at
    // 1 m/s are 1.2 m, and the 0.8 checked below leaves room for slowing down.
    rb->SetVelocity({1, 0, 1});
    Step(60);
    Vector3 p = go->transform()->position();
    EXPECT_GT(p.x, 0.8f) << "free along x";
    EXPECT_NEAR(p.y, -0.2f, 0.02f) << "gravity pulls it to the end of its limit";
    EXPECT_NEAR(p.z, 0.0f, 0.01f) << "locked along z";
}

TEST_F(JointTest, CharacterJointSwingsWithinItsLimits) {
    // A 1 m limb hanging from its top end, swing limited to 30 degrees.
    auto* limb = GameObject::Create("Limb");
    auto* capsule = limb->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.1f);
    capsule->SetHeight(1.0f);
    auto* rb = Body(limb);
    auto* joint = limb->AddComponent<CharacterJoint>();
    // The capsule is 1 m high and centred on the limb, so its top end is at local y 0.5.
    joint->SetAnchor({0, 0.5f, 0});
    joint->SetAxis({0, 1, 0});      // twist about the limb
    joint->SetSwingAxis({1, 0, 0}); // swings about x and z
    joint->SetSwingLimits(30, 30);
    Step();
    rb->SetVelocity({0, 0, 4}); // enough to swing far past 30 degrees
    float maxAngle = 0;
    for (int i = 0; i < 60; ++i) {
        Step();
        // Keeps the largest tilt of the whole swing, since the limb may be back near upright when
        // the loop ends.
        maxAngle = std::max(maxAngle, Vector3::Angle(limb->transform()->up(), Vector3::up));
    }
    EXPECT_GT(maxAngle, 20.0f);
    // Leaves 4 degrees for overshooting the limit of 30; the lower bound shows that the limb did
    // swing.
    EXPECT_LT(maxAngle, 34.0f);
    Vector3 anchor = limb->transform()->TransformPoint({0, 0.5f, 0});
    EXPECT_NEAR((anchor - Vector3(0, 0.5f, 0)).magnitude(), 0.0f, 0.02f) << "the anchor stays put";
}

class BreakListener : public Behaviour {
public:
    std::vector<float> forces;
    // Not an override: the method is made known by name through Register.
    void OnJointBreak(float force) { forces.push_back(force); }
    static void Register(TypeInfo& type) { type.Method("OnJointBreak", &BreakListener::OnJointBreak); }
    VQ_TYPE(BreakListener, Behaviour)
};
VQ_DEFINE_TYPE(BreakListener)

TEST_F(JointTest, JointBreaksUnderTooMuchForceAndIsReported) {
    auto* go = Box("Sign", {0, 3, 0}, {0.2f, 0.2f, 0.2f});
    auto* rb = Body(go);
    rb->SetMass(5); // about 49 N hanging
    auto* joint = go->AddComponent<FixedJoint>();
    joint->SetBreakForce(100);
    auto* listener = go->AddComponent<BreakListener>();
    // The joint is destroyed when it breaks, so the raw pointer is used only before that and the
    // Ref tells when it happened.
    Ref<Joint> ref(joint);
    Step(20);
    EXPECT_TRUE(ref) << "holds 49 N";
    EXPECT_NEAR(joint->currentForce().magnitude(), 49.05f, 2.0f);
    // 15 * 9.81 is about 147, above the break force of 100, so the next step breaks the joint.
    rb->SetMass(15); // 147 N
    Step();
    // The size is tested first, so an empty list fails the check without being indexed.
    EXPECT_TRUE(listener->forces.size() == 1 && listener->forces[0] > 100) << "OnJointBreak with the force";
    EXPECT_FALSE(ref) << "destroyed at the end of the frame";
    // Free fall for 0.4 s is about 0.8 m, from 3 to roughly 2.2.
    Step(20);
    EXPECT_LT(go->transform()->position().y, 2.5f) << "the sign falls";
}

TEST_F(JointTest, BreakTorque) {
    // Held at one end of a 2 m bar: gravity makes a torque of about 9.8 N m.
    auto* bar = Box("Bar", {1, 3, 0}, {2, 0.1f, 0.1f});
    auto* rb = Body(bar);
    auto* joint = bar->AddComponent<FixedJoint>();
    // This puts the centre of mass 1 m from the anchor. Anchored at the centre, the bar's weight
    // would make no torque.
    joint->SetAnchor({-1, 0, 0}); // the bar's left end
    joint->SetBreakTorque(5);
    Ref<Joint> ref(joint);
    (void)rb;
    Step(3);
    EXPECT_FALSE(ref);
}

TEST_F(JointTest, ObjectsJointsCanBeListedAndDestroyed) {
    auto* a = Ball("A", {0, 0, 0});
    auto* b = Ball("B", {2, 0, 0});
    auto* brb = Body(b);
    a->AddComponent<FixedJoint>()->SetConnectedBody(brb);
    a->AddComponent<ConfigurableJoint>();
    EXPECT_EQ(a->GetComponents<Joint>().size(), 2u);
    // Object::Destroy waits until the end of the frame, so the joints are still there while the
    // loop runs; the Step after it removes them.
    for (Joint* j : a->GetComponents<Joint>()) Object::Destroy(j);
    Step();
    EXPECT_TRUE(a->GetComponents<Joint>().empty());
    EXPECT_EQ(a->GetComponent<Rigidbody>() != nullptr, true) << "the body stays";
    Step(20);
    EXPECT_LT(a->transform()->position().y, -0.1f) << "and falls freely";
}

TEST_F(JointTest, JointToItsOwnBodyIsRefused) {
    auto* a = Ball("A", {0, 0, 0});
    auto* joint = a->AddComponent<FixedJoint>();
    LogCapture log;
    // The log capture is already running here and covers both this call and the step after it.
    joint->SetConnectedBody(a->GetComponent<Rigidbody>());
    Step();
    EXPECT_TRUE(log.Contains(LogType::Error, "cannot connect its body to itself"));
}

TEST_F(JointTest, DestroyedConnectedBodyLeavesTheJointOnTheWorld) {
    auto* a = Ball("A", {0, 0, 0});
    Body(a);
    auto* b = Ball("B", {0, -2, 0});
    auto* joint = a->AddComponent<FixedJoint>();
    joint->SetConnectedBody(Body(b));
    Step(5);
    Object::Destroy(b);
    Step(); // both fall together until the end of this frame
    // The height is taken only now because both bodies have been falling. Another 30 steps of free
    // fall would add about 1.8 m.
    float y = a->transform()->position().y;
    Step(30);
    EXPECT_EQ(joint->connectedBody(), nullptr);
    EXPECT_NEAR(a->transform()->position().y, y, 0.01f) << "held in place by the world now";
}

} // namespace
} // namespace vqtest
