/*
 * Exercises how a hand socket grabs and releases handles, on a small avatar built afresh for each
 * test. The fixture puts a socket on the left hand's bone; each test makes a handle, attaches it,
 * checks what changed, and in several cases releases it and checks that the hand is as before.
 * Input events, the hand's mass, body and parent are the state that an attach borrows. Which
 * object gets parented to which depends on the bodies present and on whether they are kinematic,
 * so the tests set those up before attaching.
 */
#include "interaction/HandSocket.h"

#include <memory>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/ControllerInputLists.h"
#include "avatar/neighbours/HandPhysics.h"
#include "avatar/targets/HandTarget.h"
#include "engine/anim/TestAvatar.h"
#include "engine/physics/PhysicsTest.h"
#include "engine/physics/Rigidbody.h"
#include "interaction/Handle.h"
#include "interaction/InteractionLibrary.h"
#include "interaction/RigidbodyDisabled.h"

namespace Kardel {
// The avatar's controller input lists, as the tracking layer's component carries them.
class HumanoidInputDouble : public engine::Behaviour, public ControllerInputLists {
    VQ_TYPE(HumanoidInputDouble, engine::Behaviour)
};
VQ_DEFINE_TYPE(HumanoidInputDouble)

// A hand's hand physics, present or not: the hand socket only asks whether there is one.
class HandPhysicsDouble : public engine::Behaviour, public Humanoid::IAdvancedHandPhysics {
    VQ_TYPE(HandPhysicsDouble, engine::Behaviour)

public:
    // The double is itself the component, so the interface and the component share one lifetime.
    engine::Component* component() override { return this; }
    Humanoid::HandTarget* handTarget() const override { return target; }
    void SetHandTarget(Humanoid::HandTarget* h) override { target = h; }
    // Does nothing, so no physics step of the double can move the hand during a test.
    void ManualFixedUpdate(Humanoid::HandTarget*) override {}
    PhysicsMode mode() const override { return mode_; }
    void SetMode(PhysicsMode m) override { mode_ = m; }
    Humanoid::HandTarget* target = nullptr;
    PhysicsMode mode_ = PhysicsMode::HybridKinematic;
};
VQ_DEFINE_TYPE(HandPhysicsDouble)
} // namespace Kardel

namespace vqtest {
namespace {

using namespace engine;
using Kardel::ControllerEventHandler;
using Kardel::Handle;
using Kardel::HandSocket;
using Kardel::RigidbodyDisabled;
using Kardel::Humanoid::HandTarget;
using Kardel::Humanoid::HumanoidControl;
using Type = Kardel::EventHandler::Type;
using Events = std::vector<std::shared_ptr<ControllerEventHandler>>;

// Shared setup: avatar, input lists, left hand and socket. The raw pointers refer to objects in
// the scene, and the fixture never deletes them.
class HandSocketTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // Must be read before Install replaces the parts, or TearDown would have nothing to
        // restore and later tests would inherit this library.
        previous = Kardel::InteractionParts::installed();
        Kardel::InteractionLibrary::Install();
        GameObject* root = GameObject::Create("Avatar");
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(root->transform(), false);
        // The model's bones have to exist before the control is added, because the hand's bone is
        // dereferenced a few lines further down.
        engine::BuildTestAvatar(*model);
        humanoid = root->AddComponent<HumanoidControl>();
        input = root->AddComponent<Kardel::HumanoidInputDouble>();
        hand = humanoid->leftHandTarget.get();
        bone = hand->hand.bone->transform.get();
        GameObject* socketObject = GameObject::Create("Grab Socket");
        socketObject->transform()->SetParent(bone, false);
        // The offset keeps socket and bone apart, so a mix-up of the two transforms shows in
        // position checks.
        socketObject->transform()->SetLocalPosition({0, 0, 0.05f});
        socket = socketObject->AddComponent<HandSocket>();
        socket->handTarget = hand;
    }
    void TearDown() override {
        Kardel::InteractionParts::Install(previous);
        PhysicsTest::TearDown();
    }
    // The hand target's own body on the bone, set up as asked; a second body
    // on the bone would be the one sockets find, not the hand's.
    Rigidbody* HandBody(bool kinematic, float mass = 1) {
        // Reuses a body already on the bone and adds one only when there is none, then points the
        // hand target at it. Calling it again just changes the settings.
        auto* body = bone->gameObject()->GetComponent<Rigidbody>();
        if (!body) body = bone->gameObject()->AddComponent<Rigidbody>();
        body->SetIsKinematic(kinematic);
        body->SetUseGravity(false);
        body->SetMass(mass);
        hand->handRigidbody = body;
        return body;
    }
    // A box with its own body, fully configured before the handle is added. Gravity is off so that
    // nothing but the socket affects it.
    Handle* Tool(float mass, bool kinematic) {
        auto* box = Box("Tool", {0.5f, 1, 0.5f}, {0.1f, 0.1f, 0.1f});
        auto* rb = box->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        rb->SetUseGravity(false);
        rb->SetIsKinematic(kinematic);
        return box->AddComponent<Handle>();
    }
    // Returned as a shared pointer because the tests compare events by identity, not by content.
    static std::shared_ptr<ControllerEventHandler> Event(Type type) {
        auto event = std::make_shared<ControllerEventHandler>();
        event->eventType = type;
        return event;
    }
    Kardel::InteractionParts previous;
    HumanoidControl* humanoid = nullptr;
    Kardel::HumanoidInputDouble* input = nullptr;
    HandTarget* hand = nullptr;
    Transform* bone = nullptr;
    HandSocket* socket = nullptr;
};

