/*
 * Checks ray casts, sphere and capsule sweeps and overlap queries against a fixed row of colliders
 * on the x axis. SetUp lays out that row, a test adds what else it needs, queries through the
 * static Physics functions, and compares names, distances and points. At scale 1 a box is 1 unit
 * on a side and a ball has radius 0.5, so expected distances follow by hand: the box at x 5 begins
 * at x 4.5. Tests that move, rescale or relayer an object whose collider already exists call
 * Physics::SyncTransforms before the next query, and the tests with hull batches or edited
 * geometry call Step between changes.
 */
#include <algorithm>

#include "PhysicsTest.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/MeshCollider.h"

namespace vqtest {
namespace {

using namespace engine;

// Along +x from the origin: a box at x 5 on the default layer, a sphere at
// x 10 on layer 9, a trigger box at x 15, and a box at x 20 under a body.
class QueryTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // The positions in this row are built into the distances and name lists of the tests
        // below. The 4 unit gaps between surfaces, such as 5.5 to 9.5, leave room for start points
        // like x 12 and x 16 and for reach limits like 7.
        Box("Near", {5, 0, 0});
        Ball("Magnify", {10, 0, 0})->SetLayer(9);
        Box("Zone", {15, 0, 0})->GetComponent<BoxCollider>()->SetIsTrigger(true);
        auto* body = GameObject::Create("Body");
        body->transform()->SetPosition({20, 0, 0});
        auto* rb = body->AddComponent<Rigidbody>();
        // The body sits at the same place as its box child and is kinematic, so gravity does not
        // pull Part out of the row when a test steps the world.
        rb->SetIsKinematic(true);
        auto* part = Box("Part", {20, 0, 0});
        part->transform()->SetParent(body->transform());
    }

    // Keeps the order of the hits and any duplicates, so comparing the result with a list checks
    // order and count as well as membership. Each hit must have a collider, since it is
    // dereferenced here.
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.collider->gameObject()->name);
        return out;
    }
    static std::vector<std::string> Names(const std::vector<Collider*>& cols) {
        std::vector<std::string> out;
        for (auto* c : cols) out.push_back(c->gameObject()->name);
        return out;
    }
};

TEST_F(QueryTest, RaycastReportsTheFirstHit) {
    RaycastHit hit;
    // The ray starts at 0 and the near face of the box is at 5 - 0.5 = 4.5, which gives both the
    // distance and the x of the point. The normal points back at the ray.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_TRUE(hit.point == Vector3(4.5f, 0, 0)) << hit.point.ToString();
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    // Near has no body above it, so the hit reports no rigidbody and its transform is the
    // collider's own. RaycastAllReportsEachColliderOnce checks the other case, a collider under a
    // body.
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_EQ(hit.transform()->gameObject()->name, "Near");

    // A reach of 4 ends half a unit before the face at 4.5.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 4.0f)) << "short of the box";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0})) << "nothing behind";
    // A zero direction is a miss, not an error. RaycastNonAlloc is held to the same rule further
    // down.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0})) << "no direction";
    EXPECT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {2, 0, 0}), hit, 100.0f)) << "directions need not be unit";
}

