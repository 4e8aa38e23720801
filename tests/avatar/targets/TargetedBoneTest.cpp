/*
 * Tests the pairing of a model bone with its target: presence, tension, lengths, velocity, rest
 * pose and rotation, plus child search and the switching of colliders to triggers. Most tests put
 * together a TargetedBone by hand from loose nodes, so that positions and angles are known
 * exactly. The random-axes and missing-bone tests go through a full humanoid with separate target
 * and model rigs, where bones are retrieved first and then, for the axes test, measured before a
 * rotation is set.
 */
#include <gtest/gtest.h>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HumanoidTarget.h"
#include "avatar/targets/TransformExtension.h"
#include "engine/anim/TestAvatar.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "support/WorldTest.h"

namespace vqtest {
namespace {

using namespace Kardel;
using namespace Kardel::Humanoid;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using TargetedBone = HumanoidTarget::TargetedBone;

// A quaternion and its negative are the same rotation, hence the absolute value. The limit of
// 0.99999 lets through a difference of about half a degree.
bool Same(const Quaternion& a, const Quaternion& b) { return std::fabs(Quaternion::Dot(a, b)) > 0.99999f; }

// Supplies loose nodes for tests that need only transforms, and a two-rig humanoid for those that
// retrieve bones by id.
class TargetedBoneTest : public WorldTest {
protected:
    // The position is relative to the parent; with a null parent it is the world position.
    static Transform* Node(const char* name, Transform* parent, const Vector3& local) {
        Transform* t = GameObject::Create(name)->transform();
        t->SetParent(parent, false);
        t->SetLocalPosition(local);
        return t;
    }
    // A humanoid whose targets rig is the plain test avatar and whose model is the given variant.
    HumanoidControl* Humanoid(const engine::TestAvatarOptions& model) {
        GameObject* root = GameObject::Create("Humanoid");
        auto* h = root->AddComponent<HumanoidControl>();
        h->useGravity = false;
        GameObject* rig = GameObject::Create("Target Rig");
        rig->transform()->SetParent(root->transform(), false);
        engine::BuildTestAvatar(*rig);
        GameObject* avatar = GameObject::Create("Avatar");
        avatar->transform()->SetParent(root->transform(), false);
        engine::BuildTestAvatar(*avatar, model);
        // Both rigs are assigned by hand, so that target transforms come from the plain avatar and
        // bone transforms from the variant.
        h->targetsRig = rig->GetComponent<engine::Animator>();
        h->avatarRig = avatar->GetComponent<engine::Animator>();
        return h;
    }
};

TEST_F(TargetedBoneTest, PresentWhileThePositionConfidenceIsAboveZero) {
    TargetedBone bone;
    EXPECT_FALSE(bone.isPresent());
    // Any amount above zero counts as present, however small; there is no higher threshold.
    bone.target->confidence.position = 0.0001f;
    EXPECT_TRUE(bone.isPresent());
    EXPECT_TRUE(bone.target->toBoneRotation == Quaternion::identity);
    EXPECT_TRUE(bone.target->baseRotation == Quaternion::identity);
    EXPECT_FLOAT_EQ(bone.bone->toTargetRotation.w, 0.0f) << "unmeasured: all zero";
}

TEST_F(TargetedBoneTest, TensionFromAngle) {
    // A limit of 0 gives no tension instead of a division by zero. The sign of the angle is
    // dropped: 45 / 30 = 1.5 in the next line.
    EXPECT_FLOAT_EQ(TargetedBone::GetTensionFromAngle(45, 0), 0.0f);
    EXPECT_FLOAT_EQ(TargetedBone::GetTensionFromAngle(-45, 30), 1.5f);
    TargetedBone bone;
    bone.bone->transform = Node("Bone", nullptr, {});
    bone.bone->toTargetRotation = Quaternion::identity;
    // The bone is turned 60 degrees from the identity it is compared with, and its limit is 30, so
    // the tension is 60 / 30 = 2.
    bone.bone->transform->SetRotation(Quaternion::AngleAxis(60, Vector3::up));
    bone.bone->maxAngle = 30;
    EXPECT_NEAR(TargetedBone::GetTension(Quaternion::identity, &bone), 2.0f, 1e-4f);
}

TEST_F(TargetedBoneTest, BoneLengths) {
    TargetedBone bone;
    bone.bone->transform = Node("Bone", nullptr, {});
    bone.target->transform = Node("Target", nullptr, {});
    // Set beforehand to show that the target keeps its length when there is no next bone, while
    // the bone itself falls back to 0.02.
    bone.target->length = 0.3f;
    bone.CalculateBoneLengths();
    EXPECT_FLOAT_EQ(bone.bone->length, 0.02f) << "no next bone";
    EXPECT_FLOAT_EQ(bone.target->length, 0.3f);

    TargetedBone next;
    next.bone->transform = Node("NextBone", nullptr, {});
    next.target->transform = Node("NextTarget", nullptr, {0, 0.4f, 0});
    bone.nextBone = &next;
    // Must exist before the calculation, as it has to catch the message logged for a bone of zero
    // length.
    engine::LogCapture log;
    bone.CalculateBoneLengths();
    // Both bone nodes lie at the origin, so the measured length is 0, not the 0.02 fallback; the
    // targets lie 0.4 apart.
    EXPECT_FLOAT_EQ(bone.bone->length, 0.0f);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "zero bone"));
    EXPECT_FLOAT_EQ(bone.target->length, 0.4f);
}

