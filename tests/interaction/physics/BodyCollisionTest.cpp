/*
 * Checks how the avatar's body notices that it walks into something. The collision handler on the
 * hips answers trigger and collision callbacks by setting triggerEntered and hitNormal on the
 * humanoid, and the avatar's walking stops at such a contact. Some tests walk the avatar with Move
 * and Step; others set the stored state by hand and call the handler directly, so that a single
 * callback can be judged. The last test stands apart and checks the shape that displays a
 * character controller's capsule.
 */
#include "HandPhysicsFixture.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "interaction/physics/CharacterCapsule.h"
#include "interaction/physics/HumanoidCollisionHandler.h"

namespace vqtest {
namespace {

using namespace engine;
using Kardel::Humanoid::CharacterCapsule;
using Kardel::Humanoid::HandTarget;
using Kardel::Humanoid::HumanoidCollisionHandler;
using Kardel::Humanoid::HumanoidControl;

class BodyCollisionTest : public HandPhysicsTest {
protected:
    void SetUp() override {
        HandPhysicsTest::SetUp();
        humanoid = Avatar();
        hips = humanoid->hipsTarget->hips.bone->transform.get();
        // The handler is looked up on the hips bone's object. Avatar() has already run a step, so
        // what the humanoid adds on waking is there by now.
        handler = hips->gameObject()->GetComponent<HumanoidCollisionHandler>();
    }
    // The body's own movement stands still; the request is in world axes.
    void Moving(const Vector3& worldVelocity) {
        humanoid->velocity = Vector3::zero;
        humanoid->targetVelocity = worldVelocity;
    }
    // A point at hip height, the given distance along world z. Walls placed with it keep their
    // distance from the body wherever the hips happen to be.
    Vector3 Ahead(float metres) const {
        Vector3 p = hips->position();
        return {p.x, p.y, p.z + metres};
    }

