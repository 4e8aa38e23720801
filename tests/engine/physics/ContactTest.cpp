/*
 * Checks which contact and trigger callbacks reach which objects, in what order, and what ends a
 * contact. The tests put a Recorder on one or both sides, change the scene, run fixed steps and
 * compare the recorded strings. Callbacks are delivered during a fixed step, so a change shows in
 * the recorders only after a following Step. The trigger tests share a static zone and a kinematic
 * probe that starts outside it, while the collision tests build their own scenes.
 */
#include <functional>

#include "PhysicsTest.h"
#include "engine/core/Debug.h"
#include "engine/core/LayerMask.h"

namespace vqtest {
namespace {

using namespace engine;

// Adds nothing to the base fixture; it names the suite and is the parent of TriggerTest.
class ContactTest : public PhysicsTest {};

// A kinematic probe sphere with a recorder, moved into and out of a static trigger box.
class TriggerTest : public ContactTest {
protected:
    void SetUp() override {
        ContactTest::SetUp();
        zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
        zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
        zoneLog = zone->AddComponent<Recorder>();
        probe = Ball("Probe", {-5, 0, 0}, 0.25f);
        probe->AddComponent<Rigidbody>()->SetIsKinematic(true);
        probeLog = probe->AddComponent<Recorder>();
        // The probe's sphere ends at x -4.75 and the zone begins at x -1, so this first step
        // leaves both logs empty.
        Step();
    }
    // Includes the step that reports the change, so the enter or exit is already recorded on
    // return.
    void MoveProbe(const Vector3& to) {
        probe->transform()->SetPosition(to);
        Step();
    }
    // Plain pointers into the world: once a test destroys the probe, neither probe nor probeLog
    // may be used.
    GameObject* zone = nullptr;
    GameObject* probe = nullptr;
    Recorder* zoneLog = nullptr;
    Recorder* probeLog = nullptr;
};

TEST_F(TriggerTest, EnterStayExitInOrderOnBothSides) {
    // The move's own step gives the enter, the next two steps a stay each, the move out the exit,
    // and the last step adds nothing.
    MoveProbe({0, 0, 0});
    Step(2);
    MoveProbe({5, 0, 0});
    Step();
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"OnTriggerEnter Probe", "OnTriggerStay Probe",
                                                         "OnTriggerStay Probe", "OnTriggerExit Probe"}));
    EXPECT_EQ(probeLog->events, (std::vector<std::string>{"OnTriggerEnter Zone", "OnTriggerStay Zone",
                                                          "OnTriggerStay Zone", "OnTriggerExit Zone"}));
}

TEST_F(TriggerTest, StayFiresEveryFixedStep) {
    MoveProbe({0, 0, 0});
    // One frame of 0.1 s runs five fixed steps.
    Application::RunFrame(0.1f);
    // MoveProbe has already used up the enter, so all five steps of the long frame count as stays.
    EXPECT_EQ(zoneLog->Count("OnTriggerStay"), 5);
}

TEST_F(TriggerTest, DisablingEitherSideExits) {
    MoveProbe({0, 0, 0});
    // The probe does not move, so only the disabled collider can end the contact.
    probe->GetComponent<SphereCollider>()->SetEnabled(false);
    Step();
    EXPECT_EQ(zoneLog->Named("OnTriggerExit"), (std::vector<std::string>{"OnTriggerExit Probe"}));
    EXPECT_EQ(probeLog->Named("OnTriggerExit"), (std::vector<std::string>{"OnTriggerExit Zone"}))
        << "the disabled collider's object is told too";
    Step(3);
    // Covers the whole test so far: the enter was followed directly by the exit, and the three
    // idle steps added nothing.
    EXPECT_EQ(zoneLog->Count("OnTriggerStay"), 0);
    probe->GetComponent<SphereCollider>()->SetEnabled(true);
    Step();
    // Counts add up over the test: one enter from the move, one from enabling the collider while
    // it is still inside.
    EXPECT_EQ(zoneLog->Count("OnTriggerEnter"), 2);

    // Now the other side goes, with the probe's collider still enabled; the probe hears its second
    // exit.
    zone->GetComponent<BoxCollider>()->SetEnabled(false);
    Step();
    EXPECT_EQ(probeLog->Count("OnTriggerExit"), 2);
}

