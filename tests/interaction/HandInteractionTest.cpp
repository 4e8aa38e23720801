// Grabbing and letting go with the test avatar's hands, on Bullet bodies.
#include "interaction/HandInteraction.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "avatar/neighbours/IHumanoidNetworking.h"
#include "avatar/neighbours/SensorComponent.h"
#include "avatar/poses/Pose.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/io/SceneFile.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "interaction/HandSocket.h"
#include "interaction/Handle.h"
#include "interaction/PinchInteraction.h"
#include "interaction/RigidbodyDisabled.h"
#include "interaction/Socket.h"
#include "interaction/Telegrabber.h"
#include "interaction/physics/AdvancedHandPhysics.h"
#include "interaction/physics/HybridPhysics.h"
#include "interaction/pointers/InteractionModule.h"
#include "physics/HandPhysicsFixture.h"

namespace vqtest {
namespace {

using namespace engine;
using Kardel::Handle;
using Kardel::HandSocket;
using Kardel::PinchInteraction;
using Kardel::RigidbodyDisabled;
using Kardel::Humanoid::HandTarget;
using Kardel::Humanoid::HumanoidControl;
using Interaction = Kardel::HandInteraction;
using Tracking = Kardel::Humanoid::Tracking::Finger;

// Writes every announcement into the shared order log.
class RecordingNetworking : public Behaviour, public Kardel::Humanoid::IHumanoidNetworking {
public:
    // Points at the fixture's list and does not own it. It must be set before the first grab or
    // let-go, because both overrides below write through it unchecked.
    std::vector<std::string>* order = nullptr;
    // Sending does nothing and receiving yields nothing; the overrides that leave a trace are the
    // Grab and LetGo that take a HandTarget.
    void Send(bool) override {}
    void Send(uint8_t) override {}
    void Send(int32_t) override {}
    void Send(float) override {}
    void Send(const Vector3&) override {}
    void Send(const Quaternion&) override {}
    std::optional<bool> ReceiveBool() override { return std::nullopt; }
    std::optional<uint8_t> ReceiveByte() override { return std::nullopt; }
    std::optional<int32_t> ReceiveInt() override { return std::nullopt; }
    std::optional<float> ReceiveFloat() override { return std::nullopt; }
    std::optional<Vector3> ReceiveVector3() override { return std::nullopt; }
    std::optional<Quaternion> ReceiveQuaternion() override { return std::nullopt; }
    float sendRate() const override { return 15; }
    Kardel::Pawn::PawnNetworking::DebugLevel debug() const override {
        return Kardel::Pawn::PawnNetworking::DebugLevel::Error;
    }
    Kardel::Pawn::PawnNetworking::Smoothing smoothing() const override {
        return Kardel::Pawn::PawnNetworking::Smoothing::None;
    }
    bool createLocalRemotes() const override { return false; }
    void SetCreateLocalRemotes(bool) override {}
    // Says local even in the tests with a remote avatar; those set isRemote on the control
    // instead.
    bool isLocal() const override { return true; }
    void InstantiatePawn(Kardel::Pawn::PawnControl*) override {}
    void DestroyPawn(Kardel::Pawn::PawnControl*) override {}
    // The PawnHand overloads record nothing, so an announcement made through them would be missing
    // from the order log and fail the exact comparisons.
    void Grab(Kardel::Pawn::PawnHand*, GameObject*, bool) override {}
    void LetGo(Kardel::Pawn::PawnHand*) override {}
    void InstantiateHumanoid(HumanoidControl*) override {}
    void DestroyHumanoid(HumanoidControl*) override {}
    void ChangeAvatar(HumanoidControl*, std::string_view) override {}
    // An announcement made after the hand took hold is marked: it must come first.
    void Grab(HandTarget* h, GameObject* obj, bool, Kardel::Humanoid::HandInteraction::GrabType type) override {
        // The hand's state is read at the moment of the call and becomes part of the text, so a
        // test that compares the log for equality checks the timing along with the order.
        order->push_back(std::string("announce ") +
                         (type == Kardel::Humanoid::HandInteraction::GrabType::Pinch ? "Pinch " : "Grab ") + obj->name +
                         (h->grabbedObject ? " (late)" : ""));
    }
    void LetGo(HandTarget* h) override {
        // The test is the reverse of the one in Grab: a let-go must be announced while the hand
        // still holds, so here an empty hand gets the mark.
        order->push_back(std::string("announce LetGo") + (h->grabbedObject ? "" : " (late)"));
    }
};

// Sits on the grabbed object and writes into the same list as the networking, which makes the
// order between the two visible.
class GrabEvents : public Behaviour, public Kardel::IHandGrabEvents {
public:
    std::vector<std::string>* order = nullptr;
    void OnHandGrabbed(HandTarget*) override { order->push_back("OnHandGrabbed"); }
    void OnHandLetGo(HandTarget*) override { order->push_back("OnHandLetGo"); }
};

// Gives every test an avatar whose announcements are recorded. The tests work on the right hand
// unless they name another, and call the interaction functions directly, so no real collision is
// needed.
class HandInteractionTest : public HandPhysicsTest {
protected:
    void SetUp() override {
        HandPhysicsTest::SetUp();
        // Installed before the avatar is made, so that its hands are started with it: the tests
        // expect sockets, palm and input module to be on the hand already.
        Interaction::Install();
        humanoid = Avatar();
        hand = humanoid->rightHandTarget.get();
        net = humanoid->gameObject()->AddComponent<RecordingNetworking>();
        net->order = &order;
        // The avatar announces through this reference, so adding the component alone is not relied
        // on.
        humanoid->humanoidNetworking = net;
    }

    // Sets the hand curl (four times the mean of middle, ring and little).
    static void Curl(HandTarget* h, float handCurl) {
        // A hand curl of 3 sets 0.75 on each of the three fingers: their mean is 0.75, and four
        // times that is 3 again.
        for (Tracking f : {Tracking::Middle, Tracking::Ring, Tracking::Little}) h->SetFingerCurl(f, handCurl / 4.0f);
    }
    // The hand curl is read back from the finger bones, a little off what was
    // set: curls the fingers so that it reads the edge itself (at least, or at
    // most, the given value, as close as the reading goes) and returns the reading.
    static float CurlReading(HandTarget* h, float handCurl, bool atLeast) {
        // The search bracket is one curl wide around the wanted value; the setting that reads the
        // edge must lie inside it. For 2.01 it runs from 1.51 to 2.51.
        float below = handCurl - 0.5f, above = handCurl + 0.5f;
        auto reaches = [&](float set) {
            Curl(h, set);
            // With atLeast the search closes in on the smallest setting that reads the value or
            // more. Without it, it closes in on the smallest that reads more, so the setting just
            // below is the largest that still reads the value or less.
            return atLeast ? h->HandCurl() >= handCurl : h->HandCurl() > handCurl;
        };
        // Sixty halvings go beyond float precision, so the two ends finish as close together as
        // floats allow.
        for (int i = 0; i < 60; ++i) {
            const float middle = (below + above) / 2.0f;
            (reaches(middle) ? above : below) = middle;
        }
        // The last try may have been on the wrong side of the edge, so the chosen end is set once
        // more before the reading is taken.
        Curl(h, atLeast ? above : below);
        return h->HandCurl();
    }

    // A dynamic box of that mass in the palm, without gravity.
    GameObject* BodyInHand(const std::string& name, float mass) {
        // The box is placed on the palm of the right hand. Tests that use another hand or a socket
        // move it afterwards.
        GameObject* box = Box(name, hand->palmPosition(), {0.05f, 0.05f, 0.05f});
        auto* body = box->AddComponent<Rigidbody>();
        body->SetMass(mass);
        // Without gravity the box stays where the test put it while steps run.
        body->SetUseGravity(false);
        auto* events = box->AddComponent<GrabEvents>();
        events->order = &order;
        return box;
    }

    // Curls the fixture's right hand and reports the touch at once. A test that has set an exact
    // curl, or that uses another hand, must call OnTouchStart itself.
    void Touch(GameObject* obj, float handCurl) {
        Curl(hand, handCurl);
        Interaction::OnTouchStart(hand, obj);
    }

