/*
 * Checks how a socket takes hold of a handle's object and gives it back. Attach picks a way of
 * holding from the bodies and joints on both sides: the object becomes a child with its body
 * parked or kept, the socket parks its own body and goes under the object, or a joint connects
 * them. Release has to undo whichever way was used. The tests build both sides with MakeSocket and
 * MakeBox, attach, step the simulation and compare parents, bodies, joints and masses, while the
 * installed sync callbacks write down each switch.
 */
#include "interaction/Socket.h"

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsTest.h"
#include "interaction/DestroyedJoints.h"
#include "interaction/Handle.h"
#include "interaction/NetworkSyncSwitch.h"
#include "interaction/RigidbodyDisabled.h"

namespace vqtest {
namespace {

using namespace engine;
using Kardel::DestroyedJoints;
using Kardel::Handle;
using Kardel::NetworkSyncSwitch;
using Kardel::RigidbodyDisabled;
using Kardel::Socket;

enum class SocketBody { None, Kinematic, Dynamic };

class SocketTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // Each switch becomes one line of text such as "off Box local", so a test can compare
        // order, object and number of calls at once.
        NetworkSyncSwitch::Install(
            {[this](GameObject* o, bool local) { sync.push_back("off " + o->name + (local ? " local" : "")); },
             [this](GameObject* o, bool local) { sync.push_back("on " + o->name + (local ? " local" : "")); }});
        Floor();
        table = Box("Table", {0, 0.4f, 0}, {2, 0.8f, 1});
        table->isStatic = true;
    }
    void TearDown() override {
        // The callbacks hold this fixture's address, so they are replaced before it goes. Left in
        // place, a body parked in a later test would call into a destroyed fixture.
        NetworkSyncSwitch::Install({});
        PhysicsTest::TearDown();
    }
    // A socket 1.5 m up, with a body of the given kind (gravity off, mass 2).
    Socket* MakeSocket(SocketBody kind, const Vector3& at = {0, 1.5f, 0}) {
        holder = Box("Holder", at, {0.1f, 0.1f, 0.1f});
        if (kind != SocketBody::None) {
            auto* rb = holder->AddComponent<Rigidbody>();
            rb->SetMass(2);
            rb->SetUseGravity(false);
            rb->SetIsKinematic(kind == SocketBody::Kinematic);
        }
        return holder->AddComponent<Socket>();
    }
    // A 0.2 m box of the given mass on the table with a handle 0.1 above its centre.
    Handle* MakeBox(const std::string& name, float mass, bool kinematic, const Vector3& at = {0.5f, 0.9f, 0}) {
        auto* box = Box(name, at, {0.2f, 0.2f, 0.2f});
        auto* rb = box->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        rb->SetIsKinematic(kinematic);
        auto* grip = GameObject::Create(name + " Grip");
        grip->transform()->SetParent(box->transform(), false);
        grip->transform()->SetLocalPosition({0, 0.1f, 0});
        return grip->AddComponent<Handle>();
    }
    // The handle sits on a grip below the box, so its parent is the box. This stays true while the
    // box hangs under a socket, since the grip itself is not moved to another parent.
    static GameObject* ObjectOf(Handle* h) { return h->transform()->parent()->gameObject(); }

    GameObject* table = nullptr;
    // The object of the latest socket: MakeSocket overwrites it, so a test with two sockets must
    // not expect the first one here.
    GameObject* holder = nullptr;
    std::vector<std::string> sync;
};