TEST_F(TriggerTest, DestroyedOrDeactivatedObjectsExit) {
    MoveProbe({0, 0, 0});
    probe->SetActive(false);
    Step();
    EXPECT_EQ(zoneLog->Named("OnTriggerExit"), (std::vector<std::string>{"OnTriggerExit Probe"}));
    EXPECT_EQ(probeLog->Count("OnTriggerExit"), 0) << "an inactive object hears nothing";

    // Waking up inside the zone counts as a new enter, which also sets up the contact that the
    // destruction then ends.
    probe->SetActive(true);
    Step();
    EXPECT_EQ(zoneLog->Count("OnTriggerEnter"), 2);
    Object::Destroy(probe);
    Step(); // destroyed at the end of this frame
    Step(); // the exit comes with the next step; the other side is gone by then
    // The first entry is from the deactivation. The second reads "<gone>" because Recorder::Add
    // writes that when it is given no collider.
    EXPECT_EQ(zoneLog->Named("OnTriggerExit"),
              (std::vector<std::string>{"OnTriggerExit Probe", "OnTriggerExit <gone>"}));
}

TEST_F(TriggerTest, SwitchingTheTriggerFlagEndsOneKindAndStartsTheOther) {
    // A dynamic ball floats inside the zone; the zone stops and starts being a trigger.
    auto* ball = Ball("Ball", {0, 0, 0}, 0.25f);
    // Without gravity the ball does not fall out of the zone, so the flag alone decides which kind
    // of contact there is.
    ball->AddComponent<Rigidbody>()->SetUseGravity(false);
    Step();
    auto* box = zone->GetComponent<BoxCollider>();
    box->SetIsTrigger(false);
    Step();
    box->SetIsTrigger(true);
    Step();
    // One step per change: the first gives a trigger enter, the second ends that before the
    // collision enters, the third does the reverse. No stays appear, as no kind of contact lasts
    // for two steps.
    EXPECT_EQ(zoneLog->events,
              (std::vector<std::string>{"OnTriggerEnter Ball", "OnTriggerExit Ball", "OnCollisionEnter Ball",
                                        "OnCollisionExit Ball", "OnTriggerEnter Ball"}));
}

TEST_F(TriggerTest, TriggerOnAKinematicBodyDetectsStaticColliders) {
    // The probe itself is the trigger here; the wall is a plain static box.
    probe->GetComponent<SphereCollider>()->SetIsTrigger(true);
    // The wall spans z 4.5 to 5.5 and the zone ends at z 1, so the probe can meet only the wall
    // there.
    auto* wall = Box("Wall", {0, 0, 5});
    auto* wallLog = wall->AddComponent<Recorder>();
    MoveProbe({0, 0, 5});
    EXPECT_EQ(probeLog->Named("OnTriggerEnter"), (std::vector<std::string>{"OnTriggerEnter Wall"}));
    EXPECT_EQ(wallLog->Named("OnTriggerEnter"), (std::vector<std::string>{"OnTriggerEnter Probe"}));
}