// The table varies the layer mask with the ray starting at the origin, then the calls below it
// vary trigger handling from x 12, where only Zone and Part lie ahead.
TEST_F(QueryTest, RaycastMasksAndTriggers) {
    struct Case {
        int mask;
        QueryTriggerInteraction query;
        const char* first;
    };
    // Clears the default layer's bit and leaves the others set. Near, Zone and Part are all on the
    // default layer, so the first hit becomes the sphere on layer 9.
    const int allButDefault = ~LayerMask::GetMask({"Default"});
    const Case cases[] = {
        {Physics::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, "Near"},
        {1 << 9, QueryTriggerInteraction::UseGlobal, "Magnify"},
        {allButDefault, QueryTriggerInteraction::UseGlobal, "Magnify"},
        {LayerMask::GetMask({"Default"}), QueryTriggerInteraction::UseGlobal, "Near"},
        {0, QueryTriggerInteraction::UseGlobal, nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool found = Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, c.mask, c.query);
        // A null name in the table means a miss is expected. The assertion stops the test before a
        // hit that was never filled in can be read.
        ASSERT_EQ(found, c.first != nullptr) << c.mask;
        if (found) {
            EXPECT_EQ(hit.collider->gameObject()->name, c.first);
        }
    }
    // Past the first two, from x 12: the trigger is hit unless triggers are ignored.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({12, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Zone");
    ASSERT_TRUE(Physics::Raycast({12, 0, 0}, {1, 0, 0}, hit, 100, ~0, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject()->name, "Part");
    // With no trigger argument a query follows this global switch, so the same call that found
    // Zone above now passes through it to Part. An explicit Collide, as in the last call,
    // overrides the switch.
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast({12, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Part");
    ASSERT_TRUE(Physics::Raycast({12, 0, 0}, {1, 0, 0}, hit, 100, ~0, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->gameObject()->name, "Zone");
}

// Masked queries follow layers changed after a collider is in the world, for
// each kind of Bullet object a collider may sit in.
TEST_F(QueryTest, MasksFollowLayersChangedLater) {
    // One body carries two solid boxes and a trigger, 3 units apart in y so that a ray at one
    // height meets just one of them. Single has the body and the collider on the same object.
    auto* body = GameObject::Create("Compound");
    body->transform()->SetPosition({0, 0, 30});
    body->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* lower = Box("Lower", {0, 0, 30});
    lower->transform()->SetParent(body->transform());
    auto* upper = Box("Upper", {0, 3, 30});
    upper->transform()->SetParent(body->transform());
    auto* single = Box("Single", {0, 0, 40});
    single->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* trigger = Box("BodyTrigger", {0, 6, 30});
    trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
    trigger->transform()->SetParent(body->transform());
    struct Case {
        GameObject* object;
        Vector3 origin; // a ray along -z from here meets only this object
    };
    // The rays are 10 long. The one for Near runs from z 10 to z 0 and meets the face at z 0.5
    // after 9.5 units; the others start 5 units from the centre of their box and meet it after
    // 4.5.
    const Case cases[] = {
        {GameObject::Find("Near"), {5, 0, 10}}, // a static
        {lower, {0, 0, 35}},                    // a body's child, beside another on its old layer
        {upper, {0, 3, 35}},
        {single, {0, 0, 45}}, // a body colliding with its one collider
        {trigger, {0, 6, 35}},
    };
    const int layer9 = 1 << 9;
    // Each case makes a full round trip: not found on layer 9, moved there and found, then moved
    // back and found on layer 0 again. Lower and Upper share a body, so a mask kept for the whole
    // body must widen when one child moves and narrow again when it returns.
    for (const Case& c : cases) {
        const std::string name = c.object->name;
        Physics::SyncTransforms();
        RaycastHit hit;
        // Magnify is on layer 9 as well, but it stands at x 10, away from all these rays and
        // spheres, so a hit here could only come from the object under test.
        EXPECT_FALSE(Physics::Raycast(c.origin, {0, 0, -1}, hit, 10, layer9)) << name;
        EXPECT_FALSE(Physics::OverlapSphere(c.object->transform()->position(), 0.1f, layer9).size()) << name;
        c.object->SetLayer(9);
        Physics::SyncTransforms();
        ASSERT_TRUE(Physics::Raycast(c.origin, {0, 0, -1}, hit, 10, layer9)) << name << " moved to layer 9";
        EXPECT_EQ(hit.collider->gameObject(), c.object);
        // The small sphere sits at the centre of the box, well inside its faces. The exact list
        // also shows that the siblings on the body were not brought in by the layer change.
        EXPECT_EQ(Names(Physics::OverlapSphere(c.object->transform()->position(), 0.1f, layer9)),
                  (std::vector<std::string>{name}));
        // Mask 1 is bit 0, the default layer. The object must drop out of its old layer as well as
        // appear in the new one.
        EXPECT_FALSE(Physics::Raycast(c.origin, {0, 0, -1}, hit, 10, 1)) << name << " left the default layer";
        c.object->SetLayer(0);
        Physics::SyncTransforms();
        EXPECT_FALSE(Physics::Raycast(c.origin, {0, 0, -1}, hit, 10, layer9)) << name << " back on layer 0";
        EXPECT_TRUE(Physics::Raycast(c.origin, {0, 0, -1}, hit, 10, 1)) << name;
    }
}

TEST_F(QueryTest, RaycastNonAllocFillsTheCallersBufferInTheSameOrder) {
    std::vector<RaycastHit> buffer(1);
    // The buffer starts with one stale entry and room for fewer hits than the ray finds, so the
    // call has to overwrite the old entry and grow the vector to 4.
    buffer[0].distance = -1;
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {1, 0, 0}, buffer, 100, ~0), 4);
    EXPECT_EQ(Names(buffer), Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, ~0)));
    auto* data = buffer.data();
    // A reach of 7 takes in Near at 4.5 but not Magnify at 9.5. The vector shrinks from 4 entries
    // to 1, and its size matches the returned count.
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {1, 0, 0}, buffer, 7), 1);
    EXPECT_EQ(buffer.data(), data) << "the buffer is reused, not replaced";
    EXPECT_EQ(Physics::RaycastNonAlloc({0, 0, 0}, {0, 0, 0}, buffer, 7), 0);
    // A query that finds nothing must still clear the buffer, or the caller would read the hit
    // left by the previous call.
    EXPECT_TRUE(buffer.empty());
}