    HumanoidControl* humanoid = nullptr;
    HandTarget* hand = nullptr;
    RecordingNetworking* net = nullptr;
    // One list for announcements, object events and messages, in the order in which they happened.
    std::vector<std::string> order;
};

TEST_F(HandInteractionTest, HandHasItsSocketsAndPalm) {
    ASSERT_TRUE(hand->grabSocket);
    EXPECT_EQ(hand->grabSocket->gameObject()->name, "Grab Socket");
    // The hand declares a plain socket type, but several tests below reach the attached handle
    // through HandSocket and rely on this cast.
    EXPECT_NE(dynamic_cast<HandSocket*>(hand->grabSocket.get()), nullptr);
    ASSERT_TRUE(hand->pinchSocket);
    EXPECT_EQ(hand->pinchSocket->gameObject()->name, "Pinch Socket");
    ASSERT_TRUE(hand->handPalm);
    EXPECT_EQ(hand->handPalm->gameObject()->name, "Hand Palm");
    // Found again, not made twice.
    EXPECT_EQ(Interaction::CreateGrabSocket(hand), hand->grabSocket.get());
}

TEST_F(HandInteractionTest, ClosedHandGrabsBareBodyByParentingAndOpenHandLetsGo) {
    GameObject* box = BodyInHand("Box", 1.0f);
    Touch(box, 3.0f);
    ASSERT_EQ(hand->grabbedObject.get(), box);
    EXPECT_EQ(hand->grabType, HandTarget::GrabType::Palm);
    EXPECT_TRUE(hand->grabbedRigidbody);
    // A body without a handle or constraints is held by parenting: its Rigidbody is taken off, and
    // RigidbodyDisabled stays on the object until the release.
    EXPECT_EQ(box->GetComponent<Rigidbody>(), nullptr);
    EXPECT_NE(box->GetComponent<RigidbodyDisabled>(), nullptr);
    EXPECT_EQ((std::vector<std::string>{"announce Grab Box", "OnHandGrabbed"}), order);

    // Still closed enough: kept.
    Curl(hand, 1.6f);
    // The hold ends below a curl of 1.5; 1.6 is still above it, and 1.4 further down is not.
    // KeepCurl tests the edge itself.
    Interaction::CheckLetGo(hand);
    EXPECT_EQ(hand->grabbedObject.get(), box);

    Curl(hand, 1.4f);
    Interaction::CheckLetGo(hand);
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);
    EXPECT_EQ(hand->grabType, HandTarget::GrabType::None);
    // The release has to bring the body back, or the box would stay without physics.
    EXPECT_NE(box->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ((std::vector<std::string>{"announce Grab Box", "OnHandGrabbed", "announce LetGo", "OnHandLetGo"}), order);
}

TEST_F(HandInteractionTest, OpenHandDoesNotGrabAndHoldingHandIgnoresTouches) {
    GameObject* box = BodyInHand("Box", 1.0f);
    // 1.8 is too open to start a grab, which needs more than 2, though it would keep an existing
    // hold. The gap between the two limits stops a wavering curl from grabbing and dropping in
    // turn.
    Touch(box, 1.8f);
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);
    EXPECT_TRUE(order.empty());

    Touch(box, 3.0f);
    GameObject* other = BodyInHand("Other", 1.0f);
    // The curl is closed enough for a grab, so the refusal comes from the hand already holding the
    // first box.
    Touch(other, 3.0f);
    EXPECT_EQ(hand->grabbedObject.get(), box);
}

TEST_F(HandInteractionTest, RemoteAvatarGrabsOnlyWhenTold) {
    humanoid->isRemote = true;
    GameObject* box = BodyInHand("Box", 1.0f);
    // The same touch makes a local avatar grab, so isRemote is what stops it here.
    Touch(box, 3.0f);
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);
    EXPECT_TRUE(Interaction::Grab(hand, box, false));
    EXPECT_EQ(hand->grabbedObject.get(), box);
    Interaction::LetGo(hand);
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);
    // The object still hears of both, but nothing was announced for the remote avatar.
    EXPECT_TRUE(order == (std::vector<std::string>{"OnHandGrabbed", "OnHandLetGo"}));
}

// A mass and whether a body of that mass may be taken; shared by the palm grab, the pinch and the
// pinch of a parked object.
struct MassCase {
    float mass;
    bool grabbed;
};
class GrabMass : public HandInteractionTest, public ::testing::WithParamInterface<MassCase> {};

TEST_P(GrabMass, HeavyBodiesAreRefusedBeforeTheAnnouncement) {
    GameObject* box = BodyInHand("Box", GetParam().mass);
    LogCapture log;
    Touch(box, 3.0f);
    // The three checks belong together: a refusal leaves the hand empty, logs its reason and
    // announces nothing, while a grab does the opposite of each.
    EXPECT_EQ(hand->grabbedObject.get() == box, GetParam().grabbed);
    EXPECT_EQ(log.Contains("Object is too heavy, mass > 10"), !GetParam().grabbed);
    EXPECT_EQ(order.empty(), !GetParam().grabbed);
}
// The limit itself is allowed: 10 is grabbed and 10.01 is refused.
INSTANTIATE_TEST_SUITE_P(Masses, GrabMass, ::testing::Values(MassCase{10.0f, true}, MassCase{10.01f, false}));

TEST_F(HandInteractionTest, NoGrabObjectsAndHandlesAreRefused) {
    GameObject* marked = BodyInHand("Marked", 1.0f);
    // This marks the object itself; the second half of the test marks its handle instead.
    marked->AddComponent<Kardel::NoGrab>();
    Touch(marked, 3.0f);
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);

    GameObject* box = BodyInHand("Box", 1.0f);
    // The box also has a light body that could be held without a handle, so this shows that a
    // handle's refusal does not fall through to the bare body.
    box->AddComponent<Handle>()->grabType = Handle::GrabType::NoGrab;
    Touch(box, 3.0f);
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);
    EXPECT_TRUE(order.empty());
}

TEST_F(HandInteractionTest, HandleGoesIntoTheGrabSocket) {
    GameObject* box = BodyInHand("Box", 1.0f);
    auto* handle = box->AddComponent<Handle>();
    Touch(box, 3.0f);
    ASSERT_EQ(hand->grabbedObject.get(), box);
    EXPECT_EQ(hand->grabbedHandle.get(), handle);
    // A hold by handle is recorded in three places: the hand names the handle, the handle names
    // the hand, and the socket names the handle. The let-go below has to clear all three.
    EXPECT_EQ(handle->handTarget.get(), hand);
    auto* socket = dynamic_cast<HandSocket*>(hand->grabSocket.get());
    EXPECT_EQ(socket->attachedHandle.get(), handle);

    Curl(hand, 0.0f);
    Interaction::CheckLetGo(hand);
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);
    EXPECT_EQ(hand->grabbedHandle.get(), nullptr);
    EXPECT_EQ(socket->attachedHandle.get(), nullptr);
    EXPECT_EQ(handle->handTarget.get(), nullptr);
}

TEST_F(HandInteractionTest, SocketRefusingByTagOrRangeAnnouncesNothing) {
    GameObject* box = BodyInHand("Box", 1.0f);
    auto* handle = box->AddComponent<Handle>();
    // The handle has no such tag, so the socket must turn it down.
    dynamic_cast<HandSocket*>(hand->grabSocket.get())->socketTag = "Tool";
    Touch(box, 3.0f);
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);
    // Cleared again so that the distance is the one reason left for the second refusal.
    dynamic_cast<HandSocket*>(hand->grabSocket.get())->socketTag.clear();

    handle->range = 0.2f;
    // One metre from the palm, against a range of 0.2 m.
    box->transform()->SetPosition(hand->palmPosition() + Vector3(0, 1, 0));
    Touch(box, 3.0f);
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);
    // Checked after both refusals: the socket is asked before the networking is told.
    EXPECT_TRUE(order.empty());
}

TEST_F(HandInteractionTest, ConstrainedBodyIsHeldByALockedJoint) {
    GameObject* box = BodyInHand("Box", 1.0f);
    // A body with constraints is not parented, so this line is what leads the grab to the joint.
    box->GetComponent<Rigidbody>()->SetConstraints(engine::kFreezeRotation);
    Touch(box, 3.0f);
    ASSERT_EQ(hand->grabbedObject.get(), box);
    auto* joint = hand->handRigidbody->gameObject()->GetComponent<ConfigurableJoint>();
    ASSERT_NE(joint, nullptr);
    // Unlike a parented box, this one keeps its Rigidbody while it is held, and the joint ties it
    // to the hand's body.
    EXPECT_EQ(joint->connectedBody(), box->GetComponent<Rigidbody>());
    EXPECT_EQ(joint->xMotion(), ConfigurableJointMotion::Locked);

    Interaction::NetworkedLetGo(hand);
    // A step runs before the check, so the joint need not be gone at the moment of the let-go.
    Step();
    EXPECT_EQ(hand->handRigidbody->gameObject()->GetComponent<ConfigurableJoint>(), nullptr);
}

