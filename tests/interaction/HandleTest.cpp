#include "interaction/Handle.h"

#include "engine/core/Debug.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsTest.h"
#include "interaction/InteractionLibrary.h"
#include "interaction/RigidbodyDisabled.h"

namespace vqtest {
namespace {

using namespace engine;
using Kardel::Handle;
using Kardel::RigidbodyDisabled;
using Hand = Kardel::Handle::Hand;

class HandleTest : public PhysicsTest {
protected:
    static Handle* AddHandle(GameObject* parent, const std::string& name, const Vector3& at, Hand hand) {
        auto* go = GameObject::Create(name);
        go->transform()->SetParent(parent ? parent->transform() : nullptr, false);
        go->transform()->SetPosition(at);
        auto* h = go->AddComponent<Handle>();
        h->hand = hand;
        return h;
    }
};

TEST_F(HandleTest, ClosestHandleForAHand) {
    auto* obj = GameObject::Create("Tool");
    AddHandle(obj, "Right", {0.05f, 0, 0}, Hand::Right);
    Handle* both = AddHandle(obj, "Both", {0.3f, 0, 0}, Hand::Both);
    EXPECT_EQ(Handle::GetClosestHandle(obj->transform(), Vector3::zero, Hand::Left), both)
        << "the other side's handle is never given";

    auto* holder = GameObject::Create("Holder");
    Handle* left = holder->AddComponent<Handle>();
    left->hand = Hand::Left;
    auto* part = GameObject::Create("Part");
    part->transform()->SetParent(holder->transform(), false);
    AddHandle(part, "OnlyRight", {0.01f, 0, 0}, Hand::Right);
    EXPECT_EQ(Handle::GetClosestHandle(part->transform(), Vector3::zero, Hand::Left), left) << "the parent's";
    EXPECT_EQ(Handle::GetClosestHandle(part->transform(), Vector3::zero, Hand::Right)->gameObject()->name, "OnlyRight");
}

TEST_F(HandleTest, EqualDistancesKeepTheFirst) {
    auto* obj = GameObject::Create("Tool");
    Handle* first = AddHandle(obj, "A", {0.1f, 0, 0}, Hand::Both);
    AddHandle(obj, "B", {-0.1f, 0, 0}, Hand::Both);
    EXPECT_EQ(Handle::GetClosestHandle(obj->transform(), Vector3::zero), first);
    EXPECT_EQ(Handle::GetClosestHandle(obj->transform(), Vector3::zero, Hand::Right), first);
    EXPECT_EQ(Handle::GetClosestHandle(std::vector<Handle*>{}, Vector3::zero, Hand::Left), nullptr);
}

TEST_F(HandleTest, InstalledPartsFindHandlesAndParkBodies) {
    Kardel::InteractionLibrary::Install();
    auto* obj = Box("Tool", {0, 1, 0}, {0.2f, 0.2f, 0.2f});
    auto* rb = obj->AddComponent<Rigidbody>();
    Handle* h = AddHandle(obj, "Grip", {0, 1.1f, 0}, Hand::Both);
    Kardel::IHandle* found = Kardel::InteractionParts::GetClosestHandle(obj->transform(), Vector3::zero);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(Handle::From(found), h);
    EXPECT_FALSE(found->sticky());
    h->sticky = true;
    EXPECT_TRUE(found->sticky());
    EXPECT_EQ(found->inputEvents()[7].label, "Trigger 1");

    auto* holder = Box("Holder", {2, 1, 0});
    auto* holderBody = holder->AddComponent<Rigidbody>();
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
    obj->AddComponent<RigidbodyDisabled>()->mass = 9;
    EXPECT_EQ(RigidbodyDisabled::EnableRigidbody(obj->transform()), rb);
    EXPECT_FLOAT_EQ(rb->mass(), 4.0f);
    EXPECT_EQ(obj->GetComponent<RigidbodyDisabled>(), nullptr);

    auto* fixed = Box("Fixed", {3, 1, 0});
    fixed->AddComponent<RigidbodyDisabled>();
    fixed->isStatic = true;
    EXPECT_EQ(RigidbodyDisabled::EnableRigidbody(fixed->transform()), nullptr);
    EXPECT_EQ(fixed->GetComponent<RigidbodyDisabled>(), nullptr);
}

TEST_F(HandleTest, ParkIsRefusedWhileAnotherComponentNeedsTheBody) {
    auto* obj = Box("Crate", {0, 1, 0});
    auto* rb = obj->AddComponent<Rigidbody>();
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
    obj->transform()->SetRotation(Quaternion::AngleAxis(90, Vector3::up));
    obj->transform()->SetPosition({1, 1, 0});
    // A hand 0.1 m in front of the object, turned as the object is.
    auto* handObject = GameObject::Create("Hand");
    handObject->transform()->SetPosition(Vector3{1, 1, 0} + obj->transform()->forward() * 0.1f);
    handObject->transform()->SetRotation(obj->transform()->rotation());
    const Vector3 palm = handObject->transform()->position();
    const Quaternion palmRotation = handObject->transform()->rotation();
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
    EXPECT_EQ(h->grabbedEvent.eventTypeLabels[1], "On Grab Start");
}

} // namespace
} // namespace vqtest