TEST_F(TriggerTest, StaticCollidersAloneNeverMeet) {
    // Neither box has a Rigidbody, and the small one lies wholly inside the zone, so a missing
    // overlap cannot be why the log stays empty.
    auto* other = Box("Static", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    auto* log = other->AddComponent<Recorder>();
    Step(3);
    EXPECT_TRUE(log->events.empty()) << "a static collider inside a static trigger is not reported";
}

TEST_F(TriggerTest, CallbacksReachTheBodyObjectOfAChildCollider) {
    // The probe's collider moves to a child; the recorder stays on the body's object.
    auto* child = Ball("ProbeChild", {-5, 0, 0}, 0.25f);
    child->transform()->SetParent(probe->transform());
    auto* childLog = child->AddComponent<Recorder>();
    // Removed at once rather than at the end of the frame, so that only the child's collider can
    // enter the zone during the move.
    Object::DestroyImmediate(probe->GetComponent<SphereCollider>());
    MoveProbe({0, 0, 0});
    EXPECT_EQ(probeLog->Named("OnTriggerEnter"), (std::vector<std::string>{"OnTriggerEnter Zone"}));
    EXPECT_EQ(childLog->Named("OnTriggerEnter"), (std::vector<std::string>{"OnTriggerEnter Zone"}));
    // The zone is told of the collider that entered, so it names the child and not the object that
    // holds the body.
    EXPECT_EQ(zoneLog->Named("OnTriggerEnter"), (std::vector<std::string>{"OnTriggerEnter ProbeChild"}));
}

TEST_F(TriggerTest, DisabledBehavioursAreStillTold) {
    // Disabling the recorder does not stop contact callbacks, unlike the mouse callbacks, which a
    // disabled behaviour does not get.
    zoneLog->SetEnabled(false);
    MoveProbe({0, 0, 0});
    EXPECT_EQ(zoneLog->Count("OnTriggerEnter"), 1);
}

TEST_F(ContactTest, CollisionEnterStayExitWithTheOtherCollider) {
    auto* floor = Floor();
    auto* floorLog = floor->AddComponent<Recorder>();
    auto* ball = Ball("Ball", {0, 1, 0});
    auto* rb = ball->AddComponent<Rigidbody>();
    auto* ballLog = ball->AddComponent<Recorder>();
    // The ball has 0.5 m to fall, about 0.32 s or 16 steps of 0.02 s, which leaves over 20 steps
    // for stays.
    Step(40);
    ASSERT_EQ(ballLog->Named("OnCollisionEnter"), (std::vector<std::string>{"OnCollisionEnter Floor"}));
    EXPECT_EQ(floorLog->Named("OnCollisionEnter"), (std::vector<std::string>{"OnCollisionEnter Ball"}));
    EXPECT_GT(ballLog->Count("OnCollisionStay"), 5);
    EXPECT_EQ(ballLog->events.front(), "OnCollisionEnter Floor") << "enter comes first";

    // Refers to the recorder's field, which each later enter or stay overwrites, so all reads come
    // before the next Step. After 40 steps it holds the data of a stay, not of the enter.
    const Collision& c = ballLog->lastCollision;
    // The floor has no Rigidbody, so the ball sees none; the floor in turn sees the ball's.
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.gameObject, floor);
    ASSERT_GT(c.contactCount(), 0);
    EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 0.02f);
    EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 1e-3f) << "from the floor towards the ball";
    EXPECT_EQ(c.GetContact(0).thisCollider, ball->GetComponent<Collider>());
    EXPECT_EQ(floorLog->lastCollision.rigidbody, rb);
    // The same contact seen from the other side has its normal reversed.
    EXPECT_NEAR(floorLog->lastCollision.GetContact(0).normal.y, -1.0f, 1e-3f);

    // With gravity off, 5 m/s for 10 steps lifts the ball about 1 m, so it cannot drop back and
    // enter again.
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 5, 0});
    Step(10);
    EXPECT_EQ(ballLog->Named("OnCollisionExit"), (std::vector<std::string>{"OnCollisionExit Floor"}));
    EXPECT_EQ(floorLog->Named("OnCollisionExit"), (std::vector<std::string>{"OnCollisionExit Ball"}));
}

TEST_F(ContactTest, CollisionExitsWhenEitherSideGoes) {
    // One way to end a resting contact. The change is applied between steps, and the exit is
    // expected within the three steps after it.
    struct Case {
        const char* what;
        std::function<void(GameObject* floor, GameObject* ball)> change;
        bool ballHears; // the ball's object is still there and active
    };
    const Case cases[] = {
        {"ball collider disabled", [](GameObject*, GameObject* b) { b->GetComponent<Collider>()->SetEnabled(false); },
         true},
        {"ball destroyed", [](GameObject*, GameObject* b) { Object::Destroy(b); }, false},
        {"ball deactivated", [](GameObject*, GameObject* b) { b->SetActive(false); }, false},
        {"ball's body removed",
         [](GameObject*, GameObject* b) { Object::DestroyImmediate(b->GetComponent<Rigidbody>()); }, true},
        {"floor collider disabled", [](GameObject* f, GameObject*) { f->GetComponent<Collider>()->SetEnabled(false); },
         true},
        {"floor destroyed", [](GameObject* f, GameObject*) { Object::DestroyImmediate(f); }, true},
    };
    for (const Case& c : cases) {
        // Each case disables or destroys something, so the next one needs an empty world.
        World::Reset();
        auto* floor = Floor();
        auto* floorLog = floor->AddComponent<Recorder>();
        // At the height of its own radius the ball touches the floor from the start, so five steps
        // are enough for the enter.
        auto* ball = Ball("Ball", {0, 0.5f, 0});
        ball->AddComponent<Rigidbody>();
        auto* ballLog = ball->AddComponent<Recorder>();
        // A Ref turns false once its object is destroyed, which tells the checks below whether the
        // raw pointer may still be used.
        Ref<Recorder> floorRef(floorLog), ballRef(ballLog);
        Step(5);
        ASSERT_EQ(ballLog->Count("OnCollisionEnter"), 1) << c.what;
        c.change(floor, ball);
        // A ball given to Object::Destroy lives until the end of the first step and its exit comes
        // with the second; the third would show a stray stay.
        Step(3);
        if (floorRef) {
            EXPECT_EQ(floorLog->Count("OnCollisionExit"), 1) << c.what;
            // rfind with position 0 matches only at the start of the string, so this asks whether
            // the last event is an exit.
            EXPECT_EQ(floorLog->events.back().rfind("OnCollisionExit", 0), 0u) << c.what << ": no stay after the exit";
        }
        // A deactivated ball still has a live recorder, so the Ref alone is not enough to expect
        // an exit there.
        if (ballRef && c.ballHears) {
            EXPECT_EQ(ballLog->Count("OnCollisionExit"), 1) << c.what;
        }
    }
}

