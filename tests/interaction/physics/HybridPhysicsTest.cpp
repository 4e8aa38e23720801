/*
 * Checks how a body follows a target, either placed on it kinematically or driven by force, and
 * what makes it change between the two. Follower() builds the body, its target and the component
 * under test; a test then moves the target, steps the physics and reads position, force and the
 * kinematic and trigger flags. Other tests call the force, torque and mass functions directly. The
 * last one follows with an object that has no body and moves its parent mechanism instead.
 */
#include "interaction/physics/HybridPhysics.h"

#include <cmath>
#include <limits>

#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsTest.h"
#include "interaction/physics/MechanicalJoint.h"

namespace vqtest {
namespace {

using namespace engine;
using Kardel::HybridPhysics;
using Mode = Kardel::HybridPhysics::PhysicsMode;

class HybridPhysicsTest : public PhysicsTest {
protected:
    // A 0.2 m box body without gravity following a target, the follower added after the body.
    HybridPhysics* Follower(float mass, Mode mode = Mode::HybridKinematic, const Vector3& at = {0, 1, 0}) {
        body = Box("Follower", at, {0.2f, 0.2f, 0.2f});
        auto* rb = body->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetMass(mass);
        targetObject = GameObject::Create("Target");
        targetObject->transform()->SetPosition(at);
        // Mode and target are assigned after the component exists, so Awake is called by hand once
        // they are in place. LightBodyFollowsKinematicallyAndHeavyOnePhysically reads the
        // kinematic and trigger flags straight after this, before a physics step.
        follower = body->AddComponent<HybridPhysics>();
        follower->mode = mode;
        follower->target = targetObject->transform();
        follower->Awake(); // the mode set after creation
        return follower;
    }
    Rigidbody* rb() const { return body->GetComponent<Rigidbody>(); }
    void MoveTarget(const Vector3& p) { targetObject->transform()->SetPosition(p); }