// One distance, the kind of avatar, and whether the check should drop the object.
struct LooseCase {
    float beyond; // metres past the forearm's length
    bool remote;
    bool loose;
};
class PulledLoose : public HandInteractionTest, public ::testing::WithParamInterface<LooseCase> {};

TEST_P(PulledLoose, AHandPulledMoreThanFifteenCentimetresFromTheArmLetsGo) {
    humanoid->isRemote = GetParam().remote;
    GameObject* box = BodyInHand("Box", 1.0f);
    // Grabbed by a direct call, because a remote avatar would ignore the touch.
    ASSERT_TRUE(Interaction::Grab(hand, box, false));
    Transform* bone = HandBone(hand);
    Transform* forearm = hand->forearm.bone->transform.get();
    // The hand bone is moved along the line it already has from the forearm, so the distance
    // changes and the direction does not. With beyond = 0.151 it ends up 15.1 cm past the
    // forearm's length.
    const Vector3 along = (bone->position() - forearm->position()).normalized();
    bone->SetPosition(forearm->position() + along * (hand->forearm.bone->length + GetParam().beyond));
    LogCapture log;
    // Closed well above 1.5, so that a drop can come from the distance alone.
    Curl(hand, 3.0f);
    Interaction::CheckLetGo(hand);
    EXPECT_EQ(hand->grabbedObject.get() == nullptr, GetParam().loose);
    EXPECT_EQ(log.Contains("Pulled loose 1"), GetParam().loose);
}
// The limit is 15 cm: 14.9 cm keeps the hold and 15.1 cm ends it. A remote avatar keeps it even at
// 30 cm.
INSTANTIATE_TEST_SUITE_P(Distances, PulledLoose,
                         ::testing::Values(LooseCase{0.149f, false, false}, LooseCase{0.151f, false, true},
                                           LooseCase{0.2f, false, true}, LooseCase{0.3f, true, false}));

// The flags say which finger bones keep their transform; the name appears in the failure messages.
struct PalmCase {
    const char* name;
    bool index;
    bool middle;
};
class PalmSetUp : public HandInteractionTest, public ::testing::WithParamInterface<PalmCase> {};

// 90 % of the way from the hand bone to the proximal index bone, else the
// middle one, else 10 cm along world x; then 2 cm back and 2 cm down in the
// palm's own frame (2.83 cm off that point).
TEST_P(PalmSetUp, ThePalmSitsNineTenthsOfTheWayToTheReferenceBone) {
    for (HandTarget* h : {humanoid->leftHandTarget.get(), humanoid->rightHandTarget.get()}) {
        auto& index = h->fingers.index.proximal.bone;
        auto& middle = h->fingers.middle.proximal.bone;
        // Both positions are taken now, because clearing a transform below would leave nothing to
        // read them from.
        const Vector3 indexAt = index->transform->position(), middleAt = middle->transform->position();
        if (!GetParam().index) index->transform = nullptr;
        if (!GetParam().middle) middle->transform = nullptr;
        // Run again after the bones were changed, since the palm was already placed when the
        // avatar started.
        Interaction::DeterminePalmPosition(h);
        const Vector3 bone = HandBone(h)->position();
        // Dividing by 0.9 cancels the factor on the next line: 0.1 / 0.9 * 0.9 is 0.1 m, so the
        // case without fingers goes through the same formula.
        const Vector3 reference = GetParam().index    ? indexAt
                                  : GetParam().middle ? middleAt
                                                      : bone + Vector3(0.1f / 0.9f, 0, 0);
        const Vector3 point = bone + (reference - bone) * 0.9f;
        Transform* palm = h->handPalm.get();
        ASSERT_NE(palm, nullptr);
        EXPECT_EQ(palm->parent(), HandBone(h));
        // Two shifts of 2 cm at right angles give 0.02 * sqrt(2), about 0.0283 m. This holds
        // whatever way the palm is turned; the direction is checked next.
        EXPECT_NEAR(Vector3::Distance(palm->position(), point), 0.02f * std::sqrt(2.0f), 1e-4f) << GetParam().name;
        // This is the point seen from the palm, so the signs are the reverse of the palm's own
        // shift: y is +0.02 because the palm lies 2 cm below. The left hand mirrors x.
        const Vector3 shift = palm->InverseTransformPoint(point);
        EXPECT_NEAR(shift.x, h->isLeft ? -0.02f : 0.02f, 1e-4f) << GetParam().name;
        EXPECT_NEAR(shift.y, 0.02f, 1e-4f) << GetParam().name;
    }
}
INSTANTIATE_TEST_SUITE_P(ReferenceBones, PalmSetUp,
                         ::testing::Values(PalmCase{"index", true, true}, PalmCase{"middle", false, true},
                                           PalmCase{"no finger", false, false}),
                         [](const auto& info) {
                             // GoogleTest accepts letters and digits in a parameter's name, so the
                             // case name with its space cannot be used here.
                             return std::string(info.param.index ? "Index" : info.param.middle ? "Middle" : "NoFinger");
                         });

TEST_F(HandInteractionTest, MissingThumbTipIsNoPinch) {
    Curl(hand, 0.5f);
    hand->fingers.thumb.distal.bone->transform = nullptr;
    // A distance of 0 is below the 4 cm limit and would pass for touching tips. IsPinching
    // therefore has to notice the missing bone itself; the curl of 0.5 is low enough not to be the
    // reason.
    EXPECT_EQ(PinchInteraction::GetPinchDistance(hand), 0.0f);
    EXPECT_FALSE(PinchInteraction::IsPinching(hand));
}

} // namespace
} // namespace vqtest

namespace vqtest {
namespace {

TEST_F(HandInteractionTest, TelegrabPullsAFarHandleIntoTheHandAndClicksAgainLetGo) {
    GameObject* far = BodyInHand("Far Box", 1.0f);
    // Far out of the hand's reach, so the handle can arrive in the socket through the telegrabber
    // alone.
    far->transform()->SetPosition(hand->palmPosition() + Vector3(0, 0, 5));
    auto* handle = far->AddComponent<Handle>();
    GameObject* pointerObj = GameObject::Create("Telegrabber");
    // The grabber is put under the hand, the one it is to pull things into.
    pointerObj->transform()->SetParent(hand->transform(), false);
    auto* grabber = pointerObj->AddComponent<Kardel::Telegrabber>();

    // Nothing in focus, or no body: nothing.
    grabber->GrabObject();
    GameObject* bare = Box("Bare", {0, 0, 5}, {0.1f, 0.1f, 0.1f});
    // This box was given no Rigidbody, which is the second case in which a click does nothing.
    grabber->objectInFocus = bare;
    grabber->GrabObject();
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);

    grabber->objectInFocus = far;
    grabber->GrabObject();
    ASSERT_EQ(hand->grabbedObject.get(), far);
    // The far object ends up held like a touched one, by its handle in the hand's grab socket.
    EXPECT_EQ(dynamic_cast<HandSocket*>(hand->grabSocket.get())->attachedHandle.get(), handle);
    EXPECT_EQ(order.front(), "announce Grab Far Box");

    // The same call lets go when the hand already holds something, so repeated clicks alternate.
    grabber->GrabObject();
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);
    EXPECT_EQ(order.back(), "OnHandLetGo");
}

} // namespace
} // namespace vqtest