// The nearest hit past a skipped body or transform is the one a filter over
// RaycastNonAlloc's results keeps: the last at the nearest distance.
TEST_F(QueryTest, RaycastNearestExceptKeepsWhatAFilterOverAllHitsKeeps) {
    auto* twin = Box("Twin", {5, 0, 0}); // made after "Near", in the same place
    Transform* body = GameObject::Find("Body")->transform();
    const Rigidbody* rb = body->gameObject()->GetComponent<Rigidbody>();
    Transform* part = GameObject::Find("Part")->transform();
    // One query and its filter. Either skip pointer may be null, which means nothing is skipped on
    // that account, and the reach is 100 in each case.
    struct Case {
        const char* what;
        float fromX;
        int mask;
        QueryTriggerInteraction query;
        const Rigidbody* skipBody;
        const Transform* skipTransform;
        const char* expected; // null: no hit
    };
    const auto collide = QueryTriggerInteraction::Collide, ignore = QueryTriggerInteraction::Ignore;
    // Start points pick what lies ahead: from 12 it is Zone then Part, from 16 it is Part alone
    // since Zone ends at 15.5, and from 25 nothing, since Part ends at 20.5. The mask ~1 drops
    // layer 0, which leaves only the sphere on layer 9.
    const Case cases[] = {
        {"a tie goes to the newer collider", 0, ~0, collide, nullptr, nullptr, "Twin"},
        {"the newer one skipped", 0, ~0, collide, nullptr, twin->transform(), "Near"},
        {"the default layer masked out", 0, ~1, collide, nullptr, nullptr, "Magnify"},
        {"a trigger hit", 12, ~0, collide, nullptr, nullptr, "Zone"},
        {"triggers ignored", 12, ~0, ignore, nullptr, nullptr, "Part"},
        {"the body skipped", 16, ~0, ignore, rb, nullptr, nullptr},
        {"the body's transform skipped", 16, ~0, ignore, nullptr, body, nullptr},
        {"a part's own transform is not what its hit reports", 16, ~0, ignore, nullptr, part, "Part"},
        {"nothing ahead", 25, ~0, collide, nullptr, nullptr, nullptr},
    };
    std::vector<RaycastHit> all;
    for (const Case& c : cases) {
        const Vector3 from(c.fromX, 0, 0);
        // The vector is reused across cases without being cleared here; RaycastNonAlloc replaces
        // its contents on each call.
        Physics::RaycastNonAlloc(from, Vector3::right, all, 100, c.mask, c.query);
        const RaycastHit* kept = nullptr;
        for (const RaycastHit& h : all) {
            // The filter compares what the hit reports. A hit on Part reports the transform of
            // Body, so skipping Body removes it while skipping Part's own transform does not.
            if (c.skipTransform && h.transform() == c.skipTransform) continue;
            if (c.skipBody && h.rigidbody() == c.skipBody) continue;
            // With <= a later hit at an equal distance replaces the earlier one. Near and Twin are
            // both at 4.5, and Twin comes later in the results, so Twin is kept; a plain < would
            // keep Near.
            if (!kept || h.distance <= kept->distance) kept = &h;
        }
        RaycastHit hit;
        const bool found =
            Physics::RaycastNearestExcept(from, Vector3::right, hit, 100, c.mask, c.query, c.skipBody, c.skipTransform);
        ASSERT_EQ(found, c.expected != nullptr) << c.what;
        ASSERT_EQ(kept != nullptr, found) << c.what;
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject()->name, c.expected) << c.what;
        EXPECT_EQ(hit.collider, kept->collider) << c.what;
        // Distance, point and normal are compared exactly, with no tolerance, so the direct search
        // must produce the very same numbers as the full list and not merely close ones.
        EXPECT_EQ(hit.distance, kept->distance) << c.what;
        EXPECT_EQ(hit.point, kept->point) << c.what;
        EXPECT_EQ(hit.normal, kept->normal) << c.what;
    }
}

TEST_F(QueryTest, RaycastAllReportsEachColliderOnce) {
    auto hits = Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, ~0);
    // The list runs from nearest to farthest, and the mask ~0 with the default trigger handling
    // takes in the sphere on layer 9 and the trigger.
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"Near", "Magnify", "Zone", "Part"}));
    auto part =
        std::find_if(hits.begin(), hits.end(), [](auto& h) { return h.collider->gameObject()->name == "Part"; });
    ASSERT_NE(part, hits.end());
    EXPECT_EQ(part->transform()->gameObject()->name, "Body") << "a body's collider reports the body's transform";
    EXPECT_NE(part->rigidbody(), nullptr);

    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 7)), (std::vector<std::string>{"Near"}));
    // This box spans x 6 to 7, inside the reach of 7, so distance does not exclude it. Only its
    // layer keeps it out of the second result.
    Box("Ignored", {6.5f, 0, 0})->SetLayer(LayerMask::kIgnoreRaycast);
    Physics::SyncTransforms();
    EXPECT_EQ(Names(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 7)), (std::vector<std::string>{"Near"}))
        << "the default mask leaves out layer 2";
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 1, 0}).empty());
}

