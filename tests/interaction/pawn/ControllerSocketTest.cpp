/*
 * Checks what a pawn's hand does when its grab socket takes and releases a handle, and how the
 * hand's own physics follows a controller. A test builds a pawn with MakePawn and, where one is
 * needed, a handle. It then drives the left hand's socket with Attach and Release, and reads the
 * result from the input lists, the joint, the log or the positions. The interaction parts are
 * shared by the whole process, so SetUp remembers those in place, installs the library before a
 * test creates its hands, and TearDown puts the old ones back.
 */
#include "interaction/pawn/ControllerSocket.h"

#include <memory>

#include "avatar/neighbours/ControllerInputLists.h"
#include "avatar/pawn/PawnControl.h"
#include "avatar/pawn/PawnHand.h"
#include "engine/core/Debug.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsTest.h"
#include "engine/xr/XRProvider.h"
#include "engine/xr/XRSettings.h"
#include "interaction/Handle.h"
#include "interaction/InteractionLibrary.h"
#include "interaction/pawn/ControllerPhysics.h"

namespace Kardel {
// The pawn's controller input lists, as the tracking layer's component carries them.
class InputListsDouble : public engine::Behaviour, public ControllerInputLists {
    VQ_TYPE(InputListsDouble, engine::Behaviour)
};
VQ_DEFINE_TYPE(InputListsDouble)
} // namespace Kardel

namespace vqtest {
namespace {

using namespace engine;
using Kardel::ControllerEventHandler;
using Kardel::Handle;
using Kardel::InputListsDouble;
using Side = Kardel::Humanoid::Tracking::Side;
using Kardel::Pawn::ControllerPhysics;
using Kardel::Pawn::ControllerSocket;
using Kardel::Pawn::PawnControl;
using Kardel::Pawn::PawnHand;
using Type = Kardel::EventHandler::Type;

class ControllerSocketTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // This must come before Install below: read afterwards, it would hold the library's own
        // parts and TearDown would restore the wrong ones.
        previous = Kardel::InteractionParts::installed();
        Kardel::InteractionLibrary::Install();
        ScriptedXR::Install();
        XRSettings::SetEnabled(true);
    }
    void TearDown() override {
        XRSettings::SetEnabled(false);
        Kardel::InteractionParts::Install(previous);
        PhysicsTest::TearDown();
    }
    void MakePawn(bool physics) {
        GameObject* go = GameObject::Create("Pawn");
        // The pawn stays inactive while it is wired, so its components wake at SetActive(true)
        // with both hand targets and the physics flag already set. Activated earlier, they would
        // wake without hands.
        go->SetActive(false);
        pawn = go->AddComponent<PawnControl>();
        input = go->AddComponent<InputListsDouble>();
        left = PawnHand::Create(pawn, Side::Left);
        right = PawnHand::Create(pawn, Side::Right);
        left->physics = right->physics = physics;
        pawn->SetLeftHandTarget(left);
        pawn->SetRightHandTarget(right);
        go->SetActive(true);
    }
    // A 10 cm box with a body and a handle. Mass and kinematic state are left to the test, since
    // the way of attaching depends on the body. Gravity is off so that the box stays where it was
    // put.
    Handle* Tool(float mass, bool kinematic) {
        auto* box = Box("Tool", {0.5f, 1, 0.5f}, {0.1f, 0.1f, 0.1f});
        auto* rb = box->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        rb->SetUseGravity(false);
        rb->SetIsKinematic(kinematic);
        return box->AddComponent<Handle>();
    }
    Kardel::InteractionParts previous;
    PawnControl* pawn = nullptr;
    InputListsDouble* input = nullptr;
    PawnHand* left = nullptr;
    PawnHand* right = nullptr;
};

TEST_F(ControllerSocketTest, HandsGetTheLibrarysSocketAndPhysics) {
    MakePawn(true);
    // The hand hands out its socket through a general type, so the cast shows whether it is the
    // library's class. It gives null for another class, and the assert then stops before the
    // pointer is used.
    auto* socket = dynamic_cast<ControllerSocket*>(left->grabSocket()->component());
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(socket->controllerTarget.get(), left);
    auto* physics = left->GetComponent<ControllerPhysics>();
    ASSERT_NE(physics, nullptr);
    EXPECT_EQ(physics->controllerTarget.get(), left);
    EXPECT_EQ(physics->thisRigidbody.get(), left->controllerRigidbody.get());
}

