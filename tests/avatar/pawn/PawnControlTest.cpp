/*
 * Places a pawn in a scene, advances the engine by hand with RunFrame and reads the pawn's public
 * state back, so most behaviour is checked through the frame loop itself. Ground and velocity
 * depend on an earlier frame, which is why several tests run one before the step they examine.
 * Tests that run frames without a floor switch gravity off, so falling does not mix into the
 * result. The headset tests install scripted tracking factories before the pawn exists and restore
 * the former ones afterwards.
 */
#include "avatar/pawn/PawnControl.h"

#include <gtest/gtest.h>

#include "avatar/dev/ScriptedPawnSensors.h"
#include "avatar/neighbours/TrackingFactories.h"
#include "avatar/pawn/PawnHead.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "support/WorldTest.h"

namespace vqtest {
namespace {

using namespace Kardel;
using namespace Kardel::Pawn;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60;

class PawnControlTest : public WorldTest {
protected:
    // The box is 1 unit thick and placed by its centre, so the centre lies half a unit under the
    // requested surface: top -0.2 gives a centre at y -0.7. Tests that move a floor later have to
    // allow for that.
    static GameObject* Floor(float top, const char* name = "Floor") {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition({0, top - 0.5f, 0});
        go->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
        return go;
    }
    // A pawn with a real capsule (feet at the pawn's position).
    static PawnControl* Pawn(bool capsule = true) {
        GameObject* go = GameObject::Create("Pawn");
        if (capsule) {
            auto* cc = go->AddComponent<engine::CharacterController>();
            cc->SetRadius(0.3f);
            cc->SetHeight(1.8f);
            // Half of the 1.8 height, which puts the bottom of the capsule at the pawn's y 0, the
            // point the floor heights are relative to.
            cc->SetCenter({0, 0.9f, 0});
            cc->SetSkinWidth(0.01f);
        }
        return go->AddComponent<PawnControl>();
    }
};

struct GroundCase {
    const char* name;
    float top; // floor top relative to the feet
    bool grounded;
    float y; // after one frame; NAN: fell below where it stood
};

class GroundTable : public PawnControlTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(GroundTable, GroundWithinTheStepOffset) {
    Floor(GetParam().top);
    PawnControl* pawn = Pawn();
    engine::Application::RunFrame(kFrame);
    EXPECT_EQ(static_cast<bool>(pawn->ground), GetParam().grounded);
    float y = pawn->transform()->position().y;
    // NaN compares unequal to everything, itself included, so this marker needs isnan, and
    // EXPECT_NEAR could not pass with it.
    if (std::isnan(GetParam().y)) {
        EXPECT_LT(y, 0.0f);
        EXPECT_LT(pawn->gravitationalVelocity.y, 0.0f) << "falling";
    } else {
        EXPECT_NEAR(y, GetParam().y, 1e-5f);
        EXPECT_EQ(pawn->gravitationalVelocity, Vector3::zero);
    }
}

// The rows bracket both limits of the ground search: upwards its reach ends between 0.005 and
// 0.02, downwards between 0.2 and 0.4. In the -0.2 row the pawn is down after a single frame,
// whereas a fall from rest under normal gravity covers only a few millimetres in 1/60 s.
INSTANTIATE_TEST_SUITE_P(Table, GroundTable,
                         ::testing::Values(GroundCase{"OnTheGround", 0.0f, true, 0.0f},
                                           GroundCase{"HalfACentimetreAboveRises", 0.005f, true, 0.005f},
                                           GroundCase{"TwoCentimetresAboveIsNoGround", 0.02f, false, NAN},
                                           GroundCase{"TwentyBelowDropsAtOnce", -0.2f, true, -0.2f},
                                           GroundCase{"FortyBelowFalls", -0.4f, false, NAN}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PawnControlTest, NeverGroundedWhileRisingAndNoJumpWithoutGround) {
    Floor(0);
    PawnControl* pawn = Pawn();
    // Ground is found during a frame, and a jump without ground is ignored.
    engine::Application::RunFrame(kFrame);
    ASSERT_TRUE(pawn->ground);
    pawn->Jump(2.0f);
    EXPECT_NEAR(pawn->gravitationalVelocity.y, 2.0f, 1e-4f);
    EXPECT_NEAR(pawn->inputMovement.y, 2.0f, 1e-4f);
    engine::Application::RunFrame(kFrame);
    EXPECT_FALSE(pawn->ground) << "rising";
    Vector3 before = pawn->gravitationalVelocity;
    pawn->Jump(5.0f);
    EXPECT_EQ(pawn->gravitationalVelocity, before) << "no ground, no jump";
}

TEST_F(PawnControlTest, MovementRequests) {
    PawnControl* pawn = Pawn(false);
    pawn->useGravity = false;
    // A backward request is scaled by 0.6, so -1 becomes -0.6, while the sideward request of -1
    // further down keeps its full size.
    pawn->MoveForward(-1);
    EXPECT_FLOAT_EQ(pawn->inputMovement.z, -0.6f);
    pawn->MoveForward(0.5f);
    EXPECT_FLOAT_EQ(pawn->inputMovement.z, 0.5f) << "the last request wins";
    pawn->MoveSideward(-1);
    EXPECT_FLOAT_EQ(pawn->inputMovement.x, -1.0f);

    // A frame shorter than the fixed step has no physics step: the request carries over.
    float fixed = engine::Time::fixedDeltaTime();
    engine::Application::RunFrame(fixed * 0.4f);
    EXPECT_FLOAT_EQ(pawn->inputMovement.z, 0.5f);
    EXPECT_FLOAT_EQ(pawn->transform()->position().z, 0.0f);
    // 0.4 + 0.7 makes 1.1 fixed steps of accumulated time, so one step runs and 0.1 stays over. It
    // moves the pawn by the requested 0.5 times the step length and uses up the request.
    engine::Application::RunFrame(fixed * 0.7f);
    EXPECT_EQ(pawn->inputMovement, Vector3::zero) << "cleared by the step";
    EXPECT_NEAR(pawn->transform()->position().z, 0.5f * fixed, 1e-5f);
    // Two steps in one frame: the second moves nothing.
    pawn->MoveForward(1);
    // With the 0.1 left over this makes 2.1 steps, so two run. The first adds 1 * fixed; if it did
    // not clear the request, the second would add the same again.
    engine::Application::RunFrame(fixed * 2.0f);
    EXPECT_NEAR(pawn->transform()->position().z, 0.5f * fixed + fixed, 1e-5f);
}

TEST_F(PawnControlTest, RidesMovingGroundAndReportsTheShortTurn) {
    GameObject* platform = Floor(0, "Platform");
    // Going from 359 to 1 crosses the wrap-around, where plain subtraction gives -358 instead of
    // +2.
    platform->transform()->SetRotation(Quaternion::Euler(0, 359, 0));
    PawnControl* pawn = Pawn(false);
    // One unit away from the platform's centre, so a turn shifts the pawn; at the centre only the
    // slide would show.
    pawn->transform()->SetPosition({1, 0, 0});
    engine::Application::RunFrame(kFrame);
    ASSERT_EQ(pawn->ground.get(), platform->transform());
    // The y of -0.5 is the centre height Floor chose for a surface at 0, so the platform only
    // slides along x.
    platform->transform()->SetPosition({0.1f, -0.5f, 0});
    platform->transform()->SetRotation(Quaternion::Euler(0, 1, 0));
    engine::Physics::SyncTransforms();
    engine::Application::RunFrame(kFrame);
    EXPECT_NEAR(pawn->groundVelocity.x, 0.1f / kFrame, 1e-2f);
    EXPECT_NEAR(pawn->groundAngularVelocity, 2.0f / kFrame, 1e-2f) << "+2 degrees, not -358";
    // Moved by 0.1 then turned by 2 degrees about the platform's centre.
    Vector3 expected = Vector3{0.1f, 0, 0} + Quaternion::AngleAxis(2, Vector3::up) * Vector3{1, 0, 0};
    // The expected point is about (1.099, 0, -0.035): the offset (1, 0, 0) turned by 2 degrees is
    // (0.999, 0, -0.035), and the slide adds 0.1 to x.
    EXPECT_LT(Vector3::Distance(pawn->transform()->position(), expected), 1e-3f);
}

TEST_F(PawnControlTest, HeightAndNeckHeightWithoutCapsuleOrHead) {
    PawnControl* pawn = Pawn(false);
    // With neither a capsule nor a head target to measure, the getters fall back to fixed sizes
    // instead of returning zero.
    EXPECT_FLOAT_EQ(pawn->height(), 2.0f);
    EXPECT_FLOAT_EQ(pawn->neckHeight(), 1.5f);
    EXPECT_FLOAT_EQ(pawn->radius(), 0.2f);
}

TEST_F(PawnControlTest, ACopyRefersToItsOwnHeadAndCapsule) {
    PawnControl* pawn = Pawn();
    GameObject* headGo = GameObject::Create("Head Target");
    headGo->transform()->SetParent(pawn->transform(), false);
    headGo->transform()->SetLocalPosition({0, 1.5f, 0});
    pawn->SetHeadTarget(headGo->AddComponent<PawnHead>());
    pawn->forwardSpeed = 2.5f;
    // References that point inside the pawn's own hierarchy must be redirected to the cloned
    // objects. A plain pointer copy would leave two pawns sharing one head and one capsule.
    auto* copy = engine::Object::Instantiate(pawn);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->headTarget(), nullptr);
    EXPECT_EQ(copy->headTarget()->gameObject()->transform()->parent(), copy->transform());
    EXPECT_EQ(copy->characterController->gameObject(), copy->gameObject());
    EXPECT_EQ(copy->headTarget()->pawn(), copy) << "the copy's creation step wired its own head";
    EXPECT_NE(copy->engineTracker, pawn->engineTracker);
    EXPECT_FLOAT_EQ(copy->forwardSpeed, 2.5f);
    EXPECT_NEAR(copy->neckHeight(), 1.5f, 1e-6f);
}

TEST_F(PawnControlTest, RadiusKeepsACapsuleOnAChild) {
    GameObject* go = GameObject::Create("Pawn");
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetParent(go->transform(), false);
    body->AddComponent<engine::CharacterController>()->SetRadius(0.35f);
    PawnControl* pawn = go->AddComponent<PawnControl>();
    ASSERT_TRUE(pawn->characterController);
    EXPECT_FLOAT_EQ(pawn->radius(), 0.35f);
    EXPECT_TRUE(pawn->characterController) << "reading the radius changes nothing";
}

TEST_F(PawnControlTest, WalkToGoesSlowlyNearTheTargetAndSnaps) {
    PawnControl* pawn = Pawn(false);
    pawn->useGravity = false;
    Vector3 target{0, 0, 0.2f};
    engine::Application::RunFrame(kFrame);
    engine::Coroutine walk = pawn->StartCoroutine(pawn->WalkTo(target));
    float first = 0.0f;
    // 300 frames are 5 seconds at 1/60, a limit that turns a walk that never ends into a failed
    // check instead of a hang.
    for (int i = 0; i < 300 && walk.isRunning(); ++i) {
        engine::Application::RunFrame(kFrame);
        // Keeps the first non-zero request, made while 0.2 units were still left: 0.6^3 is 0.216,
        // so the speed is 0.784.
        if (first == 0.0f) first = pawn->inputMovement.z;
    }
    EXPECT_NEAR(first, 0.784f, 1e-4f) << "1 - 0.6^3 of the forward speed";
    EXPECT_FALSE(walk.isRunning());
    EXPECT_EQ(pawn->transform()->position(), target) << "snapped";
    EXPECT_EQ(pawn->inputMovement, Vector3::zero);
}

TEST_F(PawnControlTest, RotateToEndsWithLessThanOneStepLeft) {
    PawnControl* pawn = Pawn(false);
    pawn->useGravity = false;
    engine::Application::RunFrame(kFrame);
    Quaternion target = Quaternion::AngleAxis(2.5f, Vector3::up);
    engine::Coroutine turn = pawn->StartCoroutine(pawn->RotateTo(target));
    for (int i = 0; i < 10 && turn.isRunning(); ++i) engine::Application::RunFrame(kFrame);
    EXPECT_FALSE(turn.isRunning());
    // 2 of the 2.5 degrees have been turned. Unlike WalkTo, this coroutine does not snap to its
    // target, so a caller must accept a leftover angle smaller than one step.
    EXPECT_NEAR(Quaternion::Angle(pawn->transform()->rotation(), target), 0.5f, 0.01f);
}

// A pawn whose head carries a scripted camera sensor and whose tracker reports a device.
class PawnXRTest : public PawnControlTest {
protected:
    // The installed factories are shared beyond this fixture, so the current set is saved before
    // it is replaced. Without the restore in TearDown, later tests would get scripted devices.
    void SetUp() override {
        PawnControlTest::SetUp();
        previous = TrackingFactories::installed();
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
    void TearDown() override {
        TrackingFactories::Install(previous);
        PawnControlTest::TearDown();
    }
    // Builds the pawn inactive so the head and camera are wired before its creation step.
    PawnControl* XRPawn(const Vector3& camera) {
        GameObject* go = GameObject::Create("Pawn");
        go->SetActive(false);
        auto* cc = go->AddComponent<engine::CharacterController>();
        cc->SetRadius(0.2f);
        cc->SetHeight(1.8f);
        cc->SetCenter({0, 0.9f, 0});
        auto* pawn = go->AddComponent<PawnControl>();
        GameObject* headGo = GameObject::Create("Head Target");
        headGo->transform()->SetParent(go->transform(), false);
        headGo->transform()->SetLocalPosition({0, 1.5f, 0});
        head = headGo->AddComponent<PawnHead>();
        head->engineCamera->enabled = true;
        cameraGo = GameObject::Create("First Person Camera");
        cameraGo->transform()->SetPosition(camera);
        head->engineCamera->sensorTransform = cameraGo->transform();
        pawn->SetHeadTarget(head);
        go->SetActive(true);
        return pawn;
    }
    TrackingFactories previous;
    PawnHead* head = nullptr;
    GameObject* cameraGo = nullptr;
};

TEST_F(PawnXRTest, TheCapsuleFollowsTheTrackedCamera) {
    PawnControl* pawn = XRPawn({0.5f, 1.6f, 0.3f});
    ASSERT_EQ(EngineTracker::xrDevice(), EngineTracker::XRDeviceType::Oculus);
    ASSERT_TRUE(pawn->engineTracker->trackerTransform);
    EXPECT_EQ(cameraGo->transform()->parent(), pawn->engineTracker->trackerTransform.get());
    head->engineCamera->SetStatus(Tracker::Status::Tracking);
    Vector3 tracker = pawn->engineTracker->trackerTransform->position();
    pawn->CalculateMovement();
    // The capsule height is the eye height above the pawn divided by 0.75, here about 2.133. The
    // centre has to be half of that, about 1.067, or the capsule's bottom would leave the feet.
    float k = (1.6f - 0.0f) / 0.75f;
    EXPECT_NEAR(pawn->characterController->height(), k, 1e-4f);
    EXPECT_NEAR(pawn->characterController->center().y, k * 0.5f, 1e-4f);
    // The capsule steps under a point one radius behind the eyes; the tracking space stays in the world.
    Vector3 offset{0.5f, 0, 0.1f};
    EXPECT_LT(Vector3::Distance(pawn->transform()->position(), offset), 1e-3f);
    EXPECT_LT(Vector3::Distance(pawn->engineTracker->trackerTransform->position(), tracker), 1e-3f);
    EXPECT_LT(Vector3::Distance(cameraGo->transform()->position(), {0.5f, 1.6f, 0.3f}), 1e-3f);
}

TEST_F(PawnXRTest, CalibrateMovesTheTrackingSpaceOnlyHorizontally) {
    PawnControl* pawn = XRPawn({0.4f, 1.6f, 0.7f});
    pawn->avatarMatching = PawnControl::MatchingType::None;
    Vector3 tracker = pawn->engineTracker->trackerTransform->position();
    engine::LogCapture log;
    pawn->Calibrate();
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Calibrate"));
    Vector3 moved = pawn->engineTracker->trackerTransform->position() - tracker;
    // The shift is the camera's horizontal offset negated, which brings the camera over the pawn's
    // origin. Height takes no part, so the eyes stay at 1.6.
    EXPECT_NEAR(moved.x, -0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(moved.y, 0.0f);
    EXPECT_NEAR(moved.z, -0.7f, 1e-5f);
}

// A pawn whose trackers list can be dropped.
struct BarePawn : PawnControl {
    // Resetting the optional leaves no list at all, which is a different state from a list that is
    // empty.
    void DropTrackers() { _trackers.reset(); }
    bool hasTrackers() const { return _trackers.has_value(); }
};

TEST_F(PawnControlTest, CalibrateWithoutHeadMakesTheTrackersAndMovesNothing) {
    auto* pawn = GameObject::Create("Pawn")->AddComponent<BarePawn>();
    pawn->DropTrackers();
    // Supplies a transform on which a shift would be visible. Without a head there is no offset to
    // correct, so it must stay at the origin.
    pawn->engineTracker->trackerTransform = GameObject::Create("Engine")->transform();
    engine::LogCapture log;
    pawn->Calibrate();
    EXPECT_TRUE(log.Contains("Calibrate"));
    EXPECT_TRUE(pawn->hasTrackers());
    EXPECT_EQ(pawn->engineTracker->trackerTransform->position(), Vector3::zero);
}

TEST_F(PawnControlTest, VelocityFromTheSecondSampleAndNoneWithoutTimePassed) {
    PawnControl* pawn = Pawn(false);
    pawn->useGravity = false;
    engine::Application::RunFrame(kFrame);
    EXPECT_EQ(pawn->velocity, Vector3::zero);
    pawn->transform()->SetPosition({0, 0, 0.1f});
    engine::Application::RunFrame(kFrame);
    EXPECT_NEAR(pawn->velocity.z, 0.1f / kFrame, 1e-2f);
    pawn->transform()->SetPosition({0, 0, 5});
    // The pawn has jumped by 4.9 units while no time passed, so a division would give infinity.
    // The call keeps the earlier value of 6 units per second.
    pawn->CalculateVelocity(); // the same time stamp
    EXPECT_NEAR(pawn->velocity.z, 0.1f / kFrame, 1e-2f) << "skipped, not infinite";
}

} // namespace
} // namespace vqtest
