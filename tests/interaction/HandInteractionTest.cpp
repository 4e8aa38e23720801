// Grabbing and letting go with the test avatar's hands, on Bullet bodies.
#include "interaction/HandInteraction.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "avatar/neighbours/IHumanoidNetworking.h"
#include "engine/core/Debug.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "interaction/HandSocket.h"
#include "interaction/Handle.h"
#include "interaction/PinchInteraction.h"
#include "interaction/RigidbodyDisabled.h"
#include "interaction/Socket.h"
#include "interaction/Telegrabber.h"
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
    std::vector<std::string>* order = nullptr;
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
    bool isLocal() const override { return true; }
    void InstantiatePawn(Kardel::Pawn::PawnControl*) override {}
    void DestroyPawn(Kardel::Pawn::PawnControl*) override {}
    void Grab(Kardel::Pawn::PawnHand*, GameObject*, bool) override {}
    void LetGo(Kardel::Pawn::PawnHand*) override {}
    void InstantiateHumanoid(HumanoidControl*) override {}
    void DestroyHumanoid(HumanoidControl*) override {}
    void ChangeAvatar(HumanoidControl*, std::string_view) override {}
    void Grab(HandTarget*, GameObject* obj, bool, Kardel::Humanoid::HandInteraction::GrabType type) override {
        order->push_back(std::string("announce ") +
                         (type == Kardel::Humanoid::HandInteraction::GrabType::Pinch ? "Pinch " : "Grab ") + obj->name);
    }
    void LetGo(HandTarget*) override { order->push_back("announce LetGo"); }
};

class GrabEvents : public Behaviour, public Kardel::IHandGrabEvents {
public:
    std::vector<std::string>* order = nullptr;
    void OnHandGrabbed(HandTarget*) override { order->push_back("OnHandGrabbed"); }
    void OnHandLetGo(HandTarget*) override { order->push_back("OnHandLetGo"); }
};

class HandInteractionTest : public HandPhysicsTest {
protected:
    void SetUp() override {
        HandPhysicsTest::SetUp();
        Interaction::Install();
        humanoid = Avatar();
        hand = humanoid->rightHandTarget.get();
        net = humanoid->gameObject()->AddComponent<RecordingNetworking>();
        net->order = &order;
        humanoid->humanoidNetworking = net;
    }

    // Sets the hand curl (four times the mean of middle, ring and little).
    static void Curl(HandTarget* h, float handCurl) {
        for (Tracking f : {Tracking::Middle, Tracking::Ring, Tracking::Little}) h->SetFingerCurl(f, handCurl / 4.0f);
    }

    // A dynamic box of that mass in the palm, without gravity.
    GameObject* BodyInHand(const std::string& name, float mass) {
        GameObject* box = Box(name, hand->palmPosition(), {0.05f, 0.05f, 0.05f});
        auto* body = box->AddComponent<Rigidbody>();
        body->SetMass(mass);
        body->SetUseGravity(false);
        auto* events = box->AddComponent<GrabEvents>();
        events->order = &order;
        return box;
    }

    void Touch(GameObject* obj, float handCurl) {
        Curl(hand, handCurl);
        Interaction::OnTouchStart(hand, obj);
    }

    HumanoidControl* humanoid = nullptr;
    HandTarget* hand = nullptr;
    RecordingNetworking* net = nullptr;
    std::vector<std::string> order;
};

TEST_F(HandInteractionTest, HandHasItsSocketsAndPalm) {
    ASSERT_TRUE(hand->grabSocket);
    EXPECT_EQ(hand->grabSocket->gameObject()->name, "Grab Socket");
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
    EXPECT_EQ(box->GetComponent<Rigidbody>(), nullptr);
    EXPECT_NE(box->GetComponent<RigidbodyDisabled>(), nullptr);
    EXPECT_EQ((std::vector<std::string>{"announce Grab Box", "OnHandGrabbed"}), order);

    // Still closed enough: kept.
    Curl(hand, 1.6f);
    Interaction::CheckLetGo(hand);
    EXPECT_EQ(hand->grabbedObject.get(), box);

    Curl(hand, 1.4f);
    Interaction::CheckLetGo(hand);
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);
    EXPECT_EQ(hand->grabType, HandTarget::GrabType::None);
    EXPECT_NE(box->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ((std::vector<std::string>{"announce Grab Box", "OnHandGrabbed", "announce LetGo", "OnHandLetGo"}), order);
}