TEST_F(SocketTest, AttachChoosesTheWayOfHoldingAndReleaseRestoresIt) {
    struct Case {
        const char* name;
        bool kinematic;
        SocketBody socket;
        // Puts a FixedJoint on the box, which keeps its body from being parked and so rules out
        // parenting.
        bool joint;
        const char* way;
    };
    // A kinematic box becomes a child of a bodiless socket with its body parked, or of a kinematic
    // socket with its body kept; a dynamic socket goes under the box instead. A dynamic box is
    // pinned by a joint of its own if the socket has no body, is held by a joint on the socket if
    // it is jointed itself, and is parked under a kinematic socket.
    const Case cases[] = {
        {"kinematic, no socket body", true, SocketBody::None, false, "parented"},
        {"kinematic, kinematic socket", true, SocketBody::Kinematic, false, "transform"},
        {"kinematic, dynamic socket", true, SocketBody::Dynamic, false, "socket"},
        {"dynamic, no socket body", false, SocketBody::None, false, "reverse"},
        {"dynamic, jointed", false, SocketBody::Dynamic, true, "joint"},
        {"dynamic, kinematic socket", false, SocketBody::Kinematic, false, "parented"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is shared by the cases, and the parented check compares it as a whole, so
        // entries from an earlier case would make it fail.
        sync.clear();
        Socket* socket = MakeSocket(c.socket);
        Handle* h = MakeBox("Box", 3, c.kinematic);
        GameObject* box = ObjectOf(h);
        if (c.joint) box->AddComponent<FixedJoint>();
        ASSERT_TRUE(socket->Attach(h, false));
        EXPECT_EQ(socket->attachedHandle.get(), h);
        EXPECT_NE(h->socket.get(), nullptr);
        EXPECT_TRUE(socket->isOccupied());
        const std::string way = c.way;
        if (way != "socket") {
            EXPECT_NEAR((h->worldPosition() - socket->worldPosition()).magnitude(), 0.0f, 1e-4f);
        }
        if (way == "parented") {
            EXPECT_EQ(box->transform()->parent(), holder->transform());
            EXPECT_EQ(box->GetComponent<Rigidbody>(), nullptr);
            EXPECT_NE(box->GetComponent<RigidbodyDisabled>(), nullptr);
            EXPECT_EQ(sync, (std::vector<std::string>{"off Box local"}));
            if (auto* srb = holder->GetComponent<Rigidbody>()) {
                EXPECT_FLOAT_EQ(srb->mass(), 3.0f) << "total mass";
            }
        } else if (way == "transform") {
            EXPECT_EQ(box->transform()->parent(), holder->transform());
            EXPECT_NE(box->GetComponent<Rigidbody>(), nullptr);
        } else if (way == "socket") {
            // The roles are turned round: the socket's body is the parked one and its object
            // becomes the child, while the box keeps its body.
            EXPECT_EQ(holder->transform()->parent(), box->transform());
            EXPECT_EQ(holder->GetComponent<Rigidbody>(), nullptr);
            EXPECT_NEAR((h->worldPosition() - socket->worldPosition()).magnitude(), 0.0f, 1e-4f);
        } else if (way == "reverse") {
            // The joint is on the box because the socket has no body to carry one. With no
            // connected body it holds the box to a point in the world, and with an infinite break
            // force no load can tear it off.
            auto* joint = box->GetComponent<ConfigurableJoint>();
            ASSERT_NE(joint, nullptr);
            EXPECT_EQ(joint->connectedBody(), nullptr) << "pinned to the world";
            EXPECT_EQ(joint->breakForce(), Mathf::Infinity);
        } else if (way == "joint") {
            // Here the joint is on the socket's object and points at the box, the opposite of the
            // reverse way, so after the release it is the holder that must have no joint left.
            auto* joint = holder->GetComponent<ConfigurableJoint>();
            ASSERT_NE(joint, nullptr);
            EXPECT_EQ(joint->connectedBody(), box->GetComponent<Rigidbody>());
        }
        Step(2);

        socket->Release(false);
        EXPECT_FALSE(socket->isOccupied());
        EXPECT_EQ(h->socket.get(), nullptr);
        EXPECT_EQ(socket->releasingTransform.get(), box->transform());
        // The boxes are made at the root, so null is the former parent in each case, whether or
        // not the way of holding moved the box.
        EXPECT_EQ(box->transform()->parent(), nullptr) << "back under its former parent";
        if (way == "parented") {
            auto* rb = box->GetComponent<Rigidbody>();
            ASSERT_NE(rb, nullptr);
            EXPECT_FLOAT_EQ(rb->mass(), 3.0f);
            EXPECT_EQ(rb->isKinematic(), c.kinematic);
            EXPECT_EQ(sync.back(), "on Box local");
            if (auto* srb = holder->GetComponent<Rigidbody>()) {
                EXPECT_FLOAT_EQ(srb->mass(), 2.0f) << "mass back";
            }
        }
        if (way == "socket") {
            EXPECT_NE(holder->GetComponent<Rigidbody>(), nullptr) << "the socket's body back";
            EXPECT_EQ(holder->transform()->parent(), nullptr);
        }
        if (way == "reverse") {
            // Releasing a reverse joint leaves this marker on the box. What it is needed for shows
            // in ReverseJointReleasedThenParentedInTheSameFrame.
            EXPECT_NE(box->GetComponent<DestroyedJoints>(), nullptr);
        }
        if (way == "joint") {
            EXPECT_EQ(holder->GetComponent<ConfigurableJoint>(), nullptr);
        }
        Step();
        // Destroyed at once and not at the end of the frame, so the next case does not build its
        // box and holder into the old ones.
        Object::DestroyImmediate(holder);
        Object::DestroyImmediate(box);
    }
}

TEST_F(SocketTest, ReleasedBoxFallsBackToTheTable) {
    Socket* socket = MakeSocket(SocketBody::None);
    Handle* h = MakeBox("Box", 1, false);
    GameObject* box = ObjectOf(h);
    box->GetComponent<Rigidbody>()->SetDrag(0.3f);
    // Without a socket body a dynamic box is pinned by a joint; a kinematic
    // socket body takes it by parenting instead.
    Object::DestroyImmediate(socket);
    // The socket is removed and added again around this line, so that the new one finds the body
    // already there when it is created.
    holder->AddComponent<Rigidbody>()->SetIsKinematic(true);
    socket = holder->AddComponent<Socket>();
    // Takes the box itself and not a handle; the handle is found on the grip below it.
    ASSERT_TRUE(socket->Attach(box, false));
    Step(20);
    // The handle is 0.1 above the box's centre and is held at the socket's height of 1.5, which
    // puts the centre at 1.4.
    EXPECT_NEAR(box->transform()->position().y, 1.4f, 1e-3f) << "hangs on the socket";
    socket->Release(false);
    Step(100);
    // The table's top is at 0.4 + 0.4 = 0.8 and half the box is 0.1, so it comes to rest with its
    // centre at 0.9. Falling at all shows that a working dynamic body came back.
    EXPECT_NEAR(box->transform()->position().y, 0.9f, 0.02f) << "on the table";
    EXPECT_FLOAT_EQ(box->GetComponent<Rigidbody>()->drag(), 0.3f);
}

TEST_F(SocketTest, RangeCheck) {
    struct Case {
        float distance, range;
        bool check, attached;
    };
    for (Case c : {Case{0.19f, 0.2f, true, true}, Case{0.21f, 0.2f, true, false}, Case{0.5f, 0.0f, true, true},
                   Case{0.5f, -1.0f, true, true}, Case{0.5f, 0.2f, false, true}}) {
        Socket* socket = MakeSocket(SocketBody::Kinematic);
        // Lowering the box by 0.1 brings the handle level with the socket, so the distance is
        // exactly the one in the case. Without it, 0.19 would measure about 0.215 and be refused.
        Handle* h = MakeBox("Box", 1, true, Vector3{c.distance, 1.5f, 0} - Vector3{0, 0.1f, 0});
        h->range = c.range;
        EXPECT_EQ(socket->Attach(h, c.check), c.attached) << c.distance << " range " << c.range;
        EXPECT_EQ(socket->isOccupied(), c.attached);
        // The box goes first. While attached it is a child of the holder, so destroying the holder
        // first would take the box and its handle along and leave h pointing at nothing.
        Object::DestroyImmediate(ObjectOf(h));
        Object::DestroyImmediate(holder);
    }
}

TEST_F(SocketTest, TagsStaticHandlesAndEmptyRelease) {
    Socket* socket = MakeSocket(SocketBody::Kinematic);
    socket->socketTag = "Tool";
    Handle* h = MakeBox("Box", 1, true);
    {
        LogCapture log;
        EXPECT_FALSE(socket->Attach(h, false));
        EXPECT_TRUE(log.Contains(LogType::Log, "Holder: Attach failed. Handle Box Grip"));
        EXPECT_TRUE(log.Contains(LogType::Log, "does not have the right tag"));
    }
    // The tag is read from the handle's own object, here the grip, so tagging the box would not
    // help.
    h->gameObject()->tag = "Tool";
    EXPECT_TRUE(socket->Attach(h, false));
    socket->Release(false);

    auto* bare = GameObject::Create("Bare");
    auto* staticSocket = bare->AddComponent<Socket>();
    auto* fixture = GameObject::Create("Fixture")->AddComponent<Handle>();
    {
        LogCapture log;
        // Neither side has a Rigidbody, so there is nothing to park and nothing a joint could be
        // put on. The attach is refused and the handle stays free.
        EXPECT_FALSE(staticSocket->Attach(fixture, false));
        EXPECT_TRUE(log.Contains(LogType::Warning, "Cannot attach static handle to static socket"));
    }
    EXPECT_EQ(fixture->socket.get(), nullptr);
    staticSocket->Release(true); // empty: nothing
    EXPECT_FALSE(staticSocket->isOccupied());
    // A release that lets nothing go must not set the mark either.
    EXPECT_EQ(staticSocket->releasingTransform.get(), nullptr);
}

TEST_F(SocketTest, ReverseJointReleasedThenParentedInTheSameFrame) {
    Socket* free = MakeSocket(SocketBody::None);
    GameObject* freeHolder = holder;
    Handle* h = MakeBox("Box", 1, false);
    GameObject* box = ObjectOf(h);
    ASSERT_TRUE(free->Attach(h, false));
    ASSERT_NE(box->GetComponent<ConfigurableJoint>(), nullptr);
    free->Release(false);
    // No step lies between the release and this attach, so both fall into one frame. If the joint
    // just released still counted, the box would look jointed and the socket would choose a joint
    // where parenting is due.
    Socket* bodied = MakeSocket(SocketBody::Kinematic, {1, 1.5f, 0});
    ASSERT_TRUE(bodied->Attach(h, false));
    EXPECT_EQ(box->transform()->parent(), holder->transform()) << "parented, not jointed";
    EXPECT_EQ(holder->GetComponent<ConfigurableJoint>(), nullptr);
    Step();
    EXPECT_EQ(box->GetComponent<DestroyedJoints>(), nullptr) << "the marker lasts one frame";
    (void)freeHolder;
}

// A step is 0.02 s, so the second release comes at 0.5 s. The first release's second is over at
// 1.0 s and the second's at 1.5 s. The checks at 1.1 s and 1.6 s lie just behind these, so the
// first routine must see that the mark is no longer its own.
TEST_F(SocketTest, ReleasingMarkLastsASecondFromTheLatestRelease) {
    Socket* socket = MakeSocket(SocketBody::Kinematic);
    Handle* a = MakeBox("A", 1, true);
    Handle* b = MakeBox("B", 1, true, {-0.5f, 0.9f, 0});
    ASSERT_TRUE(socket->Attach(a, false));
    socket->Release(false);
    Step(25); // half a second
    ASSERT_TRUE(socket->Attach(b, false));
    EXPECT_EQ(socket->releasingTransform.get(), nullptr) << "an attach clears it";
    socket->Release(false);
    EXPECT_EQ(socket->releasingTransform.get(), ObjectOf(b)->transform());
    Step(30); // the first routine ends
    EXPECT_EQ(socket->releasingTransform.get(), ObjectOf(b)->transform())
        << "not cleared by the first release's routine";
    Step(25);
    EXPECT_EQ(socket->releasingTransform.get(), nullptr);
}

TEST_F(SocketTest, StickyHandleStaysUntilReleasedSticky) {
    Socket* socket = MakeSocket(SocketBody::Kinematic);
    Handle* h = MakeBox("Box", 1, true);
    h->sticky = true;
    ASSERT_TRUE(socket->Attach(h, false));
    // The plain release from the handle's side leaves a sticky handle where it is; passing true to
    // the socket's Release lets it go.
    h->ReleaseFromSocket();
    EXPECT_TRUE(socket->isOccupied());
    socket->Release(true);
    EXPECT_FALSE(socket->isOccupied());
}

TEST_F(SocketTest, RefusedParkLeavesEverythingAsItWas) {
    Socket* socket = MakeSocket(SocketBody::Dynamic);
    Handle* h = MakeBox("Box", 3, false);
    GameObject* box = ObjectOf(h);
    const Vector3 before = box->transform()->position();
    // The socket's body is needed by its joint: a kinematic box can't take it.
    holder->AddComponent<FixedJoint>();
    box->GetComponent<Rigidbody>()->SetIsKinematic(true);
    LogCapture log;
    EXPECT_FALSE(socket->Attach(h, false));
    EXPECT_TRUE(log.Contains(LogType::Error, "Rigidbody can't be destroyed"));
    EXPECT_FALSE(socket->isOccupied());
    EXPECT_EQ(h->socket.get(), nullptr);
    // Compared exactly, since a refused attach must leave the box where it stood and not at the
    // socket or almost back in place.
    EXPECT_EQ(box->transform()->position(), before);
    EXPECT_FLOAT_EQ(holder->GetComponent<Rigidbody>()->mass(), 2.0f);
    EXPECT_EQ(holder->GetComponent<RigidbodyDisabled>(), nullptr);

    // The object's body needed: refused before anything moves.
    Socket* free = MakeSocket(SocketBody::None, {3, 1.5f, 0});
    Handle* k = MakeBox("Kin", 1, true, {3, 0.9f, 0});
    // A bodiless socket would have to park this kinematic body, which the joint prevents.
    ObjectOf(k)->AddComponent<FixedJoint>();
    EXPECT_FALSE(free->Attach(k, false));
    EXPECT_EQ(ObjectOf(k)->GetComponent<RigidbodyDisabled>(), nullptr);
    EXPECT_NEAR(ObjectOf(k)->transform()->position().y, 0.9f, 1e-5f);
    // No switch may be recorded for a refused attach: an "off" without its "on" would leave the
    // object out of sync for good.
    EXPECT_TRUE(sync.empty());
}

// A socket that goes lets go first; its handle never refers to it again.
TEST_F(SocketTest, ADestroyedSocketLetsGoAndItsHandleIsFree) {
    for (bool wholeObject : {false, true}) {
        // The two passes use different sides, x -2 and 2, because the first box is not destroyed
        // and would otherwise be in the way of the second.
        Socket* socket = MakeSocket(SocketBody::None, {wholeObject ? 2.0f : -2.0f, 1.5f, 0});
        Handle* h = MakeBox(wholeObject ? "Dropped" : "Freed", 1, false, {wholeObject ? 2.0f : -2.0f, 0.9f, 0});
        GameObject* box = ObjectOf(h);
        ASSERT_TRUE(socket->Attach(h, false));
        ASSERT_NE(box->GetComponent<ConfigurableJoint>(), nullptr) << "pinned by a joint";
        if (wholeObject)
            Object::Destroy(holder);
        else
            Object::DestroyImmediate(socket);
        // Destroy on the whole object takes effect in the course of this step, whereas
        // DestroyImmediate has already removed the socket. Both must end in the same state.
        Step();
        EXPECT_EQ(box->GetComponent<ConfigurableJoint>(), nullptr) << wholeObject;
        EXPECT_EQ(h->socket.get(), nullptr) << wholeObject;
        h->ReleaseFromSocket(); // nothing to release from
        Step(2);
        EXPECT_FALSE(h->isHeld);
        // Free for another socket.
        Socket* next = MakeSocket(SocketBody::Kinematic, {wholeObject ? 2.0f : -2.0f, 2.0f, 0});
        EXPECT_TRUE(next->Attach(h, false)) << wholeObject;
    }
}

// Holding its own object would make it a child of itself: refused before anything moves.
TEST_F(SocketTest, ASocketRefusesItsOwnObjectsHandle) {
    struct Case {
        bool kinematic;
        // True puts the socket on a child of the box, so that the check has to look at the whole
        // object and not just at the socket's own transform.
        bool onChild;
    };
    // Both kinds of body are tried because they lead to different ways of holding, and the refusal
    // has to come before that choice matters.
    for (Case c : {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}}) {
        Handle* h = MakeBox("Crate", 1, c.kinematic, {0, 2.5f, 0});
        GameObject* box = ObjectOf(h);
        GameObject* mount = box;
        if (c.onChild) {
            mount = GameObject::Create("Mount");
            mount->transform()->SetParent(box->transform(), false);
            mount->transform()->SetLocalPosition({0, -0.1f, 0.2f});
        }
        auto* socket = mount->AddComponent<Socket>();
        Transform* parentBefore = box->transform()->parent();
        const Vector3 before = box->transform()->position();
        LogCapture log;
        EXPECT_FALSE(socket->Attach(h, false)) << c.kinematic << c.onChild;
        EXPECT_TRUE(
            log.Contains(mount->name + ": Attach failed. Handle Crate Grip (Handle) is on the socket's own object"));
        // This would be the engine's complaint about an impossible parent. Seeing it would mean
        // that the attach had already begun to move things.
        EXPECT_FALSE(log.Contains("a child of itself"));
        EXPECT_FALSE(socket->isOccupied());
        EXPECT_EQ(h->socket.get(), nullptr);
        EXPECT_EQ(box->transform()->parent(), parentBefore);
        EXPECT_EQ(box->transform()->position(), before);
        EXPECT_NE(box->GetComponent<Rigidbody>(), nullptr);
        // Takes the mount and its socket along when they are on a child.
        Object::DestroyImmediate(box);
    }
}

// Attach itself returns with the handle occupied but isHeld still false. The flag turns true in
// the next step, so code that attaches and reads it in the same frame sees the old value.
TEST_F(SocketTest, EventsFireAtTheNextFrameStep) {
    Socket* socket = MakeSocket(SocketBody::Kinematic);
    Handle* h = MakeBox("Box", 1, true);
    Step();
    ASSERT_TRUE(socket->Attach(h, false));
    EXPECT_EQ(socket->attachEvent.eventTypeLabels[1], "On Attach");
    EXPECT_FALSE(h->isHeld);
    Step();
    EXPECT_TRUE(h->isHeld);
}

} // namespace
} // namespace vqtest
