// A body of one collider collides with that collider's own shape; offset or
// joined by more colliders it becomes a compound. Either way contacts,
// triggers, queries and the layer filter must stay right, and contacts are
// gathered only while someone listens.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <btBulletDynamicsCommon.h>
#include <functional>

#include "PhysicsTest.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace vqtest {
namespace {

using namespace engine;

// Bit 8 in a layer mask. The crate and its added part sit on this layer, so one mask or one
// ignored layer pair takes out the whole body and leaves the floor.
constexpr int kBodyLayer = 8;

// Asks both the record's own flag and the shape Bullet really holds, so a flag that disagrees with
// the shape reads as not single. A body without a record also gives false.
bool FormIsSingle(Rigidbody* rb) {
    detail::BodyRec* rec = detail::PhysicsWorld::Get().RecOf(rb);
    return rec && rec->single && !rec->body->getCollisionShape()->isCompound();
}

// One way of altering the resting crate. The test runs change, undo and change again on the same
// crate, so both functions must work when repeated and undo must leave nothing behind.
struct FormCase {
    const char* name;
    bool compound;                           // the form after the change
    std::function<void(GameObject*)> change; // on the resting crate
    std::function<void(GameObject*)> undo;   // back to one collider at the centre of mass
    Vector3 probe;                           // a point on the changed collider, from the crate
    std::vector<std::string> began;          // the crate's contacts that begin with the change
    std::vector<std::string> ended;          // and end with the undo
};

// gtest appends this to the test's name, so each case name must be unique and made of letters,
// digits or underscores.
std::string CaseName(const ::testing::TestParamInfo<FormCase>& info) { return info.param.name; }

// A 1 m crate resting on the floor inside a static trigger zone, both heard.
class ShapeForm : public PhysicsTest, public ::testing::WithParamInterface<FormCase> {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        floor = Floor();
        // Spans x and z from -2 to 2 and y from -0.5 to 1.5, so the crate stays inside it even
        // when widened or joined by a part 1 m away.
        zone = Box("Zone", {0, 0.5f, 0}, {4, 2, 4});
        zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
        zoneLog = zone->AddComponent<Recorder>();
        crate = Box("Crate", {0, 0.5f, 0});
        crate->SetLayer(kBodyLayer);
        rb = crate->AddComponent<Rigidbody>();
        crateLog = crate->AddComponent<Recorder>();
        // Lets the crate settle and its first contacts begin. The Enter events of that time are
        // cleared below, so any Enter a test sees later comes from its own change.
        Step(30);
        ASSERT_TRUE(FormIsSingle(rb));
        crateLog->events.clear();
        zoneLog->events.clear();
    }

    // Matches part of the event text and keeps the order heard: "Enter" finds both
    // OnCollisionEnter and OnTriggerEnter, whichever collider they name.
    static std::vector<std::string> Containing(const Recorder* log, const std::string& part) {
        std::vector<std::string> out;
        for (const auto& e : log->events)
            if (e.find(part) != std::string::npos) out.push_back(e);
        return out;
    }