TEST_F(TargetedBoneTest, VelocityFromTheSecondSampleOn) {
    TargetedBone bone;
    Transform* t = Node("Target", nullptr, {});
    bone.target->transform = t;
    // Starts away from identity, because after a stored identity rotation the next sample computes
    // nothing, as the end of this test shows.
    t->SetRotation(Quaternion::AngleAxis(10, Vector3::up));
    engine::Application::RunFrame(0.1f);
    bone.CalculateVelocity();
    EXPECT_EQ(bone.velocity, Vector3::zero) << "the first sample only stores";
    EXPECT_GT(bone.lastTime, 0.0f);

    t->SetPosition({0.1f, 0, 0});
    t->SetRotation(Quaternion::AngleAxis(19, Vector3::up));
    engine::Application::RunFrame(0.1f);
    bone.CalculateVelocity();
    // 0.1 units in 0.1 seconds is 1 per second. The turn from 10 to 19 degrees is 9 degrees, or
    // 0.157 radians, which gives about 1.57 radians per second.
    EXPECT_NEAR(bone.velocity.x, 1.0f, 1e-3f);
    EXPECT_NEAR(bone.angularVelocity.y, 9 * 0.017453292f / 0.1f, 1e-3f);

    // A sample at identity: the next frame computes nothing.
    t->SetRotation(Quaternion::identity);
    engine::Application::RunFrame(0.1f);
    bone.CalculateVelocity();
    // Kept to compare with the values after the next sample, whose jump of 5 units and 90 degrees
    // would change both if it were used.
    Vector3 v = bone.velocity, w = bone.angularVelocity;
    t->SetPosition({5, 0, 0});
    t->SetRotation(Quaternion::AngleAxis(90, Vector3::up));
    engine::Application::RunFrame(0.1f);
    bone.CalculateVelocity();
    EXPECT_EQ(bone.velocity, v);
    EXPECT_EQ(bone.angularVelocity, w);
}

TEST_F(TargetedBoneTest, ASampleWithoutTimePassedIsSkipped) {
    TargetedBone bone;
    Transform* t = Node("Target", nullptr, {});
    bone.target->transform = t;
    t->SetRotation(Quaternion::AngleAxis(10, Vector3::up));
    engine::Application::RunFrame(0.1f);
    bone.CalculateVelocity();
    t->SetPosition({1, 0, 0});
    // With no time between the samples there is nothing to divide by, so the move of 1 unit must
    // leave the velocity at zero rather than make it infinite.
    bone.CalculateVelocity(); // the same time stamp
    EXPECT_EQ(bone.velocity, Vector3::zero);
    EXPECT_EQ(bone.angularVelocity, Vector3::zero);
}

TEST_F(TargetedBoneTest, AngularVelocityTakesTheShortestArc) {
    TargetedBone bone;
    Transform* t = Node("Target", nullptr, {});
    bone.target->transform = t;
    t->SetRotation(Quaternion::AngleAxis(170, Vector3::up));
    engine::Application::RunFrame(0.1f);
    bone.CalculateVelocity();
    // 170 to -170 about up: a turn of +20, the product lies in the other hemisphere.
    t->SetRotation(Quaternion::AngleAxis(-170, Vector3::up));
    engine::Application::RunFrame(0.1f);
    bone.CalculateVelocity();
    // The plain difference of the angles is -340 degrees; the short way is 20, which over 0.1
    // seconds is about 3.49 radians per second.
    EXPECT_NEAR(bone.angularVelocity.magnitude(), 20 * 0.017453292f / 0.1f, 1e-3f);
    // The magnitude does not tell the direction, so the sign is checked on its own.
    EXPECT_GT(bone.angularVelocity.y, 0.0f);
}