TEST_F(ContactTest, EnterCarriesTheImpactVelocity) {
    Floor();
    auto* ball = Ball("Ball", {0, 2.5f, 0});
    ball->AddComponent<Rigidbody>();
    auto* log = ball->AddComponent<Recorder>();
    // Stops at the first enter, before a stay can overwrite lastCollision. The 2 m fall takes
    // about 0.64 s or 32 steps, so the limit of 60 only ends a run without contact.
    for (int i = 0; i < 60 && log->Count("OnCollisionEnter") == 0; ++i) Step();
    ASSERT_EQ(log->Count("OnCollisionEnter"), 1);
    // Falling 2 m: about 6.3 m/s; the floor's velocity minus the ball's points up.
    EXPECT_NEAR(log->lastCollision.relativeVelocity.y, 6.3f, 0.4f);
}

TEST_F(ContactTest, KinematicAgainstStaticMakesNoCollision) {
    auto* wall = Box("Wall", {0, 0, 0});
    auto* log = wall->AddComponent<Recorder>();
    // Spans x 0 to 1 and so overlaps the wall by half a metre; the lack of events is not for want
    // of touching.
    auto* kin = Box("Kin", {0.5f, 0, 0});
    kin->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Step(3);
    EXPECT_TRUE(log->events.empty());
}

TEST_F(ContactTest, IgnoredCollidersPassThroughEachOther) {
    auto* floor = Floor();
    auto* a = Ball("A", {0, 2, 0});
    a->AddComponent<Rigidbody>();
    auto* b = Ball("B", {3, 2, 0});
    b->AddComponent<Rigidbody>();
    // Applies to this pair of colliders only. B, dropped from the same height, shows that the
    // floor still stops others.
    Physics::IgnoreCollision(a->GetComponent<Collider>(), floor->GetComponent<Collider>());
    EXPECT_TRUE(Physics::GetIgnoreCollision(a->GetComponent<Collider>(), floor->GetComponent<Collider>()));
    // In 2 s a free fall covers about 19.6 m, so A ends far below the -5 it is checked against.
    Step(100);
    EXPECT_LT(a->transform()->position().y, -5.0f) << "A fell through the floor";
    EXPECT_NEAR(b->transform()->position().y, 0.5f, 0.03f) << "B did not";
}

TEST_F(ContactTest, IgnoreCollisionEndsWhenAColliderIsDisabled) {
    auto* floor = Floor();
    auto* a = Ball("A", {0, 2, 0});
    Physics::IgnoreCollision(a->GetComponent<Collider>(), floor->GetComponent<Collider>());
    // Switching the collider off and on again is enough to drop the ignored pair; no step is run
    // between.
    a->GetComponent<Collider>()->SetEnabled(false);
    a->GetComponent<Collider>()->SetEnabled(true);
    EXPECT_FALSE(Physics::GetIgnoreCollision(a->GetComponent<Collider>(), floor->GetComponent<Collider>()));
}