namespace vqtest {
namespace {

// The mass limit again, this time for the pinch; the values are the same as for the palm.
class PinchMass : public HandInteractionTest, public ::testing::WithParamInterface<MassCase> {};

TEST_P(PinchMass, PinchLandsInThePinchSocketOrIsRefusedUnannounced) {
    auto* socket = dynamic_cast<Kardel::Socket*>(hand->pinchSocket.get());
    GameObject* box = BodyInHand("Small", GetParam().mass);
    // Put exactly at the socket, so that the distance cannot be the reason for a refusal.
    box->transform()->SetPosition(socket->worldPosition());
    box->AddComponent<Handle>();
    LogCapture log;
    Interaction::NetworkedPinch(hand, box, true);
    EXPECT_EQ(hand->grabbedObject.get() == box, GetParam().grabbed);
    EXPECT_EQ(log.Contains("Object is too heavy, mass > 10"), !GetParam().grabbed);
    if (!GetParam().grabbed) {
        EXPECT_TRUE(order.empty());
        // What follows describes a pinch that took place, so a refused case ends here.
        return;
    }
    EXPECT_EQ(hand->grabType, HandTarget::GrabType::Pinch);
    // A palm grab sets this flag, as the grab of the bare box above shows; a pinch leaves it
    // unset.
    EXPECT_FALSE(hand->grabbedRigidbody);
    EXPECT_TRUE(socket->attachedTransform);
    // The box carries GrabEvents, yet nothing but the announcement is in the log: the pinch does
    // not raise OnHandGrabbed.
    EXPECT_EQ((std::vector<std::string>{"announce Pinch Small"}), order);

    Interaction::NetworkedLetGoPinch(hand);
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);
    EXPECT_FALSE(socket->attachedTransform);
    EXPECT_EQ(order.back(), "announce LetGo");
}
INSTANTIATE_TEST_SUITE_P(Masses, PinchMass, ::testing::Values(MassCase{10.0f, true}, MassCase{10.01f, false}));

} // namespace
} // namespace vqtest

namespace vqtest {

// Logs the grab messages its object receives into the shared order log.
class GrabMessageLog : public engine::Behaviour {
    // The type macro and Register below go together: they make the component and its handlers
    // known by name.
    VQ_TYPE(GrabMessageLog, engine::Behaviour)

public:
    std::vector<std::string>* order = nullptr;
    void OnGrabbing(engine::GameObject* obj) {
        // The object's name goes into the text, and a null argument is written as such, so the
        // comparison also covers what was passed along.
        order->push_back(gameObject()->name + " OnGrabbing " + (obj ? obj->name : "null"));
    }
    void OnLettingGo() { order->push_back(gameObject()->name + " OnLettingGo"); }
    // A missing hand is written into the text, so a message sent without its argument fails the
    // comparison instead of passing unseen.
    void OnLetGo(HandTarget* h) { order->push_back(gameObject()->name + " OnLetGo" + (h ? "" : " without hand")); }
    // The handlers are registered under the names of the messages they answer to, so the strings
    // have to match the messages exactly.
    static void Register(engine::TypeInfo& type) {
        type.Method("OnGrabbing", &GrabMessageLog::OnGrabbing)
            .Method("OnLettingGo", &GrabMessageLog::OnLettingGo)
            .Method("OnLetGo", &GrabMessageLog::OnLetGo);
    }
};
VQ_DEFINE_TYPE(GrabMessageLog)

namespace {

using Mode = Kardel::Humanoid::IAdvancedHandPhysics::PhysicsMode;

// A handle 5 cm above the box's centre.
Handle* GripOn(GameObject* box, const std::string& name, const Vector3& local = {0, 0.05f, 0}) {
    // The handle gets an object of its own below the box, so its position and its messages can be
    // told apart from the box's.
    GameObject* grip = GameObject::Create(name);
    // Parented without keeping the world pose; the local position set next then counts from the
    // box's centre.
    grip->transform()->SetParent(box->transform(), false);
    grip->transform()->SetLocalPosition(local);
    return grip->AddComponent<Handle>();
}

// The expected result with the curl to test; used both for starting a grab and for keeping one.
struct CurlCase {
    float curl;
    bool atLeast; // the reading at least the curl, else at most it
    bool grabbed;
};
class GrabCurl : public HandInteractionTest, public ::testing::WithParamInterface<CurlCase> {};

TEST_P(GrabCurl, OnlyACurlAboveTwoGrabsOnTouch) {
    GameObject* box = BodyInHand("Box", 1.0f);
    const float reading = CurlReading(hand, GetParam().curl, GetParam().atLeast);
    // If the reading were not right at the edge, the result below would say little about the
    // limit, so the test stops here.
    ASSERT_NEAR(reading, GetParam().curl, 1e-4f);
    // Called directly and not through Touch, which would set the curl anew and lose the edge just
    // found.
    Interaction::OnTouchStart(hand, box);
    EXPECT_EQ(hand->grabbedObject.get() == box, GetParam().grabbed) << reading;
    EXPECT_EQ(order.empty(), !GetParam().grabbed);
}
// A reading of at most 2 does not grab and one of at least 2.01 does, so the limit lies between
// them.
INSTANTIATE_TEST_SUITE_P(Edges, GrabCurl, ::testing::Values(CurlCase{2.0f, false, false}, CurlCase{2.01f, true, true}));

class KeepCurl : public HandInteractionTest, public ::testing::WithParamInterface<CurlCase> {};

TEST_P(KeepCurl, AHoldIsKeptFromOneAndAHalf) {
    GameObject* box = BodyInHand("Box", 1.0f);
    // The hold starts with a clearly closed hand; the curl is then relaxed to the edge.
    Touch(box, 3.0f);
    ASSERT_EQ(hand->grabbedObject.get(), box);
    const float reading = CurlReading(hand, GetParam().curl, GetParam().atLeast);
    ASSERT_NEAR(reading, GetParam().curl, 1e-4f);
    Interaction::CheckLetGo(hand);
    EXPECT_EQ(hand->grabbedObject.get() == box, GetParam().grabbed) << reading;
}
// A reading of 1.5 or a little more keeps the hold, and 1.49 or a little less ends it.
INSTANTIATE_TEST_SUITE_P(Edges, KeepCurl, ::testing::Values(CurlCase{1.5f, true, true}, CurlCase{1.49f, false, false}));

// A curl with its side of the edge, a distance between the tips in metres, and whether the two
// together count as a pinch.
struct PinchCase {
    float curl;
    bool atLeast;
    float distance;
    bool pinching;
};
class PinchTips : public HandInteractionTest {
protected:
    // Puts the thumb tip that far from the index tip (not nearer, as far as
    // floats go), along the world's up.
    void SpreadTips(float distance) {
        auto& index = hand->fingers.index.distal;
        auto& thumb = hand->fingers.thumb.distal;
        // The bone transforms sit at the joints, not at the fingertips. A tip lies tipLength
        // further along the hand's outward direction, turned by that bone's target rotation.
        const Vector3 tipOffset = PinchInteraction::tipLength * hand->outward;
        const Vector3 indexTip = index.bone->transform->position() + index.bone->targetRotation() * tipOffset;
        // The second condition forces the first pass. After it, the thumb moves on by a micrometre
        // at a time while the measured distance is still short: asked for 0.04, a reading of
        // 0.0399999 would wrongly count as under the limit.
        for (float apart = distance; PinchInteraction::GetPinchDistance(hand) < distance || apart == distance;
             apart += 1e-6f) {
            const Vector3 thumbTip = indexTip + Vector3(0, apart, 0);
            // It is the bone that can be placed, so the offset to the tip is taken off the wanted
            // tip position.
            thumb.bone->transform->SetPosition(thumbTip - thumb.bone->targetRotation() * tipOffset);
        }
    }
};
class PinchEdges : public PinchTips, public ::testing::WithParamInterface<PinchCase> {};

TEST_P(PinchEdges, APinchNeedsCurlAtMostOneAndTipsUnderFourCentimetres) {
    ASSERT_NEAR(CurlReading(hand, GetParam().curl, GetParam().atLeast), GetParam().curl, 1e-4f);
    SpreadTips(GetParam().distance);
    // The distance is measured again through PinchInteraction, the same function the loop in
    // SpreadTips used, before the verdict is asked for.
    ASSERT_NEAR(PinchInteraction::GetPinchDistance(hand), GetParam().distance, 1e-4f);
    EXPECT_EQ(PinchInteraction::IsPinching(hand), GetParam().pinching);
}
// A curl of 1.0 is still allowed and 1.1 is not; tips 3.9 cm apart pinch and tips 4 cm apart do
// not. In both failing cases the other value is within its limit.
INSTANTIATE_TEST_SUITE_P(Edges, PinchEdges,
                         ::testing::Values(PinchCase{1.0f, false, 0.039f, true}, PinchCase{0.9f, false, 0.039f, true},
                                           PinchCase{0.9f, false, 0.04f, false}, PinchCase{1.1f, true, 0.039f, false}));

TEST_F(PinchTips, TouchWhilePinchingPinchesAndOpeningTheFingersDrops) {
    auto* socket = dynamic_cast<Kardel::Socket*>(hand->pinchSocket.get());
    GameObject* bead = BodyInHand("Bead", 0.1f);
    bead->transform()->SetPosition(socket->worldPosition());
    // The grip is at the bead's centre, and the bead is at the socket, so handle and socket
    // coincide.
    GripOn(bead, "Bead Grip", Vector3::zero);
    // At most 1, far below the 2 a palm grab needs, so the touch cannot end in a palm grab.
    CurlReading(hand, 1.0f, false);
    SpreadTips(0.039f);
    Interaction::OnTouchStart(hand, bead);
    ASSERT_EQ(hand->grabbedObject.get(), bead);
    EXPECT_EQ(hand->grabType, HandTarget::GrabType::Pinch);
    EXPECT_TRUE(socket->attachedTransform);

    // Tips up to 6 cm apart keep it; beyond, the check drops it.
    SpreadTips(0.059f);
    // At 5.9 cm the tips are already too far apart to start a pinch, for which 4 cm is the limit,
    // but the existing one is kept.
    Interaction::CheckLetGo(hand);
    EXPECT_EQ(hand->grabbedObject.get(), bead);
    SpreadTips(0.061f);
    Interaction::CheckLetGo(hand);
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);
    EXPECT_FALSE(socket->attachedTransform);
    // The wider limit for keeping means one pinch and one let-go, with no repeats in between.
    EXPECT_EQ((std::vector<std::string>{"announce Pinch Bead", "announce LetGo"}), order);
}

TEST_F(HandInteractionTest, PinchSocketSitsWhereWorkedOutByHand) {
    for (HandTarget* h : {humanoid->leftHandTarget.get(), humanoid->rightHandTarget.get()}) {
        // The hands already have a pinch socket, so this also runs the path that meets an existing
        // one.
        Kardel::Socket* socket = Interaction::CreatePinchSocket(h);
        ASSERT_NE(socket, nullptr);
        EXPECT_EQ(socket->gameObject()->name, "Pinch Socket");
        EXPECT_EQ(socket->transform()->parent(), HandBone(h));
        // In the hand target's frame: 10 cm outward of the hand, 3.5 cm down, 3 cm forward.
        Transform* target = h->hand.target->transform.get();
        // The socket is a child of the bone, but the offsets are given in the frame of the hand
        // target, so its world position is converted into that frame first.
        const Vector3 local = target->InverseTransformPoint(socket->transform()->position());
        EXPECT_NEAR(local.x, h->isLeft ? -0.1f : 0.1f, 1e-4f);
        EXPECT_NEAR(local.y, -0.035f, 1e-4f);
        EXPECT_NEAR(local.z, 0.03f, 1e-4f);
        // Turned from the bone's target rotation by (355, 190, 155): -5° about x,
        // 190° about y, 155° about z, applied z first.
        const Quaternion worked = Quaternion::AngleAxis(190.0f, Vector3::up) *
                                  Quaternion::AngleAxis(-5.0f, Vector3(1, 0, 0)) *
                                  Quaternion::AngleAxis(155.0f, Vector3(0, 0, 1));
        const Quaternion expected = h->hand.bone->targetRotation() * worked;
        // Compared by angle, because a quaternion and its negative are the same rotation although
        // their components differ.
        EXPECT_LT(Quaternion::Angle(socket->transform()->rotation(), expected), 0.1f);
    }
}

TEST_F(HandInteractionTest, GrabFromAnotherSocketTakesItOutFirst) {
    GameObject* shelf = Box("Shelf", hand->palmPosition() + Vector3(0, 0.1f, 0), {0.1f, 0.02f, 0.1f});
    auto* shelfBody = shelf->AddComponent<Rigidbody>();
    // Kinematic, so the shelf stays in place and its socket does not move away from the hand.
    shelfBody->SetIsKinematic(true);
    auto* shelfSocket = shelf->AddComponent<Kardel::Socket>();
    GameObject* box = BodyInHand("Box", 1.0f);
    Handle* handle = GripOn(box, "Box Grip");
    // The box is now parked on the shelf, so the grab below meets an object that has a handle but
    // no active body.
    ASSERT_TRUE(shelfSocket->Attach(handle, false));
    ASSERT_TRUE(shelfSocket->attachedTransform);

    LogCapture log;
    Touch(box, 3.0f);
    EXPECT_TRUE(log.Contains("Grab from socket: " + shelfSocket->ToString()));
    // The shelf has to give up its claim, or two sockets would name the same box.
    EXPECT_FALSE(shelfSocket->attachedTransform);
    EXPECT_EQ(hand->grabbedHandle.get(), handle);
    EXPECT_EQ(dynamic_cast<HandSocket*>(hand->grabSocket.get())->attachedHandle.get(), handle);
}

// The parameter chooses which hand lets go: true for the left, which took the bar first, and false
// for the right.
class TwoHanded : public HandInteractionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TwoHanded, SecondHandOnAParentedObjectIsATwoHandedGrabAndEitherLetGoEndsIt) {
    HandTarget* left = humanoid->leftHandTarget.get();
    HandTarget* right = hand;
    GameObject* bar = BodyInHand("Bar", 1.0f);
    // BodyInHand put the bar on the right palm; the left hand takes it first, so it is moved
    // there.
    bar->transform()->SetPosition(left->palmPosition());
    // One grip for each hand: the second hand takes the other handle (the same one would be a hand-over).
    GripOn(bar, "Bar Grip")->hand = Handle::Hand::Left;
    GripOn(bar, "Bar End", {0, -0.05f, 0})->hand = Handle::Hand::Right;
    Curl(left, 3.0f);
    // Touch would act on the right hand, so the left one is curled and told of the touch by hand.
    Interaction::OnTouchStart(left, bar);
    ASSERT_EQ(left->grabbedObject.get(), bar);
    // Held by parenting: its body parked under the left hand.
    ASSERT_EQ(bar->GetComponent<Rigidbody>(), nullptr);

