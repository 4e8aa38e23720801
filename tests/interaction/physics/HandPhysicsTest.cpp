/*
 * Checks the physics of an avatar's hands in their advanced and basic forms. A hybrid hand is
 * kinematic with trigger colliders while free, and turns physical with solid colliders when it
 * touches something or carries too much. It is then driven toward its target by force, and goes
 * back once free and light. Some tests move the target and step the world; others set the state
 * directly and call one callback or one calculation, which gives exact numbers. Touches, grab
 * checks and vibrations are read from the fixture's recorders, which have to be cleared between
 * cases that share an avatar.
 */
#include <cmath>
#include <limits>

#include "HandPhysicsFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "interaction/physics/AdvancedHandPhysics.h"
#include "interaction/physics/BasicHandPhysics.h"
#include "interaction/physics/IHandTriggerEvents.h"
#include "interaction/physics/MechanicalJoint.h"

namespace Kardel::Humanoid {
// Counts the hand-trigger events a scene object is told.
class HandTriggerCounter : public engine::Behaviour, public IHandTriggerEvents {
    VQ_TYPE(HandTriggerCounter, engine::Behaviour)

public:
    int enters = 0;
    int exits = 0;
    void OnHandTriggerEnter(HandTarget*, engine::Collider*) override { ++enters; }
    void OnHandTriggerExit(HandTarget*, engine::Collider*) override { ++exits; }
};
VQ_DEFINE_TYPE(HandTriggerCounter)
} // namespace Kardel::Humanoid

namespace vqtest {
namespace {

using namespace engine;
using Kardel::Humanoid::AdvancedHandPhysics;
using Kardel::Humanoid::BasicHandPhysics;
using Kardel::Humanoid::HandTarget;
using Kardel::Humanoid::HandTriggerCounter;
using Kardel::Humanoid::HumanoidControl;
using Mode = AdvancedHandPhysics::PhysicsMode;

class AdvancedHandTest : public HandPhysicsTest {
protected:
    void SetUp() override {
        HandPhysicsTest::SetUp();
        avatar = Avatar();
        hand = avatar->leftHandTarget.get();
        physics = HandBone(hand)->gameObject()->GetComponent<AdvancedHandPhysics>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use physics
        // and palmBox without checking them again.
        ASSERT_NE(physics, nullptr);
        palmBox = HandBone(hand)->gameObject()->GetComponent<BoxCollider>();
        ASSERT_NE(palmBox, nullptr);
    }
    bool Kinematic() const { return HandBody(hand)->isKinematic(); }
    // Walks the hand target to the position in that many steps.
    void WalkTarget(const Vector3& to, int steps) {
        const Vector3 from = hand->transform()->position();
        for (int i = 1; i <= steps; ++i) {
            // Small moves with a step after each let the hand meet what lies in its way instead of
            // jumping past it. The cast matters: i / steps in integers would be 0 until the last
            // step.
            MoveHandTarget(hand, Vector3::Lerp(from, to, static_cast<float>(i) / steps));
            Step();
        }
    }
    // Physical as after a touch of that object.
    void TouchingPhysically(GameObject* touched) {
        // This sets the same state a touch would leave, but runs no callback, so the touch
        // recorder stays empty.
        AdvancedHandPhysics::SetNonKinematic(HandBody(hand), hand->colliders);
        hand->touchedObject = touched;
        physics->hasCollided = true;
        physics->colliding = true;
    }
    static Collision ContactWith(GameObject* other) {
        Collision c;
        c.collider = other->GetComponent<Collider>();
        c.rigidbody = c.collider->attachedRigidbody();
        // As in the engine's own reports, a collider with a body is reported as the body's object,
        // and one without as its own object.
        c.gameObject = c.rigidbody ? c.rigidbody->gameObject() : other;
        c.transform = c.gameObject->transform();
        ContactPoint p;
        // One contact, at the object's centre, gives the tests an exact value to compare
        // contactPoint with.
        p.point = other->transform()->position();
        c.contacts.push_back(p);
        return c;
    }

