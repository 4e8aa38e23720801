/*
 * Tests how a humanoid moves: speed requests, blocking by contact, ground detection, jumping,
 * moving ground, body colliders, and handing teleports and dashes to an installed service. Many
 * tests build an avatar, run one frame, then set the state and call single steps such as
 * CheckGrounded or CalculateMovement by hand. The tests that walk let whole frames do the work
 * instead. A small trigger handler defined here feeds triggerEntered and hitNormal from real
 * contacts, the same fields that BlockTest writes directly.
 */
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/FootTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "core/services/InteractionServices.h"
#include "engine/anim/TestAvatar.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "support/WorldTest.h"

namespace vqtest {

// Stands in for the interaction library's body-contact handler: a trigger
// contact of a bone collider sets the humanoid's contact flag and a normal
// pointing from the contact towards the hips, leaving it clears the flag.
class HumanoidCollisionHandler : public engine::Behaviour {
    VQ_TYPE(HumanoidCollisionHandler, engine::Behaviour)

public:
    void OnTriggerEnter(engine::Collider* other) override { Touch(other); }
    void OnTriggerStay(engine::Collider* other) override { Touch(other); }
    // Clears the flag whichever collider was left; a later OnTriggerStay for one still touched
    // sets it again.
    void OnTriggerExit(engine::Collider*) override {
        if (auto* h = Humanoid()) h->triggerEntered = false;
    }

private:
    Kardel::Humanoid::HumanoidControl* Humanoid() const {
        return gameObject()->GetComponentInParent<Kardel::Humanoid::HumanoidControl>();
    }
    void Touch(engine::Collider* other) {
        auto* h = Humanoid();
        if (!h || !other || other->isTrigger()) return;
        engine::Vector3 hips = transform()->position();
        engine::Vector3 n = hips - other->bounds().ClosestPoint(hips);
        // Flattened before normalizing, so the normal is horizontal with length 1. With the hips
        // at height 1 and a wall face 1.1 ahead in z, n is (0, 0, -1.1) and hitNormal becomes (0,
        // 0, -1).
        n.y = 0.0f;
        h->triggerEntered = true;
        h->hitNormal = n.normalized();
    }
};

VQ_DEFINE_TYPE(HumanoidCollisionHandler)

namespace {

using namespace Kardel::Humanoid;
using engine::GameObject;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60;

class LocomotionTest : public WorldTest {
protected:
    // isRemote has to be set before AddCharacterColliders, because a remote avatar gets no body
    // capsule or rigidbody from that call.
    HumanoidControl* Avatar(bool physics = true, bool remote = false) {
        GameObject* root = GameObject::Create("Avatar");
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(root->transform(), false);
        engine::BuildTestAvatar(*model, {});
        auto* h = root->AddComponent<HumanoidControl>();
        h->physics = physics;
        h->isRemote = remote;
        h->AddCharacterColliders();
        return h;
    }
    // A static box whose top face is at that height.
    static GameObject* Floor(float top, const char* name = "Floor") {
        GameObject* go = GameObject::Create(name);
        // The box is 1 high and centred on its position, so a top of 0.05 means a centre at -0.45.
        go->transform()->SetPosition({0, top - 0.5f, 0});
        go->AddComponent<engine::BoxCollider>()->SetSize({10, 1, 10});
        return go;
    }
    static engine::Transform* Child(engine::Transform* parent, const char* name) {
        for (int i = 0; i < parent->childCount(); ++i)
            if (parent->GetChild(i)->gameObject()->name == name) return parent->GetChild(i);
        return nullptr;
    }
};

TEST_F(LocomotionTest, ForwardRequestsAreAccelerationLimited) {
    HumanoidControl* h = Avatar();
    engine::Application::RunFrame(kFrame);
    const float dt = engine::Time::deltaTime();
    h->targetVelocity = {0.3f, 0, 1.0f};
    // Going from 1 towards a request of 0, one call may take off no more than maxAcceleration *
    // dt, and the sideways part in x must stay as it was.
    h->MoveForward(0);
    EXPECT_NEAR(h->targetVelocity.z, 1.0f - h->maxAcceleration * dt, 1e-5f);
    EXPECT_FLOAT_EQ(h->targetVelocity.x, 0.3f);

    h->targetVelocity = Vector3::zero;
    // At a proximity factor of 0.5 the request reaches forwardSpeed at once from standstill. Back
    // at 1.0 the limit applies again, so asking for -1 lowers the speed by just one step.
    h->curProximitySpeed = 0.5f;
    h->MoveForward(1);
    EXPECT_FLOAT_EQ(h->targetVelocity.z, h->forwardSpeed);
    h->curProximitySpeed = 1.0f;
    h->MoveForward(-1);
    EXPECT_NEAR(h->targetVelocity.z, h->forwardSpeed - h->maxAcceleration * dt, 1e-5f);
}

struct BlockCase {
    float degrees;
    bool blocked;
};

class BlockTest : public LocomotionTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockTest, ContactBlocksMovementIntoTheWallOnly) {
    HumanoidControl* h = Avatar();
    engine::Application::RunFrame(kFrame);
    const BlockCase c = GetParam();
    engine::Transform* hips = h->hipsTarget->transform();
    h->targetVelocity = {0, 0, 1};
    const Vector3 d = hips->TransformDirection({0, 0, 1});
    // A normal that many degrees away from the walking direction.
    Vector3 side = Vector3::Cross(d, Vector3::up).normalized();
    float a = c.degrees * 3.14159265f / 180.0f;
    // side is perpendicular to d, so the mix has length 1 and lies at angle a from d. At 0 degrees
    // the normal points along the walk; at 180 it points straight against it.
    h->hitNormal = d * std::cos(a) + side * std::sin(a);
    h->triggerEntered = true;
    h->DetermineCollision();
    Vector3 m = h->CheckMovement();
    EXPECT_EQ(m == Vector3::zero, c.blocked);
    EXPECT_EQ(h->targetVelocity == Vector3::zero, c.blocked);
}

// The limit lies just past a right angle: walking exactly along a wall, at 90 degrees, passes,
// while 90.1 already counts as walking into it.
INSTANTIATE_TEST_SUITE_P(Angles, BlockTest,
                         ::testing::Values(BlockCase{0, false}, BlockCase{90, false}, BlockCase{90.1f, true},
                                           BlockCase{180, true}));

struct GroundCase {
    float floorTop;
    float rootY; // after one ground check
    bool grounded;
};

class GroundBandTest : public LocomotionTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(GroundBandTest, GroundCheckLiftsAboveTheBandAndDropsBelowIt) {
    const GroundCase c = GetParam();
    HumanoidControl* h = Avatar();
    Floor(c.floorTop);
    engine::Application::RunFrame(kFrame);
    // The frame may already have moved the root or built up falling speed, so both are reset to
    // measure a single check from height 0.
    h->transform()->SetPosition(Vector3::zero);
    h->gravitationalVelocity = Vector3::zero;
    h->CheckGrounded();
    EXPECT_NEAR(h->transform()->position().y, c.rootY, 1e-4f);
    EXPECT_EQ(h->ground.get() != nullptr, c.grounded);
}

// The rows bracket the band around a root at 0: a floor at 0.05 lifts the root onto it, 0.009 and
// -0.019 count as ground without moving it, and at -0.1 there is no ground and the height stays 0.
INSTANTIATE_TEST_SUITE_P(Band, GroundBandTest,
                         ::testing::Values(GroundCase{0.05f, 0.05f, true}, GroundCase{0.009f, 0.0f, true},
                                           GroundCase{-0.019f, 0.0f, true}, GroundCase{-0.1f, 0.0f, false}));

TEST_F(LocomotionTest, JumpMovesTheRootOnceAndIsClearedInTheAir) {
    HumanoidControl* h = Avatar();
    Floor(0);
    engine::Application::RunFrame(kFrame);
    h->transform()->SetPosition(Vector3::zero);
    h->CheckGrounded();
    ASSERT_TRUE(h->ground);
    h->velocity = Vector3::zero;
    h->Jump(2.0f);
    EXPECT_FLOAT_EQ(h->targetVelocity.y, 2.0f);
    EXPECT_FLOAT_EQ(h->gravitationalVelocity.y, 2.0f);
    const float dt = engine::Time::deltaTime();
    const Vector3 up = h->hipsTarget->transform()->TransformDirection({0, 2, 0});
    h->CalculateMovement();
    // Both velocities hold 2, but the lift may be applied just once: with upright hips and a step
    // of 1/60 s that is about 0.033, not 0.067.
    EXPECT_NEAR(h->transform()->position().y, up.y * dt, 1e-4f);
    EXPECT_FLOAT_EQ(h->targetVelocity.y, 2.0f); // still on the ground

    h->ground = nullptr;
    h->CalculateMovement();
    EXPECT_EQ(h->targetVelocity.y, 0.0f);
}

TEST_F(LocomotionTest, OwnHipsBodyIsNoGroundForALocalAvatarOnly) {
    for (bool remote : {false, true}) {
        HumanoidControl* h = Avatar(true, remote);
        GameObject* body = Floor(0.1f, "Own Body");
        h->characterRigidbody = body->AddComponent<engine::Rigidbody>();
        // Kinematic, so that gravity does not pull the box down during the frame and its top stays
        // at 0.1.
        h->characterRigidbody->SetIsKinematic(true);
        engine::Application::RunFrame(kFrame);
        h->transform()->SetPosition(Vector3::zero);
        engine::Ref<engine::Transform> ground;
        Vector3 normal;
        float d = h->GetDistanceToGroundAt({0, 0, 0}, 0.3f, ground, normal);
        if (remote) {
            EXPECT_NEAR(d, 0.1f, 1e-4f);
            EXPECT_EQ(ground.get(), body->transform());
        } else {
            // A miss is reported as the negative of the search distance passed in, with ground
            // left null.
            EXPECT_FLOAT_EQ(d, -0.3f);
            EXPECT_FALSE(ground);
        }
        // Empties the world so that the first pass's avatar and box cannot be hit in the second.
        engine::World::Reset();
    }
}

TEST_F(LocomotionTest, ProximitySpeedAfterTwoShrinks) {
    HumanoidControl* h = Avatar(false);
    // Set before the colliders are added again, for then the capsule starts at radius 1 instead of
    // colliderRadius.
    h->proximitySpeed = true;
    h->physics = true;
    h->AddCharacterColliders();
    ASSERT_TRUE(h->bodyCapsule);
    EXPECT_FLOAT_EQ(h->bodyCapsule->radius(), 1.0f);
    engine::Application::RunFrame(kFrame);
    // A wall ahead, inside the capsule's reach.
    const Vector3 hips = h->hipsTarget->transform()->position();
    GameObject* wall = GameObject::Create("Wall");
    // The near face is 1.2 - 0.3 = 0.9 from the hips: within the starting radius of 1, but beyond
    // the 0.875 left after two calls.
    wall->transform()->SetPosition(hips + Vector3{0, 0, 1.2f});
    wall->AddComponent<engine::BoxCollider>()->SetSize({4, 3, 0.6f});
    h->triggerEntered = true;
    h->targetVelocity = {0, 0, 1};
    h->velocity = {0, 0, 1};
    float f = 1.0f;
    // The second call takes the factor returned by the first. The radius loses 0.125 in total, and
    // 1 - 0.8 * (0.125 / 0.75)^2 gives about 0.978.
    for (int i = 0; i < 2; ++i) f = h->CalculateProximitySpeed(h->bodyCapsule.get(), f);
    EXPECT_NEAR(h->bodyCapsule->radius(), 0.875f, 1e-5f);
    EXPECT_NEAR(f, 1.0f - 0.8f * (0.125f / 0.75f) * (0.125f / 0.75f), 1e-4f);
    EXPECT_NEAR(f, 0.978f, 1e-3f);

    // Standing still finds nothing and keeps the factor.
    h->velocity = Vector3::zero;
    EXPECT_FLOAT_EQ(h->CalculateProximitySpeed(h->bodyCapsule.get(), f), f);
}

TEST_F(LocomotionTest, MovingGroundCarriesTheAvatar) {
    HumanoidControl* h = Avatar();
    GameObject* platform = Floor(0, "Platform");
    engine::Application::RunFrame(kFrame);
    h->transform()->SetPosition(Vector3::zero);
    // The platform has to be found as ground before it moves, since the carrying is measured from
    // there.
    h->CheckGround();
    ASSERT_EQ(h->ground.get(), platform->transform());
    platform->transform()->SetPosition(platform->transform()->position() + Vector3{0.1f, 0, 0});
    // A turn of 350 degrees must be read as the short way round, -10, which at 1/60 s makes about
    // -600 per second. The avatar stands over the platform's centre, so the turn adds no shift to
    // the 0.1.
    platform->transform()->Rotate(Vector3::up, 350.0f, engine::Space::World);
    h->CheckGroundMovement();
    EXPECT_NEAR(h->transform()->position().x, 0.1f, 1e-4f);
    const float dt = engine::Time::deltaTime();
    EXPECT_NEAR(h->groundVelocity.x, 0.1f / dt, 1e-2f);
    EXPECT_NEAR(h->groundAngularVelocity, -10.0f / dt, 0.5f);
}

TEST_F(LocomotionTest, BodyCollidersFollowTheTableAndSkipRemoteAvatars) {
    HumanoidControl* remote = Avatar(true, true);
    EXPECT_FALSE(remote->humanoidRigidbody);
    EXPECT_FALSE(remote->bodyCapsule);

    HumanoidControl* h = Avatar();
    ASSERT_TRUE(h->humanoidRigidbody);
    ASSERT_TRUE(h->characterRigidbody);
    EXPECT_TRUE(h->humanoidRigidbody->isKinematic());
    ASSERT_TRUE(h->bodyCollider);
    EXPECT_TRUE(h->bodyCollider->isTrigger());
    EXPECT_FLOAT_EQ(h->bodyCollider->radius(), h->colliderRadius - 0.05f);
    ASSERT_TRUE(h->bodyCapsule);
    EXPECT_FALSE(h->bodyCapsule->enabled());
    EXPECT_NEAR(h->bodyCapsule->height(), h->avatarNeckHeight * 8 / 7 - h->stepOffset, 1e-5f);
    EXPECT_FLOAT_EQ(h->bodyCapsule->radius(), h->colliderRadius);
    // The height loses stepOffset and the centre rises by half of it, so the upper end stays put
    // and the lower end rises by the full stepOffset. An offset of 0.3 would make the capsule 0.3
    // shorter and its centre 0.15 higher.
    EXPECT_EQ(h->bodyCapsule->center(), (Vector3{0, h->stepOffset / 2, 0}));
    engine::Transform* upperLeg = h->leftFootTarget->upperLeg.bone->transform.get();
    engine::Transform* leg = Child(upperLeg, "Left Leg Collider");
    ASSERT_NE(leg, nullptr);
    auto* legCapsule = leg->gameObject()->GetComponent<engine::CapsuleCollider>();
    EXPECT_FLOAT_EQ(legCapsule->radius(), 0.08f);
    EXPECT_FLOAT_EQ(legCapsule->height(), h->leftFootTarget->upperLeg.bone->length);
}

TEST_F(LocomotionTest, PhysicsStepWalksByTheRequestAndStops) {
    HumanoidControl* h = Avatar();
    Floor(0);
    engine::Application::RunFrame(kFrame);
    const Vector3 start = h->transform()->position();
    const Vector3 forward = h->hipsTarget->transform()->TransformDirection({0, 0, 1});
    // Called once, so the request has to last: 60 frames of 1/60 s at speed 1 cover about 1.
    h->Move({0, 0, 1});
    engine::Application::RunFrames(60, kFrame);
    const Vector3 walked = h->transform()->position() - start;
    EXPECT_NEAR(Vector3::Dot(walked, forward), 1.0f, 0.05f);
    h->Stop();
    const Vector3 stopped = h->transform()->position();
    engine::Application::RunFrames(10, kFrame);
    EXPECT_LT(Vector3::Distance(h->transform()->position(), stopped), 1e-3f);
}

class RecordingMovements : public ITransformMovements {
public:
    void Teleport(engine::Transform& t, const Vector3& goal) override {
        calls.push_back("Teleport");
        t.SetPosition(goal);
    }
    // goal is taken by value because the coroutine may go on after the caller's argument is gone;
    // t is a reference and must live until the routine ends. The yield puts the move off to a
    // later resume.
    engine::Routine DashCoroutine(engine::Transform& t, Vector3 goal) override {
        calls.push_back("Dash");
        co_yield nullptr;
        t.SetPosition(goal);
    }
    std::vector<std::string> calls;
};

TEST_F(LocomotionTest, MoveToGoesThroughTheInstalledMovements) {
    HumanoidControl* h = Avatar();
    Floor(0);
    engine::Application::RunFrame(kFrame);
    h->Teleport({1, 0, 0}); // nothing installed: logged, nothing moves
    EXPECT_EQ(h->transform()->position(), Vector3::zero);

    RecordingMovements movements;
    TransformMovementsService::Set(&movements);
    const Vector3 forward = h->hipsTarget->transform()->forward();
    h->TeleportForward(2.0f);
    EXPECT_EQ(h->transform()->position(), forward * 2.0f);
    // Walk must reach neither method of the service, so it leaves no entry between Teleport and
    // Dash.
    h->MoveTo({5, 0, 5}, HumanoidControl::MovementType::Walk);
    h->Dash({0, 0, 3});
    engine::Application::RunFrame(kFrame);
    engine::Application::RunFrame(kFrame);
    // movements is a local, so the service must let go of it before the test returns. The two
    // frames above give the dash time to get past its yield.
    TransformMovementsService::Set(nullptr);
    EXPECT_EQ(movements.calls, (std::vector<std::string>{"Teleport", "Dash"}));
    EXPECT_EQ(h->transform()->position(), (Vector3{0, 0, 3}));
}

TEST_F(LocomotionTest, AWallStopsAWalkIntoItButNotAlongIt) {
    // Called before the avatar is built, since the handler is later looked up on the hips bone by
    // its name string and this test does not add it there itself.
    HumanoidCollisionHandler::StaticType();
    HumanoidControl* h = Avatar();
    Floor(0);
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({0, 1, 1.2f});
    wall->AddComponent<engine::BoxCollider>()->SetSize({10, 2, 0.2f});
    engine::Application::RunFrame(kFrame);
    ASSERT_NE(h->hipsTarget->hips.bone->transform->gameObject()->GetComponent("HumanoidCollisionHandler"), nullptr);
    const Vector3 forward = h->hipsTarget->transform()->TransformDirection({0, 0, 1});
    ASSERT_GT(forward.z, 0.99f);
    // Two seconds at speed 1 would cover 2, well past the wall's near face at z = 1.1, so ending
    // short of it shows the stop. Move is repeated because a blocked step clears targetVelocity.
    for (int i = 0; i < 120; ++i) {
        h->Move({0, 0, 1});
        engine::Application::RunFrame(kFrame);
    }
    EXPECT_TRUE(h->triggerEntered);
    const float stoppedZ = h->transform()->position().z;
    EXPECT_LT(stoppedZ, 1.1f);
    EXPECT_GT(stoppedZ, 0.5f);

    const float x = h->transform()->position().x;
    for (int i = 0; i < 30; ++i) {
        // Sideways motion is at right angles to the wall's normal, like the 90 degree row of
        // BlockTest, so the contact must not hold it back. Half a second at speed 1 allows about
        // 0.5, of which 0.3 is demanded.
        h->Move({1, 0, 0});
        engine::Application::RunFrame(kFrame);
    }
    EXPECT_GT(std::fabs(h->transform()->position().x - x), 0.3f);
    EXPECT_NEAR(h->transform()->position().z, stoppedZ, 0.02f);
}

} // namespace
} // namespace vqtest
