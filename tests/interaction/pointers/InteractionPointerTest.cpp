/*
 * Checks how a pointer on a hand finds its object in focus by ray, arc or sphere sweep, and how
 * focus and clicks travel on. They go two ways: through the interaction module to the target,
 * recorded as strings in the events list, and through the pointer's own event handlers, read with
 * Listen. A new aim or ray type takes effect at the next Step, which casts again, while clicks act
 * at once on the object found last. The tests therefore aim, step and then click.
 */
#include "interaction/pointers/InteractionPointer.h"

#include "engine/physics/PhysicsTest.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "interaction/InteractionLibrary.h"
#include "interaction/movement/TeleportTarget.h"
#include "interaction/pointers/ColoringInteractionPointer.h"
#include "interaction/pointers/InteractionModule.h"
#include "interaction/pointers/PointerEvents.h"

namespace vqtest {
namespace {

using namespace engine;
using Kardel::InteractionPointer;
using RayType = InteractionPointer::RayType;
using PointerType = InteractionPointer::PointerType;

// The hand starts at the origin looking along +z, so a target at {0, 0, 5} is in focus after one
// Step without any aiming.
class InteractionPointerTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Kardel::InteractionLibrary::Install();
        hand = GameObject::Create("Hand")->transform();
    }
    GameObject* Target(const std::string& name, const Vector3& at) {
        GameObject* box = Box(name, at);
        box->AddComponent<PointerEvents>()->out = &events;
        return box;
    }
    void Aim(const Vector3& at) { hand->LookAt(at); }
    // The handler list keeps ownership of the new event. The returned reference stays valid when
    // the list grows, because the event itself lives on the heap behind a shared pointer.
    static Kardel::GameObjectEvent& Listen(Kardel::GameObjectEventHandlers& list) {
        list.events.push_back(std::make_shared<Kardel::GameObjectEvent>());
        return *list.events.back();
    }

    Transform* hand = nullptr;
    Events events;
};

TEST_F(InteractionPointerTest, AddBuildsTheMarkers) {
    InteractionPointer* ray = InteractionPointer::Add(hand, PointerType::Ray);
    EXPECT_EQ(ray->gameObject()->name, "Interaction Pointer");
    EXPECT_EQ(ray->transform()->parent(), hand);
    ASSERT_TRUE(ray->focusPointObj);
    EXPECT_EQ(ray->focusPointObj->name, "FocusPoint");
    auto* line = ray->focusPointObj->GetComponent<LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(ray->line(), line);
    EXPECT_FLOAT_EQ(line->startWidth, 0.01f);
    EXPECT_FLOAT_EQ(line->endWidth, 0.01f);
    EXPECT_FALSE(line->useWorldSpace);
    EXPECT_EQ(line->shadowCastingMode, ShadowCastingMode::Off);
    EXPECT_EQ(ray->rayType, RayType::Straight);
    // The first pointer gets slot 3 and the second, below, slot 4, so the order of the two Add
    // calls matters to these checks.
    EXPECT_EQ(ray->interactionSlot(), 3);

    InteractionPointer* dot = InteractionPointer::Add(hand, PointerType::FocusPoint);
    EXPECT_EQ(dot->line(), nullptr);
    ASSERT_EQ(dot->focusPointObj->transform()->childCount(), 1);
    Transform* sphere = dot->focusPointObj->transform()->GetChild(0);
    EXPECT_EQ(sphere->localScale(), (Vector3{0.1f, 0.1f, 0.1f}));
    // A collider here would lie in the way of the pointer's own ray, as the sphere sits at the
    // point of focus.
    EXPECT_EQ(sphere->gameObject()->GetComponent<Collider>(), nullptr);
    EXPECT_EQ(dot->interactionSlot(), 4);
}

