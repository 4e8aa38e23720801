/*
 * Drives a pawn's hands through creation, grabbing and letting go, with the interaction and
 * networking layers replaced by doubles. The doubles write into one shared list of call names, so
 * a test can check the order of calls as well as their presence. The factory functions and XR must
 * be in place before a hand starts, because that is when it gets its socket and physics. An object
 * with a handle is taken through the socket, one with only a rigidbody through the parenting
 * function, and the recorded names show which path ran.
 */
#include "avatar/pawn/PawnHand.h"

#include <gtest/gtest.h>

#include "avatar/neighbours/IPawnNetworking.h"
#include "avatar/pawn/IHandGrabEvents.h"
#include "avatar/pawn/PawnControl.h"
#include "engine/core/Debug.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "engine/xr/XRProvider.h"
#include "engine/xr/XRSettings.h"
#include "support/WorldTest.h"

namespace vqtest {

using namespace Kardel;
using namespace Kardel::Pawn;
using engine::GameObject;
using engine::Vector3;

// The interaction layer's parts as doubles that record their calls.
std::vector<std::string>& Calls() {
    // A function-local static lives until the process ends, so entries from one test would carry
    // over into the next if SetUp did not clear them.
    static std::vector<std::string> calls;
    return calls;
}

class SocketDouble : public engine::Behaviour, public ISocket {
    VQ_TYPE(SocketDouble, engine::Behaviour)

public:
    bool refuse = false;
    IHandle* held = nullptr;
    engine::Component* component() override { return this; }
    // The attempt is recorded before the refusal, so a failed attach still shows up in the list.
    bool Attach(engine::Transform* t, bool) override {
        Calls().push_back("Attach " + t->gameObject()->name);
        if (refuse) return false;
        // The dynamic_cast goes across from the component side of an object to its handle side and
        // gives null for components that are no handle. Each result is stored in held, so a search
        // without a hit leaves held null.
        for (engine::Component* c : t->gameObject()->GetComponents())
            if ((held = dynamic_cast<IHandle*>(c))) return true;
        return false;
    }
    bool Attach(IHandle*, bool) override { return false; }
    void Release(bool) override {
        Calls().push_back("Release");
        held = nullptr;
    }
    IHandle* attachedHandle() const override { return held; }
    engine::Transform* attachedTransform() const override { return nullptr; }
};
VQ_DEFINE_TYPE(SocketDouble)

class HandleDouble : public engine::Behaviour, public IHandle {
    VQ_TYPE(HandleDouble, engine::Behaviour)

public:
    std::array<ControllerEventHandlers, 10> lists;
    engine::Component* component() override { return this; }
    bool sticky() const override { return false; }
    std::array<ControllerEventHandlers, 10>& inputEvents() override { return lists; }
    ISocket* socket() const override { return nullptr; }
};
VQ_DEFINE_TYPE(HandleDouble)

class PhysicsDouble : public engine::Behaviour, public IHybridPhysics {
    VQ_TYPE(PhysicsDouble, engine::Behaviour)

public:
    // The expected lists are compared whole and come from hands without physics, so a physics call
    // recorded there would make those tests fail.
    void SetNonKinematic() override { Calls().push_back("SetNonKinematic"); }
    void SetHybridKinematic() override { Calls().push_back("SetHybridKinematic"); }
    void SetCollidersToTrigger() override { Calls().push_back("SetCollidersToTrigger"); }
    void UnsetCollidersToTrigger() override { Calls().push_back("UnsetCollidersToTrigger"); }
};
VQ_DEFINE_TYPE(PhysicsDouble)

// Hears the grab announcements.
class GrabListener : public engine::Behaviour, public IHandGrabEvents {
    VQ_TYPE(GrabListener, engine::Behaviour)

public:
    // Registers OnGrabbing under its name, so it can be called without knowing this class;
    // OnHandGrabbed arrives through the interface override instead.
    static void Register(engine::TypeInfo& type) {
        type.Method<GrabListener, void, engine::GameObject*>("OnGrabbing", &GrabListener::OnGrabbing);
    }
    void OnGrabbing(engine::GameObject* obj) { Calls().push_back("OnGrabbing " + (obj ? obj->name : "none")); }
    void OnHandGrabbed(PawnHand*) override { Calls().push_back("OnHandGrabbed"); }
    // Leaves no entry, so the lists checked after LetGo say nothing about this call.
    void OnHandLetGo(PawnHand*) override {}
};
VQ_DEFINE_TYPE(GrabListener)

class NetworkingDouble : public engine::Behaviour, public IPawnNetworking {
    VQ_TYPE(NetworkingDouble, engine::Behaviour)

public:
    // Sending does nothing and receiving yields an empty optional, meaning no data; only Grab and
    // LetGo leave an entry.
    void Send(bool) override {}
    void Send(uint8_t) override {}
    void Send(int32_t) override {}
    void Send(float) override {}
    void Send(const Vector3&) override {}
    void Send(const engine::Quaternion&) override {}
    std::optional<bool> ReceiveBool() override { return {}; }
    std::optional<uint8_t> ReceiveByte() override { return {}; }
    std::optional<int32_t> ReceiveInt() override { return {}; }
    std::optional<float> ReceiveFloat() override { return {}; }
    std::optional<Vector3> ReceiveVector3() override { return {}; }
    std::optional<engine::Quaternion> ReceiveQuaternion() override { return {}; }
    float sendRate() const override { return 15; }
    PawnNetworking::DebugLevel debug() const override { return PawnNetworking::DebugLevel::Error; }
    PawnNetworking::Smoothing smoothing() const override { return PawnNetworking::Smoothing::None; }
    bool createLocalRemotes() const override { return false; }
    void SetCreateLocalRemotes(bool) override {}
    bool isLocal() const override { return true; }
    void InstantiatePawn(PawnControl*) override {}
    void DestroyPawn(PawnControl*) override {}
    void Grab(PawnHand*, GameObject* obj, bool) override { Calls().push_back("network Grab " + obj->name); }
    void LetGo(PawnHand*) override { Calls().push_back("network LetGo"); }
};
VQ_DEFINE_TYPE(NetworkingDouble)

namespace {

class PawnHandTest : public WorldTest {
protected:
    // The parts and XR have to be ready before a test calls Pawn: a hand that starts with XR off
    // deactivates its object and gets no socket. The parts installed before are kept for TearDown
    // to put back.
    void SetUp() override {
        WorldTest::SetUp();
        Calls().clear();
        previous = InteractionParts::installed();
        InteractionParts parts;
        parts.addControllerSocket = [](GameObject* go, PawnHand*) -> ISocket* {
            return go->AddComponent<SocketDouble>();
        };
        parts.addControllerPhysics = [](PawnHand* hand) -> IHybridPhysics* {
            return hand->gameObject()->AddComponent<PhysicsDouble>();
        };
        // The position is ignored. The loop returns in its first pass, so the first handle on the
        // object or its children wins, and null means there is none.
        parts.getClosestHandle = [](engine::Transform* t, const Vector3&) -> IHandle* {
            for (auto* h : t->gameObject()->GetComponentsInChildren<HandleDouble>()) return h;
            return nullptr;
        };
        parts.parentRigidbody = [](engine::Rigidbody* parent, engine::Rigidbody* child) {
            Calls().push_back("ParentRigidbody");
            child->transform()->SetParent(parent->transform(), true);
            return true;
        };
        parts.enableRigidbody = [](engine::Transform*) -> engine::Rigidbody* {
            Calls().push_back("EnableRigidbody");
            return nullptr;
        };
        InteractionParts::Install(parts);
        engine::ScriptedXR::Install();
        engine::XRSettings::SetEnabled(true);
    }
    void TearDown() override {
        engine::XRSettings::SetEnabled(false);
        InteractionParts::Install(previous);
        WorldTest::TearDown();
    }
    // A pawn with both hands, built inactive so the hands start with it.
    PawnControl* Pawn(bool physics = false) {
        GameObject* go = GameObject::Create("Pawn");
        go->SetActive(false);
        pawn = go->AddComponent<PawnControl>();
        left = PawnHand::Create(pawn, Side::Left);
        // The right hand is created with AnySide, and its side is expected to read Right once it
        // has started.
        right = PawnHand::Create(pawn, Side::AnySide);
        // Must be set before the activation below, because a starting hand uses it to choose
        // between trigger and solid colliders.
        left->physics = right->physics = physics;
        pawn->SetLeftHandTarget(left);
        pawn->SetRightHandTarget(right);
        go->SetActive(true);
        return pawn;
    }
    static GameObject* Body(const char* name, float mass, bool kinematic = false) {
        GameObject* go = GameObject::Create(name);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->SetMass(mass);
        rb->SetIsKinematic(kinematic);
        rb->SetUseGravity(false);
        return go;
    }
    InteractionParts previous;
    PawnControl* pawn = nullptr;
    PawnHand* left = nullptr;
    PawnHand* right = nullptr;
};

TEST_F(PawnHandTest, PlacementWithAndWithoutACapsule) {
    GameObject* go = GameObject::Create("Pawn");
    auto* cc = go->AddComponent<engine::CharacterController>();
    cc->SetRadius(0.25f);
    cc->SetHeight(1.8f);
    auto* p = go->AddComponent<PawnControl>();
    PawnHand* l = PawnHand::Create(p, Side::Left);
    // x is the capsule radius towards the left, and y is half the height, 1.8 / 2 = 0.9.
    EXPECT_LT(Vector3::Distance(l->transform()->localPosition(), {-0.25f, 0.9f, 0}), 1e-5f);
    EXPECT_EQ(l->outward, Vector3(-1, 0, 0));
    auto* bare = GameObject::Create("Bare")->AddComponent<PawnControl>();
    PawnHand* r = PawnHand::Create(bare, Side::AnySide);
    EXPECT_EQ(r->gameObject()->name, "Right Hand");
    // Without a capsule there are no sizes to read, so a fixed offset applies: 0.3 to the right at
    // height 1.
    EXPECT_LT(Vector3::Distance(r->transform()->localPosition(), {0.3f, 1, 0}), 1e-5f);
    EXPECT_EQ(r->outward, Vector3(1, 0, 0));
}

TEST_F(PawnHandTest, StartMakesBodyColliderAndSocketAndNothingWithoutXR) {
    Pawn();
    EXPECT_EQ(right->side, Side::Right);
    ASSERT_TRUE(left->controllerRigidbody);
    EXPECT_TRUE(left->controllerRigidbody->isKinematic());
    auto* sphere = left->GetComponent<engine::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_FLOAT_EQ(sphere->radius(), 0.1f);
    EXPECT_EQ(sphere->center(), Vector3(0, -0.06f, -0.06f));
    EXPECT_TRUE(sphere->isTrigger()) << "without physics the colliders are triggers";
    ASSERT_NE(left->grabSocket(), nullptr);
    EXPECT_EQ(left->grabSocket()->component()->gameObject()->name, "Grab Socket");
    EXPECT_EQ(left->otherController(), right);
    EXPECT_EQ(left->GetPawn(), pawn);

    engine::XRSettings::SetEnabled(false);
    // This second pawn replaces the left and right members, so the checks below look at the new
    // hands.
    Pawn();
    EXPECT_FALSE(left->gameObject()->activeSelf());
    EXPECT_EQ(left->grabSocket(), nullptr);
    EXPECT_FALSE(left->controllerRigidbody);
}

TEST_F(PawnHandTest, WithPhysicsTheHandKeepsSolidCollidersAndGetsItsPhysics) {
    Pawn(true);
    EXPECT_FALSE(left->GetComponent<engine::SphereCollider>()->isTrigger());
    EXPECT_NE(left->controllerPhysics(), nullptr);
}

TEST_F(PawnHandTest, TooHeavyWithoutAHandle) {
    Pawn();
    GameObject* crate = Body("Crate", 12);
    engine::LogCapture log;
    // 12 is over the limit of 10. The refusal comes before the parenting function, which is why
    // the list at the end has no entry for the crate.
    right->Grab(crate);
    EXPECT_TRUE(log.Contains("Object is too heavy, mass > 10"));
    EXPECT_FALSE(right->grabbedObject);
    GameObject* box = Body("Box", 2);
    right->Grab(box);
    EXPECT_EQ(right->grabbedObject.get(), box);
    EXPECT_TRUE(right->grabbedRigidbody);
    right->LetGo();
    EXPECT_FALSE(right->grabbedObject);
    EXPECT_FALSE(right->grabbedRigidbody);
    // One grab and one release, both of the box. EnableRigidbody returned null, and the hand still
    // cleared its references.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ParentRigidbody", "EnableRigidbody"}));
}

TEST_F(PawnHandTest, AnnouncementsOnceAfterTheGrabAndTheNetworkForALocalPawn) {
    Pawn();
    pawn->SetNetworking(pawn->gameObject()->AddComponent<NetworkingDouble>());
    right->gameObject()->AddComponent<GrabListener>();
    GameObject* cup = Body("Cup", 1);
    cup->AddComponent<GrabListener>();
    right->Grab(cup);
    // The body is attached first, then the network is told, then the listeners. Each listener
    // hears one announcement: the one on the hand gets OnGrabbing, the one on the cup
    // OnHandGrabbed.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"ParentRigidbody", "network Grab Cup", "OnGrabbing Cup", "OnHandGrabbed"}));
    Calls().clear();
    right->LetGo();
    // On letting go the network is told first, and the body is restored after that.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"network LetGo", "EnableRigidbody"}));

    Calls().clear();
    pawn->isRemote = true;
    right->Grab(cup);
    right->LetGo();
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "network Grab Cup"), 0) << "a remote pawn never networks";
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "network LetGo"), 0);
}