    Touch(bar, 3.0f);
    ASSERT_TRUE(right->grabbedObject) << "the second hand holds nothing";
    // The flag is set on the hand that held the bar first. The second hand holds its own handle
    // and stays unmarked.
    EXPECT_TRUE(left->twoHandedGrab);
    EXPECT_FALSE(right->twoHandedGrab);

    HandTarget* first = GetParam() ? left : right;
    Interaction::NetworkedLetGo(first);
    // Whichever hand lets go, the mark on the left hand must end: either its own hold is over, or
    // the other hand no longer shares the bar.
    EXPECT_FALSE(left->twoHandedGrab);
    EXPECT_FALSE(right->twoHandedGrab);
}
INSTANTIATE_TEST_SUITE_P(EitherHand, TwoHanded, ::testing::Bool());

TEST_F(HandInteractionTest, AHeavyHandledLoadMakesTheHandNonKinematicUntilLetGo) {
    auto* physics = hand->handPhysics();
    ASSERT_NE(physics, nullptr);
    // The starting mode is asserted, or the change checked after the grab would prove nothing.
    ASSERT_EQ(physics->mode(), Mode::HybridKinematic);
    // Remembered so that the check after the let-go can tell whether the load left a trace on the
    // hand's own body.
    const float handMass = hand->handRigidbody->mass();
    GameObject* box = BodyInHand("Box", 3.0f);
    GripOn(box, "Box Grip");
    Touch(box, 3.0f);
    ASSERT_EQ(hand->grabbedObject.get(), box);
    // In hybrid mode the load decides: with a box of mass 3 held by its handle the hand leaves the
    // kinematic mode.
    EXPECT_EQ(physics->mode(), Mode::NonKinematic);

    Interaction::NetworkedLetGo(hand);
    EXPECT_FLOAT_EQ(hand->handRigidbody->mass(), handMass);
    EXPECT_EQ(physics->mode(), Mode::HybridKinematic);
}

TEST_F(HandInteractionTest, AHandWithoutHandPhysicsIsLeftAlone) {
    // A second avatar, 3 m to the side, made without hand physics.
    HumanoidControl* plain = Avatar({3, 0, 0}, false);
    HandTarget* h = plain->rightHandTarget.get();
    ASSERT_EQ(h->handPhysics(), nullptr);
    GameObject* box = BodyInHand("Box", 3.0f);
    box->transform()->SetPosition(h->palmPosition());
    GripOn(box, "Box Grip");
    // This hand belongs to the other avatar, so Touch, which uses the fixture's hand, cannot be
    // used.
    Curl(h, 3.0f);
    Interaction::OnTouchStart(h, box);
    ASSERT_EQ(h->grabbedObject.get(), box);
    // Grabbing must not add the component on its own; the same is checked after the let-go.
    EXPECT_EQ(h->handPhysicsComponent.get(), nullptr);
    Interaction::LetGo(h);
    EXPECT_EQ(h->grabbedObject.get(), nullptr);
    EXPECT_EQ(h->handPhysicsComponent.get(), nullptr);
}