TEST_F(TargetedBoneTest, RestPoseSentinels) {
    Transform* parentTarget = Node("Parent", nullptr, {0, 1, 0});
    TargetedBone parent;
    parent.target->transform = parentTarget;
    TargetedBone bone;
    bone.parent = &parent;
    bone.bone->transform = Node("Bone", nullptr, {0, 1.5f, 0});
    bone.bone->toTargetRotation = Quaternion::identity;
    bone.target->transform = Node("Target", nullptr, {});
    bone.MatchTargetToAvatar();
    // The base position is taken relative to the parent's target: 1.5 - 1 = 0.5.
    EXPECT_NEAR(bone.target->basePosition.y, 0.5f, 1e-5f);

    // An exact zero stands for "not measured yet", so this makes the next match measure afresh:
    // 1.8 - 1 = 0.8.
    bone.target->basePosition = Vector3::zero;
    bone.bone->transform->SetPosition({0, 1.8f, 0});
    bone.MatchTargetToAvatar();
    EXPECT_NEAR(bone.target->basePosition.y, 0.8f, 1e-5f) << "exactly zero: measured again";
    bone.bone->transform->SetPosition({0, 2.0f, 0});
    // The earlier matches saw an unrotated bone, and an identity base rotation counts as
    // unmeasured. The first real turn, 30 degrees, is therefore taken, and the later 60 is
    // ignored.
    bone.bone->transform->SetRotation(Quaternion::AngleAxis(30, Vector3::up));
    bone.MatchTargetToAvatar();
    EXPECT_NEAR(bone.target->basePosition.y, 0.8f, 1e-5f) << "measured once";
    EXPECT_TRUE(Same(bone.target->baseRotation, Quaternion::AngleAxis(30, Vector3::up)));
    bone.bone->transform->SetRotation(Quaternion::AngleAxis(60, Vector3::up));
    bone.MatchTargetToAvatar();
    EXPECT_TRUE(Same(bone.target->baseRotation, Quaternion::AngleAxis(30, Vector3::up)));
}

// The target's scene parent differs from its bone parent, and both are rotated, with the bone
// parent also scaled by 2. A mix-up of the two parents, or a scale applied in one direction only,
// would make the result miss the target's position.
TEST_F(TargetedBoneTest, TargetBasePositionRoundTripsThroughTheParentBone) {
    Transform* sceneParent = Node("Scene Parent", nullptr, {3, 0, 0});
    sceneParent->SetRotation(Quaternion::AngleAxis(45, Vector3::up));
    Transform* parentTarget = Node("Parent Target", nullptr, {0, 1, 2});
    parentTarget->SetRotation(Quaternion::AngleAxis(70, Vector3::right));
    parentTarget->SetLocalScale({2, 2, 2});
    TargetedBone parent;
    parent.target->transform = parentTarget;
    TargetedBone bone;
    bone.parent = &parent;
    bone.target->transform = Node("Target", sceneParent, {0.3f, 0.5f, -0.2f});
    bone.DetermineBasePosition();
    bone.DetermineBaseRotation();
    EXPECT_LT(Vector3::Distance(bone.TargetBasePosition(), bone.target->transform->position()), 1e-5f);
    EXPECT_TRUE(Same(bone.TargetBaseRotation(), bone.target->transform->rotation()));
}

TEST_F(TargetedBoneTest, FindDeepChild) {
    Transform* root = Node("Root", nullptr, {});
    Transform* a = Node("A", root, {});
    Transform* deep = Node("Hand", a, {});
    // Added after A, so a plain depth-first walk would reach the deeper "Hand" first; the search
    // has to look at direct children before it descends.
    Transform* direct = Node("Hand", root, {});
    EXPECT_EQ(TransformExtension::FindDeepChild(root, "Hand"), direct) << "a direct child wins";
    EXPECT_EQ(TransformExtension::FindDeepChild(a, "Hand"), deep);
    Node("Finger", deep, {});
    deep->gameObject()->SetActive(false);
    EXPECT_EQ(TransformExtension::FindDeepChild(root, "Finger"), nullptr) << "inactive subtrees are skipped";
    a->gameObject()->SetActive(false);
    EXPECT_EQ(TransformExtension::FindDeepChild(a, "Hand"), nullptr) << "an inactive parent finds nothing";
}