TEST_F(HandSocketTest, TriggerEventIsLentAndTakenBackExactly) {
    Handle* h = Tool(0.5f, true);
    auto lent = Event(Type::OnChange);
    h->inputEvents[7].events.push_back(lent);
    h->inputEvents[3].events.push_back(Event(Type::Never));
    // The same event already in the list stays where it was.
    auto older = Event(Type::OnStart);
    // A reference to the live list, so the checks below see what attach and release do to it.
    auto& trigger = input->leftInputEvents[7].events;
    // The list starts as older, lent. Attaching makes it lent, older, lent, and releasing must
    // drop only the front entry: removing each match would leave older alone, and removing the
    // last would leave lent, older.
    trigger = {older, lent};
    ASSERT_TRUE(socket->Attach(h, false));
    ASSERT_EQ(trigger.size(), 3u);
    EXPECT_EQ(trigger.front(), lent) << "lent at the front";
    EXPECT_TRUE(input->leftInputEvents[3].events.empty()) << "Never is not lent";
    EXPECT_TRUE(input->rightInputEvents[7].events.empty()) << "only the hand's side";
    socket->Release(false);
    EXPECT_FALSE(socket->isOccupied());
    EXPECT_EQ(trigger, (Events{older, lent}));
}

TEST_F(HandSocketTest, StickyHandleKeepsItsEventsUntilReleasedForGood) {
    Handle* h = Tool(0.5f, true);
    h->sticky = true;
    h->inputEvents[0].events.push_back(Event(Type::WhileActive));
    ASSERT_TRUE(socket->Attach(h, false));
    // An ordinary release leaves a sticky handle in the socket, with its event still lent; only
    // the release with true lets go.
    socket->Release(false);
    EXPECT_TRUE(socket->isOccupied());
    EXPECT_EQ(input->leftInputEvents[0].events.size(), 1u);
    socket->Release(true);
    EXPECT_FALSE(socket->isOccupied());
    EXPECT_TRUE(input->leftInputEvents[0].events.empty());
}

TEST_F(HandSocketTest, HandTakesTheObjectsOwnMassWhileHolding) {
    Rigidbody* body = HandBody(false, 1);
    Handle* h = Tool(3, false);
    ASSERT_TRUE(socket->Attach(h, false));
    EXPECT_NE(h->gameObject()->GetComponent<RigidbodyDisabled>(), nullptr) << "parented, body parked";
    // The hand goes from 1 to the tool's 3, not to the sum of 4, although the tool's own body is
    // parked at this point. Release brings back 1.
    EXPECT_FLOAT_EQ(body->mass(), 3);
    EXPECT_FALSE(body->useGravity()) << "gravity untouched";
    socket->Release(false);
    EXPECT_FLOAT_EQ(body->mass(), 1);
    EXPECT_NE(h->gameObject()->GetComponent<Rigidbody>(), nullptr);
}

struct RailCase {
    const char* name;
    float socketTurn; // degrees about the forward axis
    float endUp;      // the socket's up along world y afterwards
};

// Inherits the whole fixture and adds the parameter, so each case runs on a new avatar.
class HandSocketRailTest : public HandSocketTest, public ::testing::WithParamInterface<RailCase> {};

