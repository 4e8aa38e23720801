/*
 * Moves a CharacterController through a small scene of floor, step and wall and checks where it
 * ends up. SetUp builds the scene and settles the player. Each test then calls Move with a
 * displacement per call and reads the returned collision flags, isGrounded and the transform. Move
 * takes effect at once, without a frame, so only the tests about trigger callbacks and rigid
 * bodies call Step. Tests that add or turn colliders call Physics::SyncTransforms before they
 * move.
 */
#include "engine/physics/CharacterController.h"

#include <cmath>
#include <limits>

#include "PhysicsTest.h"
#include "engine/core/Debug.h"

namespace vqtest {
namespace {

using namespace engine;

// A controller 2 m tall, radius 0.5, standing on the floor with a 0.2 m step
// ahead along +z at z 2, and a 1 m wall along +x at x 3.
class CharacterControllerTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Floor();
        Box("Step", {0, 0.1f, 4}, {4, 0.2f, 4}); // z 2..6, top at 0.2
        Box("Wall", {3.5f, 0.5f, 0}, {1, 1, 4}); // x 3..4, top at 1
        player = GameObject::Create("Player");
        // With the centre at 1.2 the feet start 0.2 m above the floor; Settle closes that gap.
        player->transform()->SetPosition({0, 1.2f, 0});
        cc = player->AddComponent<CharacterController>();
        cc->SetSkinWidth(0.01f);
        Settle();
    }
    void Settle() {
        // Asks for 2.5 m downwards in all, far more than the gap, so the last calls press on the
        // floor and leave the controller grounded.
        for (int i = 0; i < 5; ++i) cc->Move({0, -0.5f, 0});
    }
    // The capsule's bottom.
    float Feet() const { return player->transform()->position().y - 1.0f; }

    GameObject* player = nullptr;
    CharacterController* cc = nullptr;
};

TEST_F(CharacterControllerTest, StandsOnTheFloor) {
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Feet(), 0.01f, 0.005f) << "the skin width above the floor";
    EXPECT_EQ(cc->Move({0, -0.1f, 0}), kCollidedBelow);
}

TEST_F(CharacterControllerTest, WalksUpAStep) {
    // 40 moves of 0.1 m ask for 4 m along z. The small downward part keeps the player on the
    // ground; the feet end at 0.2 plus the 0.01 skin.
    for (int i = 0; i < 40; ++i) cc->Move({0, -0.05f, 0.1f});
    EXPECT_GT(player->transform()->position().z, 3.9f);
    EXPECT_NEAR(Feet(), 0.21f, 0.01f) << "on top of the step";
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, StopsAtAWallTallerThanTheStepOffset) {
    int flags = kCollidedNone;
    // Only the flags of the last move are kept, when the player has long been at the wall: 3 - 0.5
    // - 0.01 = 2.49.
    for (int i = 0; i < 40; ++i) flags = cc->Move({0.1f, -0.05f, 0});
    EXPECT_NEAR(player->transform()->position().x, 2.49f, 0.01f) << "radius plus skin short of the wall";
    EXPECT_TRUE(flags & kCollidedSides);
    EXPECT_TRUE(flags & kCollidedBelow);
    EXPECT_NEAR(Feet(), 0.01f, 0.005f) << "still on the floor";
}

TEST_F(CharacterControllerTest, SlidesAlongAWall) {
    for (int i = 0; i < 30; ++i) cc->Move({0.1f, -0.05f, 0});
    // The first loop reaches the wall; these 15 diagonal moves lose their x part but keep z, 15 *
    // -0.1 = -1.5, still beside a wall that spans z -2..2.
    for (int i = 0; i < 15; ++i) cc->Move({0.1f, -0.05f, -0.1f});
    EXPECT_NEAR(player->transform()->position().x, 2.49f, 0.01f);
    EXPECT_NEAR(player->transform()->position().z, -1.5f, 0.02f) << "kept going along the wall";
}