    HumanoidControl* avatar = nullptr;
    HandTarget* hand = nullptr;
    AdvancedHandPhysics* physics = nullptr;
    BoxCollider* palmBox = nullptr;
};

// A kinematic trigger hand, through a zone, onto a table, and lifted off it.
TEST_F(AdvancedHandTest, HybridHandPassesZonesStopsOnTablesAndFreesItself) {
    EXPECT_EQ(physics->mode(), Mode::HybridKinematic);
    EXPECT_TRUE(Kinematic());
    EXPECT_TRUE(palmBox->isTrigger()) << "kinematic with its colliders as triggers";
    EXPECT_EQ(HandBody(hand)->maxAngularVelocity(), 20.0f);

    // The zone covers x -0.7 to -0.5, y 1.25 to 1.45 and z 0 to 0.2. The path below runs through
    // its middle.
    auto* zone = Box("Zone", {-0.6f, 1.35f, 0.1f}, {0.2f, 0.2f, 0.2f});
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    const Vector3 above{-0.5f, 1.3f, 0.2f};
    for (int i = 1; i <= 10; ++i) {
        MoveHandTarget(hand, Vector3::Lerp({-0.7f, 1.44f, 0}, above, i / 10.0f));
        Step();
        // Checked at each step, since a hand that turned physical for a moment and back would look
        // right at the end.
        EXPECT_TRUE(Kinematic()) << "step " << i;
        EXPECT_TRUE(palmBox->isTrigger());
    }
    EXPECT_NEAR(Vector3::Distance(HandBone(hand)->position(), above), 0.0f, 0.03f) << "rides on the bone";
    EXPECT_EQ(touches->Count("OnTouchStart"), 0);

    // The table top is at 1.1 m; the target goes on 10 cm below it.
    Solid("Table", {-0.5f, 1.05f, 0.2f}, {0.6f, 0.1f, 0.6f});
    // The target goes down 2 cm per step, from 1.3 to 1.0. It passes the table top after ten
    // steps, and the hand has to stay behind.
    WalkTarget({-0.5f, 1.0f, 0.2f}, 15);
    Step(20);
    EXPECT_FALSE(Kinematic()) << "physical on the table";
    EXPECT_FALSE(palmBox->isTrigger()) << "solid while physical";
    EXPECT_TRUE(physics->hasCollided);
    EXPECT_EQ(hand->touchedObject.get(), GameObject::Find("Table"));
    EXPECT_GE(touches->Count("OnTouchStart Table"), 1);
    EXPECT_EQ(touches->Count("OnTouchEnd Table"), 0) << "the touch goes on while it rests there";
    EXPECT_GT(HandBone(hand)->position().y, 1.1f) << "stopped at the table top";
    EXPECT_LT(physics->force.y, 0.0f) << "pushed toward the target below";

    MoveHandTarget(hand, {-0.5f, 1.35f, 0.2f});
    // How long the hand needs to come free is not fixed, so the loop stops as soon as it is
    // kinematic, and gives up after 100 steps.
    for (int i = 0; i < 100 && !Kinematic(); ++i) Step();
    EXPECT_TRUE(Kinematic()) << "free and light: kinematic again";
    EXPECT_TRUE(palmBox->isTrigger());
    EXPECT_FALSE(physics->hasCollided);
    EXPECT_EQ(hand->touchedObject.get(), nullptr);
    EXPECT_GE(touches->Count("OnTouchEnd Table"), 1);
}

// The wall is 0.1 thick around z = 0.4, so its near face is at 0.35. The target ends at 0.42,
// inside the wall, and the force keeps pulling the hand toward it. A hand held back too far gives
// up the contact, so that it does not stay behind while the arm moves on.
TEST_F(AdvancedHandTest, AHandHeldBackByAWallLetsGoOffTheArm) {
    Solid("Wall", {-0.5f, 1.3f, 0.4f}, {0.6f, 0.6f, 0.1f});
    WalkTarget({-0.5f, 1.3f, 0.2f}, 10);
    WalkTarget({-0.5f, 1.3f, 0.42f}, 10);
    Step(10);
    EXPECT_FALSE(Kinematic());
    EXPECT_LT(HandBone(hand)->position().z, 0.38f) << "held back by the wall (0.35) while its target is beyond";
    EXPECT_GT(physics->force.z, 0.0f);

    // The limit itself, beyond the forearm's length from the forearm bone.
    struct Case {
        float beyond;
        bool kinematic;
    };
    // The two cases enclose a limit of 5 cm: at 4.5 cm beyond the forearm's length the hand stays
    // physical, at 5.5 cm it is kinematic with trigger colliders again.
    for (const Case& c : {Case{0.045f, false}, Case{0.055f, true}}) {
        // Set up anew for each case, since letting go changes the body, its colliders and the
        // touch state.
        TouchingPhysically(GameObject::Find("Wall"));
        Transform* forearm = hand->forearm.bone->transform.get();
        const Vector3 out = (HandBone(hand)->position() - forearm->position()).normalized();
        HandBone(hand)->SetPosition(forearm->position() + out * (hand->forearm.bone->length + c.beyond));
        // Called directly, because a world step could move the hand away from the distance just
        // set.
        physics->ManualFixedUpdate(hand);
        EXPECT_EQ(Kinematic(), c.kinematic) << c.beyond;
        EXPECT_EQ(palmBox->isTrigger(), c.kinematic) << c.beyond;
    }
}

TEST_F(AdvancedHandTest, WhatTurnsAHybridHandPhysical) {
    // Two metres to the side, so that the two avatars do not touch by themselves while the cases
    // run.
    HumanoidControl* other = Avatar({2, 0, 0});
    auto* rootCollider = other->gameObject()->AddComponent<BoxCollider>();
    rootCollider->SetCenter({0, 1, 0});
    // The first case is about the root body, so the collider must really belong to it and not to a
    // body of its own.
    ASSERT_EQ(rootCollider->attachedRigidbody(), other->humanoidRigidbody.get());
    Collider* otherHand = HandBone(other->rightHandTarget.get())->gameObject()->GetComponent<BoxCollider>();
    // Another avatar's hand is a trigger too, so being a trigger is not enough to be ignored. The
    // cases below keep such a hand apart from a plain zone.
    ASSERT_TRUE(otherHand->isTrigger());
    auto* zone = Box("Zone", {0, -3, 0}, {0.1f, 0.1f, 0.1f});
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    auto* box = Solid("Box", {0, -4, 0}, {0.1f, 0.1f, 0.1f});

    struct Case {
        const char* what;
        Collider* collider;
        bool physical;
    };
    const Case cases[] = {
        {"an avatar's root body", rootCollider, false},
        {"a trigger zone", zone->GetComponent<Collider>(), false},
        {"another avatar's hand, through its trigger", otherHand, true},
        {"a solid box", box->GetComponent<Collider>(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to a free hand before each case; otherwise a case that expects no reaction would
        // see the state of the one before.
        physics->SetKinematic();
        physics->hasCollided = false;
        hand->touchedObject = nullptr;
        touches->calls.clear();
        // The trigger callback makes the hand solid and asks for a grab check. OnTouchStart comes
        // with the later collision, so the count for it has to stay zero.
        physics->OnTriggerEnter(c.collider);
        EXPECT_EQ(!Kinematic(), c.physical);
        EXPECT_EQ(physics->hasCollided, c.physical);
        EXPECT_EQ(touches->Count("GrabCheck"), c.physical ? 1 : 0);
        EXPECT_EQ(touches->Count("OnTouchStart"), 0) << "the touch starts with the contact";
        if (c.physical) {
            // A collider may belong to a larger object, so the expected value comes from the same
            // helper the basic form offers for finding the touched object.
            EXPECT_EQ(hand->touchedObject.get(), BasicHandPhysics::ObjectOf(c.collider));
        }
    }
}

TEST_F(AdvancedHandTest, AHeavyLoadOrAJointMakesTheHandPhysical) {
    // The limit is 1, and 1 itself still counts as light: 1.5 turns the hand physical, and setting
    // 1.0 lets it go back without any contact having ended.
    HandBody(hand)->SetMass(1.5f);
    Step();
    EXPECT_FALSE(Kinematic());
    Step(5);
    EXPECT_FALSE(Kinematic()) << "stays physical while heavy";
    HandBody(hand)->SetMass(1.0f);
    Step(2);
    EXPECT_TRUE(Kinematic()) << "light and free again";

    // The body is light here, so the joint alone is the reason for the change.
    HandBone(hand)->gameObject()->AddComponent<FixedJoint>();
    Step();
    EXPECT_FALSE(Kinematic());
}

// In these modes the hand is physical even when free and light. NonKinematic pulls it to the
// target with force and torque; NonKinematicVelocity leaves both at zero.
TEST_F(AdvancedHandTest, ModesThatKeepTheHandPhysical) {
    struct Case {
        Mode mode;
        bool driven; // by force and torque
    };
    for (const Case& c : {Case{Mode::NonKinematic, true}, Case{Mode::NonKinematicVelocity, false}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Starting from kinematic shows that the step under the new mode makes the hand physical,
        // rather than some earlier state.
        physics->SetKinematic();
        physics->SetMode(c.mode);
        Step();
        MoveHandTarget(hand, HandBone(hand)->position() + Vector3{0, 0, 0.1f});
        Step(10);
        EXPECT_FALSE(Kinematic()) << "never kinematic by itself";
        EXPECT_FALSE(palmBox->isTrigger());
        EXPECT_EQ(physics->force != Vector3::zero, c.driven);
        // Torque has to be zero when the hand is not driven by force. In the driven mode either
        // value passes, since the target was moved but not turned.
        EXPECT_EQ(physics->torque == Vector3::zero || c.driven, true);
    }
    physics->SetMode(Mode::Kinematic);
    physics->SetKinematic();
    MoveHandTarget(hand, HandBone(hand)->position() + Vector3{0, 0, 0.1f});
    Step(3);
    EXPECT_TRUE(Kinematic());
    EXPECT_EQ(physics->force, Vector3::zero);
}

TEST_F(AdvancedHandTest, VelocityUpdateDrivesByVelocityInBoundedSteps) {
    physics->SetMode(Mode::VelocityUpdate);
    Rigidbody* body = HandBody(hand);
    Transform* target = hand->hand.target->transform.get();
    // No rotation error first: only the linear drive.
    target->SetRotation(body->rotation() * hand->hand.bone->toTargetRotation);
    target->SetPosition(body->position() + Vector3{0.1f, 0, 0});
    // The wanted speed is 66.6 per metre of distance: 0.1 m gives 6.66. No world step runs between
    // these calls, so the distance stays the same and the numbers are exact.
    physics->UpdateRigidbodyVelocity();
    EXPECT_FALSE(Kinematic());
    EXPECT_NEAR(body->velocity().x, 6.66f, 1e-3f);

    body->SetVelocity(Vector3::zero);
    target->SetPosition(body->position() + Vector3{0.3f, 0, 0});
    physics->UpdateRigidbodyVelocity();
    EXPECT_NEAR(body->velocity().x, 10.0f, 1e-3f) << "at most 10 per step";
    // At 0.3 m the wanted speed is 19.98. The first call may add only 10; the second adds the
    // remaining 9.98, because the velocity builds on the body's current one.
    physics->UpdateRigidbodyVelocity();
    EXPECT_NEAR(body->velocity().x, 19.98f, 1e-3f);

    // 90 degrees about up: 49.95, approached by 20 per step (the body's own
    // limit of 20 lifted to see the drive's numbers).
    body->SetMaxAngularVelocity(100.0f);
    target->SetPosition(body->position());
    target->SetRotation(Quaternion::AngleAxis(90, Vector3::up) * body->rotation() * hand->hand.bone->toTargetRotation);
    // From rest the speed goes 20, 40, then 49.95. The last change is 9.95, below the bound of 20,
    // so it stops at the wanted value without overshooting.
    for (float expected : {20.0f, 40.0f, 49.95f}) {
        physics->UpdateRigidbodyVelocity();
        EXPECT_NEAR(body->angularVelocity().y, expected, 1e-2f);
        EXPECT_NEAR(body->angularVelocity().x, 0.0f, 1e-3f);
    }
}

TEST_F(AdvancedHandTest, ForceTowardTheTargetWithTheDamper) {
    // In this mode a step leaves the force at zero, so the figures below come from the direct
    // calls alone.
    physics->SetMode(Mode::NonKinematicVelocity);
    Step();
    Rigidbody* body = HandBody(hand);
    const Vector3 offset{0, 0, 0.1f};
    MoveHandTarget(hand, body->position() + offset);
    // The force is measured to this transform, so it is set as well and does not have to wait for
    // a step to follow the hand target.
    hand->hand.target->transform->SetPosition(body->position() + offset);
    const float now = Time::fixedTime();

    physics->lastDistanceTime = now - 0.2f; // after a pause: no damper
    // The spring is 100 per metre: 0.1 m gives 10 along z.
    EXPECT_NEAR((physics->CalculateForce() - offset * 100.0f).magnitude(), 0.0f, 1e-3f);

    // Moving 0.01 m away from the target within 0.02 s: r = -0.5, damper -12 r + 10 (v - r).
    body->SetVelocity(Vector3::zero);
    physics->lastDistanceTime = now - 0.02f;
    // The bone is 0.10 m short of its target, at z = -0.10, and the stored distance becomes -0.09.
    // The change is -0.01 in 0.02 s, so r = -0.5.
    physics->lastDistanceToTarget =
        HandBone(hand)->position() - hand->hand.target->transform->position() - Vector3{0, 0, -0.01f};
    const Vector3 f = physics->CalculateForce();
    // The spring gives 10, -12 x -0.5 gives 6, and with v = 0 the last part is 10 x 0.5 = 5: 21 in
    // all.
    EXPECT_NEAR(f.z, 10.0f + 6.0f + 5.0f, 1e-2f) << "drawn back toward the target";
    // The call before has stored the current time, so no time has passed and no rate can be
    // formed. The spring's 10 is left.
    EXPECT_NEAR(physics->CalculateForce().z, 10.0f, 1e-3f) << "twice in one step: no damper";
}

// One infinite or NaN component given to a body would spread to its velocity and position, and
// could not be undone by later forces. Such a vector is dropped as a whole, for force and torque
// alike.
TEST_F(AdvancedHandTest, ForcesThatAreNotFiniteAreNotApplied) {
    physics->SetMode(Mode::NonKinematicVelocity);
    Step();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vector3 at = HandBone(hand)->position();
    physics->ApplyForceAtPosition({inf, 0, 0}, at);
    physics->ApplyForceAtPosition({0, nan, 0}, at);
    physics->ApplyTorqueAtPosition({0, 0, inf}, at);
    physics->ApplyTorqueAtPosition({nan, 0, 0}, at);
    Step();
    EXPECT_NEAR(HandBody(hand)->velocity().magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR(HandBody(hand)->angularVelocity().magnitude(), 0.0f, 1e-5f);
    EXPECT_TRUE(std::isfinite(HandBone(hand)->position().x));
}

TEST_F(AdvancedHandTest, StrongForcesVibrateTheHandWithHaptics) {
    avatar->haptics = true;
    // The hand has to be physical for the force update. The table is far below and serves only as
    // the object touched, so no real contact disturbs the numbers.
    TouchingPhysically(Solid("Table", {0, -3, 0}, {0.1f, 0.1f, 0.1f}));
    Transform* bone = HandBone(hand);
    struct Case {
        float offset;
        const char* vibration;
    };
    // The force is 100 per metre of distance: 0.5 m gives 50 and a vibration, 0.05 m gives 5 and
    // none, since the force has to be above 5.
    for (const Case& c : {Case{0.5f, "Vibrate 2.00"}, Case{0.05f, nullptr}}) {
        vibrations.clear();
        MoveHandTarget(hand, bone->position() + Vector3{0, 0, c.offset});
        // A second since the last measurement leaves out the damper, so the force is the spring's
        // alone.
        physics->lastDistanceTime = Time::fixedTime() - 1.0f;
        physics->UpdateNonKinematicRigidbody();
        EXPECT_NEAR(physics->force.magnitude(), c.offset * 100.0f, 1e-2f);
        if (c.vibration)
            EXPECT_EQ(vibrations, (std::vector<std::string>{c.vibration}));
        else
            EXPECT_TRUE(vibrations.empty()) << "5 is not above 5";
    }
    avatar->haptics = false;
    // The same 0.5 m that vibrated above, now with haptics off. The list is still empty from the
    // second case, so it needs no clearing.
    MoveHandTarget(hand, bone->position() + Vector3{0, 0, 0.5f});
    physics->UpdateNonKinematicRigidbody();
    EXPECT_TRUE(vibrations.empty());
}

// While a body is held, it acts as part of the hand: its own contact with the hand is ignored, and
// what the hand hits is passed on to it.
TEST_F(AdvancedHandTest, ContactsReachAHeldBodyAndTheHeldBodyIsNoContact) {
    auto* table = Solid("Table", {-0.7f, 1.2f, 0}, {0.4f, 0.1f, 0.4f});
    auto* tool = Box("Tool", {1, 1.5f, 0}, {0.05f, 0.05f, 0.05f});
    auto* toolBody = tool->AddComponent<Rigidbody>();
    toolBody->SetUseGravity(false);
    auto* heard = tool->AddComponent<Recorder>();
    hand->grabbedObject = tool;
    hand->grabbedRigidbody = true;
    TouchingPhysically(table);
    // Cleared so that the callbacks below show by themselves whether they count as a contact.
    physics->colliding = false;

    physics->OnCollisionEnter(ContactWith(tool));
    EXPECT_FALSE(physics->colliding) << "the held object's own contact is ignored";
    EXPECT_TRUE(touches->calls.empty());
    EXPECT_TRUE(heard->events.empty());

    physics->OnCollisionEnter(ContactWith(table));
    EXPECT_TRUE(physics->colliding);
    EXPECT_EQ(physics->contactPoint, table->transform()->position());
    EXPECT_EQ(touches->calls, (std::vector<std::string>{"OnTouchStart Table"}));
    EXPECT_EQ(heard->events, (std::vector<std::string>{"OnCollisionEnter Table"})) << "forwarded as its own";

    // The table between the hand and its target: the touch goes on.
    MoveHandTarget(hand, {-0.7f, 0.9f, 0});
    // The table was made without a step since, so its collider is brought up to date before the
    // exit looks for it between the hand and the target.
    Physics::SyncTransforms();
    physics->OnCollisionExit(ContactWith(table));
    EXPECT_TRUE(physics->hasCollided);
    EXPECT_EQ(touches->Count("OnTouchEnd"), 0);
    // The held body is told of the exit although the hand's own touch goes on; the two are decided
    // separately.
    EXPECT_EQ(heard->Count("OnCollisionExit"), 1);

    // Now the target is above the hand and the table below it. Nothing lies between them, so the
    // same exit ends the touch and clears its state.
    MoveHandTarget(hand, {-0.7f, 1.7f, 0});
    physics->OnCollisionExit(ContactWith(table));
    EXPECT_FALSE(physics->hasCollided);
    EXPECT_EQ(physics->contactPoint, Vector3::zero);
    EXPECT_EQ(hand->touchedObject.get(), nullptr);
    EXPECT_EQ(touches->calls.back(), "OnTouchEnd Table");

    // Nothing held with a body: nothing forwarded, nobody needed to listen.
    hand->grabbedRigidbody = false;
    heard->events.clear();
    physics->OnCollisionEnter(ContactWith(table));
    EXPECT_TRUE(heard->events.empty());
}

// A hand on a mechanism has no body of its own. Its update moves the mechanism instead, and the
// joint keeps that within limits relative to basePosition: here x from -0.2 to 0.2, with y fixed
// at 1 and z at 0.
TEST_F(AdvancedHandTest, AHandOnAMechanismMovesItWithinItsLimits) {
    auto* slider = Box("Slider", {0, 1, 0}, {0.1f, 0.1f, 0.1f});
    auto* sliderBody = slider->AddComponent<Rigidbody>();
    sliderBody->SetIsKinematic(true);
    auto* joint = slider->AddComponent<Kardel::MechanicalJoint>();
    joint->basePosition = {0, 1, 0};
    joint->minLocalPosition = {-0.2f, 0, 0};
    joint->maxLocalPosition = {0.2f, 0, 0};
    auto* bone = GameObject::Create("Knob Hand");
    // The bone sits exactly at the slider's origin, so the slider's position can be compared with
    // the target's without an offset.
    bone->transform()->SetParent(slider->transform(), false);
    auto* targetObject = GameObject::Create("Knob Hand Target");
    targetObject->transform()->SetPosition({0.1f, 1, 0});
    // A hand target without an avatar: just the bone and target transforms are filled in, which is
    // enough for the direct updates below.
    auto* knobHand = targetObject->AddComponent<HandTarget>();
    knobHand->hand.bone->transform = bone->transform();
    knobHand->hand.target->transform = targetObject->transform();
    auto* p = bone->AddComponent<AdvancedHandPhysics>();
    p->ManualFixedUpdate(knobHand);
    EXPECT_EQ(p->handRigidbody.get(), nullptr);
    EXPECT_NEAR(slider->transform()->position().x, 0.1f, 1e-4f) << "follows within its limits";
    targetObject->transform()->SetPosition({0.5f, 1.3f, 0});
    p->ManualFixedUpdate(knobHand);
    // The target at (0.5, 1.3, 0) is out of reach in two directions: x is cut to 0.2, and the
    // height is not followed at all.
    EXPECT_NEAR(slider->transform()->position().x, 0.2f, 1e-4f) << "stops at the end";
    EXPECT_NEAR(slider->transform()->position().y, 1.0f, 1e-4f);
}

TEST_F(AdvancedHandTest, StaticSwitchingAndModeChoice) {
    auto* fixedBody = Solid("Fixed", {0, -3, 0}, {0.1f, 0.1f, 0.1f})->AddComponent<Rigidbody>();
    fixedBody->SetIsKinematic(false);
    // SetKinematic returns the colliders it turned into triggers. An empty list means that none
    // was changed.
    EXPECT_TRUE(AdvancedHandPhysics::SetKinematic(fixedBody).empty()) << "a static object is left alone";
    EXPECT_FALSE(fixedBody->isKinematic());
    // A static object cannot be moved, so it counts as infinitely heavy, whatever its body's mass.
    EXPECT_EQ(AdvancedHandPhysics::CalculateTotalMass(fixedBody), std::numeric_limits<float>::infinity());

    auto* loose = Box("Loose", {0, -4, 0}, {0.1f, 0.1f, 0.1f});
    auto* looseBody = loose->AddComponent<Rigidbody>();
    looseBody->SetUseGravity(false);
    looseBody->SetMass(1.0f);
    loose->AddComponent<FixedJoint>();
    EXPECT_EQ(AdvancedHandPhysics::CalculateTotalMass(looseBody), 1.0f) << "joints do not count";
    // The limit itself is still light: 1.0 gives the hybrid mode, 1.01 the physical one.
    EXPECT_EQ(AdvancedHandPhysics::DeterminePhysicsMode(looseBody, 1.0f), Mode::HybridKinematic);
    looseBody->SetMass(1.01f);
    EXPECT_EQ(AdvancedHandPhysics::DeterminePhysicsMode(looseBody, 1.0f), Mode::NonKinematic);
    looseBody->SetMass(0.5f);
    looseBody->SetUseGravity(true);
    // Gravity decides by itself: at 0.5 the body is well below the limit and is still kept
    // physical.
    EXPECT_EQ(AdvancedHandPhysics::DeterminePhysicsMode(looseBody, 1.0f), Mode::NonKinematic);
    EXPECT_EQ(AdvancedHandPhysics::DeterminePhysicsMode(nullptr, 1.0f), Mode::Kinematic);
    EXPECT_EQ(AdvancedHandPhysics::CalculateTotalMass(nullptr), 0.0f);

    auto switched = AdvancedHandPhysics::SetKinematic(looseBody);
    EXPECT_TRUE(looseBody->isKinematic());
    ASSERT_EQ(switched.size(), 1u);
    EXPECT_TRUE(loose->GetComponent<Collider>()->isTrigger());
    // The list from SetKinematic is handed back here, so it has to be kept in between: it names
    // the colliders to make solid again.
    AdvancedHandPhysics::SetNonKinematic(looseBody, switched);
    EXPECT_FALSE(looseBody->isKinematic());
    EXPECT_FALSE(loose->GetComponent<Collider>()->isTrigger());
}

// ---- trigger events and the basic form ----

class HandTriggerTest : public HandPhysicsTest, public ::testing::WithParamInterface<bool> {};

// Runs once with the basic hand and once with the advanced one. Both have to tell a zone's
// listener exactly once when the hand comes in and once when it leaves.
TEST_P(HandTriggerTest, OneEnterAndOneExitPerOverlap) {
    const bool advanced = GetParam();
    // The physics flag picks the form: with it the bone gets the advanced hand, without it the
    // basic one.
    HumanoidControl* a = Avatar({}, advanced);
    HandTarget* hand = a->leftHandTarget.get();
    auto* p = HandBone(hand)->gameObject()->GetComponent<BasicHandPhysics>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(dynamic_cast<AdvancedHandPhysics*>(p) != nullptr, advanced);

    auto* zone = Box("Zone", HandBone(hand)->position(), {0.3f, 0.3f, 0.3f});
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    auto* counter = zone->AddComponent<HandTriggerCounter>();
    // The zone is made around the hand, so the overlap exists from the start. Thirty steps inside
    // it must not repeat the enter.
    Step(30);
    EXPECT_EQ(counter->enters, 1);
    EXPECT_EQ(counter->exits, 0);
    // The zone reaches 0.15 from its centre along each axis. The move is larger than that on all
    // three, so the hand is outside.
    MoveHandTarget(hand, HandBone(hand)->position() + Vector3{0.2f, -0.3f, 0.3f});
    Step(10);
    EXPECT_EQ(counter->enters, 1);
    EXPECT_EQ(counter->exits, 1);

    // In again, then the zone's collider is destroyed while the hand is inside: told nothing more.
    MoveHandTarget(hand, zone->transform()->position());
    Step(10);
    EXPECT_EQ(counter->enters, 2);
    Object::Destroy(zone->GetComponent<Collider>());
    Step(5);
    // The count stays at 1, from the first time the hand left: a destroyed collider brings no
    // exit.
    EXPECT_EQ(counter->exits, 1);
}

// The name generator labels the two runs Basic and Advanced, so a failure shows which form it
// concerns.
INSTANTIATE_TEST_SUITE_P(BothForms, HandTriggerTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Advanced" : "Basic"; });

TEST_F(HandPhysicsTest, BasicHandReportsTouches) {
    // Without physics the hand has the basic form. The two boxes lie far below, so the calls in
    // the list come from the callbacks made here.
    HumanoidControl* a = Avatar({}, false);
    HandTarget* hand = a->leftHandTarget.get();
    auto* p = HandBone(hand)->gameObject()->GetComponent<BasicHandPhysics>();
    ASSERT_NE(p, nullptr);
    auto* table = Solid("Table", {0, -3, 0}, {0.1f, 0.1f, 0.1f});
    auto* zone = Box("Zone", {0, -4, 0}, {0.1f, 0.1f, 0.1f});
    zone->GetComponent<Collider>()->SetIsTrigger(true);

    p->OnTriggerEnter(zone->GetComponent<Collider>());
    EXPECT_TRUE(touches->calls.empty()) << "a trigger is no touch";
    p->OnTriggerEnter(table->GetComponent<Collider>());
    EXPECT_EQ(hand->touchedObject.get(), table);
    p->OnTriggerStay(table->GetComponent<Collider>());
    p->OnTriggerExit(table->GetComponent<Collider>());
    EXPECT_EQ(hand->touchedObject.get(), nullptr);
    Collision contact;
    contact.collider = table->GetComponent<Collider>();
    contact.gameObject = table;
    p->OnCollisionEnter(contact);
    p->OnCollisionExit(contact);
    // Entering a solid collider as a trigger reports a touch and then a grab check; staying adds
    // nothing. A collision reports the touch without a grab check. The advanced hand splits this:
    // its trigger asks for the grab check, and its collision starts the touch.
    EXPECT_EQ(touches->calls, (std::vector<std::string>{"OnTouchStart Table", "GrabCheck Table", "OnTouchEnd Table",
                                                        "OnTouchStart Table", "OnTouchEnd Table"}));
}

} // namespace
} // namespace vqtest