    // The crate's own contact and trigger went on without a break over the
    // last steps; only a collider that came or went began or ended any.
    void ExpectContactsKept(int steps, const std::vector<std::string>& began, const std::vector<std::string>& ended) {
        // Compares whole lists, so the order counts too: the collision is expected before the
        // trigger.
        EXPECT_EQ(Containing(crateLog, "Enter"), began);
        EXPECT_EQ(Containing(crateLog, "Exit"), ended);
        // At least one per step, not exactly one, because a joined collider may add Stay events of
        // its own.
        EXPECT_GE(crateLog->Count("OnCollisionStay"), steps);
        EXPECT_GE(crateLog->Count("OnTriggerStay"), steps);
        // The zone must hear as many trigger events as the crate does, so neither side of a pair
        // is told alone.
        EXPECT_EQ(zoneLog->Count("OnTriggerEnter"), static_cast<int>(Containing(crateLog, "OnTriggerEnter").size()));
        EXPECT_EQ(zoneLog->Count("OnTriggerExit"), static_cast<int>(Containing(crateLog, "OnTriggerExit").size()));
        EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f) << "still resting";
        // Empties both logs so that the next phase counts only its own steps.
        crateLog->events.clear();
        zoneLog->events.clear();
    }

    // A ray from above lands on the crate's collider there; with the crate's
    // layer masked out it lands on the floor.
    void ExpectQueriesSee(const Vector3& offset) {
        // Starts 5 m above the crate's centre, at about y = 5.5. The crate's top is at 0.5 + 0.5 =
        // 1, which is where the first ray must land.
        const Vector3 from = crate->transform()->position() + offset + Vector3(0, 5, 0);
        RaycastHit hit;
        // Without this the ray would stop at the zone, whose top at y = 1.5 lies above the
        // crate's.
        const auto solids = QueryTriggerInteraction::Ignore;
        ASSERT_TRUE(Physics::Raycast(from, Vector3::down, hit, 20.0f, Physics::kDefaultRaycastLayers, solids));
        EXPECT_EQ(hit.collider->attachedRigidbody(), rb);
        EXPECT_NEAR(hit.point.y, 1.0f, 0.01f);
        ASSERT_TRUE(Physics::Raycast(from, Vector3::down, hit, 20.0f, ~(1 << kBodyLayer), solids));
        EXPECT_EQ(hit.collider->gameObject(), floor);
        // Triggers are not left out here, so the zone counts. The sphere reaches down to y = 0.4
        // and misses the floor, and each probe point lies in just one of the crate's colliders.
        auto near = Physics::OverlapSphere(crate->transform()->position() + offset, 0.1f);
        ASSERT_EQ(near.size(), 2u) << "the crate's collider and the zone";
    }

    GameObject* floor = nullptr;
    GameObject* zone = nullptr;
    GameObject* crate = nullptr;
    Rigidbody* rb = nullptr;
    Recorder* crateLog = nullptr;
    Recorder* zoneLog = nullptr;
};

// Goes to the changed form and back with the contact running, then changes once more to try the
// layer filter. Five steps are taken each time because ExpectContactsKept wants a Stay for every
// step.
TEST_P(ShapeForm, SwitchesFormAndKeepsContactsTriggersAndQueries) {
    const FormCase& c = GetParam();
    c.change(crate);
    Step(5);
    EXPECT_EQ(FormIsSingle(rb), !c.compound);
    ExpectContactsKept(5, c.began, {});
    ExpectQueriesSee(c.probe);

    c.undo(crate);
    Step(5);
    EXPECT_TRUE(FormIsSingle(rb));
    ExpectContactsKept(5, {}, c.ended);
    ExpectQueriesSee(Vector3::zero);

    // The layer filter holds in either form: the crate falls through.
    c.change(crate);
    // Follows the change with no step between, so a part that has just joined never gets to touch
    // the floor. That is why a single OnCollisionExit is expected below, in the joined case too.
    Physics::IgnoreLayerCollision(kBodyLayer, 0);
    Step(20);
    EXPECT_LT(crate->transform()->position().y, 0.0f);
    EXPECT_EQ(crateLog->Named("OnCollisionExit"), (std::vector<std::string>{"OnCollisionExit Floor"}));
    // The ignored pair is set through Physics and not on the crate, so it is switched back here.
    // The checks above do not return from the test when they fail, so this line is still reached.
    Physics::IgnoreLayerCollision(kBodyLayer, 0, false);
}

INSTANTIATE_TEST_SUITE_P(
    All, ShapeForm,
    ::testing::Values(FormCase{"ResizedStaysSingle",
                               false,
                               [](GameObject* go) {
                                   // Half the new width is 0.8 m, so the probe at x = 0.7 hits the
                                   // box only if the new size reached the physics; the old box
                                   // ended at 0.5.
                                   go->GetComponent<BoxCollider>()->SetSize({1.6f, 1, 1.6f});
                               },
                               [](GameObject* go) {
                                   go->GetComponent<BoxCollider>()->SetSize({1, 1, 1});
                               },
                               {0.7f, 0, 0},
                               {},
                               {}},
                      FormCase{"CentreMovedStaysSingle",
                               false,
                               [](GameObject* go) {
                                   // The box now spans x from -0.2 to 0.8, which takes in the
                                   // probe at 0.7. No centre of mass is set by hand, and the body
                                   // is expected to stay single, unlike in the next case.
                                   go->GetComponent<BoxCollider>()->SetCenter({0.3f, 0, 0});
                               },
                               [](GameObject* go) {
                                   go->GetComponent<BoxCollider>()->SetCenter({0, 0, 0});
                               },
                               {0.7f, 0, 0},
                               {},
                               {}},
                      FormCase{"OffsetFromTheCentreOfMass",
                               true,
                               [](GameObject* go) {
                                   // Moves the centre of mass and leaves the box where it was. The
                                   // collider is then off the body's origin, which takes a
                                   // compound, while queries must still find the box at the
                                   // crate's position.
                                   go->GetComponent<Rigidbody>()->SetCenterOfMass({0.1f, -0.2f, 0});
                               },
                               [](GameObject* go) { go->GetComponent<Rigidbody>()->ResetCenterOfMass(); },
                               {0, 0, 0},
                               {},
                               {}},
                      FormCase{
                          "JoinedByAChildCollider",
                          true,
                          [](GameObject* go) {
                              auto* part = GameObject::Create("Part");
                              part->transform()->SetParent(go->transform());
                              part->transform()->SetLocalPosition({0, 0, 1});
                              // The part needs the crate's layer: otherwise the masked ray would
                              // land on it, and it would hold the crate up when the layer pair is
                              // ignored.
                              part->SetLayer(kBodyLayer);
                              part->AddComponent<BoxCollider>();
                          },
                          [](GameObject* go) { Object::DestroyImmediate(go->transform()->Find("Part")->gameObject()); },
                          {0, 0, 1},
                          {"OnCollisionEnter Floor", "OnTriggerEnter Zone"},
                          {"OnCollisionExit Floor", "OnTriggerExit Zone"}}),
    CaseName);