TEST_P(HandSocketRailTest, HandSlidesToTheRailsEnd) {
    HandBody(true);
    Transform* s = socket->transform();
    s->SetRotation(Quaternion::AngleAxis(GetParam().socketTurn, Vector3::forward));
    GameObject* rail = GameObject::Create("Rail");
    // The rail is 0.4 long on y, so its ends lie 0.2 above and below the centre.
    rail->transform()->SetLocalScale({1, 0.4f, 1});
    // Computed before attaching, since attaching moves the socket. The centre is 0.5 below it,
    // which makes the upper end, 0.3 below the socket, the nearer one.
    const Vector3 centre = s->position() - Vector3(0, 0.5f, 0);
    rail->transform()->SetPosition(centre);
    auto* h = rail->AddComponent<Handle>();
    h->grabType = Handle::GrabType::RailGrab;
    ASSERT_TRUE(socket->Attach(h, false));
    EXPECT_NEAR(Vector3::Distance(s->position(), centre + Vector3(0, 0.2f, 0)), 0, 1e-4f);
    // A half turn about forward points the socket's up down, giving -1. The rail is gripped in
    // that direction too, without flipping the hand.
    EXPECT_NEAR(s->up().y, GetParam().endUp, 1e-4f);
}

// The names become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rails, HandSocketRailTest,
                         ::testing::Values(RailCase{"Aligned", 0, 1}, RailCase{"Reversed", 180, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandSocketTest, StaticHandleOnAKinematicHandGivesTheHandBack) {
    // Mass 2 differs from the 1 that HandBody uses by default, so a body restored without its
    // stored values would be noticed.
    HandBody(true, 2);
    Transform* formerParent = bone->parent();
    // The post gets no body, so the hand is parented to it instead of the reverse.
    GameObject* post = Box("Post", {1, 1, 1}, {0.1f, 0.1f, 0.1f});
    auto* h = post->AddComponent<Handle>();
    ASSERT_TRUE(socket->Attach(h, false));
    EXPECT_NE(bone->gameObject()->GetComponent<RigidbodyDisabled>(), nullptr) << "parked on the hand bone";
    EXPECT_EQ(bone->parent(), post->transform());
    socket->Release(false);
    // Read again from the hand target, because the bone's body was parked in between and an
    // earlier pointer may no longer be valid.
    Rigidbody* body = hand->handRigidbody.get();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->gameObject(), bone->gameObject());
    EXPECT_TRUE(body->isKinematic());
    EXPECT_FLOAT_EQ(body->mass(), 2) << "the parked mass, not a default";
    EXPECT_EQ(bone->parent(), formerParent);
    EXPECT_EQ(bone->gameObject()->GetComponent<RigidbodyDisabled>(), nullptr);
}

// An object held in the other hand hangs on that hand's body: with hand
// physics on that hand the body counts as kinematic and is not parked.
class HandSocketOtherHandTest : public HandSocketTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HandSocketOtherHandTest, OtherHandsBodyCountsKinematicOnlyWithHandPhysics) {
    const bool otherHasPhysics = GetParam();
    HandBody(true);
    HandTarget* right = humanoid->rightHandTarget.get();
    ASSERT_EQ(hand->otherHand(), right);
    Transform* rightBone = right->hand.bone->transform.get();
    Rigidbody* rightBody = rightBone->gameObject()->GetComponent<Rigidbody>();
    ASSERT_NE(rightBody, nullptr);
    // Truly non-kinematic in both cases, so the different outcomes can come only from the hand
    // physics component.
    rightBody->SetIsKinematic(false);
    right->handRigidbody = rightBody;
    if (otherHasPhysics)
        right->handPhysicsComponent = rightBone->gameObject()->AddComponent<Kardel::HandPhysicsDouble>();
    GameObject* cup = Box("Cup", rightBone->position(), {0.05f, 0.05f, 0.05f});
    // Keeps the world pose. The cup has no body of its own, so the nearest one above it is the
    // right hand's.
    cup->transform()->SetParent(rightBone, true);
    auto* h = cup->AddComponent<Handle>();

    ASSERT_TRUE(socket->Attach(h, false));
    if (otherHasPhysics) {
        EXPECT_EQ(rightBone->gameObject()->GetComponent<Rigidbody>(), rightBody) << "transform parenting keeps it";
        // The right hand's bone itself moves under the left socket, bringing the cup along.
        EXPECT_EQ(rightBone->parent(), socket->transform());
    } else {
        EXPECT_EQ(rightBone->gameObject()->GetComponent<Rigidbody>(), nullptr) << "rigid-body parenting parks it";
        EXPECT_NE(rightBone->gameObject()->GetComponent<RigidbodyDisabled>(), nullptr);
    }
}

// Bool supplies false and true, so both branches of the test run.
INSTANTIATE_TEST_SUITE_P(OtherHand, HandSocketOtherHandTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithHandPhysics" : "WithoutHandPhysics"; });

} // namespace
} // namespace vqtest