// The returned list holds only the colliders that were switched, and it is what the undo works
// from. Colliders that were triggers beforehand are not in it and so keep their state.
TEST_F(TargetedBoneTest, CollidersToTriggerAndBack) {
    GameObject* obj = GameObject::Create("Held");
    auto* own = obj->AddComponent<engine::BoxCollider>();
    Transform* child = Node("Child", obj->transform(), {});
    auto* childCollider = child->gameObject()->AddComponent<engine::SphereCollider>();
    Transform* other = Node("Other Body", obj->transform(), {});
    auto* otherCollider = other->gameObject()->AddComponent<engine::SphereCollider>();
    // This child now belongs to a body of its own, which matters only once the held object has a
    // body too.
    other->gameObject()->AddComponent<engine::Rigidbody>();

    auto plain = Target::SetColliderToTrigger(obj);
    EXPECT_EQ(plain.size(), 3u) << "without a body: every collider";
    Target::UnsetColliderToTrigger(&plain);
    EXPECT_FALSE(otherCollider->isTrigger());

    // With a body on the held object, the count drops from three to two: its own collider and the
    // plain child's.
    auto* rb = obj->AddComponent<engine::Rigidbody>();
    auto list = Target::SetColliderToTrigger(obj);
    ASSERT_EQ(list.size(), 2u) << "the other body's collider is left alone";
    EXPECT_TRUE(own->isTrigger());
    EXPECT_TRUE(childCollider->isTrigger());
    EXPECT_FALSE(otherCollider->isTrigger());
    EXPECT_EQ(Target::SetColliderToTrigger(rb).size(), 0u) << "triggers already";

    // Turned into a trigger by the test itself, so the undo for this one collider must find it
    // missing from the list and leave it.
    otherCollider->SetIsTrigger(true);
    Target::UnsetColliderToTrigger(&list, otherCollider);
    EXPECT_TRUE(otherCollider->isTrigger()) << "not in the list: unchanged";
    // Undoes a single collider; the child's stays a trigger although it is in the same list.
    Target::UnsetColliderToTrigger(&list, own);
    EXPECT_FALSE(own->isTrigger());
    EXPECT_TRUE(childCollider->isTrigger());
    // A null list must be accepted without a crash.
    Target::UnsetColliderToTrigger(nullptr);
}

// Runs the two-rig set-up with the seed as its parameter.
class RandomAxes : public TargetedBoneTest, public ::testing::WithParamInterface<uint32_t> {};

// The model's bone axes depend on the seed, while the rotation is given in the target's terms.
// Whatever the axes, reading the rotation back through the bone must return the one that was set.
TEST_P(RandomAxes, SetBoneRotationGivesThatTargetRotation) {
    engine::TestAvatarOptions model;
    model.randomAxesSeed = GetParam();
    HumanoidControl* h = Humanoid(model);
    for (Bone id : {Bone::LeftForearm, Bone::RightHand, Bone::Head, Bone::LeftUpperLeg}) {
        TargetedBone bone;
        bone.boneId = id;
        bone.RetrieveBones(h);
        ASSERT_TRUE(bone.bone->transform && bone.target->transform);
        // Has to come after the bones are retrieved and before the rotation is set, since the
        // rotation from bone to target is all zero until it is measured.
        bone.DoMeasurements();
        Quaternion r = Quaternion::Euler(20, -35, 50);
        bone.SetBoneRotation(r);
        EXPECT_TRUE(Same(bone.bone->targetRotation(), r)) << Kardel::Humanoid::Tracking::BoneName(id);
    }
}

// One run per seed with four bones each makes twelve rotations checked.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomAxes, ::testing::Values(0u, 3u, 11u));

TEST_F(TargetedBoneTest, AMissingTargetBoneGetsAStandAloneNode) {
    engine::TestAvatarOptions model;
    HumanoidControl* h = Humanoid(model);
    TargetedBone bone;
    bone.boneId = Bone::LeftIndexMetacarpal; // the platform has none
    bone.RetrieveBones(h);
    ASSERT_TRUE(bone.target->transform);
    EXPECT_EQ(bone.target->transform->gameObject()->name, "LeftIndexMetacarpal");
    // The node gets the bone's name but no parent, so it does not move along with the humanoid.
    EXPECT_EQ(bone.target->transform->parent(), nullptr);
    EXPECT_FALSE(bone.bone->transform) << "the model has none either";
    // Without a model bone there is nothing to turn, so the call must do no harm, and the tension
    // then reads 0.
    bone.SetBoneRotation(Quaternion::identity);
    EXPECT_FLOAT_EQ(bone.GetTension(), 0.0f);
}

} // namespace
} // namespace vqtest
