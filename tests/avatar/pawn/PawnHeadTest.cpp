/*
 * Checks how a pawn's head target is placed, turned and tied to the first person camera. The
 * fixture builds an inactive pawn, hangs a head and a loose camera on it and then activates it, so
 * that the neck offset is measured from known positions. The tests turn the head around that
 * offset or call UpdateTarget under different tracker states. The tracking factories are shared by
 * the whole program, so the fixture saves them and puts them back.
 */
#include "avatar/pawn/PawnHead.h"

#include <gtest/gtest.h>

#include "avatar/dev/ScriptedPawnSensors.h"
#include "avatar/neighbours/TrackingFactories.h"
#include "avatar/pawn/PawnControl.h"
#include "engine/physics/CharacterController.h"
#include "support/WorldTest.h"

namespace vqtest {
namespace {

using namespace Kardel;
using namespace Kardel::Pawn;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

bool Near(const Vector3& a, const Vector3& b) { return Vector3::Distance(a, b) < 1e-4f; }

class PawnHeadTest : public WorldTest {
protected:
    // The factories go back before the world is torn down. A test that never calls Head is covered
    // too, because previous is already filled by its initialiser.
    void TearDown() override {
        TrackingFactories::Install(previous);
        WorldTest::TearDown();
    }
    // A pawn (capsule radius 0.2) whose head carries a camera 0.1 m above and 0.08 m ahead of it.
    PawnHead* Head(bool xr) {
        previous = TrackingFactories::installed();
        if (xr) {
            TrackingFactories scripted;
            scripted.engineTracker = [] {
                auto t = std::make_unique<Dev::ScriptedEngineTracker>();
                t->device = EngineTracker::XRDeviceType::Oculus;
                return std::unique_ptr<EngineTracker>(std::move(t));
            };
            scripted.engineCamera = [] {
                return std::unique_ptr<EngineCamera>(std::make_unique<Dev::ScriptedEngineCamera>());
            };
            TrackingFactories::Install(scripted);
        }
        GameObject* go = GameObject::Create("Pawn");
        // Activation waits until the camera and the head target are set: neck2eyes is measured
        // once, at start, and needs both in place.
        go->SetActive(false);
        auto* cc = go->AddComponent<engine::CharacterController>();
        cc->SetRadius(0.2f);
        cc->SetHeight(1.8f);
        cc->SetCenter({0, 0.9f, 0});
        pawn = go->AddComponent<PawnControl>();
        PawnHead* head = PawnHead::Create(pawn);
        head->transform()->SetLocalPosition({0, 1.5f, 0});
        camera = GameObject::Create("First Person Camera");
        camera->transform()->SetPosition({0, 1.6f, 0.08f});
        head->engineCamera->enabled = true;
        head->engineCamera->sensorTransform = camera->transform();
        pawn->SetHeadTarget(head);
        go->SetActive(true);
        return head;
    }
    TrackingFactories previous = TrackingFactories::installed();
    PawnControl* pawn = nullptr;
    GameObject* camera = nullptr;
};

TEST_F(PawnHeadTest, CreateSitsAtNeckHeight) {
    GameObject* go = GameObject::Create("Pawn");
    auto* p = go->AddComponent<PawnControl>();
    PawnHead* head = PawnHead::Create(p);
    EXPECT_EQ(head->gameObject()->name, "Head Target");
    EXPECT_EQ(head->transform()->parent(), go->transform());
    EXPECT_TRUE(Near(head->transform()->localPosition(), {0, p->neckHeight(), 0}));
    EXPECT_EQ(head->pawn(), p);
    p->SetHeadTarget(head);
    EXPECT_EQ(head->GetPawn(), p);
}

TEST_F(PawnHeadTest, NeckToEyesIsMeasuredAtStart) {
    PawnHead* head = Head(false);
    EXPECT_TRUE(Near(head->neck2eyes, {0, 0.1f, 0.08f}));
    // The neck is the head position minus neck2eyes: 1.5 - 0.1 = 1.4 up and 0 - 0.08 = -0.08
    // ahead.
    EXPECT_TRUE(Near(head->neckPosition(), {0, 1.4f, -0.08f}));
    camera->transform()->SetPosition({0, 3, 0});
    EXPECT_TRUE(Near(head->neck2eyes, {0, 0.1f, 0.08f})) << "measured once";
}

TEST_F(PawnHeadTest, RotationYKeepsTheNeckPointAndRotationXThePosition) {
    PawnHead* head = Head(false);
    Vector3 neck = head->neckPosition();
    head->RotationY(90);
    EXPECT_TRUE(Near(head->neckPosition(), neck));
    // Yaw pivots on the neck, so the head itself travels: the 0.08 ahead swings to the side while
    // the 0.1 above stays, which keeps the head at height 1.5.
    EXPECT_TRUE(Near(head->transform()->position(), neck + Quaternion::Euler(0, 90, 0) * Vector3(0, 0.1f, 0.08f)));
    Vector3 at = head->transform()->position();
    head->RotationX(30);
    EXPECT_TRUE(Near(head->transform()->position(), at));
    EXPECT_TRUE(Near(head->transform()->eulerAngles(), {30, 90, 0}));
}

TEST_F(PawnHeadTest, TheCameraStandsOneRadiusAheadWhileTheHeadsetDoesNotTrack) {
    PawnHead* head = Head(true);
    // The fixture creates the camera without a parent, so a parent here was given to it when the
    // pawn started with the scripted tracker.
    ASSERT_NE(camera->transform()->parent(), nullptr);
    head->engineCamera->SetStatus(Tracker::Status::Present);
    head->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    head->UpdateTarget();
    EXPECT_TRUE(Near(camera->transform()->position(), head->transform()->TransformPoint({0, 0, 0.2f})));
    EXPECT_TRUE(camera->transform()->rotation() == head->transform()->rotation());

    // Tracking, or a remote pawn: the camera is left alone.
    head->engineCamera->SetStatus(Tracker::Status::Tracking);
    // Moving the head 3 m away makes a camera that stayed behind easy to tell from one that was
    // placed again.
    head->transform()->SetPosition({3, 1.5f, 0});
    head->UpdateTarget();
    EXPECT_FALSE(Near(camera->transform()->position(), head->transform()->TransformPoint({0, 0, 0.2f})));
    head->engineCamera->SetStatus(Tracker::Status::Present);
    // With the status back at Present, isRemote is all that still holds the camera back.
    pawn->isRemote = true;
    head->UpdateTarget();
    EXPECT_FALSE(Near(camera->transform()->position(), head->transform()->TransformPoint({0, 0, 0.2f})));
}

} // namespace
} // namespace vqtest