TEST_F(HandInteractionTest, ReleasedBodyMovesOnWithTheHandBoneAndTheHandPausesItsColliders) {
    GameObject* box = BodyInHand("Box", 1.0f);
    Touch(box, 3.0f);
    ASSERT_EQ(hand->grabbedObject.get(), box);
    // Set directly on the hand target. The values differ from axis to axis, so a swapped or
    // dropped component would show.
    hand->hand.velocity = Vector3(0.5f, 1.0f, 0.0f);
    hand->hand.angularVelocity = Vector3(0.0f, 2.0f, 0.0f);
    Interaction::NetworkedLetGo(hand);
    auto* body = box->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    // The body was newly added by the release, so its velocities can have come from the hand
    // alone.
    EXPECT_LT(Vector3::Distance(body->velocity(), Vector3(0.5f, 1.0f, 0.0f)), 1e-4f);
    EXPECT_LT(Vector3::Distance(body->angularVelocity(), Vector3(0.0f, 2.0f, 0.0f)), 1e-4f);

    // Counts the enabled colliders below the hand bone. It is called again at each stage, because
    // the release changes their state over time.
    auto enabled = [this] {
        int on = 0;
        for (Collider* c : HandBone(hand)->gameObject()->GetComponentsInChildren<Collider>(true))
            if (c->enabled()) ++on;
        return on;
    };
    EXPECT_EQ(enabled(), 0);
    // The colliders stay off for about 0.2 s so that the hand does not knock away what it just
    // released. The checks at 0.18 s and 0.22 s leave room for the length of a step on either
    // side.
    const float letGoAt = Time::time();
    while (Time::time() - letGoAt < 0.18f) Step();
    EXPECT_EQ(enabled(), 0);
    while (Time::time() - letGoAt < 0.22f) Step();
    EXPECT_GT(enabled(), 0);
}

TEST_F(HandInteractionTest, AnnouncementsAndMessagesComeInTheirOrder) {
    GameObject* box = BodyInHand("Box", 1.0f);
    Handle* handle = GripOn(box, "Box Grip");
    // Hand, box and handle get a logger each, so the comparison also shows who was not told: at
    // the grab, the box and the handle receive no OnGrabbing.
    for (GameObject* obj : {hand->gameObject(), box, handle->gameObject()})
        obj->AddComponent<GrabMessageLog>()->order = &order;
    Touch(box, 3.0f);
    ASSERT_EQ(hand->grabbedObject.get(), box);
    const std::string handName = hand->gameObject()->name;
    EXPECT_EQ((std::vector<std::string>{"announce Grab Box", handName + " OnGrabbing Box", "OnHandGrabbed"}), order);

    order.clear();
    // Below 1.5, so the check lets go.
    Curl(hand, 1.0f);
    Interaction::CheckLetGo(hand);
    // The announcement comes while the hand still holds; then the handle, the hand and the box are
    // told by message, and the box's event interface comes last.
    EXPECT_EQ((std::vector<std::string>{"announce LetGo", "Box Grip OnLetGo", handName + " OnLettingGo", "Box OnLetGo",
                                        "OnHandLetGo"}),
              order);
}

// Touch events reach the object's IHandTouchEvents and the module's finger calls.
class TouchEvents : public Behaviour, public Kardel::IHandTouchEvents {
public:
    std::vector<std::string>* order = nullptr;
    void OnHandTouchStart(HandTarget*) override { order->push_back("OnHandTouchStart"); }
    void OnHandTouchEnd(HandTarget*) override { order->push_back("OnHandTouchEnd"); }
};

TEST_F(HandInteractionTest, TouchesReachTheObjectAndTheFingerModule) {
    ASSERT_TRUE(hand->inputModule) << "StartInteraction gave the hand no module";
    GameObject* panel = BodyInHand("Panel", 1.0f);
    panel->AddComponent<TouchEvents>()->order = &order;
    // An open hand, so that the touch stays a touch and no grab is added to the log.
    Curl(hand, 0.0f);
    Interaction::OnTouchStart(hand, panel);
    // No collision runs in this test, so the touched object is noted by hand before the touch
    // ends.
    hand->touchedObject = panel;
    Interaction::OnTouchEnd(hand, panel);
    EXPECT_EQ((std::vector<std::string>{"OnHandTouchStart", "OnHandTouchEnd"}), order);
}

TEST_F(HandInteractionTest, ReceivedGrabIsRefusedAsALocalOneAndAnnouncesNothing) {
    humanoid->isRemote = true;
    GameObject* heavy = BodyInHand("Heavy", 10.01f);
    LogCapture log;
    // ReceivedGrab is called on Kardel::Humanoid::HandInteraction, not on the
    // Kardel::HandInteraction that the name Interaction stands for here. The refusal below shows
    // that it still reaches the same mass check.
    Kardel::Humanoid::HandInteraction::ReceivedGrab(hand, heavy, false,
                                                    Kardel::Humanoid::HandInteraction::GrabType::HandGrab);
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);
    EXPECT_TRUE(log.Contains("Object is too heavy, mass > 10"));
    // Its own avatar object is never grabbed.
    Kardel::Humanoid::HandInteraction::ReceivedGrab(hand, humanoid->gameObject(), false,
                                                    Kardel::Humanoid::HandInteraction::GrabType::HandGrab);
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);

    GameObject* box = BodyInHand("Box", 1.0f);
    Kardel::Humanoid::HandInteraction::ReceivedGrab(hand, box, false,
                                                    Kardel::Humanoid::HandInteraction::GrabType::HandGrab);
    // Being remote blocks a grab by touch but not one that was received, which is how such an
    // avatar comes to hold things.
    EXPECT_EQ(hand->grabbedObject.get(), box);
    Kardel::Humanoid::HandInteraction::ReceivedLetGo(hand);
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);
    // What a remote avatar was told is not told on.
    EXPECT_EQ((std::vector<std::string>{"OnHandGrabbed", "OnHandLetGo"}), order);
}

} // namespace
} // namespace vqtest

namespace vqtest {
namespace {

TEST_F(HandInteractionTest, StartInteractionTakesTheAvatarsModuleElseTheScenesElseAddsOne) {
    using Kardel::InteractionModule;
    // The fixture's avatar had none and the scene none: one was added to it.
    auto* own = humanoid->gameObject()->GetComponent<InteractionModule>();
    ASSERT_NE(own, nullptr);
    // Both hands share the one module of their avatar.
    EXPECT_EQ(hand->inputModule.get(), own);
    EXPECT_EQ(humanoid->leftHandTarget->inputModule.get(), own);

    // A scene module nobody's fingers use is taken by a new avatar.
    humanoid->gameObject()->SetActive(false);
    // The first avatar is inactive now, which leaves this module as the one in the scene for a new
    // avatar to find.
    GameObject* pointing = GameObject::Create("Pointing");
    auto* scenes = pointing->AddComponent<InteractionModule>();
    HumanoidControl* second = Avatar({2, 0, 0});
    EXPECT_EQ(second->rightHandTarget->inputModule.get(), scenes);
    // Having taken the scene's module, the avatar must not also get one of its own.
    EXPECT_EQ(second->gameObject()->GetComponent<InteractionModule>(), nullptr);

    // Its fingers are the second avatar's now: a third gets a module of its own
    // and the second keeps its finger input.
    HumanoidControl* third = Avatar({4, 0, 0});
    auto* thirds = third->gameObject()->GetComponent<InteractionModule>();
    ASSERT_NE(thirds, nullptr);
    EXPECT_EQ(third->rightHandTarget->inputModule.get(), thirds);
    // Looked up after the third avatar was made: had that one taken over the shared module, the
    // pointer would now follow a finger of the third.
    Transform* tip = scenes->GetPointer(2)->pointerTransform.get();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->IsChildOf(second->transform()));
}

TEST_F(HandInteractionTest, ATelegrabberClickBoundInSceneDataPullsTheFocusedBodysHandleIn) {
    GameObject* far = BodyInHand("Far Box", 1.0f);
    far->transform()->SetPosition(hand->palmPosition() + Vector3(0, 0, 5));
    Handle* handle = GripOn(far, "Far Grip");
    // The scene comes from data, so the click has to find its target object and its method by the
    // names in the text and not through a C++ call.
    SceneManager::RegisterScene("TELEGRAB_FILE", [](Scene&) {
        SceneFile::Build(R"({"objects": [{"name": "Grabber", "components": [{"type": "Telegrabber", "fields": {
            "maxDistance": 10, "clickEvent": [{"eventType": "OnStart", "functionCall": {
              "targetGameObject": "Grabber", "methodName": "Telegrabber/GrabObject"}}]}}]}]})",
                         "TELEGRAB_FILE");
    });
    // Additive, so that the avatar and the box made above stay in the world.
    SceneManager::LoadScene("TELEGRAB_FILE", LoadSceneMode::Additive);
    GameObject* pointer = GameObject::Find("Grabber");
    ASSERT_NE(pointer, nullptr);
    auto* grabber = pointer->GetComponent<Kardel::Telegrabber>();
    ASSERT_NE(grabber, nullptr);
    // On the hand, ahead of its colliders, aimed at the box.
    pointer->transform()->SetPosition(hand->palmPosition() + Vector3(0, 0, 0.3f));
    // The box is about 4.7 m from the pointer, well within the maxDistance of 10 given in the
    // scene data.
    pointer->transform()->LookAt(far->transform()->position());
    // Parented with the world pose kept, so the aim just set is not lost.
    pointer->transform()->SetParent(hand->transform(), true);
    // The pointer finds its focus while stepping, so the click has to wait for this.
    Step();
    ASSERT_EQ(grabber->objectInFocus.get(), far);

    // Closed, so the let-go check keeps what comes in.
    Curl(hand, 3.0f);
    // The click calls nothing on the grabber by name; the bound event is carried out by the step
    // that follows.
    grabber->Click();
    Step();
    ASSERT_EQ(hand->grabbedObject.get(), far) << testing::PrintToString(order);
    EXPECT_EQ(dynamic_cast<HandSocket*>(hand->grabSocket.get())->attachedHandle.get(), handle);
    // The handle really moved to the socket; the record alone could be right with the box still 5
    // m away.
    EXPECT_LT(Vector3::Distance(handle->worldPosition(), hand->grabSocket->transform()->position()), 0.01f);
    EXPECT_EQ(order.front(), "announce Grab Far Box");
}

} // namespace
} // namespace vqtest