TEST_F(QueryTest, RayStartingInsideAColliderDoesNotHitIt) {
    RaycastHit hit;
    // The ray starts at the centre of Near and leaves through its far face without reporting it.
    // The next collider ahead is the sphere at x 10.
    ASSERT_TRUE(Physics::Raycast({5, 0, 0}, {1, 0, 0}, hit, 100, ~0));
    EXPECT_EQ(hit.collider->gameObject()->name, "Magnify");
}

TEST_F(QueryTest, SphereCastFindsTheFirstSurface) {
    RaycastHit hit;
    // The distance is how far the sphere's centre travels: 4.5 to the face less the radius of 0.5
    // is 4.0. The point is on the surface that was touched, so its x stays 4.5.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Near");
    EXPECT_NEAR(hit.distance, 4.0f, 0.01f);
    EXPECT_NEAR(hit.point.x, 4.5f, 0.01f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    // A ray passing 0.8 above the box misses it; a sphere of radius 0.5 does not.
    EXPECT_FALSE(Physics::Raycast({0, 0.8f, 0}, {1, 0, 0}, 7.0f));
    // The top of the box is at y 0.5, which leaves a gap of 0.3 below the path at y 0.8. A radius
    // of 0.5 closes that gap and a radius of 0.2 does not.
    EXPECT_TRUE(Physics::SphereCast({0, 0.8f, 0}, 0.5f, {1, 0, 0}, hit, 7.0f));
    EXPECT_FALSE(Physics::SphereCast({0, 0.8f, 0}, 0.2f, {1, 0, 0}, hit, 7.0f));
}

TEST_F(QueryTest, CastsReportInitialOverlapsOnlyInTheirAllForms) {
    // The sphere starts inside "Near".
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({5, 0, 0}, 0.5f, {1, 0, 0}, hit, 100, ~0));
    EXPECT_EQ(hit.collider->gameObject()->name, "Magnify") << "the single form skips what it starts in";

    // The All form keeps a collider the sphere starts in, as its first entry. Such a hit has
    // distance 0, a zero point and a normal against the sweep, so a caller must not use the point
    // as a real contact.
    auto hits = Physics::SphereCastAll({5, 0, 0}, 0.5f, {1, 0, 0}, 100, ~0);
    ASSERT_GE(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->gameObject()->name, "Near");
    EXPECT_TRUE(hits[0].point == Vector3::zero);
    EXPECT_FLOAT_EQ(hits[0].distance, 0.0f);
    EXPECT_TRUE(hits[0].normal == Vector3(-1, 0, 0)) << "opposite to the sweep";
    EXPECT_EQ(hits[1].collider->gameObject()->name, "Magnify");
    // The centres are 5 apart and the radii add up to 1, so the sweep touches the second sphere
    // after 4.0.
    EXPECT_NEAR(hits[1].distance, 4.0f, 0.01f);

    // The mask -5 is ~4, all bits set except bit 2, so it leaves out layer 2 and keeps layers 0
    // and 9. Zone is missing from the result because triggers are ignored.
    auto caps =
        Physics::CapsuleCastAll({5, -0.5f, 0}, {5, 0.5f, 0}, 0.3f, {1, 0, 0}, 100, -5, QueryTriggerInteraction::Ignore);
    EXPECT_EQ(Names(caps), (std::vector<std::string>{"Near", "Magnify", "Part"}));
    EXPECT_TRUE(caps[0].point == Vector3::zero);
}

