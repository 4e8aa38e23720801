/*
 * Checks how Rigidbody and its colliders behave by building small scenes, advancing them with Step
 * and comparing transforms, velocities, ray hits and logged errors with values worked out by hand.
 * One Step is 0.02 s of simulation, so step counts read as times: 50 steps are one second. Larger
 * tests run a table of Case rows whose lambdas make one change each. Some tables reset the world
 * per row, some let every row build on the state the last one left, and some set their rows 10 m
 * apart, so check which kind a table is before reordering or inserting rows. Two small Behaviours
 * run a pending change at a chosen moment, in FixedUpdate or in a collision callback, to test
 * changes made around a step.
 */
#include <cmath>
#include <functional>
#include <limits>

#include "PhysicsTest.h"
#include "engine/core/Debug.h"
#include "engine/core/LayerMask.h"
#include "engine/core/World.h"
#include "engine/physics/FixedJoint.h"

namespace vqtest {
namespace {

using namespace engine;

// Adds nothing to PhysicsTest; it gives these tests their suite name and ForceModes a base to
// derive from.
class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, FallingBodyLandsAndRests) {
    Floor();
    auto* ball = Ball("Ball", {0, 3, 0});
    auto* rb = ball->AddComponent<Rigidbody>();
    // Ten steps are 0.2 s, about 0.2 m of fall, enough to show motion well before landing. The
    // drop from 3 to 0.5 takes about 0.71 s, so the 200 steps that follow leave over three seconds
    // to settle.
    Step(10);
    EXPECT_LT(ball->transform()->position().y, 3.0f) << "falls";
    Step(200);
    // A rest height of 0.5 is the ball's radius above a floor surface at y = 0.
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f) << "rests on the floor";
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    EXPECT_NEAR(ball->transform()->position().x, 0.0f, 1e-3f);
}

TEST_F(RigidbodyTest, FreeFallFollowsGravity) {
    auto* go = Ball("Ball", {0, 100, 0});
    auto* rb = go->AddComponent<Rigidbody>();
    // Without this, drag could hold the speed below g times t and blur the comparison with 9.81.
    rb->SetDrag(0);
    Step(50); // one second
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.05f);
    // The exact fall in one second is 4.905 m. An integrator that updates velocity before position
    // falls 9.81 * 0.02 * 0.02 * (1 + 2 + ... + 50), about 5.003 m, so the tolerance of 0.15 has
    // to cover that 0.1 m of stepping error.
    EXPECT_NEAR(go->transform()->position().y, 100.0f - 0.5f * 9.81f, 0.15f);

    Physics::SetGravity({0, 0, 0});
    // The body is still moving at about 9.81 m/s here, so the check compares velocities before and
    // after rather than expecting rest.
    Vector3 v = rb->velocity();
    Step(10);
    EXPECT_NEAR((rb->velocity() - v).magnitude(), 0.0f, 1e-4f) << "no gravity, no change";
}