TEST_F(PawnHandTest, ARefusedAttachAnnouncesNothingAndLeavesTheHandFree) {
    Pawn();
    pawn->SetNetworking(pawn->gameObject()->AddComponent<NetworkingDouble>());
    right->gameObject()->AddComponent<GrabListener>();
    GameObject* mug = Body("Mug", 1);
    GameObject* handleObject = GameObject::Create("Mug Handle");
    handleObject->transform()->SetParent(mug->transform(), false);
    handleObject->AddComponent<HandleDouble>();
    // The cast holds because the factory installed in SetUp creates only SocketDouble sockets.
    static_cast<SocketDouble*>(right->grabSocket())->refuse = true;
    engine::LogCapture log;
    right->Grab(mug);
    EXPECT_FALSE(right->grabbedObject);
    EXPECT_EQ(right->grabbedHandle(), nullptr);
    // The attempt is the sole entry, as the network message and the announcement wait for a
    // successful attach. Sent any earlier, they would report an object in a hand that is still
    // empty.
    EXPECT_EQ(Calls(), std::vector<std::string>{"Attach Mug Handle"});
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "did not take"));

    Calls().clear();
    static_cast<SocketDouble*>(right->grabSocket())->refuse = false;
    right->Grab(mug);
    EXPECT_EQ(right->grabbedObject.get(), mug);
    EXPECT_NE(right->grabbedHandle(), nullptr);
    // OnHandGrabbed is absent because the mug carries no listener, and ParentRigidbody because an
    // object with a handle goes through the socket.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Attach Mug Handle", "network Grab Mug", "OnGrabbing Mug"}));
    Calls().clear();
    right->LetGo();
    // Release takes the place of EnableRigidbody here, since the mug was held by the socket.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"network LetGo", "Release"}));
}

TEST_F(PawnHandTest, TwoHandedFlags) {
    Pawn();
    // A kinematic bar held by the left hand (it hangs under it), with a handle for the right.
    GameObject* bar = Body("Bar", 1, true);
    bar->transform()->SetParent(left->transform(), false);
    GameObject* grip = GameObject::Create("Grip");
    grip->transform()->SetParent(bar->transform(), false);
    grip->AddComponent<HandleDouble>();
    // Assigned directly instead of through Grab, so the left hand counts as the holder without any
    // call or announcement of its own.
    left->grabbedObject = bar;
    EXPECT_TRUE(PawnHand::AlreadyGrabbedWithOtherController(right, bar));
    engine::LogCapture log;
    right->Grab(bar);
    EXPECT_TRUE(log.Contains("Grab2 Bar"));
    // The flag appears on the hand that held the bar first. When the second hand lets go it must
    // be cleared, or the left hand would still count as part of a two-handed grab.
    EXPECT_TRUE(left->twoHandedGrab);
    EXPECT_EQ(right->grabbedObject.get(), bar);
    right->LetGo();
    EXPECT_FALSE(left->twoHandedGrab);
    EXPECT_FALSE(right->twoHandedGrab);
}

} // namespace
} // namespace vqtest