TEST_F(InteractionPointerTest, ASixthPointerWorksWithoutModuleEvents) {
    GameObject* a = Target("A", {0, 0, 5});
    // Five pointers use up slots 3 to 7. They look along -z, since any of them hitting A would put
    // events in the list that must stay empty.
    for (int i = 0; i < 5; ++i) {
        Transform* other = GameObject::Create("Other")->transform();
        other->SetRotation(Quaternion::Euler(0, 180, 0)); // aimed away
        InteractionPointer::Add(other);
    }
    InteractionPointer* sixth = InteractionPointer::Add(hand);
    EXPECT_EQ(sixth->interactionSlot(), -1);
    Kardel::GameObjectEvent& focus = Listen(sixth->focusEvent);
    Step();
    // Without a slot the pointer still casts and raises its own focus event; what it loses is the
    // module's enter, select and click.
    EXPECT_EQ(sixth->objectInFocus.get(), a);
    EXPECT_EQ(focus.value(), a);
    sixth->Click();
    EXPECT_TRUE(events.empty());
}

TEST_F(InteractionPointerTest, EmptySpacePutsTheFocusPointAtItsReachFacingBack) {
    InteractionPointer* p = InteractionPointer::Add(hand);
    Step();
    EXPECT_EQ(p->objectInFocus.get(), nullptr);
    Transform* focus = p->focusPointObj->transform();
    // With nothing hit, the focus point goes to the full reach of 10 m and looks back at the hand.
    EXPECT_NEAR(Vector3::Distance(focus->position(), {0, 0, 10}), 0.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(focus->forward(), Vector3::back), 0.0f, 1e-4f);
}

TEST_F(InteractionPointerTest, AChildColliderOfABodyFocusesTheBodyExceptForTheSphereSweep) {
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({0, 0, 5});
    auto* body = crate->AddComponent<Rigidbody>();
    // Kinematic, so that gravity does not pull the crate out of the ray between the steps.
    body->SetIsKinematic(true);
    GameObject* lid = Box("Lid", {0, 0, 5});
    // The true keeps the lid's world position. The crate has no collider of its own, so the ray
    // can meet nothing but the lid, and the body above it decides what is in focus.
    lid->transform()->SetParent(crate->transform(), true);
    InteractionPointer* p = InteractionPointer::Add(hand);
    Step();
    EXPECT_EQ(p->objectInFocus.get(), crate);
    p->rayType = RayType::SphereCast;
    Step();
    // The sweep reports the object that carries the collider, not the body it belongs to.
    EXPECT_EQ(p->objectInFocus.get(), lid);
}

TEST_F(InteractionPointerTest, MovingTheFocusFromAToBExitsAThenEntersBInOneFrame) {
    Target("A", {-2, 0, 5});
    Target("B", {2, 0, 5});
    InteractionPointer::Add(hand);
    Aim({-2, 0, 5});
    Step();
    EXPECT_EQ(events, (Events{"A:enter", "A:select"}));
    events.clear();
    Aim({2, 0, 5});
    Step();
    // The old object is left completely before the new one is entered, so no two objects are ever
    // selected at once in this sequence.
    EXPECT_EQ(events, (Events{"A:exit", "A:deselect", "B:enter", "B:select"}));
    events.clear();
    // This aim passes over both boxes, so the focus leaves B with nothing to replace it.
    Aim({0, 5, 5});
    Step();
    EXPECT_EQ(events, (Events{"B:exit", "B:deselect"}));
}

// One row of the table: the pointer's state before, the value passed in, the events expected and
// the state afterwards.
struct ActivateClickCase {
    const char* name;
    bool active;
    bool value;
    Events sent;
    bool activeAfter;
};

class ActivateClickTest : public InteractionPointerTest, public ::testing::WithParamInterface<ActivateClickCase> {};

// Aim while held, act on release.
TEST_P(ActivateClickTest, ActsOnlyOnTheTwoChanges) {
    const auto& c = GetParam();
    Target("A", {0, 0, 5});
    InteractionPointer* p = InteractionPointer::Add(hand);
    Step();
    events.clear();
    // The flag is set directly, after A has come into focus, so every row starts with the same
    // object whatever its state.
    p->active = c.active;
    p->ActivateClick(c.value);
    EXPECT_EQ(events, c.sent);
    EXPECT_EQ(p->active, c.activeAfter);
}