namespace vqtest {

// Needs the rigid body on its object, as a joint does.
class NeedsBody : public engine::Behaviour {
    VQ_TYPE(NeedsBody, engine::Behaviour)

public:
    // While this component is on the object its Rigidbody cannot be removed, and removing it is
    // what holding by parenting needs.
    static void Register(engine::TypeInfo& type) { type.Requires<engine::Rigidbody>(); }
};
VQ_DEFINE_TYPE(NeedsBody)

namespace {

TEST_F(HandInteractionTest, ABodyAnotherComponentNeedsIsNotGrabbedNorAnnounced) {
    GameObject* box = BodyInHand("Box", 1.0f);
    box->AddComponent<NeedsBody>();
    LogCapture log;
    // There is no handle on this box, so parenting the bare body is the way it would be held.
    Touch(box, 3.0f);
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);
    EXPECT_TRUE(log.Contains("Parenting failed"));
    // The refused grab must leave the box as it was, with its body in place.
    EXPECT_NE(box->GetComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(order.empty());
}

TEST_F(HandInteractionTest, TheSensorsAndTrackedBodyBorrowedAtTheGrabGoAtTheLetGo) {
    GameObject* tracker = GameObject::Create("Tracker");
    // The sensor sits on the tracker and not on the box, so the hand can reach it through the
    // tracked body's target alone.
    auto* sensor = tracker->AddComponent<Kardel::SensorComponent>();
    GameObject* box = BodyInHand("Tracked Box", 1.0f);
    GripOn(box, "Tracked Grip");
    auto* tracked = box->AddComponent<Kardel::TrackedRigidbody>();
    tracked->target = tracker->transform();
    // Compares by address, so it finds this very component and not another one of the same type.
    auto holds = [](const auto& list, engine::Component* c) {
        for (const auto& r : list)
            if (r.get() == c) return true;
        return false;
    };
    Touch(box, 3.0f);
    ASSERT_EQ(hand->grabbedObject.get(), box);
    // The hand borrows both for as long as it holds the box: the tracked body from the box, and
    // the sensor from that body's target.
    EXPECT_TRUE(holds(hand->sensorComponents, sensor));
    EXPECT_TRUE(holds(hand->trackedRigidbodies, tracked));

    Interaction::NetworkedLetGo(hand);
    // Left in the lists, they would keep steering the hand by a tracker it no longer holds.
    EXPECT_FALSE(holds(hand->sensorComponents, sensor));
    EXPECT_FALSE(holds(hand->trackedRigidbodies, tracked));
}

class ParkedPinch : public HandInteractionTest, public ::testing::WithParamInterface<MassCase> {};

TEST_P(ParkedPinch, AParkedObjectIsPinchedByItsStoredMass) {
    auto* pinch = dynamic_cast<Kardel::Socket*>(hand->pinchSocket.get());
    // A kinematic shelf right at the pinch socket parks the bead it holds.
    GameObject* shelf = Box("Shelf", pinch->worldPosition() + Vector3(0, -0.05f, 0), {0.05f, 0.01f, 0.05f});
    // The shelf has a body of its own, kinematic so that it does not drift away from the pinch
    // socket.
    shelf->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* shelfSocket = shelf->AddComponent<Kardel::Socket>();
    GameObject* bead = BodyInHand("Bead", GetParam().mass);
    bead->transform()->SetPosition(pinch->worldPosition());
    // Attaching parks the bead, which the next two checks confirm. Its mass can then be read from
    // RigidbodyDisabled alone, and a pinch that looked for a Rigidbody would miss a bead of 10.01.
    ASSERT_TRUE(shelfSocket->Attach(GripOn(bead, "Bead Grip", Vector3::zero), false));
    ASSERT_EQ(bead->GetComponent<Rigidbody>(), nullptr);
    ASSERT_NE(bead->GetComponent<RigidbodyDisabled>(), nullptr);

    LogCapture log;
    Interaction::NetworkedPinch(hand, bead, true);
    EXPECT_EQ(hand->grabbedObject.get() == bead, GetParam().grabbed);
    EXPECT_EQ(log.Contains("Object is too heavy, mass > 10"), !GetParam().grabbed);
    // The mass is checked before the bead is taken off the shelf or announced, so a refusal
    // changes nothing.
    EXPECT_EQ(order.empty(), !GetParam().grabbed);
    // Taken from the shelf first; a refused one stays there.
    EXPECT_EQ(!shelfSocket->attachedTransform, GetParam().grabbed);
}
INSTANTIATE_TEST_SUITE_P(Masses, ParkedPinch, ::testing::Values(MassCase{10.0f, true}, MassCase{10.01f, false}));

// The pinch component on a hand pinches what the hand touches and drops it
// when the tips part, both through the networked pinch and let-go.
TEST_F(PinchTips, ThePinchComponentPinchesIntoTheHandsPinchSocketAndDropsAboveSixCentimetres) {
    auto* component = hand->gameObject()->AddComponent<PinchInteraction>();
    // The step lets the new component start and look up its socket, which the next line checks.
    Step();
    ASSERT_EQ(component->pinchSocket.get(), hand->pinchSocket.get()) << "the hand's own pinch socket";
    auto* socket = dynamic_cast<Kardel::Socket*>(hand->pinchSocket.get());
    GameObject* bead = BodyInHand("Bead", 0.1f);
    bead->transform()->SetPosition(socket->worldPosition());
    GripOn(bead, "Bead Grip", Vector3::zero);
    CurlReading(hand, 0.5f, false);
    SpreadTips(0.03f);
    // Noted by hand, since the component looks at what the hand touches and no contact runs here.
    hand->touchedObject = bead;
    // Called directly, so the component reacts to exactly this finger position.
    component->FixedUpdate();
    ASSERT_EQ(hand->grabbedObject.get(), bead);
    EXPECT_EQ(hand->grabType, HandTarget::GrabType::Pinch);
    EXPECT_TRUE(socket->attachedTransform);

    // Kept although 5.9 cm is too wide to start a pinch, as with the let-go check of the hand
    // itself.
    SpreadTips(0.059f);
    component->FixedUpdate();
    EXPECT_EQ(hand->grabbedObject.get(), bead);
    SpreadTips(0.061f);
    component->FixedUpdate();
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);
    EXPECT_EQ((std::vector<std::string>{"announce Pinch Bead", "announce LetGo"}), order);
}

// The right hand takes the very handle the left holds: a hand-over, after
// which each hand's record names what it really holds.
TEST_F(HandInteractionTest, AHandOverLeavesEachHandWithItsOwnHold) {
    HandTarget* left = humanoid->leftHandTarget.get();
    GameObject* box = BodyInHand("Box", 1.0f);
    // The left hand takes the box first, so it is moved away from the right palm.
    box->transform()->SetPosition(left->palmPosition());
    Handle* grip = GripOn(box, "Box Grip");
    Curl(left, 3.0f);
    Interaction::OnTouchStart(left, box);
    ASSERT_EQ(left->grabbedObject.get(), box);

    Touch(box, 3.0f);
    EXPECT_EQ(hand->grabbedObject.get(), box);
    EXPECT_EQ(hand->grabbedHandle.get(), grip);
    // A handle names one socket, so after the hand-over it must be the right hand's and no longer
    // the left's.
    EXPECT_EQ(grip->socket.get(), hand->grabSocket.get());
    EXPECT_EQ(grip->handTarget.get(), hand);
    EXPECT_EQ(left->grabbedObject.get(), nullptr);
    EXPECT_EQ(left->grabbedHandle.get(), nullptr);
    // A hand-over is not a two-handed grab: there is one handle, and the left hand has lost it.
    EXPECT_FALSE(left->twoHandedGrab);

    // The left hand opening touches nothing of the right hand's hold.
    Curl(left, 0.0f);
    // An open left hand would let go if its record still named the box, and so free it from the
    // right hand. The checks that follow look for that.
    Interaction::CheckLetGo(left);
    EXPECT_EQ(box->GetComponent<Rigidbody>(), nullptr) << "still parked in the right hand";
    EXPECT_TRUE(box->transform()->IsChildOf(HandBone(hand)));
    EXPECT_EQ(hand->grabbedObject.get(), box);

    Curl(hand, 0.0f);
    Interaction::CheckLetGo(hand);
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);
    EXPECT_NE(box->GetComponent<Rigidbody>(), nullptr);
    // The real let-go by the right hand frees the handle as well.
    EXPECT_EQ(grip->socket.get(), nullptr);
}