    HumanoidControl* humanoid = nullptr;
    Transform* hips = nullptr;
    HumanoidCollisionHandler* handler = nullptr;
};

TEST_F(BodyCollisionTest, WalkingIntoAWallStopsWithItsNormalPointingBack) {
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->humanoid.get(), humanoid);
    // The wall is 0.2 thick around z = 1, so its near face is at 0.9. That is the value the hips
    // have to stay below at the end.
    Solid("Wall", {0, 1, 1.0f}, {4, 2, 0.2f});
    humanoid->Move({0, 0, 1});
    // The loop ends at the first contact, so the position read below is where the avatar was
    // stopped. The assert after it tells a contact from 120 steps without one.
    for (int i = 0; i < 120 && !humanoid->triggerEntered; ++i) Step();
    ASSERT_TRUE(humanoid->triggerEntered);
    EXPECT_NEAR(humanoid->hitNormal.z, -1.0f, 1e-3f);
    EXPECT_NEAR(humanoid->hitNormal.y, 0.0f, 1e-3f);
    const float stoppedAt = humanoid->transform()->position().z;
    humanoid->Move({0, 0, 1});
    Step(30);
    EXPECT_LE(humanoid->transform()->position().z, stoppedAt + 0.02f) << "no further into the wall";
    EXPECT_LT(hips->position().z, 0.9f);
}

TEST_F(BodyCollisionTest, AVoiceZoneIsNoBodyContact) {
    // The zone reaches from z = 0.1 to 1.1, so an avatar starting at the origin has to walk into
    // it. Getting past 0.9 shows that it was not held up.
    auto* zone = Box("Voice Zone", {0, 1, 0.6f}, {4, 2, 1});
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    humanoid->Move({0, 0, 1});
    Step(60);
    EXPECT_FALSE(humanoid->triggerEntered);
    EXPECT_EQ(humanoid->hitNormal, Vector3::zero);
    EXPECT_GT(humanoid->transform()->position().z, 0.9f) << "walks on through the zone";

    // Standing in the zone does not keep a wall's normal alive, nor does leaving it end a wall contact.
    humanoid->hitNormal = {0, 0, -1};
    humanoid->triggerEntered = true;
    handler->OnTriggerStay(zone->GetComponent<Collider>());
    handler->OnTriggerExit(zone->GetComponent<Collider>());
    EXPECT_TRUE(humanoid->triggerEntered);
    EXPECT_EQ(humanoid->hitNormal, (Vector3{0, 0, -1}));
}

TEST_F(BodyCollisionTest, TheAvatarsOwnBodiesAreNoContact) {
    HandTarget* hand = humanoid->leftHandTarget.get();
    auto* handCollider = HandBone(hand)->gameObject()->AddComponent<SphereCollider>();
    handCollider->SetRadius(0.02f);
    // The sphere has no body of its own and so belongs to the hand's. The assert makes sure that
    // the avatar's own hand is offered to the handler, not a loose collider.
    ASSERT_EQ(handCollider->attachedRigidbody(), HandBody(hand));
    auto* headCollider = humanoid->headTarget->gameObject()->AddComponent<SphereCollider>();
    auto* headBody = humanoid->headTarget->gameObject()->GetComponent<Rigidbody>();
    if (!headBody) headBody = humanoid->headTarget->gameObject()->AddComponent<Rigidbody>();
    // The humanoid knows its head's body through this field, so the body found or added above has
    // to be stored there.
    humanoid->headTarget->headRigidbody = headBody;
    Moving({0, 0, 1});
    for (Collider* own : {static_cast<Collider*>(handCollider), static_cast<Collider*>(headCollider)}) {
        // With the same forward movement, a foreign solid collider would set both the flag and a
        // normal. That both stay untouched is therefore due to whose collider it is.
        handler->OnTriggerEnter(own);
        EXPECT_FALSE(humanoid->triggerEntered) << own->gameObject()->name;
        EXPECT_EQ(humanoid->hitNormal, Vector3::zero);
    }
}

// The normal depends on the stored normal, the wanted movement and what a cast finds. A zero
// stored normal means first contact. With {0, 0, -1} stored and movement {0, 0, -1}, the body
// leaves the wall, so the cast looks back and finds the wall's face again. With nothing found, a
// stored normal is kept, and without one the movement is reversed: {1, 0, 0} gives {-1, 0, 0}.
TEST_F(BodyCollisionTest, HitNormalCases) {
    struct Case {
        const char* what;
        Vector3 stored;
        Vector3 moving;
        bool wall;
        bool overlapping; // a box around the body at the cast's start
        Vector3 expected;
    };
    const Case cases[] = {
        {"first contact, wall ahead", {}, {0, 0, 1}, true, false, {0, 0, -1}},
        {"first contact, nothing found: minus the movement", {}, {1, 0, 0}, false, false, {-1, 0, 0}},
        {"moving away from a known wall looks back at it", {0, 0, -1}, {0, 0, -1}, true, false, {0, 0, -1}},
        {"moving away, nothing found: the stored normal stays", {1, 0, 0}, {1, 0, 0}, false, false, {1, 0, 0}},
        {"moving along a known surface, nothing found: stays", {0, 0, -1}, {0, 0, 1}, false, false, {0, 0, -1}},
        {"a shape overlapping the start is skipped", {}, {0, 0, 1}, true, true, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* wall = c.wall ? Solid("Wall", Ahead(0.2f), {4, 3, 0.1f}) : nullptr;
        GameObject* around = c.overlapping ? Solid("Around", hips->position(), {0.5f, 0.5f, 0.5f}) : nullptr;
        // The touched box lies far below the body, out of the cast's way. The normal can then come
        // only from the cast, the stored value or the movement, not from the touched object's
        // place.
        GameObject* touched = Solid("Touched", {0, -5, 0}, {0.1f, 0.1f, 0.1f});
        // The boxes were made just now and no step follows, so their colliders have to be brought
        // up to date before the handler can find them.
        Physics::SyncTransforms();
        humanoid->hitNormal = c.stored;
        humanoid->triggerEntered = false;
        Moving(c.moving);
        // The collision carries no contact points, so the handler has to work out the normal by
        // itself.
        handler->OnCollisionEnter([&] {
            Collision col;
            col.collider = touched->GetComponent<Collider>();
            col.gameObject = touched;
            return col;
        }());
        EXPECT_TRUE(humanoid->triggerEntered);
        EXPECT_NEAR((humanoid->hitNormal - c.expected).magnitude(), 0.0f, 1e-3f)
            << humanoid->hitNormal.x << " " << humanoid->hitNormal.y << " " << humanoid->hitNormal.z;
        // Destroying at once matters: a wall left until the end of the frame would still be found
        // in the next case, which may expect nothing ahead.
        for (GameObject* go : {wall, around, touched})
            if (go) Object::DestroyImmediate(go);
    }
}

TEST_F(BodyCollisionTest, WithoutABodyCapsuleTheNormalIsMinusTheMovement) {
    Solid("Wall", Ahead(0.2f), {4, 3, 0.1f});
    // Without a capsule there is no shape to cast, so the wall ahead cannot supply the normal. The
    // movement is reversed and brought to length 1: {0, 0, 2} becomes {0, 0, -1}.
    humanoid->bodyCapsule = nullptr;
    Moving({0, 0, 2});
    auto* wall = GameObject::Find("Wall");
    handler->OnTriggerEnter(wall->GetComponent<Collider>());
    EXPECT_TRUE(humanoid->triggerEntered);
    EXPECT_NEAR((humanoid->hitNormal - Vector3{0, 0, -1}).magnitude(), 0.0f, 1e-4f);
    // Leaving a solid collider ends the contact, unlike leaving a trigger zone.
    handler->OnTriggerExit(wall->GetComponent<Collider>());
    EXPECT_FALSE(humanoid->triggerEntered);
}

TEST_F(BodyCollisionTest, CharacterCapsuleShowsTheControllersCapsule) {
    auto* player = GameObject::Create("Player");
    auto* cc = player->AddComponent<CharacterController>();
    cc->SetRadius(0.3f);
    cc->SetHeight(1.6f);
    cc->SetCenter({0, 0.8f, 0});
    auto* shape = GameObject::Create("Capsule");
    shape->transform()->SetParent(player->transform(), false);
    auto* capsule = shape->AddComponent<CharacterCapsule>();
    auto* lone = GameObject::Create("Lone")->AddComponent<CharacterCapsule>();
    Step();
    EXPECT_EQ(capsule->characterController.get(), cc);
    // The scale fits a standard capsule, 1 wide and 2 high: 2 x 0.3 = 0.6 across and 1.6 / 2 = 0.8
    // upward. The position is the controller's centre.
    EXPECT_NEAR((shape->transform()->localScale() - Vector3{0.6f, 0.8f, 0.6f}).magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR((shape->transform()->localPosition() - Vector3{0, 0.8f, 0}).magnitude(), 0.0f, 1e-5f);
    EXPECT_EQ(lone->transform()->localScale(), Vector3::one) << "no controller: nothing";
}

} // namespace
} // namespace vqtest