TEST_F(RigidbodyTest, BodyWithoutGravityOrKinematicStaysPut) {
    auto* floating = Ball("Floating", {0, 5, 0});
    floating->AddComponent<Rigidbody>()->SetUseGravity(false);
    auto* kin = Ball("Kinematic", {3, 5, 0});
    kin->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Step(50);
    EXPECT_NEAR(floating->transform()->position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(kin->transform()->position().y, 5.0f, 1e-4f);
}

TEST_F(RigidbodyTest, KinematicBodyPushesDynamicOne) {
    Floor();
    auto* crate = Box("Crate", {0, 0.5f, 0});
    crate->AddComponent<Rigidbody>();
    auto* pusher = Box("Pusher", {-1.2f, 0.5f, 0});
    auto* kin = pusher->AddComponent<Rigidbody>();
    kin->SetIsKinematic(true);
    Step(5);
    for (int i = 0; i < 50; ++i) {
        // The target is worked out from the transform, which the previous step has written back,
        // so there must be one Step per MovePosition. Fifty moves of 0.02 m carry the pusher from
        // -1.2 to -0.2.
        kin->MovePosition(pusher->transform()->position() + Vector3(0.02f, 0, 0));
        Step();
    }
    EXPECT_NEAR(pusher->transform()->position().x, -0.2f, 1e-3f) << "the kinematic body went where it was moved";
    EXPECT_NEAR(pusher->transform()->position().y, 0.5f, 1e-4f) << "and did not fall";
    // With unit boxes the pusher's front face ends at -0.2 + 0.5 = 0.3, which puts the crate's
    // centre at 0.8 or beyond; 0.75 leaves 0.05 m for contact overlap.
    EXPECT_GT(crate->transform()->position().x, 0.75f) << "the crate was pushed ahead of it";
}

// Bullet leaves sleeping bodies asleep when what holds them changes; each
// change below must wake the ball resting on the floor (or hanging from a joint).
TEST_F(RigidbodyTest, SleepingBodyWakesWhenWhatHoldsItChanges) {
    struct Case {
        const char* name;
        bool hanging; // held by a fixed joint to the world instead of the floor
        std::function<void(GameObject* floor, GameObject* ball)> change;
        float direction; // -1 falls, +1 rises
    };
    // Floor rows expect the ball to leave its support, and the joint row starts it at 3 m so that
    // it has room to fall. The joint row comes after the one that turns gravity upwards and still
    // expects a fall, so it depends on World::Reset putting gravity back.
    const Case cases[] = {
        {"floor disabled", false, [](GameObject* f, GameObject*) { f->GetComponent<Collider>()->SetEnabled(false); },
         -1},
        {"floor destroyed", false, [](GameObject* f, GameObject*) { Object::DestroyImmediate(f); }, -1},
        {"floor moved away", false,
         [](GameObject* f, GameObject*) {
             f->transform()->SetPosition({0, -10, 0});
         },
         -1},
        {"collision ignored", false,
         [](GameObject* f, GameObject* b) {
             Physics::IgnoreCollision(f->GetComponent<Collider>(), b->GetComponent<Collider>());
         },
         -1},
        {"layers ignored", false, [](GameObject*, GameObject*) { Physics::IgnoreLayerCollision(0, 12); }, -1},
        {"gravity turned up", false,
         [](GameObject*, GameObject*) {
             Physics::SetGravity({0, 9.81f, 0});
         },
         1},
        {"joint destroyed", true,
         [](GameObject*, GameObject* b) { Object::DestroyImmediate(b->GetComponent<FixedJoint>()); }, -1},
    };
    for (const Case& c : cases) {
        World::Reset();
        auto* floor = Floor();
        auto* ball = Ball("Ball", {0, c.hanging ? 3.0f : 0.5f, 0});
        auto* rb = ball->AddComponent<Rigidbody>();
        if (c.hanging) ball->AddComponent<FixedJoint>();
        // Picks the row by its name, so renaming it in the table would leave the ball on its first
        // layer, where ignoring the pair 0 and 12 no longer drops it. The layer is set before
        // settling so that the later change is the ignore rule alone.
        if (std::string(c.name) == "layers ignored") ball->SetLayer(12);
        Step(300);
        // Without a sleeping body the row would prove nothing about waking, so the test stops here
        // if 300 steps (6 s) were not enough.
        ASSERT_TRUE(rb->IsSleeping()) << c.name;
        // Taken after settling, since the resting height can differ slightly from the starting
        // one.
        const float y = ball->transform()->position().y;
        // A row may destroy the floor, so the floor pointer must not be used after this call.
        c.change(floor, ball);
        Step(25);
        // Half a second of free fall is 0.5 * 9.81 * 0.25, about 1.2 m. Multiplying by direction
        // makes the expected motion positive both ways: a drop of 1.2 gives -1.2 * -1 = 1.2, which
        // passes 0.5, while a ball that stayed asleep gives 0.
        EXPECT_GT((ball->transform()->position().y - y) * c.direction, 0.5f) << c.name;
    }
}

TEST_F(RigidbodyTest, NonFiniteInputIsRefusedAndHarmsNoNeighbour) {
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* call;
        std::function<void(Rigidbody*)> apply;
    };
    // The call names are part of the check: each is put into the expected text "Rigidbody.<call>
    // on 'Ball' refused", so they must match the engine's messages exactly. The lambdas hold nan
    // and inf by reference, which works because both outlive the table.
    const Case cases[] = {
        {"SetVelocity",
         [&](Rigidbody* rb) {
             rb->SetVelocity({nan, 0, 0});
         }},
        {"SetAngularVelocity",
         [&](Rigidbody* rb) {
             rb->SetAngularVelocity({0, inf, 0});
         }},
        {"AddForce",
         [&](Rigidbody* rb) {
             rb->AddForce({0, 0, nan}, ForceMode::Impulse);
         }},
        {"AddForceAtPosition",
         [&](Rigidbody* rb) {
             // The force itself is finite; the infinite point alone must be enough for a refusal.
             rb->AddForceAtPosition({1, 0, 0}, {inf, 0, 0});
         }},
        {"MovePosition",
         [&](Rigidbody* rb) {
             rb->MovePosition({nan, 1, 0});
         }},
        {"MoveRotation", [&](Rigidbody* rb) { rb->MoveRotation(Quaternion(nan, 0, 0, 1)); }},
    };
    for (const Case& c : cases) {
        World::Reset();
        Floor();
        auto* ball = Ball("Ball", {0, 0.5f, 0});
        auto* rb = ball->AddComponent<Rigidbody>();
        // Two balls of radius 0.5 at a distance of 0.99 overlap by 0.01, so they are in contact. A
        // bad value accepted by one could then spread to the other through the contact, which is
        // why both positions are checked below.
        auto* neighbour = Ball("Neighbour", {0.99f, 0.5f, 0});
        neighbour->AddComponent<Rigidbody>();
        Step(2);
        // Created after the first steps and just before the call, and kept alive through the five
        // steps that follow.
        LogCapture log;
        c.apply(rb);
        Step(5);
        EXPECT_TRUE(log.Contains(LogType::Error, std::string("Rigidbody.") + c.call + " on 'Ball' refused")) << c.call;
        for (auto* go : {ball, neighbour}) {
            Vector3 p = go->transform()->position();
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << c.call << " " << go->name;
        }
    }
}

TEST_F(RigidbodyTest, TeleportByTransformMovesTheBody) {
    auto* go = Ball("Ball", {0, 0, 0});
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    Step();
    // The step must read this pose before it writes its own back, or the ball would return to the
    // origin.
    go->transform()->SetPosition({5, 0, 0});
    Step();
    EXPECT_NEAR(go->transform()->position().x, 5.0f, 1e-4f);
    rb->SetPosition({-2, 1, 0});
    // Checked before any step: a position set through the body must show in the transform at once,
    // and the step after it must keep that position.
    EXPECT_NEAR(go->transform()->position().x, -2.0f, 1e-6f);
    Step();
    EXPECT_NEAR(go->transform()->position().y, 1.0f, 1e-4f);
}

// One row of the parameterised test below. The push is along x, so expectedSpeedAfterOneStep is
// compared with the x velocity alone.
struct ForceCase {
    const char* name;
    ForceMode mode;
    float mass;
    Vector3 push;
    float expectedSpeedAfterOneStep;
};