    GameObject* body = nullptr;
    GameObject* targetObject = nullptr;
    HybridPhysics* follower = nullptr;
};

TEST_F(HybridPhysicsTest, LightBodyFollowsKinematicallyAndHeavyOnePhysically) {
    Follower(1.0f);
    EXPECT_TRUE(rb()->isKinematic());
    EXPECT_TRUE(body->GetComponent<BoxCollider>()->isTrigger()) << "hybrid: its colliders are triggers";
    MoveTarget({0.5f, 1, 0});
    Step();
    EXPECT_NEAR(body->transform()->position().x, 0.5f, 1e-4f) << "moved straight to the target";
    EXPECT_TRUE(rb()->isKinematic());

    // A mass of exactly 1 was still kinematic, so the limit for changing over in hybrid mode is
    // inclusive. It is a different limit from the mass of 2 that DeterminePhysicsMode is held to
    // in TotalMassAndMode.
    rb()->SetMass(1.01f);
    MoveTarget({1.0f, 1, 0});
    // This step only changes the body over: its force is still zero, and the drive begins with the
    // following step.
    Step();
    EXPECT_FALSE(rb()->isKinematic()) << "too heavy: physical from now on";
    EXPECT_FALSE(body->GetComponent<BoxCollider>()->isTrigger()) << "colliders solid again";
    EXPECT_EQ(follower->force, Vector3::zero);
    Step();
    EXPECT_GT(follower->force.x, 0.0f) << "driven by force from the next step";
    Step(100);
    EXPECT_NEAR(body->transform()->position().x, 1.0f, 0.05f) << "reaches the target";
    EXPECT_FALSE(rb()->isKinematic());
}

TEST_F(HybridPhysicsTest, JointedBodyFollowsPhysically) {
    Follower(0.5f);
    // The body is light enough to stay kinematic; the joint alone makes it physical.
    // CalculateTotalMass counts a jointed body as infinitely heavy.
    body->AddComponent<FixedJoint>();
    Step();
    EXPECT_FALSE(rb()->isKinematic());
}

TEST_F(HybridPhysicsTest, KinematicModeStaysKinematicWhenHeavyOrJointed) {
    // Both reasons that would turn a hybrid follower physical, mass and joint, are present, and
    // this mode has to ignore them.
    Follower(5.0f, Mode::Kinematic);
    body->AddComponent<FixedJoint>();
    for (int i = 0; i < 4; ++i) {
        MoveTarget({0.1f * (i + 1), 1, 0});
        Step();
        EXPECT_TRUE(rb()->isKinematic()) << "step " << i;
        EXPECT_NEAR(body->transform()->position().x, 0.1f * (i + 1), 1e-4f);
    }
}

TEST_F(HybridPhysicsTest, TriggerMeetingAWallTurnsPhysicalUntilTheContactEnds) {
    // The wall's near face is at x = 0.9 and the follower's half width is 0.1, so they touch when
    // the follower's centre reaches 0.8. The bound of 0.85 further down leaves 0.05 for contact
    // softness.
    auto* wall = Box("Wall", {1.0f, 1, 0}, {0.2f, 2, 2});
    wall->isStatic = true;
    Follower(0.5f);
    // The target walks into the wall; the follower meets it on the way.
    bool turnedPhysical = false;
    // The target ends at 18 * 0.05 = 0.9, on the wall's face, so the follower keeps being pushed
    // against it without the target passing through.
    for (int i = 1; i <= 18; ++i) {
        MoveTarget({0.05f * i, 1, 0});
        Step();
        // Remembered across the loop, because both conditions must hold in the same step and that
        // step is not fixed in advance.
        if (!rb()->isKinematic() && follower->hasCollided) turnedPhysical = true;
    }
    EXPECT_TRUE(turnedPhysical) << "met a solid collider";
    EXPECT_FALSE(body->GetComponent<BoxCollider>()->isTrigger()) << "solid while physical";
    EXPECT_LT(body->transform()->position().x, 0.85f) << "stopped by the wall";
    EXPECT_GT(follower->force.x, 0.0f) << "pushed toward the target";
    MoveTarget({-1.0f, 1, 0});
    // Leaving takes an unknown number of steps. The cap of 200 lets a follower that never recovers
    // fail the assertion below instead of looping forever.
    for (int i = 0; i < 200 && !rb()->isKinematic(); ++i) Step();
    EXPECT_TRUE(rb()->isKinematic()) << "free again: kinematic";
    EXPECT_FALSE(follower->hasCollided);
    Step();
    EXPECT_NEAR(body->transform()->position().x, -1.0f, 1e-3f);
}

TEST_F(HybridPhysicsTest, ForceIsStrengthTimesOffsetWithoutDamperOnFirstUseAndAfterAPause) {
    Follower(2.0f, Mode::NonKinematic);
    MoveTarget({0.5f, 1, 0});
    // Called before a step has run, so there is no earlier distance to derive a damper from:
    // strength 100 * offset 0.5 = 50. The mass of 2 does not enter.
    Vector3 f = follower->CalculateForce();
    EXPECT_NEAR(f.x, 50.0f, 1e-3f);
    EXPECT_NEAR(f.y, 0.0f, 1e-4f);
    Step(); // the step's own computation sets the clock
    Step(10);
    Vector3 damped = follower->force;
    EXPECT_NE(damped.x, 100.0f * (0.5f - (body->transform()->position().x))) << "the damper acts between steps";
    // Moves the last computation ten 0.02 s steps into the past. After such a gap the stored
    // distance is stale, and damping by it would give a false speed, so the plain strength *
    // offset is expected again.
    follower->lastDistanceTime = Time::fixedTime() - 0.2f; // a pause
    f = follower->CalculateForce();
    EXPECT_NEAR(f.x, 100.0f * (0.5f - rb()->position().x), 1e-3f);
}

TEST_F(HybridPhysicsTest, TorqueIsACoupleTurningTheBodyAboutItsAxis) {
    Follower(1.0f, Mode::NonKinematic, {0, 1, 0});
    // Without a target the step adds no following force, so the motion measured below comes from
    // the torque alone.
    follower->target = nullptr; // no drive of its own
    follower->ApplyTorqueAtPosition({1, 0, 0}, body->transform()->position());
    Step();
    Vector3 w = rb()->angularVelocity();
    EXPECT_GT(w.x, 0.0f);
    EXPECT_NEAR(w.y, 0.0f, 1e-4f);
    EXPECT_NEAR(w.z, 0.0f, 1e-4f);
    EXPECT_NEAR(rb()->velocity().magnitude(), 0.0f, 1e-4f) << "a couple does not push";
    // The result is perpendicular to both arguments: x and y give z, as their cross product does.
    EXPECT_EQ(HybridPhysics::Vector3OrthoNormalize({1, 0, 0}, {0, 1, 0}), (Vector3{0, 0, 1}));
}

TEST_F(HybridPhysicsTest, TotalMassAndMode) {
    struct Case {
        float mass;
        bool joint, isStatic, gravity;
        float total;
        Mode mode;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // A joint or a static object makes the total infinite, whatever the mass. A mass of 2 is still
    // hybrid while 2.01 is not, and gravity makes even 0.5 non-kinematic.
    const Case cases[] = {
        {3, false, false, false, 3, Mode::NonKinematic},         {3, true, false, false, inf, Mode::NonKinematic},
        {1, false, true, false, inf, Mode::NonKinematic},        {2, false, false, false, 2, Mode::HybridKinematic},
        {2.01f, false, false, false, 2.01f, Mode::NonKinematic}, {0.5f, false, false, true, 0.5f, Mode::NonKinematic},
    };
    for (const Case& c : cases) {
        auto* go = GameObject::Create("Body");
        go->isStatic = c.isStatic;
        auto* r = go->AddComponent<Rigidbody>();
        r->SetMass(c.mass);
        r->SetUseGravity(c.gravity);
        if (c.joint) go->AddComponent<FixedJoint>();
        // Exact equality is needed for the infinite totals: the difference of two infinities is
        // NaN, so a tolerance check would fail.
        EXPECT_EQ(HybridPhysics::CalculateTotalMass(r), c.total) << c.mass;
        auto* h = go->AddComponent<HybridPhysics>();
        h->DeterminePhysicsMode();
        EXPECT_EQ(h->mode, c.mode) << c.mass << " joint " << c.joint;
    }
    // A missing body weighs 0 and does not crash; a component without a body comes out as
    // Kinematic, since there is nothing to apply force to.
    EXPECT_EQ(HybridPhysics::CalculateTotalMass(nullptr), 0.0f);
    auto* bodiless = GameObject::Create("None")->AddComponent<HybridPhysics>();
    bodiless->DeterminePhysicsMode();
    EXPECT_EQ(bodiless->mode, Mode::Kinematic);
}

TEST_F(HybridPhysicsTest, NonFiniteTargetAppliesNothing) {
    // The target still sits at the body's starting position, so the follower's own drive is about
    // zero and any motion would come from the calls below. One NaN reaching the body would spread
    // to its velocity and position.
    Follower(2.0f, Mode::NonKinematic);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    follower->ApplyForceAtPosition({nan, 0, 0}, body->transform()->position());
    follower->ApplyForceAtPosition({std::numeric_limits<float>::infinity(), 0, 0}, body->transform()->position());
    follower->ApplyTorqueAtPosition({0, nan, 0}, body->transform()->position());
    Step();
    EXPECT_NEAR(rb()->velocity().magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR(rb()->angularVelocity().magnitude(), 0.0f, 1e-5f);
    EXPECT_TRUE(std::isfinite(body->transform()->position().x));
}

TEST_F(HybridPhysicsTest, BodilessFollowerMovesItsMechanismWithinItsLimits) {
    auto* mechanism = Box("Slider", {0, 1, 0}, {0.1f, 0.1f, 0.1f});
    auto* mrb = mechanism->AddComponent<Rigidbody>();
    mrb->SetIsKinematic(true);
    auto* limits = mechanism->AddComponent<Kardel::KinematicLimitations>();
    // The slider has no parent, so its base is its world position. The limits allow 0.2 to either
    // side along x and leave y and z no range.
    limits->basePosition = {0, 1, 0};
    limits->minLocalPosition = {-0.2f, 0, 0};
    limits->maxLocalPosition = {0.2f, 0, 0};
    auto* handle = GameObject::Create("Handle");
    // With false the handle keeps its local pose and lands on the slider's origin, so the slider's
    // position can be compared directly with the target's.
    handle->transform()->SetParent(mechanism->transform(), false);
    auto* h = handle->AddComponent<HybridPhysics>();
    auto* target = GameObject::Create("Target");
    target->transform()->SetPosition({0.1f, 1, 0});
    h->target = target->transform();
    h->FixedUpdate();
    EXPECT_NEAR(mechanism->transform()->position().x, 0.1f, 1e-4f) << "follows within its limits";
    // Beyond the limits on two axes: x is cut from 0.5 to 0.2, and y returns from 1.3 to 1.0
    // because its range is empty.
    target->transform()->SetPosition({0.5f, 1.3f, 0});
    h->FixedUpdate();
    EXPECT_NEAR(mechanism->transform()->position().x, 0.2f, 1e-4f) << "stops at the end";
    EXPECT_NEAR(mechanism->transform()->position().y, 1.0f, 1e-4f);
}

} // namespace
} // namespace vqtest