TEST_F(HandInteractionTest, OpenHandDoesNotGrabAndHoldingHandIgnoresTouches) {
    GameObject* box = BodyInHand("Box", 1.0f);
    Touch(box, 1.8f);
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);
    EXPECT_TRUE(order.empty());

    Touch(box, 3.0f);
    GameObject* other = BodyInHand("Other", 1.0f);
    Touch(other, 3.0f);
    EXPECT_EQ(hand->grabbedObject.get(), box);
}

TEST_F(HandInteractionTest, RemoteAvatarGrabsOnlyWhenTold) {
    humanoid->isRemote = true;
    GameObject* box = BodyInHand("Box", 1.0f);
    Touch(box, 3.0f);
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);
    EXPECT_TRUE(Interaction::Grab(hand, box, false));
    EXPECT_EQ(hand->grabbedObject.get(), box);
    Interaction::LetGo(hand);
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);
    EXPECT_TRUE(order == (std::vector<std::string>{"OnHandGrabbed", "OnHandLetGo"}));
}

struct MassCase {
    float mass;
    bool grabbed;
};
class GrabMass : public HandInteractionTest, public ::testing::WithParamInterface<MassCase> {};

TEST_P(GrabMass, HeavyBodiesAreRefusedBeforeTheAnnouncement) {
    GameObject* box = BodyInHand("Box", GetParam().mass);
    LogCapture log;
    Touch(box, 3.0f);
    EXPECT_EQ(hand->grabbedObject.get() == box, GetParam().grabbed);
    EXPECT_EQ(log.Contains("Object is too heavy, mass > 10"), !GetParam().grabbed);
    EXPECT_EQ(order.empty(), !GetParam().grabbed);
}
INSTANTIATE_TEST_SUITE_P(Masses, GrabMass, ::testing::Values(MassCase{10.0f, true}, MassCase{10.01f, false}));

TEST_F(HandInteractionTest, NoGrabObjectsAndHandlesAreRefused) {
    GameObject* marked = BodyInHand("Marked", 1.0f);
    marked->AddComponent<Kardel::NoGrab>();
    Touch(marked, 3.0f);
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);

    GameObject* box = BodyInHand("Box", 1.0f);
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
    dynamic_cast<HandSocket*>(hand->grabSocket.get())->socketTag = "Tool";
    Touch(box, 3.0f);
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);
    dynamic_cast<HandSocket*>(hand->grabSocket.get())->socketTag.clear();

    handle->range = 0.2f;
    box->transform()->SetPosition(hand->palmPosition() + Vector3(0, 1, 0));
    Touch(box, 3.0f);
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);
    EXPECT_TRUE(order.empty());
}

TEST_F(HandInteractionTest, ConstrainedBodyIsHeldByALockedJoint) {
    GameObject* box = BodyInHand("Box", 1.0f);
    box->GetComponent<Rigidbody>()->SetConstraints(engine::kFreezeRotation);
    Touch(box, 3.0f);
    ASSERT_EQ(hand->grabbedObject.get(), box);
    auto* joint = hand->handRigidbody->gameObject()->GetComponent<ConfigurableJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->connectedBody(), box->GetComponent<Rigidbody>());
    EXPECT_EQ(joint->xMotion(), ConfigurableJointMotion::Locked);

    Interaction::NetworkedLetGo(hand);
    Step();
    EXPECT_EQ(hand->handRigidbody->gameObject()->GetComponent<ConfigurableJoint>(), nullptr);
}