// Every cast kind against the row of colliders: first hit and all hits by
// mask, trigger interaction and start point.
TEST_F(QueryTest, EachCastKindWithMasksTriggersAndInitialOverlaps) {
    using Q = QueryTriggerInteraction;
    using NameList = std::vector<std::string>;
    // One query with the results expected from all three kinds of cast. The lists differ between
    // rays and sweeps only when the start point is inside a collider.
    struct Case {
        const char* what;
        Vector3 origin;
        Vector3 direction;
        int mask;
        Q query;
        bool globalTriggers;
        const char* first; // null: no hit
        NameList all;      // for the sweeps; rays never report what they start in
        NameList allRays;
    };
    const Vector3 x(1, 0, 0);
    const Case cases[] = {
        {"everything", {0, 0, 0}, x, ~0, Q::UseGlobal, true, "Near", {"Near", "Magnify", "Zone", "Part"}, {}},
        {"layer 9 only", {0, 0, 0}, x, 1 << 9, Q::UseGlobal, true, "Magnify", {"Magnify"}, {}},
        {"no layer", {0, 0, 0}, x, 0, Q::UseGlobal, true, nullptr, {}, {}},
        {"nothing behind", {0, 0, 0}, -x, ~0, Q::UseGlobal, true, nullptr, {}, {}},
        {"triggers ignored", {12, 0, 0}, x, ~0, Q::Ignore, true, "Part", {"Part"}, {}},
        {"triggers off globally", {12, 0, 0}, x, ~0, Q::UseGlobal, false, "Part", {"Part"}, {}},
        {"triggers asked for", {12, 0, 0}, x, ~0, Q::Collide, false, "Zone", {"Zone", "Part"}, {}},
        {"starting inside",
         {5, 0, 0},
         x,
         ~0,
         Q::Ignore,
         true,
         "Magnify",
         {"Near", "Magnify", "Part"},
         {"Magnify", "Part"}},
    };
    const float r = 0.3f;
    // The end sphere centres are 0.3 above and below the origin and the radius is 0.3, so the
    // capsule reaches from y -0.6 to 0.6 around the start point.
    const Vector3 half(0, 0.3f, 0); // the capsule's end spheres
    for (const Case& c : cases) {
        // Set for each case, since the switch is global and a case that turned it off would
        // otherwise change the UseGlobal cases after it.
        Physics::SetQueriesHitTriggers(c.globalTriggers);
        for (int kind = 0; kind < 3; ++kind) {
            const char* kinds[] = {"ray", "sphere", "capsule"};
            RaycastHit hit;
            bool found = false;
            std::vector<RaycastHit> hits;
            const float far = 100;
            if (kind == 0) {
                found = Physics::Raycast(c.origin, c.direction, hit, far, c.mask, c.query);
                hits = Physics::RaycastAll(c.origin, c.direction, far, c.mask, c.query);
            } else if (kind == 1) {
                found = Physics::SphereCast(c.origin, r, c.direction, hit, far, c.mask, c.query);
                hits = Physics::SphereCastAll(c.origin, r, c.direction, far, c.mask, c.query);
            } else {
                found =
                    Physics::CapsuleCast(c.origin - half, c.origin + half, r, c.direction, hit, far, c.mask, c.query);
                hits = Physics::CapsuleCastAll(c.origin - half, c.origin + half, r, c.direction, far, c.mask, c.query);
            }
            const std::string label = std::string(c.what) + ", " + kinds[kind];
            ASSERT_EQ(found, c.first != nullptr) << label;
            if (found) {
                EXPECT_EQ(hit.collider->gameObject()->name, c.first) << label;
            }
            // An empty allRays stands for the same list as the sweeps. A case in which rays find
            // nothing while sweeps find something therefore cannot be written in this table.
            const NameList& all = kind == 0 && !c.allRays.empty() ? c.allRays : c.all;
            EXPECT_EQ(Names(hits), all) << label;
            // A distance of exactly 0 marks a collider the sweep started in. In the starting
            // inside case this is Near, for the sphere and the capsule but not for the ray.
            for (const RaycastHit& h : hits)
                if (h.distance == 0) {
                    EXPECT_TRUE(h.point == Vector3::zero) << label << ": an initial overlap has no point";
                }
        }
    }
}