class ShapeFormTest : public PhysicsTest {};

TEST_F(ShapeFormTest, ChildColliderTakenOutOfItsBodyStaysBehind) {
    auto* body = Box("Body", {0, 0, 0});
    auto* rb = body->AddComponent<Rigidbody>();
    // No gravity and no floor, so the body moves only by the velocity given after the part has
    // left.
    rb->SetUseGravity(false);
    auto* part = Box("Part", {0, 0, 2});
    part->transform()->SetParent(body->transform());
    Step();
    EXPECT_FALSE(FormIsSingle(rb));
    // Reparenting alone must take the collider out of the compound; nothing is destroyed or added.
    part->transform()->SetParent(nullptr);
    rb->SetVelocity({0, 5, 0});
    Step(20);
    EXPECT_TRUE(FormIsSingle(rb)) << "one collider again";
    EXPECT_GT(body->transform()->position().y, 1.5f);
    EXPECT_NEAR(part->transform()->position().y, 0.0f, 1e-4f) << "the part no longer rides with the body";
    RaycastHit hit;
    // Looks down at z = 2, clear of the body, and must meet the top of the part at y = 0.5, where
    // it was left.
    ASSERT_TRUE(Physics::Raycast({0, 5, 2}, Vector3::down, hit, 10.0f));
    EXPECT_EQ(hit.collider->gameObject(), part);
    EXPECT_NEAR(hit.point.y, 0.5f, 0.01f);
}

class ListenerTest : public PhysicsTest {};

// Listeners come and go while contacts last. A late one must get Stay and later Exit but no
// made-up Enter, and the bodies must behave the same with nobody listening.
TEST_F(ListenerTest, ListenerAddedToAndRemovedFromARunningScene) {
    auto* floor = Floor();
    auto* ball = Ball("Ball", {0, 0.5f, 0});
    ball->AddComponent<Rigidbody>();
    Step(30); // resting, and nobody listening

    auto* first = ball->AddComponent<Recorder>();
    Step();
    EXPECT_EQ(first->events, (std::vector<std::string>{"OnCollisionStay Floor"}))
        << "the contact began before anyone listened: it goes on";
    Object::DestroyImmediate(first);
    Step(3); // nobody listens again

    auto* floorLog = floor->AddComponent<Recorder>();
    Step();
    EXPECT_EQ(floorLog->events, (std::vector<std::string>{"OnCollisionStay Ball"}));
    // Falls 1 m to the floor, 3 m away from the resting ball, so the only new contact the floor
    // hears is this one.
    auto* dropped = Ball("Dropped", {3, 1.5f, 0});
    dropped->AddComponent<Rigidbody>();
    Step(40);
    EXPECT_EQ(floorLog->Count("OnCollisionEnter"), 1);
    EXPECT_EQ(floorLog->Named("OnCollisionEnter"), (std::vector<std::string>{"OnCollisionEnter Dropped"}));
    ASSERT_FALSE(floorLog->lastCollision.contacts.empty());

    auto* second = ball->AddComponent<Recorder>();
    // Lifts the ball clear of the floor in one go, so the next step ends the contact.
    ball->GetComponent<Rigidbody>()->SetPosition({0, 5, 0});
    Step();
    EXPECT_EQ(second->events, (std::vector<std::string>{"OnCollisionExit Floor"}))
        << "a listener that came in while the contact lasted hears it end";
    EXPECT_EQ(floorLog->Count("OnCollisionExit"), 1);
    Object::DestroyImmediate(floorLog);
    Object::DestroyImmediate(second);
    Step(60); // the ball falls back with nobody listening
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
}