// The hand's body is what the socket parks for a kinematic object, so a body
// another component needs is no reason to refuse it.
TEST_F(HandInteractionTest, AKinematicBodyAnotherComponentNeedsIsHeldByItsHandle) {
    GameObject* box = BodyInHand("Box", 1.0f);
    // Kinematic, so the box keeps its body and the hand's is parked instead. That is why NeedsBody
    // does not stand in the way here, as it does in the test without a handle.
    box->GetComponent<Rigidbody>()->SetIsKinematic(true);
    box->AddComponent<NeedsBody>();
    GripOn(box, "Box Grip");
    LogCapture log;
    Touch(box, 3.0f);
    EXPECT_EQ(hand->grabbedObject.get(), box);
    EXPECT_FALSE(log.Contains("Parenting failed"));
    EXPECT_FALSE(log.Contains("Rigidbody can't be destroyed"));
    // The box still has its body while it is held, unlike a parented one.
    EXPECT_NE(box->GetComponent<Rigidbody>(), nullptr);
    ASSERT_FALSE(order.empty()) << "refused";
    EXPECT_EQ(order.front(), "announce Grab Box");
    Interaction::NetworkedLetGo(hand);
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);
    EXPECT_NE(box->GetComponent<Rigidbody>(), nullptr);
    EXPECT_NE(hand->handRigidbody.get(), nullptr) << "the hand's body is back";
}

// A light held object's colliders turn triggers with the kinematic hand's; a
// release that is not the hand's own let-go makes them solid again too.
class DirectRelease : public HandInteractionTest, public ::testing::WithParamInterface<bool> {};

// The parameter chooses the release: true when the left hand takes the box over, false when the
// handle is released directly.
TEST_P(DirectRelease, ALightObjectsCollidersAreSolidAfterARelease) {
    const bool otherHandTakesIt = GetParam();
    GameObject* box = BodyInHand("Box", 0.5f);
    Handle* grip = GripOn(box, "Box Grip");
    Touch(box, 3.0f);
    ASSERT_EQ(hand->grabbedObject.get(), box);
    auto* physics = dynamic_cast<Kardel::Humanoid::AdvancedHandPhysics*>(hand->handPhysicsComponent.get());
    ASSERT_NE(physics, nullptr);
    // Sets the kinematic state at once, without waiting for the hand to get there by itself.
    physics->SetKinematic();
    Collider* collider = box->GetComponent<Collider>();
    // The collider must be a trigger to begin with, or being solid at the end would show nothing.
    ASSERT_TRUE(collider->isTrigger());

    if (otherHandTakesIt) {
        HandTarget* left = humanoid->leftHandTarget.get();
        Curl(left, 3.0f);
        // The left hand touches the same handle, so this is a hand-over, and the right hand's own
        // let-go is not called.
        Interaction::OnTouchStart(left, box);
        ASSERT_EQ(left->grabbedObject.get(), box);
        ASSERT_EQ(grip->socket.get(), left->grabSocket.get());
    } else {
        // The handle leaves the socket without the hand being asked.
        grip->ReleaseFromSocket();
        ASSERT_NE(box->GetComponent<Rigidbody>(), nullptr);
    }
    EXPECT_FALSE(collider->isTrigger());
}
INSTANTIATE_TEST_SUITE_P(Releases, DirectRelease, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "OtherHandTakesIt" : "ReleaseFromSocket");
});

TEST_F(HandInteractionTest, GrabRigidbodyTakesTheFirstHandleForTheHandElseTheBareBody) {
    // grabbed tells whether the box is taken at all, and byHandle whether its grip was used. The
    // two differ when the grip belongs to the other hand.
    struct Case {
        const char* name;
        float mass;
        Handle::Hand gripHand;
        bool grabbed;
        bool byHandle;
    };
    // With a grip for the left hand, the right hand passes it over and takes the bare body:
    // grabbed, but without a handle. At 10.5 the grip fits and the mass still refuses it.
    const Case cases[] = {{"ForThisHand", 1.0f, Handle::Hand::Right, true, true},
                          {"ForBoth", 1.0f, Handle::Hand::Both, true, true},
                          {"ForTheOtherHand", 1.0f, Handle::Hand::Left, true, false},
                          {"TooHeavy", 10.5f, Handle::Hand::Right, false, false}};
    // One pose for all four grips; its presence in the hand's mixer shows whether the handle was
    // really applied.
    auto pose = std::make_shared<Kardel::Humanoid::Pose>("Grip");
    // Asks the mixer by name each time, because the grab adds the pose and the let-go takes it
    // away.
    auto mixes = [&] {
        const auto names = hand->poseMixer_.GetPoseNames();
        return std::find(names.begin(), names.end(), "Grip") != names.end();
    };
    for (const Case& c : cases) {
        GameObject* box = BodyInHand(c.name, c.mass);
        Handle* grip = GripOn(box, std::string(c.name) + " Grip");
        grip->hand = c.gripHand;
        grip->pose = pose;
        LogCapture log;
        // Called directly, so the curl of the hand plays no part in the result.
        EXPECT_EQ(Interaction::GrabRigidbody(hand, box->GetComponent<Rigidbody>(), false), c.grabbed) << c.name;
        EXPECT_EQ(log.Contains("Object is too heavy, mass > 10"), !c.grabbed) << c.name;
        EXPECT_EQ(hand->grabbedObject.get(), c.grabbed ? box : nullptr) << c.name;
        EXPECT_EQ(hand->grabbedHandle.get(), c.byHandle ? grip : nullptr) << c.name;
        EXPECT_EQ(grip->socket.get() == hand->grabSocket.get(), c.byHandle) << c.name;
        EXPECT_EQ(grip->handTarget.get(), c.byHandle ? hand : nullptr) << c.name;
        EXPECT_EQ(mixes(), c.byHandle) << c.name;
        // Runs after the refused case too, where the hand is empty; the checks below then show
        // that it left the box alone.
        Interaction::LetGo(hand);
        EXPECT_EQ(hand->grabbedObject.get(), nullptr) << c.name;
        EXPECT_EQ(grip->handTarget.get(), nullptr) << c.name;
        EXPECT_FALSE(mixes()) << c.name;
        EXPECT_NE(box->GetComponent<Rigidbody>(), nullptr) << c.name;
        // Destroyed at once, since the next case puts its box at the same place on the palm.
        Object::DestroyImmediate(box);
    }
}

} // namespace
} // namespace vqtest