TEST_F(QueryTest, CapsuleCastUsesItsWholeLength) {
    RaycastHit hit;
    // The capsule spans y -3..3 at x = 0 and sweeps along +z: it meets a box placed at y 2.5.
    Box("High", {0, 2.5f, 4});
    // High spans y 2 to 3 and its near face is at z 3.5. The upper end sphere, centred at y 2.5
    // with radius 0.5, touches it after 3.0.
    ASSERT_TRUE(Physics::CapsuleCast({0, -2.5f, 0}, {0, 2.5f, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "High");
    EXPECT_NEAR(hit.distance, 3.0f, 0.01f);
    // With the upper centre at 0.5 the capsule ends at y 1, below the bottom of the box at y 2.
    // The last check keeps the full length but stops at 2.0, short of the contact at 3.0.
    EXPECT_FALSE(Physics::CapsuleCast({0, -2.5f, 0}, {0, 0.5f, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::CapsuleCast({0, -2.5f, 0}, {0, 2.5f, 0}, 0.5f, {0, 0, 1}, hit, 2.0f));
}

TEST_F(QueryTest, OverlapsFindIntersectingColliders) {
    // The sphere reaches x 4.9 to 10.1, and the nearest surfaces on either side, at 5.5 and 9.5,
    // are both 2.0 from its centre. A radius of 1.5 reaches neither.
    EXPECT_EQ(Names(Physics::OverlapSphere({7.5f, 0, 0}, 2.6f)), (std::vector<std::string>{"Near", "Magnify"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({7.5f, 0, 0}, 2.6f, 1 << 9)), (std::vector<std::string>{"Magnify"}));
    EXPECT_TRUE(Physics::OverlapSphere({7.5f, 0, 0}, 1.5f).empty());

    // The second argument is half sizes: 6 about x 15 covers x 9 to 21, which takes in Magnify and
    // Part. Read as a full size it would cover only 12 to 18 and find Zone alone.
    EXPECT_EQ(Names(Physics::OverlapBox({15, 0, 0}, {6, 0.1f, 0.1f})),
              (std::vector<std::string>{"Magnify", "Zone", "Part"}));
    EXPECT_EQ(Names(Physics::OverlapBox({15, 0, 0}, {6, 0.1f, 0.1f}, Quaternion::identity, ~0,
                                        QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"Magnify", "Part"}));
    // Turned 90 degrees about y, the long box lies along z and misses everything.
    EXPECT_TRUE(Physics::OverlapBox({15, 0, 0}, {6, 0.1f, 0.1f}, Quaternion::Euler(0, 90, 0), ~0,
                                    QueryTriggerInteraction::Ignore)
                    .empty());

    // Both end spheres lie outside the box, at z -3 and 3. Only the stretch between them passes
    // through it, so testing the ends alone would find nothing.
    EXPECT_EQ(Names(Physics::OverlapCapsule({5, 0.2f, -3}, {5, 0.2f, 3}, 0.1f)), (std::vector<std::string>{"Near"}));
}

TEST_F(QueryTest, CheckCapsuleAboveTheFloor) {
    Floor();
    // The spawn test: end spheres of radius 0.2 at +0.3 and +1.8 leave 0.1 m of air.
    EXPECT_FALSE(Physics::CheckCapsule({-5, 0.3f, -5}, {-5, 1.8f, -5}, 0.2f));
    // The lower end sphere now reaches 0.1 - 0.2 = -0.1, below the floor's surface.
    EXPECT_TRUE(Physics::CheckCapsule({-5, 0.1f, -5}, {-5, 1.8f, -5}, 0.2f));
    // The crate spans y 1 to 2, inside the capsule's range of 0.1 to 2.0, so the placement that
    // was clear of the floor is now blocked from above. The last call masks to layer 9, where
    // neither the floor nor the crate is.
    Box("Crate", {-5, 1.5f, -5});
    EXPECT_TRUE(Physics::CheckCapsule({-5, 0.3f, -5}, {-5, 1.8f, -5}, 0.2f));
    EXPECT_FALSE(Physics::CheckCapsule({-5, 0.3f, -5}, {-5, 1.8f, -5}, 0.2f, 1 << 9));
}

TEST_F(QueryTest, DisabledCollidersAndMovedObjects) {
    auto* near = GameObject::Find("Near");
    // Disabling the collider takes it out of the very next query, with no sync or step in between,
    // and the ray goes on to the sphere.
    near->GetComponent<BoxCollider>()->SetEnabled(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Magnify");
    near->GetComponent<BoxCollider>()->SetEnabled(true);

    near->transform()->SetPosition({0, 10, 0});
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Near");
    // The box is now centred at y 10, so its lower face is at 9.5.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

TEST_F(QueryTest, ScaledAndRotatedColliders) {
    auto* go = Box("Plank", {0, 0, 30});
    go->transform()->SetLocalScale({4, 1, 1});
    go->transform()->SetRotation(Quaternion::Euler(0, 90, 0)); // now 4 m along z
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Plank");
    // The scale of 4 is applied along the box's own x, which the turn lays along z. The plank
    // covers z 28 to 32, and its world bounds are 1 x 1 x 4.
    EXPECT_NEAR(hit.distance, 28.0f, 1e-3f);
    Bounds b = go->GetComponent<Collider>()->bounds();
    EXPECT_TRUE(b.size() == Vector3(1, 1, 4)) << b.ToString();

    auto* ball = Ball("Big", {0, 30, 0});
    ball->transform()->SetLocalScale({1, 3, 1}); // the largest axis scales the radius
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit));
    // The radius becomes 0.5 * 3 = 1.5, so the ball's lowest point is at y 28.5.
    EXPECT_NEAR(hit.distance, 28.5f, 1e-3f);
}

TEST_F(QueryTest, MeshCollidersConvexOrNot) {
    // A 2 x 2 quad in the xy plane at z 40, its front facing -z (clockwise from the front).
    auto quad = std::make_shared<MeshGeometry>();
    quad->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    quad->triangles = {0, 1, 2, 0, 2, 3};
    auto* go = GameObject::Create("Quad");
    go->transform()->SetPosition({0, 0, 40});
    auto* mesh = go->AddComponent<MeshCollider>();
    mesh->SetGeometry(quad);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.distance, 40.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    // This ray reaches from z 50 to z 30 and so crosses the quad at z 40. It is the facing that
    // makes it miss, not the distance.
    EXPECT_FALSE(Physics::Raycast({0, 0, 50}, {0, 0, -1}, 20.0f)) << "the back face is not hit";

    // A convex hull of a tetrahedron is solid from every side.
    auto tet = std::make_shared<MeshGeometry>();
    tet->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    tet->triangles = {0, 1, 2, 0, 2, 3, 0, 3, 1, 1, 3, 2};
    auto* solid = GameObject::Create("Tet");
    solid->transform()->SetPosition({0, -40, 0});
    auto* hull = solid->AddComponent<MeshCollider>();
    hull->SetConvex(true);
    hull->SetGeometry(tet);
    // The slanted face is where x + y + z = 1 in local space. At x 0.2 and z 0.2 that gives y 0.6,
    // or -39.4 in the world, hence the distance of 39.4.
    ASSERT_TRUE(Physics::Raycast({0.2f, 0, 0.2f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, hull);
    EXPECT_NEAR(hit.distance, 39.4f, 0.01f);
    // The sphere is around the local point (0.2, 0.2, 0.2), at least 0.2 from each face with a
    // radius of 0.05. It touches no surface, so it is found only if the hull counts as solid.
    EXPECT_EQ(Names(Physics::OverlapSphere({0.2f, -39.8f, 0.2f}, 0.05f)), (std::vector<std::string>{"Tet"}));
}

TEST_F(QueryTest, MeshColliderReadsMeshesThroughTheInstalledReader) {
    auto* meshObject = GameObject::CreateTemplate("MeshAsset");
    // The reader is static and serves all mesh colliders. It answers for this one object and
    // returns null for others, and the geometry is built inside it, so a hit on the ground shows
    // the collider went through the reader.
    MeshCollider::SetMeshReader([&](const Object& m) -> std::shared_ptr<const MeshGeometry> {
        if (&m != meshObject) return nullptr;
        auto g = std::make_shared<MeshGeometry>();
        g->vertices = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}};
        g->triangles = {0, 1, 2, 0, 2, 3}; // facing up
        return g;
    });
    auto* go = GameObject::Create("Ground");
    go->transform()->SetPosition({0, -60, 0});
    auto* mc = go->AddComponent<MeshCollider>();
    mc->SetSharedMesh(meshObject);
    EXPECT_EQ(mc->sharedMesh(), meshObject);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, -50, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, mc);
    // The reader holds a reference to the local meshObject, which would dangle once this test
    // returns. The checks above are EXPECTs, which carry on after a failure, so this line is still
    // reached.
    MeshCollider::SetMeshReader(nullptr);
}

TEST_F(QueryTest, LargeBatchesInSceneOrderAreAllFound) {
    // Grid-ordered batches (the tree is rebalanced while it grows), the hulls
    // sharing one geometry at different scales, a batch removed and another added.
    auto cube = std::make_shared<MeshGeometry>();
    // Eight corners, three copies of each, make 24 vertices. No triangles are given, since the
    // colliders are convex and the hull comes from the points alone.
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f})
                for (int copy = 0; copy < 3; ++copy) cube->vertices.push_back({x, y, z}); // split corners
    std::vector<GameObject*> first;
    auto add = [&](int i, float z) {
        auto* go = GameObject::Create("Hull" + std::to_string(i));
        // 40 columns and 30 rows, 3 units apart. The widths are 1, 1.5 and 2, so the widest
        // reaches 1 unit from its centre and neighbours never touch.
        go->transform()->SetPosition({static_cast<float>(i % 40) * 3, 100, z + static_cast<float>(i / 40) * 3});
        go->transform()->SetLocalScale({1 + static_cast<float>(i % 3) * 0.5f, 1, 1});
        auto* mc = go->AddComponent<MeshCollider>();
        mc->SetConvex(true);
        mc->SetGeometry(cube);
        return go;
    };
    for (int i = 0; i < 1200; ++i) first.push_back(add(i, 0));
    Step();
    // Removes the even numbers, every second hull along a row, so gaps and survivors alternate
    // through the whole grid. The Step after it runs before the new batch goes in.
    for (int i = 0; i < 1200; i += 2) Object::Destroy(first[i]);
    Step();
    for (int i = 0; i < 1200; ++i) add(i, 500);
    Step();
    RaycastHit hit;
    for (int i = 0; i < 1200; ++i) {
        const float x = static_cast<float>(i % 40) * 3, z = static_cast<float>(i / 40) * 3;
        // Only odd hulls remain in the first batch. The even columns are at x 0, 6, 12, 18 and so
        // on, clear of the fixture's row at 5, 10, 15 and 20, so a ray through a gap meets nothing
        // further down either.
        EXPECT_EQ(Physics::Raycast({x, 110, z}, {0, -1, 0}, hit), i % 2 == 1) << i;
        if (i % 2 == 1) {
            EXPECT_NEAR(hit.distance, 9.5f, 0.01f) << i;
        }
        // The second batch reuses the names of the first, so the offset of 500 in z is what tells
        // them apart. Here every number must be found, even and odd.
        ASSERT_TRUE(Physics::Raycast({x, 110, z + 500}, {0, -1, 0}, hit)) << i;
        EXPECT_EQ(hit.collider->gameObject()->name, "Hull" + std::to_string(i));
        // Half the scaled width: for i = 2 it is (1 + 1) / 2 = 1.0. Rays at 0.95 and 1.05 from the
        // centre must hit and miss, which shows that each hull keeps its own scale although the
        // geometry is shared.
        const float halfX = (1 + static_cast<float>(i % 3) * 0.5f) / 2;
        EXPECT_TRUE(Physics::Raycast({x + halfX - 0.05f, 110, z + 500}, {0, -1, 0}, hit)) << i;
        EXPECT_FALSE(Physics::Raycast({x + halfX + 0.05f, 110, z + 500}, {0, -1, 0}, 20.0f)) << i;
    }
}

TEST_F(QueryTest, ManyConvexCollidersOfOneGeometryAddedInOneFrame) {
    // One cube geometry under a row of objects, every third one twice as
    // tall: each must be hit at its own top, and report itself.
    auto cube = std::make_shared<MeshGeometry>();
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f}) cube->vertices.push_back({x, y, z});
    auto addRow = [&](int count, float z) {
        std::vector<MeshCollider*> row;
        for (int i = 0; i < count; ++i) {
            auto* go = GameObject::Create("Cube" + std::to_string(i));
            go->transform()->SetPosition({100.0f + 3.0f * i, 100, z});
            go->transform()->SetLocalScale({1, i % 3 == 0 ? 2.0f : 1.0f, 1});
            auto* mc = go->AddComponent<MeshCollider>();
            mc->SetConvex(true);
            mc->SetGeometry(cube);
            row.push_back(mc);
        }
        return row;
    };
    // A failed ASSERT returns from this lambda only, so the test goes on after it. The tops are at
    // 101 for the tall cubes and 100.5 for the rest, giving 99 and 99.5 from y 200.
    auto expectHits = [](const std::vector<MeshCollider*>& row, float z) {
        for (size_t i = 0; i < row.size(); ++i) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({100.0f + 3.0f * i, 200, z}, {0, -1, 0}, hit)) << i;
            EXPECT_EQ(hit.collider, row[i]) << i;
            EXPECT_NEAR(hit.distance, i % 3 == 0 ? 99.0f : 99.5f, 0.01f) << i;
        }
    };
    const std::vector<MeshCollider*> first = addRow(300, 0);
    // Queried straight after the row is added, with no Step between, so all 300 colliders must
    // already be in place within the same frame.
    expectHits(first, 0);

    // A later frame, after the first row is gone: the same geometry and
    // sizes are made afresh.
    for (MeshCollider* mc : first) Object::DestroyImmediate(mc->gameObject());
    Step();
    const std::vector<MeshCollider*> second = addRow(30, 10);
    expectHits(second, 10);
    RaycastHit hit;
    // The second row is at z 10 and only half a unit deep on each side, so anything hit at z 0
    // would be left over from the first row.
    EXPECT_FALSE(Physics::Raycast({100, 200, 0}, {0, -1, 0}, hit, 150.0f)) << "the first row is gone";
}