// The probe is inside the zone for three steps before anyone listens, so the log must open with
// Stay and hold one event for each of the two steps heard.
TEST_F(ListenerTest, TriggerHeardOnlyOnceSomeoneListens) {
    auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* probe = Ball("Probe", {0, 0, 0});
    probe->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Step(3);
    auto* log = zone->AddComponent<Recorder>();
    Step(2);
    EXPECT_EQ(log->events, (std::vector<std::string>{"OnTriggerStay Probe", "OnTriggerStay Probe"}));
    probe->GetComponent<Rigidbody>()->MovePosition({5, 0, 0});
    Step();
    EXPECT_EQ(log->Named("OnTriggerExit"), (std::vector<std::string>{"OnTriggerExit Probe"}));
}

// Only the address of this function and the next matters: the test that installs them takes no
// physics step.
bool ForeignPair(const btCollisionShape*, const btCollisionShape*) { return true; }
bool ForeignContact(btManifoldPoint&, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*, int,
                    int) {
    return false;
}

TEST_F(ListenerTest, GlobalCallbacksRestoredWhenTheWorldGoes) {
    // Ends any physics world still alive, so that the callbacks set next are the ones a new world
    // finds and must give back.
    World::Reset();
    gCompoundChildShapePairCallback = &ForeignPair;
    gCompoundCompoundChildShapePairCallback = &ForeignPair;
    gContactAddedCallback = &ForeignContact;
    Floor(); // makes the physics world
    EXPECT_NE(gCompoundChildShapePairCallback, &ForeignPair);
    EXPECT_NE(gContactAddedCallback, &ForeignContact);
    World::Reset();
    EXPECT_EQ(gCompoundChildShapePairCallback, &ForeignPair);
    EXPECT_EQ(gCompoundCompoundChildShapePairCallback, &ForeignPair);
    EXPECT_EQ(gContactAddedCallback, &ForeignContact);
    // These globals belong to the whole process and would otherwise reach the worlds of later
    // tests.
    gCompoundChildShapePairCallback = nullptr;
    gCompoundCompoundChildShapePairCallback = nullptr;
    gContactAddedCallback = nullptr;
}

// Another Bullet world in the process (a tool's) meets the engine's callbacks
// while the engine's world lives; its shapes carry pointers of their own.
TEST_F(ListenerTest, AnotherBulletWorldIsLeftAlone) {
    Floor();
    Step();
    // Declared in order of dependence: locals are destroyed in reverse, so the world goes before
    // the solver, broadphase, dispatcher and configuration it points to.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -10, 0));
    // The shapes' user pointers lead to a plain int, so an engine callback that took them for its
    // own data would read the wrong type.
    int foreignData = 0;
    btBoxShape groundShape(btVector3(10, 0.5f, 10)), partShape(btVector3(0.5f, 0.5f, 0.5f));
    groundShape.setUserPointer(&foreignData);
    partShape.setUserPointer(&foreignData);
    // A compound makes Bullet ask the global child pair callback, even for a single child.
    btCompoundShape compound;
    compound.addChildShape(btTransform::getIdentity(), &partShape);
    btCollisionObject ground;
    ground.setCollisionShape(&groundShape);
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addCollisionObject(&ground);
    btVector3 inertia;
    compound.calculateLocalInertia(1, inertia);
    btRigidBody body(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &compound, inertia));
    body.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 2, 0)));
    // Bullet calls the global contact-added callback only for objects with this flag, so without
    // it that callback would go untried.
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    world.addRigidBody(&body);
    // Zero substeps makes each call advance by exactly the time given. In these 2 s the box falls
    // 1.5 m, which takes about 0.55 s at 10 m/s², and comes to rest.
    for (int i = 0; i < 120; ++i) world.stepSimulation(1.0f / 60, 0, 1.0f / 60);
    EXPECT_NEAR(body.getWorldTransform().getOrigin().y(), 0.5f, 0.05f);
    // Body and ground are destroyed before the world, which would otherwise still hold pointers to
    // them when it is torn down.
    world.removeRigidBody(&body);
    world.removeCollisionObject(&ground);
}

} // namespace
} // namespace vqtest