// Attach lends a handle's events to the list with the same index on the hand's side:
// inputEvents[7] goes to leftInputEvents[7]. Release has to undo exactly that.
TEST_F(ControllerSocketTest, LentEventsAreTakenBackExactly) {
    MakePawn(false);
    Handle* h = Tool(0.5f, true);
    auto lent = std::make_shared<ControllerEventHandler>();
    lent->eventType = Type::OnStart;
    h->inputEvents[7].events.push_back(lent);
    auto never = std::make_shared<ControllerEventHandler>();
    never->eventType = Type::Never;
    h->inputEvents[3].events.push_back(never);
    // The same event already in the list stays where it was.
    auto& trigger = input->leftInputEvents[7].events;
    auto other = std::make_shared<ControllerEventHandler>();
    // The reference is to the live list, so it shows what Attach and Release do without being
    // fetched again.
    trigger = {other, lent};
    auto* socket = dynamic_cast<ControllerSocket*>(left->grabSocket()->component());
    ASSERT_TRUE(socket->Attach(h, false));
    ASSERT_EQ(trigger.size(), 3u);
    EXPECT_EQ(trigger.front(), lent) << "lent at the front";
    EXPECT_TRUE(input->leftInputEvents[3].events.empty()) << "Never is not lent";
    EXPECT_TRUE(input->rightInputEvents[7].events.empty()) << "only the hand's side";
    socket->Release(false);
    // Attached, the list was {lent, other, lent}. Removing by value would leave {other}, and
    // removing the last match would leave {lent, other}; taking just the front entry gives back
    // the old order.
    EXPECT_EQ(trigger, (std::vector<std::shared_ptr<ControllerEventHandler>>{other, lent}));
}

// A plain release does not free a sticky handle: the socket stays occupied and the event stays
// lent. Release(true) lets go of it, and the event is taken back then.
TEST_F(ControllerSocketTest, StickyHandleKeepsItsEventsLent) {
    MakePawn(false);
    Handle* h = Tool(0.5f, true);
    h->sticky = true;
    auto lent = std::make_shared<ControllerEventHandler>();
    lent->eventType = Type::WhileActive;
    h->inputEvents[0].events.push_back(lent);
    auto* socket = dynamic_cast<ControllerSocket*>(left->grabSocket()->component());
    ASSERT_TRUE(socket->Attach(h, false));
    socket->Release(false);
    EXPECT_TRUE(socket->isOccupied());
    EXPECT_EQ(input->leftInputEvents[0].events.size(), 1u);
    socket->Release(true);
    EXPECT_TRUE(input->leftInputEvents[0].events.empty());
}

TEST_F(ControllerSocketTest, JointGoesOnTheHandAndBreaksAt100) {
    MakePawn(false);
    Handle* h = Tool(3, false);
    GameObject* tool = h->gameObject();
    tool->GetComponent<Rigidbody>()->SetConstraints(kFreezeRotation); // held by a joint
    auto* socket = dynamic_cast<ControllerSocket*>(left->grabSocket()->component());
    // The capture has to exist before Attach, because the message it looks for is written during
    // that call.
    LogCapture log;
    ASSERT_TRUE(socket->Attach(h, false));
    EXPECT_TRUE(log.Contains(LogType::Log, "(ControllerSocket) AttachRigidbodyJoint Tool"));
    auto* joint = left->GetComponent<ConfigurableJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->breakForce(), 100.0f);
    EXPECT_EQ(joint->breakTorque(), 100.0f);
    EXPECT_EQ(joint->connectedBody(), tool->GetComponent<Rigidbody>());
    // The joint belongs on the hand's object, with the tool as the connected body. A joint on the
    // socket's own object would fail here.
    EXPECT_EQ(socket->GetComponent<ConfigurableJoint>(), nullptr);
}

// The fixture has a handle but no Rigidbody, so there is nothing to carry. The hand goes to the
// handle instead, until socket and handle are within 0.1 mm of each other.
TEST_F(ControllerSocketTest, StaticHandleMovesTheHandOntoIt) {
    MakePawn(false);
    auto* fixture = GameObject::Create("Fixture");
    fixture->transform()->SetPosition({1, 1.2f, 0.4f});
    auto* h = fixture->AddComponent<Handle>();
    auto* socket = dynamic_cast<ControllerSocket*>(left->grabSocket()->component());
    LogCapture log;
    ASSERT_TRUE(socket->Attach(h, false));
    EXPECT_TRUE(log.Contains(LogType::Log, "MoveControllerToHandle"));
    EXPECT_NEAR((socket->worldPosition() - h->worldPosition()).magnitude(), 0.0f, 1e-4f);
    socket->Release(false);
    EXPECT_TRUE(log.Contains(LogType::Log, "ReleaseStaticObject"));
}

TEST_F(ControllerSocketTest, HandPhysicsFollowsTheControllerAndStaysKinematicWithAJoint) {
    MakePawn(true);
    auto* physics = left->GetComponent<ControllerPhysics>();
    Rigidbody* rb = left->controllerRigidbody.get();
    EXPECT_TRUE(rb->isKinematic());
    auto* controller = GameObject::Create("Controller"); // no headset sensor here: a stand-in
    controller->transform()->SetPosition({0.2f, 1.1f, 0.3f});
    physics->target = controller->transform();
    // The joint alone must not change the body. The avatar's advanced hand behaves differently:
    // there a joint is enough to make it physical.
    left->gameObject()->AddComponent<FixedJoint>();
    Step();
    EXPECT_NEAR((rb->position() - Vector3{0.2f, 1.1f, 0.3f}).magnitude(), 0.0f, 0.01f) << "follows";
    EXPECT_TRUE(rb->isKinematic()) << "a joint does not make the hand physical";
    rb->SetMass(2);
    // The mass is looked at again in the step, so a hand that was kinematic a moment ago turns
    // physical once its body weighs 2.
    Step();
    EXPECT_FALSE(rb->isKinematic()) << "too heavy";
}

} // namespace
} // namespace vqtest