TEST_F(QueryTest, ConvexCollidersFollowTheirGeometryChangedInPlace) {
    // A unit cube's corners, changed in place into a 1 x 3 x 1 post after a
    // frame; each row gives the geometry again to a collider made before, or
    // makes a new one on it, at a scale of its own.
    struct Case {
        // Selects which collider is checked after the edit: the one made before it, given the same
        // pointer again, or a new one made on the edited geometry. Both use the scale of the case.
        const char* what;
        bool madeBefore;
        Vector3 scale;
    };
    const Case cases[] = {
        {"the same collider given it again", true, {1, 1, 1}},
        {"a new collider on it", false, {1, 1, 1}},
        {"a new collider on it, stretched", false, {1, 2, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto shape = std::make_shared<MeshGeometry>();
        for (float x : {-0.5f, 0.5f})
            for (float y : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f}) shape->vertices.push_back({x, y, z});
        auto add = [&](const char* name, float z) {
            auto* go = GameObject::Create(name);
            go->transform()->SetPosition({0, 50, z});
            go->transform()->SetLocalScale(k.scale);
            auto* mc = go->AddComponent<MeshCollider>();
            mc->SetConvex(true);
            mc->SetGeometry(shape);
            return mc;
        };
        MeshCollider* before = add("Before", 100);
        // Lets the first collider live through a frame with the cube shape before the vertices
        // change, so there is an older hull of this geometry and scale that could wrongly be used
        // again.
        Step();
        for (Vector3& v : shape->vertices) v.y *= 3;
        MeshCollider* hull = k.madeBefore ? before : add("After", 110);
        // The pointer is the one the collider already has. The call must not be skipped as no
        // change, because the vertices behind it are different now.
        if (k.madeBefore) hull->SetGeometry(shape);
        Step();
        const float z = k.madeBefore ? 100.0f : 110.0f;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 60, z}, {0, -1, 0}, hit));
        EXPECT_EQ(hit.collider, hull);
        // The corners went from 0.5 to 1.5 in y, and the ray starts 10 above the centre: 10 - 1.5
        // = 8.5, or 7.0 at a y scale of 2. A hull left from before the edit would give 9.5 or 9.0.
        EXPECT_NEAR(hit.distance, 10.0f - 1.5f * k.scale.y, 0.01f);
        Object::DestroyImmediate(before->gameObject());
        // When the collider made before is the one checked, hull and before are the same object,
        // already destroyed above. Both go before the next case, which puts its own objects at the
        // same places.
        if (!k.madeBefore) Object::DestroyImmediate(hull->gameObject());
        Step();
    }
}

} // namespace
} // namespace vqtest