// When state and value agree nothing happens. Inactive with true switches the pointer on without
// any event; active with false sends a whole click and switches it off.
INSTANTIATE_TEST_SUITE_P(States, ActivateClickTest,
                         ::testing::Values(ActivateClickCase{"ActiveHeld", true, true, {}, true},
                                           ActivateClickCase{"InactiveReleased", false, false, {}, false},
                                           ActivateClickCase{
                                               "ActiveReleased", true, false, {"A:down", "A:up", "A:click"}, false},
                                           ActivateClickCase{"InactiveHeld", false, true, {}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InteractionPointerTest, AReleaseWithNothingInFocusGivesTheClickEventNone) {
    GameObject* a = Target("A", {0, 0, 5});
    InteractionPointer* p = InteractionPointer::Add(hand);
    Kardel::GameObjectEvent& clicked = Listen(p->clickEvent);
    Step();
    p->Click(true);
    EXPECT_EQ(clicked.value(), a);
    Aim({0, 5, 5});
    Step();
    // Drops the exit and deselect that the new aim has caused, so the check below sees what the
    // release alone sends.
    events.clear();
    p->Click(false);
    EXPECT_EQ(clicked.value(), nullptr);
    EXPECT_TRUE(events.empty());
}

TEST_F(InteractionPointerTest, ABezierArcHas51PointsAndReachesFartherWithALongerReach) {
    Floor();
    hand->SetPosition({0, 1, -5});
    InteractionPointer* p = InteractionPointer::Add(hand);
    p->rayType = RayType::Bezier;
    Step();
    ASSERT_EQ(p->curve().size(), 51u);
    // The arc lands one reach ahead of the hand: -5 + 10 = 5, and with a reach of 14 it is -5 + 14
    // = 9.
    EXPECT_NEAR(p->focusPointObj->transform()->position().z, 5.0f, 1e-3f);
    EXPECT_NEAR(p->focusPointObj->transform()->position().y, 0.0f, 1e-3f);
    EXPECT_EQ(p->line()->positionCount(), 51);
    p->maxDistance = 14.0f;
    Step();
    // The Bezier arc keeps its 51 points at any reach, so a longer one has longer segments; its
    // point count does not follow the segment length.
    EXPECT_EQ(p->curve().size(), 51u);
    EXPECT_NEAR(p->focusPointObj->transform()->position().z, 9.0f, 1e-3f);
}

TEST_F(InteractionPointerTest, NoGroundBelowTheBezierArcLogsNoHitEveryFrame) {
    InteractionPointer* p = InteractionPointer::Add(hand);
    p->rayType = RayType::Bezier;
    LogCapture log;
    Step(3);
    int noHits = 0;
    // The comparison is evaluated before the addition and counts as 1 or 0, so other log entries
    // are passed over.
    for (const auto& e : log.entries()) noHits += e.text == "no hit";
    EXPECT_EQ(noHits, 3);
    EXPECT_EQ(p->objectInFocus.get(), nullptr);
}

TEST_F(InteractionPointerTest, AGravityArcThatHitsInItsThirdSegmentEndsThere) {
    GameObject* wall = Box("Wall", {0, 1, 1.0f}, {4, 4, 1}); // front face at z = 0.5
    hand->SetPosition({0, 1, 0});
    InteractionPointer* p = InteractionPointer::Add(hand);
    p->rayType = RayType::Gravity;
    Step();
    EXPECT_EQ(p->objectInFocus.get(), wall);
    const auto& curve = p->curve();
    // The curve keeps its full length after a hit. The third segment ends at index 3, and each
    // later point repeats that one, so a line drawn through them all stops at the wall.
    ASSERT_EQ(curve.size(), 51u);
    EXPECT_NE(curve[2], curve[3]);
    for (size_t k = 4; k < curve.size(); ++k) EXPECT_EQ(curve[k], curve[3]) << k;
    EXPECT_NEAR(p->focusPointObj->transform()->position().z, 0.5f, 1e-3f);
}

// Runs the same launch once for each ray type, with the ray type as the parameter.
class LaunchTest : public InteractionPointerTest, public ::testing::WithParamInterface<RayType> {};

TEST_P(LaunchTest, OnlyTheGravityArcLaunches) {
    InteractionPointer* p = InteractionPointer::Add(hand);
    p->rayType = GetParam();
    GameObject* ball = Ball("Ball", {0, 0, 1}, 0.1f);
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    p->LaunchRigidbody(body);
    const float expected = GetParam() == RayType::Gravity ? 3.0f : 0.0f;
    // The velocity is read without a step in between: the launch sets it at once, 3 m/s along the
    // hand's forward axis, and the other ray types leave the body at rest.
    EXPECT_NEAR(body->velocity().z, expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(RayTypes, LaunchTest,
                         ::testing::Values(RayType::Straight, RayType::Bezier, RayType::Gravity, RayType::SphereCast));

// A gaze button left entered would go on filling and click.
TEST_F(InteractionPointerTest, DeactivatingSendsExitAndDeselectToTheObjectInFocus) {
    Target("A", {0, 0, 5});
    InteractionPointer* p = InteractionPointer::Add(hand);
    Step();
    events.clear();
    p->Activation(false);
    Step();
    EXPECT_EQ(events, (Events{"A:exit", "A:deselect"}));
    EXPECT_FALSE(p->focusPointObj->activeSelf());
    events.clear();
    // A step while inactive, after the list was cleared: any event sent by a switched-off pointer
    // would show up before the enter and select expected below.
    Step();
    p->Activation(true);
    Step();
    EXPECT_EQ(events, (Events{"A:enter", "A:select"}));
}

struct CurveCase {
    const char* name;
    float resolution;
    float maxDistance;
    size_t points;
};

class CurveSizeTest : public InteractionPointerTest, public ::testing::WithParamInterface<CurveCase> {};

TEST_P(CurveSizeTest, SegmentsAreAtLeastOneCentimetreAndAtLeastOne) {
    Floor();
    hand->SetPosition({0, 1, 0});
    InteractionPointer* p = InteractionPointer::Add(hand);
    p->rayType = RayType::Gravity;
    p->resolution = GetParam().resolution;
    p->maxDistance = GetParam().maxDistance;
    Step();
    EXPECT_EQ(p->curve().size(), GetParam().points);
}

// The points are the segments plus one. 10 / 0.2 gives 50 segments and 51 points; a resolution of
// 0 is raised to 0.01 m, so 1000 segments and 1001 points. NaN gives the same 51 as 0.2, and a
// reach of 0 still has one segment, hence 2 points.
INSTANTIATE_TEST_SUITE_P(Settings, CurveSizeTest,
                         ::testing::Values(CurveCase{"Defaults", 0.2f, 10.0f, 51},
                                           CurveCase{"ZeroResolution", 0.0f, 10.0f, 1001},
                                           CurveCase{"NotFinite", std::numeric_limits<float>::quiet_NaN(), 10.0f, 51},
                                           CurveCase{"ZeroReach", 0.2f, 0.0f, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InteractionPointerTest, TheColoringPointerShowsWhetherItAimsAtATeleportTarget) {
    GameObject* mat = Box("Mat", {-2, 0, 5});
    mat->AddComponent<Kardel::TeleportTarget>();
    Box("Wall", {2, 0, 5});
    GameObject* pointerObject = GameObject::Create("Teleport Pointer");
    // Kept inactive until the focus object and both materials are assigned, so the pointer starts
    // up with them in place.
    pointerObject->SetActive(false);
    pointerObject->transform()->SetParent(hand, false);
    GameObject* focus = GameObject::Create("Focus");
    focus->transform()->SetParent(pointerObject->transform(), false);
    auto* line = focus->AddComponent<LineRenderer>();
    auto* p = pointerObject->AddComponent<Kardel::Humanoid::ColoringInteractionPointer>();
    p->focusPointObj = focus;
    // The checks compare the shared pointers, so the two materials count as different although
    // they are built alike.
    p->validMaterial = std::make_shared<Material>(nullptr);
    p->invalidMaterial = std::make_shared<Material>(nullptr);
    pointerObject->SetActive(true);
    Aim({-2, 0, 5});
    Step();
    EXPECT_EQ(line->sharedMaterial(), p->validMaterial);
    Aim({2, 0, 5});
    Step();
    EXPECT_EQ(line->sharedMaterial(), p->invalidMaterial);
    // Puts the valid material back by hand. Otherwise the invalid one left over from the wall
    // would pass the last check even if aiming at nothing changed nothing.
    line->SetSharedMaterial(p->validMaterial);
    Aim({0, 5, 5});
    Step();
    EXPECT_EQ(line->sharedMaterial(), p->invalidMaterial);
}

} // namespace
} // namespace vqtest
