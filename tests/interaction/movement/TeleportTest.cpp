/*
 * Checks the ways a mover or an avatar is teleported: by a press on a target, by being seated on
 * one, and by the click of a teleporter pointer. A press travels as pointer event data to a
 * TeleportTarget, which takes the place from the raycast and the mover from the input module.
 * Seating skips the event and hands the avatar to the target directly, which makes it a child of
 * the target transform. A teleporter works out its focus point during a physics step, so a step
 * has to come before the click that uses it. For avatars the feet count, not the root.
 */
#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/Sensor.h"
#include "avatar/poses/Pose.h"
#include "avatar/targets/FootTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "engine/anim/TestAvatar.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/physics/PhysicsTest.h"
#include "engine/render/LineRenderer.h"
#include "interaction/InteractionLibrary.h"
#include "interaction/movement/TeleportTarget.h"
#include "interaction/movement/Teleporter.h"
#include "interaction/pointers/InteractionModule.h"

namespace vqtest {
namespace {

// Notes the tracking shifts asked of it.
class TrackedHumanoid : public Kardel::Humanoid::HumanoidControl {
public:
    std::vector<engine::Vector3> shifts;
    // The base is not called, so a shift is only written down and no tracking is moved by it.
    void AdjustTracking(const engine::Vector3& translation) override { shifts.push_back(translation); }
};

using namespace engine;
using Kardel::InteractionModule;
using Kardel::Teleporter;
using Kardel::TeleportTarget;
using Kardel::Humanoid::HumanoidControl;

class TeleportTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Kardel::InteractionLibrary::Install();
        Floor();
    }
    // A press from the module on the mover at a world spot.
    void Press(GameObject* target, InteractionModule* module, const Vector3& spot) {
        // Without a module there is no event system either, and the data says that nobody pressed.
        // The spot is given freely and need not lie on the pressed object, since the target reads
        // it from the raycast and not from its own place.
        Kardel::InteractionEventData data(module ? module->GetComponent<EventSystem>() : nullptr);
        data.SetCurrentInputModule(module);
        data.pointerCurrentRaycast.gameObject = target;
        data.pointerCurrentRaycast.worldPosition = spot;
        ExecuteEvents::ExecuteHierarchy(target, data, ExecuteEvents::pointerDownHandler);
    }
    InteractionModule* Mover(const std::string& name = "Mover") {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<EventSystem>();
        return go->AddComponent<InteractionModule>();
    }
    HumanoidControl* Avatar() {
        GameObject* root = GameObject::Create("Avatar");
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(root->transform(), false);
        BuildTestAvatar(*model);
        auto* h = root->AddComponent<HumanoidControl>();
        // On the root itself, so a press made with this module concerns the whole avatar and not
        // just its model.
        root->AddComponent<InteractionModule>();
        return h;
    }
};

struct RoomCase {
    const char* name;
    Vector3 spot;
    bool checkCollision;
    bool moves;
};

class RoomTest : public TeleportTest, public ::testing::WithParamInterface<RoomCase> {};

// A table top 1 m up leaves no room below it; a 5 cm mat does.
TEST_P(RoomTest, APressTeleportsOnlyWhereThereIsRoom) {
    const RoomCase& c = GetParam();
    // Sizes are full extents: the table top spans 0.975 to 1.025 m in height, and the mat reaches
    // from the ground to 0.05 m, which is the height of the spot on it. The mat is pressed in each
    // case, even when the spot lies under the table 3 m away.
    Box("Table top", {0, 1.0f, 0}, {1, 0.05f, 1});
    GameObject* mat = Box("Mat", {3, 0.025f, 0}, {1, 0.05f, 1});
    auto* target = mat->AddComponent<TeleportTarget>();
    target->checkCollision = c.checkCollision;
    int ran = 0;
    TeleportTarget::Entry entry;
    entry.eventID = EventTriggerType::PointerDown;
    entry.callback.AddListener([&ran](BaseEventData&) { ++ran; });
    target->triggers.push_back(std::move(entry));
    InteractionModule* module = Mover();
    // A start that is neither of the spots, so that staying put and moving to the origin give
    // different positions.
    module->transform()->SetPosition({-5, 0, 0});
    LogCapture log;
    Press(mat, module, c.spot);
    EXPECT_EQ(module->transform()->position(), c.moves ? c.spot : (Vector3{-5, 0, 0}));
    EXPECT_EQ(log.Contains("TeleportRoot: False, teleporting Mover"), c.moves);
    EXPECT_EQ(ran, 1); // the trigger's own entries run either way
}

