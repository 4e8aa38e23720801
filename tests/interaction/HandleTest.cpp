/*
 * Exercises how a handle is picked for a hand or made from a palm pose, how scene data fills
 * handle, pointer and follower components, and how a Rigidbody is parked and brought back. The
 * tests build small object trees, call the static functions on them and then look at which
 * components and parents are left. Parking works as a pair: DisableRigidbody or ParentRigidbody
 * takes the body off and leaves a record on the object, and EnableRigidbody on the same transform
 * turns that record back into a body. Refused calls are checked as closely as successful ones,
 * since they must leave the object as it was.
 */
#include "interaction/Handle.h"

#include "avatar/poses/Pose.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/io/SceneFile.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsTest.h"
#include "engine/render/Material.h"
#include "interaction/InteractionLibrary.h"
#include "interaction/RigidbodyDisabled.h"
#include "interaction/physics/HybridPhysics.h"
#include "interaction/pointers/ColoringInteractionPointer.h"

namespace vqtest {
namespace {

using namespace engine;
using Kardel::Handle;
using Kardel::RigidbodyDisabled;
using Hand = Kardel::Handle::Hand;

class HandleTest : public PhysicsTest {
protected:
    // SetParent with false keeps the local pose, but SetPosition then places the object in the
    // world, so the point given is a world position whatever pose the parent has. A null parent
    // leaves the handle at the root.
    static Handle* AddHandle(GameObject* parent, const std::string& name, const Vector3& at, Hand hand) {
        auto* go = GameObject::Create(name);
        go->transform()->SetParent(parent ? parent->transform() : nullptr, false);
        go->transform()->SetPosition(at);
        auto* h = go->AddComponent<Handle>();
        h->hand = hand;
        return h;
    }
};

// Distance counts only among handles that fit the hand. The right-hand handle is nearer to zero,
// 0.05 against 0.3, yet a left hand gets the farther one, because Both fits either side.
TEST_F(HandleTest, ClosestHandleForAHand) {
    auto* obj = GameObject::Create("Tool");
    AddHandle(obj, "Right", {0.05f, 0, 0}, Hand::Right);
    Handle* both = AddHandle(obj, "Both", {0.3f, 0, 0}, Hand::Both);
    EXPECT_EQ(Handle::GetClosestHandle(obj->transform(), Vector3::zero, Hand::Left), both)
        << "the other side's handle is never given";

    // The part's own handle is for the right hand, so a left-hand search that starts at the part
    // has to climb to the holder's handle. The right-hand search finds a match on the part's own
    // branch and stays there.
    auto* holder = GameObject::Create("Holder");
    Handle* left = holder->AddComponent<Handle>();
    left->hand = Hand::Left;
    auto* part = GameObject::Create("Part");
    part->transform()->SetParent(holder->transform(), false);
    AddHandle(part, "OnlyRight", {0.01f, 0, 0}, Hand::Right);
    EXPECT_EQ(Handle::GetClosestHandle(part->transform(), Vector3::zero, Hand::Left), left) << "the parent's";
    EXPECT_EQ(Handle::GetClosestHandle(part->transform(), Vector3::zero, Hand::Right)->gameObject()->name, "OnlyRight");
}

// A and B both lie 0.1 from zero, so the comparison has to be a strict one: a later handle at the
// same distance must not replace the first, with or without a hand given. An empty list gives
// null, which callers have to expect.
TEST_F(HandleTest, EqualDistancesKeepTheFirst) {
    auto* obj = GameObject::Create("Tool");
    Handle* first = AddHandle(obj, "A", {0.1f, 0, 0}, Hand::Both);
    AddHandle(obj, "B", {-0.1f, 0, 0}, Hand::Both);
    EXPECT_EQ(Handle::GetClosestHandle(obj->transform(), Vector3::zero), first);
    EXPECT_EQ(Handle::GetClosestHandle(obj->transform(), Vector3::zero, Hand::Right), first);
    EXPECT_EQ(Handle::GetClosestHandle(std::vector<Handle*>{}, Vector3::zero, Hand::Left), nullptr);
}

TEST_F(HandleTest, InstalledPartsFindHandlesAndParkBodies) {
    // Has to come before the InteractionParts calls below, which are the installed entry points to
    // handle lookup and body parking.
    Kardel::InteractionLibrary::Install();
    auto* obj = Box("Tool", {0, 1, 0}, {0.2f, 0.2f, 0.2f});
    auto* rb = obj->AddComponent<Rigidbody>();
    Handle* h = AddHandle(obj, "Grip", {0, 1.1f, 0}, Hand::Both);
    Kardel::IHandle* found = Kardel::InteractionParts::GetClosestHandle(obj->transform(), Vector3::zero);
    ASSERT_NE(found, nullptr);
    // The lookup returns an IHandle, and Handle::From leads back to the component behind it. The
    // interface reads the component's present state: sticky is changed on h after the lookup, and
    // found reports the new value.
    EXPECT_EQ(Handle::From(found), h);
    EXPECT_FALSE(found->sticky());
    h->sticky = true;
    EXPECT_TRUE(found->sticky());
    // Slot 7 is where the label "Trigger 1" lives. The scene data test below fills the same slot
    // by that label, so a change in the slot order breaks both.
    EXPECT_EQ(found->inputEvents()[7].label, "Trigger 1");

    auto* holder = Box("Holder", {2, 1, 0});
    auto* holderBody = holder->AddComponent<Rigidbody>();
    // Parks the tool's body and hangs the tool under the holder in one call. The tool had no
    // parent before, so bringing the body back must also take it off the holder and return it to
    // the root.
    EXPECT_TRUE(Kardel::InteractionParts::ParentRigidbody(holderBody, rb));
    EXPECT_EQ(obj->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(obj->transform()->parent(), holder->transform());
    Rigidbody* back = Kardel::InteractionParts::EnableRigidbody(obj->transform());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(obj->transform()->parent(), nullptr);
}

TEST_F(HandleTest, ParkedBodyComesBackWithItsSettingsAndParent) {
    auto* shelf = GameObject::Create("Shelf");
    auto* elsewhere = GameObject::Create("Elsewhere");
    auto* obj = Box("Crate", {0, 1, 0});
    obj->transform()->SetParent(shelf->transform());
    auto* rb = obj->AddComponent<Rigidbody>();
    // Each setting is moved away from what a new body has, so one that is not saved or not put
    // back shows up as a default at the end.
    rb->SetMass(2.5f);
    rb->SetDrag(0.1f);
    rb->SetAngularDrag(0.2f);
    rb->SetUseGravity(false);
    rb->SetIsKinematic(true);
    rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    rb->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    rb->SetConstraints(kFreezeRotation);
    RigidbodyDisabled* parked = RigidbodyDisabled::DisableRigidbody(rb);
    ASSERT_NE(parked, nullptr);
    EXPECT_EQ(obj->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(parked->parent.get(), shelf->transform());
    // Moved while parked to show that the record decides the parent. It noted Shelf when the body
    // was taken off, so EnableRigidbody moves the crate from Elsewhere back to Shelf.
    obj->transform()->SetParent(elsewhere->transform());
    Rigidbody* back = RigidbodyDisabled::EnableRigidbody(obj->transform());
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->mass(), 2.5f);
    EXPECT_FLOAT_EQ(back->drag(), 0.1f);
    EXPECT_FLOAT_EQ(back->angularDrag(), 0.2f);
    EXPECT_FALSE(back->useGravity());
    EXPECT_TRUE(back->isKinematic());
    EXPECT_EQ(back->interpolation(), RigidbodyInterpolation::Interpolate);
    EXPECT_EQ(back->collisionDetectionMode(), CollisionDetectionMode::Continuous);
    EXPECT_EQ(back->constraints(), kFreezeRotation);
    EXPECT_EQ(obj->transform()->parent(), shelf->transform()) << "the parent it had before parking";
    EXPECT_EQ(obj->GetComponent<RigidbodyDisabled>(), nullptr);
}

TEST_F(HandleTest, ExistingBodyIsKeptAndStaticObjectGetsNone) {
    auto* obj = Box("Crate", {0, 1, 0});
    auto* rb = obj->AddComponent<Rigidbody>();
    rb->SetMass(4);
    // A record beside a living body: the body wins. Its mass stays 4 and does not become the
    // record's 9, the same pointer is returned, and the record is removed all the same.
    obj->AddComponent<RigidbodyDisabled>()->mass = 9;
    EXPECT_EQ(RigidbodyDisabled::EnableRigidbody(obj->transform()), rb);
    EXPECT_FLOAT_EQ(rb->mass(), 4.0f);
    EXPECT_EQ(obj->GetComponent<RigidbodyDisabled>(), nullptr);

    auto* fixed = Box("Fixed", {3, 1, 0});
    fixed->AddComponent<RigidbodyDisabled>();
    // A static object must not get a body, so the result is null. The record is dropped even then,
    // so null does not mean that there is still something to restore.
    fixed->isStatic = true;
    EXPECT_EQ(RigidbodyDisabled::EnableRigidbody(fixed->transform()), nullptr);
    EXPECT_EQ(fixed->GetComponent<RigidbodyDisabled>(), nullptr);
}

TEST_F(HandleTest, ParkIsRefusedWhileAnotherComponentNeedsTheBody) {
    auto* obj = Box("Crate", {0, 1, 0});
    auto* rb = obj->AddComponent<Rigidbody>();
    // The joint needs the Rigidbody beside it, so the engine refuses to destroy the body and logs
    // an error. Parking has to notice that the body is still there and return null without leaving
    // a record, and ParentRigidbody has to stop before it changes the parent.
    obj->AddComponent<FixedJoint>();
    auto* holder = GameObject::Create("Holder");
    LogCapture log;
    EXPECT_EQ(RigidbodyDisabled::DisableRigidbody(rb), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Rigidbody can't be destroyed"));
    EXPECT_EQ(obj->GetComponent<Rigidbody>(), rb);
    EXPECT_EQ(obj->GetComponent<RigidbodyDisabled>(), nullptr) << "nothing stale added";
    EXPECT_FALSE(RigidbodyDisabled::ParentRigidbody(holder->transform(), rb));
    EXPECT_EQ(obj->transform()->parent(), nullptr) << "not moved";
}

TEST_F(HandleTest, CreateMakesABarHandleWhereTheHandIsNow) {
    auto* obj = GameObject::Create("Tool");
    // Turned 90 degrees about up, the object's forward is world +x, so the hand below stands at
    // (1.1, 1, 0). In the object's space that is x 0 and z 0.1; a world point stored without
    // conversion would show up as x 1.1.
    obj->transform()->SetRotation(Quaternion::AngleAxis(90, Vector3::up));
    obj->transform()->SetPosition({1, 1, 0});
    // A hand 0.1 m in front of the object, turned as the object is.
    auto* handObject = GameObject::Create("Hand");
    handObject->transform()->SetPosition(Vector3{1, 1, 0} + obj->transform()->forward() * 0.1f);
    handObject->transform()->SetRotation(obj->transform()->rotation());
    const Vector3 palm = handObject->transform()->position();
    const Quaternion palmRotation = handObject->transform()->rotation();
    // The cast selects the overload that takes a PawnHand.
    EXPECT_EQ(Handle::Create(obj, static_cast<Kardel::Pawn::PawnHand*>(nullptr)), nullptr) << "no hand, no handle";
    Handle* h = Handle::Create(obj, palm, palmRotation);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->gameObject()->name, "Handle");
    EXPECT_EQ(h->transform()->parent(), obj->transform());
    EXPECT_EQ(h->grabType, Handle::GrabType::BarGrab);
    const Vector3 local = h->transform()->localPosition();
    EXPECT_NEAR(local.x, 0.0f, 1e-5f);
    EXPECT_NEAR(local.z, 0.1f, 1e-5f) << "the palm in the object's space";
    const Quaternion expected = palmRotation * obj->transform()->rotation();
    EXPECT_NEAR(Quaternion::Angle(h->transform()->localRotation(), expected), 0.0f, 0.05f);
}

TEST_F(HandleTest, GrabEventAndStickyRelease) {
    auto* obj = GameObject::Create("Tool");
    Handle* h = obj->AddComponent<Handle>();
    Step();
    EXPECT_FALSE(h->isHeld);
    h->ReleaseFromSocket(); // no socket: nothing
    EXPECT_EQ(h->grabbedEvent.label, "Grab Event");
    // The handle gives the event types its own wording: the type at index 1 reads "On Grab Start"
    // here, while a socket's attach event has "On Attach" at the same index.
    EXPECT_EQ(h->grabbedEvent.eventTypeLabels[1], "On Grab Start");
}

// Scene data sets what holding a handle means, a coloring pointer's materials
// and a follower's settings; pose and materials are resources by name.
TEST_F(HandleTest, SceneDataSetsHandlesPointersAndFollowers) {
    auto grip = std::make_shared<Kardel::Humanoid::Pose>("LeverGrip");
    auto valid = std::make_shared<Material>(nullptr);
    auto invalid = std::make_shared<Material>(nullptr);
    // The loader returns the very pointer held here, so the fields can be compared by identity
    // below and a copied or freshly made asset would fail the check.
    Resources::RegisterAsset("Poses/HandleTestLeverGrip", [grip] { return grip; });
    Resources::RegisterAsset("Materials/HandleTestValid", [valid] { return valid; });
    Resources::RegisterAsset("Materials/HandleTestInvalid", [invalid] { return invalid; });
    // Both calls name the object that is being built, and the follower's target is a child that
    // the text lists after the components. Such references can therefore only be resolved once the
    // object and its children exist.
    constexpr const char* kScene = R"({"objects": [
      {"name": "Lever", "components": [
        {"type": "Kardel.Handle", "fields": {
          "grabType": "RailGrab", "hand": "Left", "sticky": true, "range": 0.3,
          "pose": {"asset": "Poses/HandleTestLeverGrip"},
          "inputEvents": {"Trigger 1": [{"eventType": "On Press",
                                         "functionCall": {"targetGameObject": "Lever", "methodName": "Handle/ReleaseFromSocket"}}]},
          "grabbedEvent": [{"eventType": "On Let Go",
                            "functionCall": {"targetGameObject": "Lever", "methodName": "Handle/ReleaseFromSocket"}}]}},
        {"type": "Kardel.Humanoid.ColoringInteractionPointer", "fields": {
          "validMaterial": {"asset": "Materials/HandleTestValid"},
          "invalidMaterial": {"asset": "Materials/HandleTestInvalid"}}},
        {"type": "Kardel.HybridPhysics", "fields": {"target": {"path": "Lever/Aim"}, "mode": "NonKinematic", "strength": 50}}],
       "children": [{"name": "Aim"}]}
    ]})";
    SceneManager::RegisterScene("HANDLES", [kScene](Scene&) { SceneFile::Build(kScene, "HANDLES"); });
    // Starts before the load, so that a field, asset or reference that can't be read while the
    // scene is built ends up in this log. The check below accepts no message at all.
    LogCapture log;
    SceneManager::LoadScene("HANDLES");
    GameObject* lever = GameObject::Find("Lever");
    ASSERT_NE(lever, nullptr);
    // The streamed part is evaluated only when the check fails, that is when there is a message,
    // so front() is not reached on an empty list.
    EXPECT_TRUE(log.Texts().empty()) << log.Texts().front();
    auto* handle = lever->GetComponent<Handle>();
    EXPECT_EQ(handle->grabType, Handle::GrabType::RailGrab);
    EXPECT_EQ(handle->hand, Hand::Left);
    EXPECT_TRUE(handle->sticky);
    EXPECT_FLOAT_EQ(handle->range, 0.3f);
    EXPECT_EQ(handle->pose, grip);
    // ASSERT rather than EXPECT, because events[0] is read two lines further down and must exist.
    ASSERT_EQ(handle->inputEvents[7].events.size(), 1u);
    EXPECT_EQ(handle->inputEvents[7].label, "Trigger 1");
    // Scene data names an event type by its wording: "On Press" in an input event becomes OnStart,
    // and "On Let Go" in the grabbed event becomes OnEnd.
    EXPECT_EQ(handle->inputEvents[7].events[0]->eventType, Kardel::EventHandler::Type::OnStart);
    // The slots on both sides of 7 and the first one must stay empty, which would reveal an event
    // filed one place off.
    for (int i : {0, 6, 8}) EXPECT_TRUE(handle->inputEvents[i].events.empty()) << i;
    ASSERT_EQ(handle->grabbedEvent.events.size(), 1u);
    EXPECT_EQ(handle->grabbedEvent.events[0]->eventType, Kardel::EventHandler::Type::OnEnd);
    auto* pointer = lever->GetComponent<Kardel::Humanoid::ColoringInteractionPointer>();
    EXPECT_EQ(pointer->validMaterial, valid);
    EXPECT_EQ(pointer->invalidMaterial, invalid);
    auto* follower = lever->GetComponent<Kardel::HybridPhysics>();
    EXPECT_EQ(follower->mode, Kardel::HybridPhysics::PhysicsMode::NonKinematic);
    EXPECT_FLOAT_EQ(follower->strength, 50.0f);
    EXPECT_EQ(follower->target.get(), lever->transform()->Find("Aim"));

    // A list label the handle does not have is refused and logged.
    LogCapture refused;
    GameObject* bad = SceneFile::BuildTemplate(
        R"({"objects": [{"name": "Bad", "components": [{"type": "Kardel.Handle", "fields": {"inputEvents": {"Trigger 3": []}}}]}]})",
        "Bad");
    // One field that can't be read does not stop the build: the object is still made and returned,
    // and the log names the component and the field.
    ASSERT_NE(bad, nullptr);
    EXPECT_TRUE(refused.Contains("Handle.inputEvents could not be read"));
}

} // namespace
} // namespace vqtest