TEST_F(ContactTest, LayerCollisionMatrix) {
    const int ghosts = LayerMask::NameToLayer("NoHumanoid");
    auto* floor = Floor();
    auto* ghost = Ball("Ghost", {0, 2, 0});
    ghost->SetLayer(ghosts);
    ghost->AddComponent<Rigidbody>();
    auto* log = floor->AddComponent<Recorder>();
    Physics::IgnoreLayerCollision(LayerMask::kDefault, ghosts);
    // Asks with the layers in the opposite order, as the setting holds for the pair both ways.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(ghosts, LayerMask::kDefault));
    Step(60);
    EXPECT_LT(ghost->transform()->position().y, -1.0f);
    EXPECT_TRUE(log->events.empty());

    Physics::IgnoreLayerCollision(LayerMask::kDefault, ghosts, false);
    ghost->transform()->SetPosition({0, 2, 0});
    // The first fall built up about 12 m/s. Clearing it lets the second drop start from rest, as
    // the first did.
    ghost->GetComponent<Rigidbody>()->SetVelocity(Vector3::zero);
    Step(60);
    EXPECT_NEAR(ghost->transform()->position().y, 0.5f, 0.03f);
}

TEST_F(ContactTest, LayerOfOneChildColliderOfABody) {
    // One body, two colliders on different layers: only one of them meets the floor.
    const int ghosts = 12;
    Physics::IgnoreLayerCollision(LayerMask::kDefault, ghosts);
    Floor();
    auto* body = GameObject::Create("Body");
    body->transform()->SetPosition({0, 2, 0});
    // The body's object has no collider of its own; the two child balls give it its shape.
    body->AddComponent<Rigidbody>();
    auto* low = Ball("Low", {0, 1, 0}, 0.25f); // passes through the floor
    // Only this child changes layer; the body's object and the other ball keep theirs.
    low->SetLayer(ghosts);
    low->transform()->SetParent(body->transform());
    auto* high = Ball("High", {2, 2, 0}, 0.25f); // lands on it
    high->transform()->SetParent(body->transform());
    // The body comes to rest on the high ball, whose centre is then one radius, 0.25, above the
    // floor. The low ball can be below 0 only by passing through.
    Step(150);
    EXPECT_NEAR(high->transform()->position().y, 0.25f, 0.05f);
    EXPECT_LT(low->transform()->position().y, 0.0f);
}

TEST_F(ContactTest, BadLayersAreRefused) {
    LogCapture log;
    // 32 is the first number past the valid range.
    Physics::IgnoreLayerCollision(0, 32);
    EXPECT_TRUE(log.Contains(LogType::Error, "Layer numbers must be between 0 and 31"));
    Physics::IgnoreCollision(nullptr, nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "IgnoreCollision needs two colliders"));
}

// Order inside one fixed step: FixedUpdate, the simulation, then the callbacks.
class OrderProbe : public Recorder {
public:
    // Writes to the same list as the inherited callbacks, so the list shows their true order.
    void FixedUpdate() override { events.push_back("FixedUpdate"); }
};

TEST_F(ContactTest, CallbacksFollowFixedUpdate) {
    auto* zone = Box("Zone", {0, 0, 0});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* probe = Ball("Probe", {0, 0, 0});
    probe->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* log = probe->AddComponent<OrderProbe>();
    // The probe starts inside the zone, so the first step gives the enter and the second the stay,
    // each after that step's FixedUpdate.
    Step(2);
    EXPECT_EQ(log->events,
              (std::vector<std::string>{"FixedUpdate", "OnTriggerEnter Zone", "FixedUpdate", "OnTriggerStay Zone"}));
}

TEST_F(ContactTest, CollisionsOfAChildColliderReachTheBodyObject) {
    Floor();
    auto* body = GameObject::Create("Body");
    body->transform()->SetPosition({0, 1, 0});
    body->AddComponent<Rigidbody>();
    auto* bodyLog = body->AddComponent<Recorder>();
    auto* foot = Ball("Foot", {0, 1, 0}, 0.3f);
    foot->transform()->SetParent(body->transform());
    auto* footLog = foot->AddComponent<Recorder>();
    // The foot has 0.7 m to fall, about 19 steps, so the enter falls well within these 40.
    Step(40);
    EXPECT_EQ(bodyLog->Named("OnCollisionEnter"), (std::vector<std::string>{"OnCollisionEnter Floor"}));
    EXPECT_EQ(footLog->Named("OnCollisionEnter"), (std::vector<std::string>{"OnCollisionEnter Floor"}));
    ASSERT_GT(bodyLog->lastCollision.contactCount(), 0);
    // The body's own log names the child's collider, which is how a body with several colliders
    // can tell which one touched.
    EXPECT_EQ(bodyLog->lastCollision.GetContact(0).thisCollider, foot->GetComponent<Collider>());
}

} // namespace
} // namespace vqtest