TEST_F(HandInteractionTest, HandPulledFromTheArmLetsGo) {
    GameObject* box = BodyInHand("Box", 1.0f);
    Touch(box, 3.0f);
    ASSERT_EQ(hand->grabbedObject.get(), box);
    Transform* bone = HandBone(hand);
    Transform* forearm = hand->forearm.bone->transform.get();
    const Vector3 along = (bone->position() - forearm->position()).normalized();
    bone->SetPosition(forearm->position() + along * (hand->forearm.bone->length + 0.2f));
    LogCapture log;
    Curl(hand, 3.0f);
    Interaction::CheckLetGo(hand);
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);
    EXPECT_TRUE(log.Contains("Pulled loose 1"));
}

TEST_F(HandInteractionTest, MissingThumbTipIsNoPinch) {
    Curl(hand, 0.5f);
    hand->fingers.thumb.distal.bone->transform = nullptr;
    EXPECT_EQ(PinchInteraction::GetPinchDistance(hand), 0.0f);
    EXPECT_FALSE(PinchInteraction::IsPinching(hand));
}

} // namespace
} // namespace vqtest

namespace vqtest {
namespace {

TEST_F(HandInteractionTest, TelegrabPullsAFarHandleIntoTheHandAndClicksAgainLetGo) {
    GameObject* far = BodyInHand("Far Box", 1.0f);
    far->transform()->SetPosition(hand->palmPosition() + Vector3(0, 0, 5));
    auto* handle = far->AddComponent<Handle>();
    GameObject* pointerObj = GameObject::Create("Telegrabber");
    pointerObj->transform()->SetParent(hand->transform(), false);
    auto* grabber = pointerObj->AddComponent<Kardel::Telegrabber>();

    // Nothing in focus, or no body: nothing.
    grabber->GrabObject();
    GameObject* bare = Box("Bare", {0, 0, 5}, {0.1f, 0.1f, 0.1f});
    grabber->objectInFocus = bare;
    grabber->GrabObject();
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);

    grabber->objectInFocus = far;
    grabber->GrabObject();
    ASSERT_EQ(hand->grabbedObject.get(), far);
    EXPECT_EQ(dynamic_cast<HandSocket*>(hand->grabSocket.get())->attachedHandle.get(), handle);
    EXPECT_EQ(order.front(), "announce Grab Far Box");

    grabber->GrabObject();
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);
    EXPECT_EQ(order.back(), "OnHandLetGo");
}

} // namespace
} // namespace vqtest

namespace vqtest {
namespace {

class PinchMass : public HandInteractionTest, public ::testing::WithParamInterface<MassCase> {};

TEST_P(PinchMass, PinchLandsInThePinchSocketOrIsRefusedUnannounced) {
    auto* socket = dynamic_cast<Kardel::Socket*>(hand->pinchSocket.get());
    GameObject* box = BodyInHand("Small", GetParam().mass);
    box->transform()->SetPosition(socket->worldPosition());
    box->AddComponent<Handle>();
    LogCapture log;
    Interaction::NetworkedPinch(hand, box, true);
    EXPECT_EQ(hand->grabbedObject.get() == box, GetParam().grabbed);
    EXPECT_EQ(log.Contains("Object is too heavy, mass > 10"), !GetParam().grabbed);
    if (!GetParam().grabbed) {
        EXPECT_TRUE(order.empty());
        return;
    }
    EXPECT_EQ(hand->grabType, HandTarget::GrabType::Pinch);
    EXPECT_FALSE(hand->grabbedRigidbody);
    EXPECT_TRUE(socket->attachedTransform);
    EXPECT_EQ((std::vector<std::string>{"announce Pinch Small"}), order);

    Interaction::NetworkedLetGoPinch(hand);
    EXPECT_EQ(hand->grabbedObject.get(), nullptr);
    EXPECT_FALSE(socket->attachedTransform);
    EXPECT_EQ(order.back(), "announce LetGo");
}
INSTANTIATE_TEST_SUITE_P(Masses, PinchMass, ::testing::Values(MassCase{10.0f, true}, MassCase{10.01f, false}));

} // namespace
} // namespace vqtest