TEST_F(CharacterControllerTest, CannotClimbASteepSlope) {
    // A ramp turned 60 degrees about x, rising towards -z in front of the player.
    auto* ramp = Box("Ramp", {0, 0, -4}, {4, 0.2f, 6});
    ramp->transform()->SetRotation(Quaternion::Euler(60, 0, 0));
    // No frame runs between the turn and the moves, so the new rotation is handed to the physics
    // scene here.
    Physics::SyncTransforms();
    for (int i = 0; i < 60; ++i) cc->Move({0, -0.05f, -0.1f});
    EXPECT_LT(Feet(), 0.5f) << "no higher than a step";

    // Gentle slopes are walkable.
    ramp->transform()->SetRotation(Quaternion::Euler(20, 0, 0));
    Physics::SyncTransforms();
    // The player is not put back first, so these 2.2 m start where the steep ramp stopped it.
    for (int i = 0; i < 22; ++i) cc->Move({0, -0.05f, -0.1f}); // up to z -5.8, short of its top end
    EXPECT_GT(Feet(), 0.6f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, HitsTheCeiling) {
    Box("Ceiling", {0, 2.6f, 0}, {4, 0.2f, 4}); // bottom at 2.5
    Physics::SyncTransforms();
    // Asks for 1 m, but the head is at about 2.01 and has only 0.48 m left before the skin meets
    // the ceiling.
    int flags = cc->Move({0, 1, 0});
    EXPECT_TRUE(flags & kCollidedAbove);
    EXPECT_NEAR(player->transform()->position().y + 1.0f, 2.49f, 0.01f);
}

TEST_F(CharacterControllerTest, FallsWhenNothingIsBelow) {
    player->transform()->SetPosition({0, 6, 0});
    // Starts from the position just set, with no sync or frame between: 6 - 0.5 = 5.5.
    EXPECT_EQ(cc->Move({0, -0.5f, 0}), kCollidedNone);
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_NEAR(player->transform()->position().y, 5.5f, 1e-4f);
}

TEST_F(CharacterControllerTest, TriggersAreNotObstaclesButNoticeIt) {
    auto* zone = Box("Zone", {0, 1, -2}, {2, 2, 1});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* log = zone->AddComponent<Recorder>();
    Physics::SyncTransforms();
    for (int i = 0; i < 20; ++i) cc->Move({0, -0.01f, -0.1f});
    EXPECT_LT(player->transform()->position().z, -1.9f) << "walked into the trigger";
    // The moves alone deliver no callback to check; the fixed step does.
    Step();
    EXPECT_EQ(log->Named("OnTriggerEnter"), (std::vector<std::string>{"OnTriggerEnter Player"}));
}

TEST_F(CharacterControllerTest, DynamicBodiesBumpIntoIt) {
    auto* ball = Ball("Ball", {0, 4, 0}, 0.3f);
    ball->AddComponent<Rigidbody>();
    // The head is at about 2.01, so a resting ball has its centre near 2.31. Without the
    // controller it would lie at 0.3 on the floor.
    Step(100);
    EXPECT_GT(ball->transform()->position().y, 2.0f) << "it rests on the controller's head";

    cc->SetDetectCollisions(false);
    Step(60);
    EXPECT_LT(ball->transform()->position().y, 1.0f) << "passes through once collisions are off";
}

TEST_F(CharacterControllerTest, MoveOnAnInactiveControllerIsRefused) {
    cc->SetEnabled(false);
    LogCapture log;
    Vector3 before = player->transform()->position();
    EXPECT_EQ(cc->Move({1, 0, 0}), kCollidedNone);
    // An exact comparison, since a refused move must not shift the player at all.
    EXPECT_TRUE(player->transform()->position() == before);
    EXPECT_TRUE(log.Contains(LogType::Error, "CharacterController.Move called on inactive controller"));
}

TEST_F(CharacterControllerTest, NonFiniteMotionIsRefused) {
    Vector3 before = player->transform()->position();
    LogCapture log;
    for (float bad : {std::numeric_limits<float>::infinity(), std::nanf("")})
        EXPECT_EQ(cc->Move({bad, 0, 0}), kCollidedNone);
    EXPECT_TRUE(player->transform()->position() == before);
    EXPECT_TRUE(log.Contains(LogType::Error, "CharacterController.Move on 'Player' refused: motion is not finite"));
}

} // namespace
} // namespace vqtest