INSTANTIATE_TEST_SUITE_P(Spots, RoomTest,
                         ::testing::Values(RoomCase{"UnderTheTable", {0, 0, 0}, true, false},
                                           RoomCase{"OnTheMat", {3, 0.05f, 0}, true, true},
                                           RoomCase{"UnderTheTableUnchecked", {0, 0, 0}, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TeleportTest, APressWithoutAnInputModuleDoesNotTeleport) {
    GameObject* floor = Box("Area", {0, 0.025f, 5}, {2, 0.05f, 2});
    floor->AddComponent<TeleportTarget>();
    LogCapture log;
    Press(floor, nullptr, {0, 0.05f, 5});
    // There is no mover whose position could be compared, so the missing log line has to show that
    // nothing was moved.
    EXPECT_FALSE(log.Contains("teleporting"));
}

TEST_F(TeleportTest, APointerTeleportTakesTheMoverOffItsSeat) {
    GameObject* seat = GameObject::Create("Seat");
    InteractionModule* module = Mover();
    module->transform()->SetParent(seat->transform(), true);
    GameObject* area = Box("Area", {0, 0.025f, 5}, {2, 0.05f, 2});
    area->AddComponent<TeleportTarget>();
    Press(area, module, {0, 0.05f, 5});
    // Being on the spot is not enough: a mover still parented to the seat would go on following
    // it.
    EXPECT_EQ(module->transform()->parent(), nullptr);
    EXPECT_EQ(module->transform()->position(), (Vector3{0, 0.05f, 5}));
}

TEST_F(TeleportTest, AnAvatarWhoseFeetAreBehindItsRootLandsWithItsFeetOnTheSpot) {
    HumanoidControl* h = Avatar();
    for (auto* foot : {h->leftFootTarget.get(), h->rightFootTarget.get()}) {
        Transform* t = foot->foot.target->transform.get();
        // Both feet go back by the same 0.2 m, so the ground point of the body does too and no
        // longer agrees with the root. Putting the root on the spot would leave the feet near z =
        // 4.8 instead of 5.
        t->SetPosition(t->position() + Vector3{0, 0, -0.2f});
    }
    GameObject* area = Box("Area", {0, 0.025f, 5}, {2, 0.05f, 2});
    auto* target = area->AddComponent<TeleportTarget>();
    target->enableAnimators = false;
    const Vector3 spot{0.3f, 0.05f, 5};
    Press(area, h->GetComponent<InteractionModule>(), spot);
    const Vector3 ground = h->GetHumanoidPosition();
    EXPECT_NEAR(ground.x, spot.x, 1e-4f);
    EXPECT_NEAR(ground.z, spot.z, 1e-4f);
    // With enableAnimators off on the target, the teleport also switches off the torso and leg
    // animators.
    EXPECT_FALSE(h->hipsTarget->torsoAnimator->enabled);
    EXPECT_FALSE(h->leftFootTarget->legAnimator->enabled);
}

TEST_F(TeleportTest, TeleportRootMovesTheTopmostObjectByTheDisplacement) {
    GameObject* vehicle = GameObject::Create("Vehicle");
    vehicle->transform()->SetPosition({1, 0, 1});
    InteractionModule* module = Mover();
    module->transform()->SetParent(vehicle->transform(), false);
    // A local offset, which the teleport must leave alone: the vehicle ends at z = 4 and the
    // mover, 1 m ahead of it, at the pressed z = 5.
    module->transform()->SetLocalPosition({0, 0, 1});
    GameObject* area = Box("Area", {0, 0.025f, 5}, {2, 0.05f, 2});
    area->AddComponent<TeleportTarget>()->teleportRoot = true;
    LogCapture log;
    Press(area, module, {1, 0.05f, 5});
    // The mover was at (1, 0, 2): the vehicle moves by (0, 0.05, 3).
    EXPECT_EQ(vehicle->transform()->position(), (Vector3{1, 0.05f, 4}));
    EXPECT_TRUE(log.Contains("TeleportRoot: True, teleporting Vehicle"));
}

TEST_F(TeleportTest, SeatingOnTheSeatItSitsOnAgainOnlyZeroesItsPlace) {
    HumanoidControl* h = Avatar();
    GameObject* chair = GameObject::Create("Chair");
    chair->transform()->SetPosition({2, 0.5f, 2});
    chair->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    GameObject* point = GameObject::Create("TeleportToSeat");
    point->transform()->SetParent(chair->transform(), false);
    auto* target = point->AddComponent<TeleportTarget>();
    target->targetTransform = point->transform();
    target->targetPosRot = TeleportTarget::TargetPosRot::Transform;
    target->enableAnimators = false;
    target->IxoTeleportToPosition(h);
    EXPECT_EQ(h->transform()->parent(), point->transform());
    EXPECT_EQ(h->transform()->localPosition(), Vector3::zero);
    // Switched on again by hand, so that the second seating can be seen to turn it off even though
    // it moves nothing.
    h->hipsTarget->torsoAnimator->enabled = true;
    // Started after the first seating, whose own teleport line would otherwise be found.
    LogCapture log;
    target->IxoTeleportToPosition(h);
    EXPECT_FALSE(log.Contains("teleporting")); // same parent: no move
    EXPECT_EQ(h->transform()->parent(), point->transform());
    EXPECT_EQ(h->transform()->localPosition(), Vector3::zero);
    EXPECT_FALSE(h->hipsTarget->torsoAnimator->enabled);
}

TEST_F(TeleportTest, ASeatsPoseShiftsTheTrackingByTheHeadsChangeOfHeight) {
    GameObject* root = GameObject::Create("Avatar");
    GameObject* model = GameObject::Create("Model");
    model->transform()->SetParent(root->transform(), false);
    BuildTestAvatar(*model);
    auto* h = root->AddComponent<TrackedHumanoid>();
    // Runs before the heights are read, so that the head target has been through an update in the
    // standing pose.
    Step();
    auto sitting = std::make_shared<Kardel::Humanoid::Pose>("Sitting");
    Kardel::Humanoid::BonePose* head = sitting->AddBone(Kardel::Humanoid::Tracking::Bone::Head);
    head->SetReferenceRoot();
    head->setTranslation = true;
    // Lowers the head by 0.4 m against the root, as a seated body would have it.
    head->translation = {0, -0.4f, 0};
    GameObject* point = GameObject::Create("TeleportToSeat");
    point->transform()->SetPosition({1, 0, 1});
    auto* target = point->AddComponent<TeleportTarget>();
    target->targetTransform = point->transform();
    target->pose = sitting.get();
    // Measured from the root, because the seating moves the root as well and its own change of
    // place must not count as a change of the head's height.
    const float before = h->headTarget->transform()->position().y - h->transform()->position().y;
    target->IxoTeleportToPosition(h);
    const float after = h->headTarget->transform()->position().y - h->transform()->position().y;
    EXPECT_EQ(h->pose.get(), sitting.get());
    // One seating gives exactly one shift. It is downwards and equals the change just measured; a
    // shift repeated or applied sideways would fail here or below.
    ASSERT_EQ(h->shifts.size(), 1u);
    EXPECT_NEAR(h->shifts[0].y, after - before, 1e-4f);
    EXPECT_LT(h->shifts[0].y, -0.1f);
    EXPECT_EQ(h->shifts[0].x, 0.0f);
}

class SeatMarkerTest : public TeleportTest, public ::testing::WithParamInterface<const char*> {};

// The venue puts one of these as a seat's first child; seating uses its target.
TEST_P(SeatMarkerTest, CarriesATeleportTargetOntoItself) {
    GameObject* chair = GameObject::Create("Chair");
    chair->transform()->SetPosition({4, 0.45f, 1});
    GameObject* source = Resources::LoadTemplate(GetParam());
    ASSERT_NE(source, nullptr);
    GameObject* marker = Object::Instantiate(source, chair->transform());
    auto* target = marker->GetComponent<TeleportTarget>();
    ASSERT_NE(target, nullptr);
    // The reference must lead to the copy's own transform. If it still pointed into the template,
    // the avatar would be seated on an object that is not in the chair.
    EXPECT_EQ(target->targetTransform.get(), marker->transform());
    EXPECT_EQ(target->targetPosRot, TeleportTarget::TargetPosRot::Transform);
    HumanoidControl* h = Avatar();
    // Fetched as the first child and not through marker, which is the way a seat's target is found
    // in use.
    chair->transform()->GetChild(0)->GetComponent<TeleportTarget>()->IxoTeleportToPosition(h);
    EXPECT_EQ(h->transform()->parent(), marker->transform());
    EXPECT_EQ(h->transform()->position(), (Vector3{4, 0.45f, 1}));
}

INSTANTIATE_TEST_SUITE_P(Markers, SeatMarkerTest,
                         ::testing::Values("TeleportToSeat", "TeleportToSofa", "TeleportToPodium"));

TEST_F(TeleportTest, SeatingWithoutATargetTransformIsRefused) {
    HumanoidControl* h = Avatar();
    auto* target = GameObject::Create("Spot")->AddComponent<TeleportTarget>();
    LogCapture log;
    target->IxoTeleportToPosition(h);
    // The refusal comes before anything is changed, so the avatar keeps having no parent.
    EXPECT_TRUE(log.Contains(LogType::Error, "has no target transform"));
    EXPECT_EQ(h->transform()->parent(), nullptr);
}

TEST_F(TeleportTest, ATeleporterClickWithNothingHitStillGoesToItsFocusPoint) {
    GameObject* hand = GameObject::Create("Hand");
    hand->transform()->SetPosition({0, 1, -5});
    Teleporter* t = Teleporter::Add(hand->transform());
    EXPECT_EQ(t->gameObject()->name, "Teleporter");
    EXPECT_EQ(t->focusPointObj->name, "Destination");
    EXPECT_EQ(t->rayType, Kardel::InteractionPointer::RayType::Bezier);
    Step();
    const Vector3 focus = t->focusPointObj->transform()->position();
    // The arc from the hand at z = -5 comes down 10 m ahead of it.
    EXPECT_NEAR(focus.z, 5.0f, 1e-3f);
    hand->transform()->SetPosition({0, 1, 100}); // beyond the floor: "no hit"
    Step();
    EXPECT_EQ(t->objectInFocus.get(), nullptr);
    // The arc is not recomputed: the focus point went along with the hand.
    const Vector3 stale = t->focusPointObj->transform()->position();
    // The hand went from z = -5 to 100, hence 105. This is a copy, which matters below: the click
    // moves the teleporter and its focus point goes along.
    EXPECT_EQ(stale, focus + Vector3(0, 0, 105));
    t->Click(true);
    // The teleporter's own object is moved here, as there is no avatar above it to take along.
    EXPECT_EQ(t->transform()->position(), stale);
}

TEST_F(TeleportTest, ATeleporterOnAnAvatarBringsItsFeetToTheFocusPoint) {
    HumanoidControl* h = Avatar();
    Teleporter* t = Teleporter::Add(h->transform());
    // Raised by 1 m so that the arc begins above the floor the avatar stands on.
    t->transform()->SetLocalPosition({0, 1, 0});
    Step();
    // Copied before the click, because the point hangs under the avatar and moves with it. Only x
    // and z are compared afterwards, so the height is left open.
    const Vector3 focus = t->focusPointObj->transform()->position();
    t->Click(true);
    const Vector3 ground = h->GetHumanoidPosition();
    EXPECT_NEAR(ground.x, focus.x, 1e-3f);
    EXPECT_NEAR(ground.z, focus.z, 1e-3f);
}

TEST_F(TeleportTest, TheVenueGetsATeleporterItCanDriveThroughItsInterface) {
    GameObject* go = GameObject::Create("Gesture");
    ITeleporter* made = InteractionServices::AddTeleporter(*go);
    ASSERT_NE(made, nullptr);
    auto* teleporter = dynamic_cast<Teleporter*>(made);
    ASSERT_NE(teleporter, nullptr);
    // Made without one, it has a focus point of its own until given the venue's.
    GameObject* own = teleporter->focusPointObj.get();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->name, "Focus Point");
    GameObject* destination = GameObject::Create("Destination");
    auto* line = destination->AddComponent<LineRenderer>();
    made->SetFocusPointObj(destination);
    // The new focus point's own line renderer is taken over, and switched to local space so that
    // its points are relative to the object that carries it.
    EXPECT_EQ(teleporter->line(), line);
    EXPECT_FALSE(line->useWorldSpace);
    Step();
    // Looked for only after a step, since an object given up for destruction may last until the
    // frame ends. The pointer own must not be used from here on.
    EXPECT_EQ(go->transform()->Find("Focus Point"), nullptr);
    // The interface passes the ray and transport types as plain integers; each value set must come
    // back unchanged from its getter.
    made->SetRayType(1);
    made->SetMaxDistance(15.0f);
    made->SetTransportType(1);
    EXPECT_EQ(made->focusPointObj(), destination);
    EXPECT_EQ(made->rayType(), 1);
    EXPECT_EQ(made->maxDistance(), 15.0f);
    EXPECT_EQ(made->transportType(), 1);
    made->Activation(false);
    EXPECT_FALSE(made->active());
    // The interface and the component must report the same state.
    EXPECT_FALSE(teleporter->active);
}

} // namespace
} // namespace vqtest