// Takes the scene helpers from RigidbodyTest and GetParam from WithParamInterface, so the test
// body runs once for each ForceCase.
class ForceModes : public RigidbodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityByMode) {
    const ForceCase& c = GetParam();
    auto* go = Ball("Ball", {0, 0, 0});
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetMass(c.mass);
    // Lets the body enter the simulation with its mass set, so that the next step shows the effect
    // of the push alone.
    Step();
    rb->AddForce(c.push, c.mode);
    Step();
    // With mass 2 and a push of 10, Force gives 10 / 2 * 0.02 = 0.1 and Acceleration leaves out
    // the mass, 10 * 0.02 = 0.2. Impulse leaves out the time, 10 / 2 = 5, and VelocityChange
    // leaves out both, 10.
    EXPECT_NEAR(rb->velocity().x, c.expectedSpeedAfterOneStep, 1e-3f) << c.name;
}

// 0.02 s step: a force of F changes the velocity by F / m * 0.02.
INSTANTIATE_TEST_SUITE_P(All, ForceModes,
                         ::testing::Values(ForceCase{"force", ForceMode::Force, 2, {10, 0, 0}, 0.1f},
                                           ForceCase{"acceleration", ForceMode::Acceleration, 2, {10, 0, 0}, 0.2f},
                                           ForceCase{"impulse", ForceMode::Impulse, 2, {10, 0, 0}, 5.0f},
                                           ForceCase{
                                               "velocity change", ForceMode::VelocityChange, 2, {10, 0, 0}, 10.0f}),
                         [](const auto& info) {
                             // GoogleTest does not accept spaces in parameter names, so "velocity
                             // change" becomes "velocity_change". The names must also differ from
                             // one another.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

TEST_F(RigidbodyTest, ForceAtPositionSpinsTheBody) {
    auto* go = Box("Box", {0, 0, 0});
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    Step();
    // A push in +x at a point above the centre turns the box about -z.
    rb->AddForceAtPosition({1, 0, 0}, {0, 0.5f, 0}, ForceMode::Impulse);
    // The torque impulse is r x F = (0, 0.5, 0) x (1, 0, 0) = (0, 0, -0.5), hence the negative z
    // spin and none about x. The linear part is unaffected by the offset: impulse 1 on the default
    // mass of 1 gives 1 m/s.
    Step();
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-3f);
    EXPECT_LT(rb->angularVelocity().z, -0.1f);
    EXPECT_NEAR(rb->angularVelocity().x, 0.0f, 1e-4f);
}

TEST_F(RigidbodyTest, MaxAngularVelocityCapsSpin) {
    auto* go = Ball("Ball", {0, 0, 0});
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetMaxAngularVelocity(20);
    rb->SetAngularVelocity({0, 50, 0});
    // No step has run yet, so the setter itself must apply the cap, cutting 50 to 20. This needs
    // the maximum to be set first.
    EXPECT_NEAR(rb->angularVelocity().y, 20.0f, 1e-4f);
    // An impulse of 1000 at an arm of 0.5 adds an angular impulse of 500 about -y, far past the
    // cap. This time the limit has to hold through the step, and the magnitude is checked because
    // the spin may now point the other way.
    rb->AddForceAtPosition({0, 0, 1000}, {0.5f, 0, 0}, ForceMode::Impulse);
    Step();
    EXPECT_LE(rb->angularVelocity().magnitude(), 20.0f + 1e-3f);
}

TEST_F(RigidbodyTest, FrozenAxesDoNotMove) {
    auto* go = Ball("Ball", {0, 5, 0});
    auto* rb = go->AddComponent<Rigidbody>();
    // Gravity stays on and the second push is off centre, so both frozen parts are really put to
    // the test: y against the fall, rotation against a torque about y.
    rb->SetConstraints(kFreezePositionY | kFreezeRotation);
    rb->AddForce({3, 0, 0}, ForceMode::VelocityChange);
    rb->AddForceAtPosition({0, 0, 5}, {0.5f, 0, 0}, ForceMode::Impulse);
    Step(20);
    EXPECT_NEAR(go->transform()->position().y, 5.0f, 1e-4f);
    // The free axis must still move: 3 m/s for 20 steps (0.4 s) is about 1.2 m, well over 0.5.
    EXPECT_GT(go->transform()->position().x, 0.5f);
    EXPECT_TRUE(go->transform()->rotation() == Quaternion::identity);
}

TEST_F(RigidbodyTest, ChildCollidersMakeOneCompoundBody) {
    Floor();
    auto* root = GameObject::Create("Dumbbell");
    root->transform()->SetPosition({0, 2, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    for (float x : {-1.0f, 1.0f}) {
        auto* end = Ball(x < 0 ? "Left" : "Right", {x, 2, 0}, 0.3f);
        // The balls were placed in world space and must keep that place when parented. Both
        // centres are then level with the root, which is why the root comes to rest at their
        // radius, 0.3.
        end->transform()->SetParent(root->transform());
    }
    Step(150);
    EXPECT_NEAR(root->transform()->position().y, 0.3f, 0.03f) << "both end balls rest on the floor";
    auto* left = GameObject::Find("Left");
    // The balls have no body of their own, so their colliders must report the one on the root.
    EXPECT_EQ(left->GetComponent<Collider>()->attachedRigidbody(), rb);
    EXPECT_NEAR(left->transform()->position().x, -1.0f, 0.02f) << "children ride with the body";
}

// A part two levels below its body: a step skips the parts of a body whose
// chain below it kept its local poses, so each change anywhere below the body
// (or to the body's scale) must still move the part where a ray finds it.
TEST_F(RigidbodyTest, PartsDeepBelowABodyFollowEveryChangeBelowIt) {
    auto* hand = GameObject::Create("Hand");
    hand->transform()->SetPosition({0, 1, 0});
    // Kinematic, so gravity does not move the hand and the expected positions in the table stay
    // exact.
    hand->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* finger = GameObject::Create("Finger");
    finger->transform()->SetParent(hand->transform(), false);
    auto* tip = Ball("Tip", {0, 0, 0}, 0.2f);
    tip->transform()->SetParent(finger->transform(), false);
    tip->transform()->SetLocalPosition({1, 0, 0});
    // Casts from 5 m above the point to 5 m below it and counts a hit on the tip alone, so another
    // collider in the way reads as a miss.
    auto hitsTipAt = [](const Vector3& where) {
        RaycastHit hit;
        return Physics::Raycast(where + Vector3(0, 5, 0), Vector3::down, hit, 10.0f) &&
               hit.collider->gameObject()->name == "Tip";
    };
    Step(3);
    ASSERT_TRUE(hitsTipAt({1, 1, 0}));

    struct Case {
        const char* what;
        std::function<void()> change;
        Vector3 tipAt;
    };
    // Rows add up, so each tipAt assumes that all rows above it have run. The 90 degree turn about
    // y takes local x to -z: with the hand at z = 2, the tip goes from (1, 1, 2) to (0, 1, 1).
    // Later, scaling the hand by 2 doubles the offset (1, 0, -2) to (2, 0, -4), which gives (2, 1,
    // -4).
    const Case cases[] = {
        {"the body moved",
         [&] {
             hand->transform()->SetPosition({0, 1, 2});
         },
         {1, 1, 2}},
        {"the finger turned", [&] { finger->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0)); }, {0, 1, 1}},
        {"the body moved again",
         [&] {
             hand->transform()->SetPosition({0, 1, 0});
         },
         {0, 1, -1}},
        {"the tip moved",
         [&] {
             tip->transform()->SetLocalPosition({2, 0, 0});
         },
         {0, 1, -2}},
        {"the finger moved",
         [&] {
             finger->transform()->SetLocalPosition({1, 0, 0});
         },
         {1, 1, -2}},
        {"the body scaled",
         [&] {
             hand->transform()->SetLocalScale({2, 2, 2});
         },
         {2, 1, -4}},
        {"the finger re-linked through a new joint",
         [&] {
             auto* joint = GameObject::Create("Joint");
             joint->transform()->SetParent(hand->transform(), false);
             // The offset lies inside the hand, which is scaled by 2 by now, so 1 becomes 2 in the
             // world and the tip moves from z = -4 to z = -2.
             joint->transform()->SetLocalPosition({0, 0, 1});
             finger->transform()->SetParent(joint->transform(), false);
         },
         {2, 1, -2}},
        {"the body went under a stretched parent",
         [&] {
             auto* arm = GameObject::Create("Arm");
             arm->transform()->SetLocalScale({3, 1, 1});
             // The hand keeps its local pose under the new parent, so the stretch of 3 along x
             // takes the tip from x = 2 to x = 6. In the next row the turn is applied before the
             // stretch: the offset (2, 0, -2) turns into (-2, 0, -2) and then stretches to x = -6.
             hand->transform()->SetParent(arm->transform(), false);
         },
         {6, 1, -2}},
        // The parts' poses in the body change with its turn alone.
        {"the body turned under it",
         [&] { hand->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0)); },
         {-6, 1, -2}},
    };
    for (const Case& c : cases) {
        // Read before the change, so that the second check can show the old place is empty. This
        // works because every row moves the tip by at least 1 m, more than its radius.
        const Vector3 before = tip->transform()->position();
        c.change();
        Step(2);
        EXPECT_TRUE(hitsTipAt(c.tipAt)) << c.what << ": tip at " << tip->transform()->position().ToString();
        EXPECT_FALSE(hitsTipAt(before)) << c.what << ": still found where it was";
    }
}

// A step skips the collider records of a body while nothing below the body
// changed: each change to a part's (or the body's own collider's) size,
// flags, layer or owner must still be seen by the next query, with the bodies
// moving all along.
TEST_F(RigidbodyTest, PartsOfAResettledBodyFollowEveryChangeToThem) {
    auto* arm = GameObject::Create("Arm");
    auto* hand = GameObject::Create("Hand");
    hand->transform()->SetParent(arm->transform(), false);
    hand->transform()->SetLocalPosition({0, 1, 0});
    hand->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* finger = GameObject::Create("Finger");
    finger->transform()->SetParent(hand->transform(), false);
    auto* tip = Ball("Tip", {0, 0, 0}, 0.2f);
    tip->transform()->SetParent(finger->transform(), false);
    tip->transform()->SetLocalPosition({1, 0, 0});
    auto* ball = tip->GetComponent<SphereCollider>();
    // A body whose one collider sits on its own object.
    auto* holder = GameObject::Create("Holder");
    holder->transform()->SetPosition({5, 0, 0});
    auto* paddle = Ball("Paddle", {0, 0, 0}, 0.3f);
    paddle->transform()->SetParent(holder->transform(), false);
    paddle->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* paddleBall = paddle->GetComponent<SphereCollider>();
    Step(3);

    struct Case {
        const char* what;
        std::function<void()> change;
        GameObject* target;
        bool found;        // by a ray down onto the target's centre, triggers ignored
        float radius;      // of what it finds there, in the world
        const char* owner; // the body it finds, if any
    };
    // Rows add up here too, and a radius is the local one times the scales above it. After the
    // three scale rows the tip has 0.2 * 2 * 1.5 * 0.5 = 0.3, and a radius of 0.4 then gives 0.6.
    // The ball on the finger has 0.2 * 1.5 * 0.5 = 0.15; the tip's centre is 1 * 1.5 * 0.5 = 0.75
    // m from it, so the tip's 0.6 m ball does not block the ray.
    const Case cases[] = {
        {"nothing changed", [] {}, tip, true, 0.2f, "Hand"},
        {"the tip scaled",
         [&] {
             tip->transform()->SetLocalScale({2, 2, 2});
         },
         tip, true, 0.4f, "Hand"},
        {"the finger scaled",
         [&] {
             finger->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
         },
         tip, true, 0.6f, "Hand"},
        {"the body's parent scaled",
         [&] {
             arm->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
         },
         tip, true, 0.3f, "Hand"},
        {"the ball's radius set", [&] { ball->SetRadius(0.4f); }, tip, true, 0.6f, "Hand"},
        {"the ball became a trigger", [&] { ball->SetIsTrigger(true); }, tip, false, 0, nullptr},
        {"the ball became solid again", [&] { ball->SetIsTrigger(false); }, tip, true, 0.6f, "Hand"},
        {"the tip went to a layer rays skip", [&] { tip->SetLayer(2); }, tip, false, 0, nullptr},
        {"the tip came back to the default layer", [&] { tip->SetLayer(0); }, tip, true, 0.6f, "Hand"},
        {"the ball disabled", [&] { ball->SetEnabled(false); }, tip, false, 0, nullptr},
        {"the ball enabled", [&] { ball->SetEnabled(true); }, tip, true, 0.6f, "Hand"},
        {"a ball added on the finger", [&] { finger->AddComponent<SphereCollider>()->SetRadius(0.2f); }, finger, true,
         0.15f, "Hand"},
        {"the body's parent teleported",
         [&] {
             arm->transform()->SetPosition({-3, 2, 1});
         },
         tip, true, 0.6f, "Hand"},
        {"the finger got a body of its own", [&] { finger->AddComponent<Rigidbody>()->SetIsKinematic(true); }, tip,
         true, 0.6f, "Finger"},
        {"the finger's body removed", [&] { Object::DestroyImmediate(finger->GetComponent<Rigidbody>()); }, tip, true,
         0.6f, "Hand"},
        {"the tip left the hand", [&] { tip->transform()->SetParent(nullptr, true); }, tip, true, 0.6f, nullptr},
        {"the paddle scaled",
         [&] {
             paddle->transform()->SetLocalScale({2, 2, 2});
         },
         paddle, true, 0.6f, "Paddle"},
        {"the paddle's holder scaled",
         [&] {
             holder->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
         },
         paddle, true, 0.3f, "Paddle"},
        {"the paddle's ball resized", [&] { paddleBall->SetRadius(0.5f); }, paddle, true, 0.5f, "Paddle"},
        {"the paddle's ball became a trigger", [&] { paddleBall->SetIsTrigger(true); }, paddle, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        // The change comes before the moves, so it must survive three steps in which the bodies'
        // poses change as well.
        c.change();
        // The bodies move every frame, as a tracked hand does.
        for (int i = 0; i < 3; ++i) {
            for (GameObject* body : {hand, paddle})
                body->transform()->SetLocalPosition(body->transform()->localPosition() + Vector3(0, 0, 0.25f));
            Step(1);
        }
        // Read after the moves, since the target has travelled with its body. The ray goes
        // straight down through this centre, so the height of the hit above it is the sphere's
        // world radius.
        const Vector3 centre = c.target->transform()->position();
        RaycastHit hit;
        const bool found = Physics::Raycast(centre + Vector3(0, 5, 0), Vector3::down, hit, 10.0f,
                                            Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore) &&
                           hit.collider->gameObject() == c.target;
        // Stops the whole test on a mismatch, because the following rows start from the state this
        // one should have produced.
        ASSERT_EQ(found, c.found) << c.what;
        // Nothing was hit on the target, so hit holds no result to compare.
        if (!found) continue;
        EXPECT_NEAR(hit.point.y - centre.y, c.radius, 1e-3f) << c.what;
        Rigidbody* owner = hit.rigidbody();
        EXPECT_EQ(owner ? owner->gameObject()->name : std::string("none"), c.owner ? c.owner : "none") << c.what;
    }
}

// Queries right after a step (before the next sync) meet bounds the step left:
// a body the step moved otherwise than foreseen (struck by another) must be
// found where it now is, as must one moved by its transform before the step.
TEST_F(RigidbodyTest, RaysRightAfterAStepFindBodiesWhereTheStepLeftThem) {
    // Keeps the ball in the path of the bat until it is struck.
    Physics::SetGravity({0, 0, 0});
    auto* struck = Ball("Struck", {0, 0, 0}, 0.05f);
    struck->AddComponent<Rigidbody>();
    auto* bat = Box("Bat", {-0.6f, 0, 0}, {0.2f, 0.2f, 0.2f});
    bat->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Step(2);
    bool struckMoved = false;
    for (int frame = 0; frame < 12; ++frame) {
        bat->transform()->SetPosition(bat->transform()->position() + Vector3(0.2f, 0, 0));
        const Vector3 before = struck->transform()->position();
        Step(1);
        // More than 0.15 m in one step is further than the ball's 0.1 m diameter, so its old and
        // new places do not overlap and bounds left at the old one would miss it. The flag stops
        // the test from passing without such a step.
        struckMoved = struckMoved || (struck->transform()->position() - before).magnitude() > 0.15f;
        for (GameObject* body : {struck, bat}) {
            // The positions come from the transforms the step has just written. No further step
            // runs before the ray, so the query has to cope with the bounds as they are.
            const Vector3 at = body->transform()->position();
            RaycastHit hit;
            EXPECT_TRUE(Physics::Raycast(at - Vector3(0, 0, 5), Vector3::forward, hit, 10.0f) &&
                        hit.collider->gameObject() == body)
                << body->name << " at " << at.ToString() << ", frame " << frame;
        }
    }
    EXPECT_TRUE(struckMoved) << "the ball was struck";
}

// Runs a query in its FixedUpdate, which syncs the world, then a change, all
// before the step that follows.
class QueryThenChange : public Behaviour {
public:
    // Runs once, in the next FixedUpdate, and is then cleared; a test must assign it again for
    // another change.
    std::function<void()> change;
    void FixedUpdate() override {
        // The result is dropped on purpose. The ray is cast for the sync it causes, so that change
        // runs after the world has already been synced in this frame.
        Physics::Raycast(Vector3(0, 50, -50), Vector3::down, 100.0f);
        if (change) change();
        change = nullptr;
    }
};

// The step's sync follows the queries' one in the same frame: whatever
// changes between the two must reach the step, which then meets it.
TEST_F(RigidbodyTest, TheStepSeesWhatChangedAfterTheFramesQueries) {
    Physics::SetGravity({0, 0, 0});
    constexpr int kApart = 9; // a layer rays see, ignored with the default one
    Physics::IgnoreLayerCollision(LayerMask::kDefault, kApart);
    // One changer serves every row, as its pending change is cleared once it has run.
    auto* changer = GameObject::Create("Changer")->AddComponent<QueryThenChange>();
    struct Case {
        const char* what;
        // Places a ball at `at` and a wall beside it that does not yet touch
        // it; returns the change that brings them together.
        std::function<std::function<void()>(GameObject* ball, GameObject* wall, const Vector3& at)> setUp;
    };
    // The ball's radius and the wall's half width are both 0.5, so they touch at a distance of 1
    // and overlap by 0.05 at 0.95. Moving the ball to 2.05 beside a wall at 3 gives the same 0.95.
    const Case cases[] = {
        {"the wall moved by its transform",
         [](GameObject*, GameObject* wall, const Vector3& at) {
             wall->transform()->SetPosition(at + Vector3(3, 0, 0));
             // Captured by value because the change runs after setUp has returned, when its
             // parameters are gone; the copy includes the vector that at refers to.
             return [=] { wall->transform()->SetPosition(at + Vector3(0.95f, 0, 0)); };
         }},
        {"the ball moved by its transform",
         [](GameObject* ball, GameObject* wall, const Vector3& at) {
             wall->transform()->SetPosition(at + Vector3(3, 0, 0));
             return [=] { ball->transform()->SetPosition(at + Vector3(2.05f, 0, 0)); };
         }},
        {"the wall grew",
         [](GameObject*, GameObject* wall, const Vector3& at) {
             wall->transform()->SetPosition(at + Vector3(2, 0, 0));
             // The wall's centre stays at 2 while its half width grows to 1.55. Its near face
             // moves from 1.5 to 0.45, which is 0.05 inside the ball.
             return [=] { wall->GetComponent<BoxCollider>()->SetSize({3.1f, 1, 1}); };
         }},
        {"the wall came to the ball's layer",
         [](GameObject*, GameObject* wall, const Vector3& at) {
             wall->transform()->SetPosition(at + Vector3(0.95f, 0, 0));
             // The wall already overlaps the ball here, but the ignored layer pair keeps them from
             // colliding until the wall changes layer.
             wall->SetLayer(kApart);
             return [=] { wall->SetLayer(LayerMask::kDefault); };
         }},
        {"the wall was switched on",
         [](GameObject*, GameObject* wall, const Vector3& at) {
             wall->transform()->SetPosition(at + Vector3(0.95f, 0, 0));
             wall->SetActive(false);
             return [=] { wall->SetActive(true); };
         }},
        {"the ball's parent was switched on",
         [](GameObject* ball, GameObject* wall, const Vector3& at) {
             wall->transform()->SetPosition(at + Vector3(0.95f, 0, 0));
             auto* holder = GameObject::Create("Holder");
             ball->transform()->SetParent(holder->transform(), true);
             holder->SetActive(false);
             return [=] { holder->SetActive(true); };
         }},
    };
    int row = 0;
    for (const Case& c : cases) {
        // The world is not reset between rows, so each scene is 10 m along x, clear of the ones
        // still standing.
        const Vector3 at(10.0f * static_cast<float>(row++), 0, 0);
        auto* ball = Ball("Ball", at, 0.5f);
        ball->AddComponent<Rigidbody>();
        auto* heard = ball->AddComponent<Recorder>();
        auto* wall = Box("Wall", at);
        // The wall was created on top of the ball; setUp must move it away before the first step,
        // or they would collide at once.
        std::function<void()> change = c.setUp(ball, wall, at);
        Step(2);
        ASSERT_EQ(heard->Count("OnCollisionEnter"), 0) << c.what;
        // Assigned after the two settling steps, since the changer would otherwise use it up in
        // the first of them.
        changer->change = change;
        Step(1);
        EXPECT_EQ(heard->Count("OnCollisionEnter"), 1) << c.what << ": met in the step right after the change";
    }
}

// Runs a change when its body first meets something: after the step has
// written every body back.
class ChangeOnContact : public Behaviour {
public:
    // Runs at the first contact and is cleared there, so a test can tell from an empty change that
    // the callback took place.
    std::function<void()> change;
    void OnCollisionEnter(const Collision&) override {
        if (change) change();
        change = nullptr;
    }
};

// What a contact callback moves must reach the next step, though the step's
// own write-backs need no reading again.
TEST_F(RigidbodyTest, WhatAContactCallbackMovesReachesTheNextStep) {
    Physics::SetGravity({0, 0, 0});
    struct Case {
        const char* what;
        bool meets; // the other ball then meets its wall; else it stays where it was put
        std::function<void(GameObject* other, GameObject* otherWall, const Vector3& at)> change;
    };
    // The other ball and its wall lie 5 m along z from the ball that triggers the change, so the
    // two pairs do not touch each other. Moving that wall to x = 0.95 makes it overlap its ball by
    // 0.05.
    const Case cases[] = {
        {"its wall moved onto the other ball", true,
         [](GameObject*, GameObject* otherWall, const Vector3& at) {
             otherWall->transform()->SetPosition(at + Vector3(0.95f, 0, 5));
         }},
        {"the other ball moved", false,
         [](GameObject* other, GameObject*, const Vector3& at) {
             other->transform()->SetPosition(at + Vector3(0, 3, 5));
         }},
    };
    int row = 0;
    for (const Case& c : cases) {
        const Vector3 at(10.0f * static_cast<float>(row++), 0, 0);
        auto* ball = Ball("Ball", at, 0.5f);
        ball->AddComponent<Rigidbody>();
        auto* contact = ball->AddComponent<ChangeOnContact>();
        Box("Wall", at + Vector3(3, 0, 0));
        auto* other = Ball("Other", at + Vector3(0, 0, 5), 0.5f);
        other->AddComponent<Rigidbody>()->SetUseGravity(false);
        auto* heard = other->AddComponent<Recorder>();
        auto* otherWall = Box("OtherWall", at + Vector3(3, 0, 5));
        Step(2);
        ASSERT_EQ(heard->Count("OnCollisionEnter"), 0) << c.what;
        // Holds the row by reference, as the table outlives the loop, and copies the pointers and
        // the position.
        contact->change = [&c, other, otherWall, at] { c.change(other, otherWall, at); };
        // The wall is at 3, so this leaves a distance of 0.95 and the next step reports the
        // contact that fires the change.
        ball->transform()->SetPosition(at + Vector3(2.05f, 0, 0));
        Step(1);
        // The change clears itself when it runs. If it were still set, the next step would have
        // nothing new to pick up and the checks below would mean nothing.
        ASSERT_FALSE(contact->change) << c.what << ": the ball met its wall";
        Step(1);
        if (c.meets)
            EXPECT_EQ(heard->Count("OnCollisionEnter"), 1) << c.what;
        else
            EXPECT_NEAR((other->transform()->position() - (at + Vector3(0, 3, 5))).magnitude(), 0.0f, 1e-3f) << c.what;
    }
}

// A body with no collider of its own hears of its object switched off only
// through the object's active state.
TEST_F(RigidbodyTest, ABodySwitchedOffAfterTheFramesQueriesStopsInThatStep) {
    auto* go = GameObject::Create("Weight");
    go->transform()->SetPosition({0, 5, 0});
    go->AddComponent<Rigidbody>();
    auto* changer = GameObject::Create("Changer")->AddComponent<QueryThenChange>();
    Step(3);
    const Vector3 before = go->transform()->position();
    ASSERT_LT(before.y, 5.0f) << "falling";
    changer->change = [go] { go->SetActive(false); };
    Step(1);
    // Compared exactly, because a body switched off before the step must not be written at all.
    // One more step of falling would have lowered it by about 0.016 m.
    EXPECT_EQ(go->transform()->position().y, before.y);
}

TEST_F(RigidbodyTest, DeactivatedBodyLeavesTheSimulation) {
    auto* go = Ball("Ball", {0, 5, 0});
    go->AddComponent<Rigidbody>();
    Step();
    go->SetActive(false);
    Step(20);
    // The single step before the switch-off drops the ball a few millimetres. Twenty more would
    // have cost about 0.8 m, so 4.9 separates the two cases.
    EXPECT_GT(go->transform()->position().y, 4.9f);
    go->SetActive(true);
    Step(20);
    // Even if the ball starts again from rest, 0.4 s of fall is about 0.78 m and takes it below
    // 4.5.
    EXPECT_LT(go->transform()->position().y, 4.5f);
}

TEST_F(RigidbodyTest, SweepTestFindsWhatIsAhead) {
    Box("Wall", {5, 0, 0}, {1, 4, 4});
    auto* go = Ball("Ball", {0, 0, 0}, 0.5f);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    RaycastHit hit;
    // No step has run since the objects were made, so the sweep itself has to see them.
    ASSERT_TRUE(rb->SweepTest({1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Wall");
    // The wall's near face is at 5 - 0.5 = 4.5, and the ball's surface starts 0.5 ahead of its
    // centre, which leaves 4.0 of travel. The last sweep below, limited to 3, stops short of that.
    EXPECT_NEAR(hit.distance, 4.0f, 0.02f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_FALSE(rb->SweepTest({-1, 0, 0}, hit)) << "nothing behind; its own collider is not a hit";
    EXPECT_FALSE(rb->SweepTest({1, 0, 0}, hit, 3.0f)) << "too short";
}

TEST_F(RigidbodyTest, BodyWithAJointCannotBeRemoved) {
    auto* go = Ball("Holder", {0, 0, 0});
    auto* joint = go->AddComponent<FixedJoint>();
    auto* rb = go->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr) << "the joint brought its body";
    LogCapture log;
    Object::DestroyImmediate(rb);
    // The refused call must leave the same component in place as well as log the error.
    EXPECT_EQ(go->GetComponent<Rigidbody>(), rb);
    EXPECT_TRUE(log.Contains(LogType::Error, "Can't remove Rigidbody because FixedJoint depends on it"));
    // Order matters: the body can go once the joint that depends on it has been removed.
    Object::DestroyImmediate(joint);
    Object::DestroyImmediate(rb);
    EXPECT_EQ(go->GetComponent<Rigidbody>(), nullptr);
}

TEST_F(RigidbodyTest, CopiesKeepSettingsAndSimulateOnTheirOwn) {
    auto* tmpl = GameObject::CreateTemplate("Crate");
    tmpl->AddComponent<BoxCollider>();
    auto* rb = tmpl->AddComponent<Rigidbody>();
    rb->SetMass(7);
    rb->SetUseGravity(false);
    // The settings are made on the template before this copy. Mass 7 and gravity off must both
    // arrive, and the second shows in the height staying at 3.
    auto* copy = Object::Instantiate(tmpl, Vector3(0, 3, 0), Quaternion::identity);
    auto* crb = copy->GetComponent<Rigidbody>();
    ASSERT_NE(crb, nullptr);
    EXPECT_FLOAT_EQ(crb->mass(), 7);
    crb->SetVelocity({1, 0, 0});
    Step(50);
    // 1 m/s for 50 steps of 0.02 s is 1 m.
    EXPECT_NEAR(copy->transform()->position().x, 1.0f, 0.01f);
    EXPECT_NEAR(copy->transform()->position().y, 3.0f, 1e-4f);
    EXPECT_NEAR(tmpl->transform()->position().x, 0.0f, 1e-6f) << "the template is not simulated";
}

TEST_F(RigidbodyTest, KinematicMoveRotationTurnsOnTheNextStep) {
    auto* go = Box("Door", {0, 0, 0});
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    Step();
    // Stores a target for the next step and leaves the transform alone until then, which the check
    // before Step confirms.
    rb->MoveRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(go->transform()->rotation() == Quaternion::identity) << "not before the step";
    Step();
    EXPECT_LT(Quaternion::Angle(go->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
}

TEST_F(RigidbodyTest, CenterOfMassFollowsTheColliders) {
    auto* go = GameObject::Create("Hammer");
    go->AddComponent<BoxCollider>()->SetCenter({0, 1, 0});
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    // Asked for before any step, so the value must already take in the collider's offset of 1 m.
    // The object stands unturned at the origin, so the local and world centres are equal.
    EXPECT_TRUE(rb->centerOfMass() == Vector3(0, 1, 0)) << rb->centerOfMass().ToString();
    EXPECT_TRUE(rb->worldCenterOfMass() == Vector3(0, 1, 0));
    // A push through the centre of mass does not turn the body.
    rb->AddForceAtPosition({1, 0, 0}, {0, 1, 0}, ForceMode::Impulse);
    Step(10);
    EXPECT_NEAR(rb->angularVelocity().magnitude(), 0.0f, 1e-4f);
    // Impulse 1 on the default mass of 1 gives 1 m/s, and ten steps are 0.2 s, hence 0.2 m.
    EXPECT_NEAR(go->transform()->position().x, 0.2f, 1e-3f);
    // A value set by hand replaces the one derived from the collider, which stays at (0, 1, 0).
    rb->SetCenterOfMass({0, 0, 0});
    EXPECT_TRUE(rb->centerOfMass() == Vector3::zero);
}

TEST_F(RigidbodyTest, CapsuleAxes) {
    struct Case {
        int direction;
        Vector3 probe; // a ray down onto the capsule from 10 m above this point
        bool hits;
    };
    // Radius 0.25, height 2 along the axis: a probe 0.8 m out along the axis only hits a capsule lying that way.
    const Case cases[] = {{0, {0.8f, 0, 0}, true},
                          {0, {0, 0, 0.8f}, false},
                          {2, {0, 0, 0.8f}, true},
                          {2, {0.8f, 0, 0}, false},
                          {1, {0.8f, 0, 0}, false}};
    for (const Case& c : cases) {
        // Leaves one capsule in the world for each row, so an earlier one cannot catch the ray.
        World::Reset();
        auto* go = GameObject::Create("Capsule");
        auto* cap = go->AddComponent<CapsuleCollider>();
        cap->SetRadius(0.25f);
        cap->SetHeight(2);
        cap->SetDirection(c.direction);
        // Directions 0, 1 and 2 are the x, y and z axes. A lying capsule reaches 1 m from its
        // centre along its axis, so a probe at 0.8 meets it; across the axis it reaches 0.25 and
        // the probe misses.
        EXPECT_EQ(Physics::Raycast(c.probe + Vector3(0, 10, 0), Vector3::down), c.hits)
            << "direction " << c.direction << " probe " << c.probe.ToString();
    }
}

TEST_F(RigidbodyTest, RemovingAndResizingPartsOfABody) {
    Floor();
    auto* root = GameObject::Create("Cart");
    root->transform()->SetPosition({0, 1, 0});
    root->AddComponent<Rigidbody>();
    auto* a = Ball("A", {-1, 1, 0}, 0.3f);
    a->transform()->SetParent(root->transform());
    auto* b = Ball("B", {1, 1, 0}, 0.3f);
    b->transform()->SetParent(root->transform());
    Step(60);
    // Removes the collider and keeps the object A; the rays below are cast without a step in
    // between, so the queries must notice the removal themselves.
    Object::DestroyImmediate(a->GetComponent<SphereCollider>());
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject(), b);
    // The ray ends at y = 5 - 4.5 = 0.5. That is above the floor, so the floor cannot be hit, yet
    // below 0.6, where the top of A's ball was.
    EXPECT_FALSE(Physics::Raycast({-1, 5, 0}, {0, -1, 0}, hit, 4.5f)) << "A's collider is gone";
    b->GetComponent<SphereCollider>()->SetRadius(0.6f);
    // The larger ball now reaches below the floor's surface, so without the ignored pair the floor
    // would push it up. B was also the cart's last support, and 60 steps of free fall are about 7
    // m, far past the -1 checked below.
    Physics::IgnoreCollision(b->GetComponent<Collider>(), GameObject::Find("Floor")->GetComponent<Collider>());
    Step(60);
    EXPECT_LT(b->transform()->position().y, -1.0f) << "B now falls through the floor it ignores";
}

} // namespace
} // namespace vqtest
