/*
 * Checks the animator from two sides, each with its own fixture. The first builds the generated
 * test avatar and examines its bone map, rest pose, meshes and copies. The second attaches a small
 * hand-made controller to a bare object and drives it through parameters, triggers and whole
 * frames. Error cases are checked through a LogCapture, which is created before the call whose
 * message it should hold.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include "engine/anim/TestAvatar.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/render/Renderer.h"
#include "support/WorldTest.h"

using namespace engine;

namespace {

// Builds the avatar with default options; the animator pointer comes from the build itself, so the
// first test asserts that it exists.
class TestAvatarTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        root = GameObject::Create("Avatar");
        BuildTestAvatar(*root);
        animator = root->GetComponent<Animator>();
    }
    GameObject* root = nullptr;
    Animator* animator = nullptr;
};

TEST_F(TestAvatarTest, EveryHumanoidBoneIsMappedToItsNamedTransform) {
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->isHuman());
    EXPECT_FALSE(animator->hasController());
    // Walks the ids from 0 to kHumanBoneCount - 1, so a bone added to the enum without a transform
    // of the same name fails here. LastBone is only an end marker and must give null.
    for (int id = 0; id < kHumanBoneCount; ++id) {
        auto bone = static_cast<HumanBodyBones>(id);
        Transform* t = animator->GetBoneTransform(bone);
        ASSERT_NE(t, nullptr) << HumanBoneName(bone);
        EXPECT_EQ(t->gameObject()->name, HumanBoneName(bone));
    }
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::LastBone), nullptr);
    // The tracking numbering: thumbs proximal 24 and 39, upper chest 54.
    EXPECT_EQ(HumanBoneName(static_cast<HumanBodyBones>(24)), "LeftThumbProximal");
    EXPECT_EQ(HumanBoneName(static_cast<HumanBodyBones>(39)), "RightThumbProximal");
    EXPECT_EQ(HumanBoneName(static_cast<HumanBodyBones>(54)), "UpperChest");
    EXPECT_EQ(HumanBoneName(static_cast<HumanBodyBones>(21)), "LeftEye");
}

// Pins the measurements other tests can lean on: head top at 1.8, hips at 1.0, facing +z with the
// left side on -x. The finger ids 24 to 53 are thirty bones, fifteen for each hand with the left
// first.
TEST_F(TestAvatarTest, RestPoseIsARealistic18MetreTPose) {
    auto pos = [&](HumanBodyBones b) { return animator->GetBoneTransform(b)->position(); };
    EXPECT_NEAR(root->transform()->Find("Armature/Hips/Spine/Chest/UpperChest/Neck/Head/HeadTop_End")->position().y,
                1.8f, 1e-4f);
    EXPECT_NEAR(pos(HumanBodyBones::Hips).y, 1.0f, 1e-4f);
    EXPECT_LT(pos(HumanBodyBones::LeftHand).x, -0.6f); // left is -x, arms out
    EXPECT_GT(pos(HumanBodyBones::RightHand).x, 0.6f);
    // Hand and upper arm at the same height is what makes this a T-pose rather than hanging arms.
    EXPECT_NEAR(pos(HumanBodyBones::LeftHand).y, pos(HumanBodyBones::LeftUpperArm).y, 1e-4f);
    EXPECT_GT(pos(HumanBodyBones::LeftToes).z, pos(HumanBodyBones::LeftFoot).z); // faces +z
    EXPECT_NEAR(pos(HumanBodyBones::LeftFoot).y, 0.09f, 1e-3f);
    // Every finger bone has a child, so bone lengths can be measured to the end.
    for (int id = 24; id <= 53; ++id)
        EXPECT_EQ(animator->GetBoneTransform(static_cast<HumanBodyBones>(id))->childCount(), 1) << id;
}

TEST_F(TestAvatarTest, NamedMeshesAndFaceBlendshapes) {
    auto skinned = root->GetComponentsInChildren<SkinnedMeshRenderer>();
    ASSERT_EQ(skinned.size(), 2u);
    // The order of the two renderers is not taken for granted; after the swap index 0 is the body
    // and index 1 the face.
    if (skinned[0]->sharedMesh()->name == "Face") std::swap(skinned[0], skinned[1]);
    EXPECT_EQ(skinned[0]->sharedMesh()->name, "Body");
    EXPECT_EQ(skinned[1]->sharedMesh()->name, "Face");
    const Mesh& face = *skinned[1]->sharedMesh();
    ASSERT_EQ(face.blendShapeCount(), 4);
    EXPECT_EQ(face.GetBlendShapeName(2), "Smile");
    EXPECT_EQ(face.GetBlendShapeIndex("MouthOpen"), 3);
    // A weight above the range is accepted but clamped: 150 returns true and is stored as 100.
    EXPECT_TRUE(skinned[1]->SetBlendShapeWeight(3, 150.0f));
    EXPECT_FLOAT_EQ(skinned[1]->GetBlendShapeWeight(3), 100.0f);
    // With shape 3 at full weight, baking moves vertex 1 down by 0.03 while the shared mesh keeps
    // its original vertices.
    EXPECT_NEAR(skinned[1]->BakeVertices()[1].y - face.vertices()[1].y, -0.03f, 1e-6f);
    LogCapture log;
    // Four shapes have indices 0 to 3, so 4 is the first invalid one; it must return false and log
    // instead of writing.
    EXPECT_FALSE(skinned[1]->SetBlendShapeWeight(4, 10.0f));
    EXPECT_TRUE(log.Contains(LogType::Error, "out of range"));
    // Bounds cover the body.
    Bounds b = skinned[0]->bounds();
    EXPECT_GT(b.size().y, 1.6f);
}

// A copy has to map bones to its own transforms. If it kept the original's, animating the copy
// would move the wrong avatar, and its face would follow the wrong head.
TEST_F(TestAvatarTest, CopiesFindTheirOwnBones) {
    GameObject* copy = Object::Instantiate(root);
    auto* a = copy->GetComponent<Animator>();
    Transform* head = a->GetBoneTransform(HumanBodyBones::Head);
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->IsChildOf(copy->transform()));
    auto* face = copy->transform()->Find("Armature/Hips/Spine/Chest/UpperChest/Neck/Head/Face");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetComponent<SkinnedMeshRenderer>()->rootBone.get(), head);
}

// The graph starts in Idle, which goes to Walk when Speed exceeds 0.1 and to Jumping on the Jump
// trigger. Jumping has an empty clip name, so it is a state with nothing to play.
class AnimatorTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        controller = std::make_shared<AnimatorController>();
        controller->name = "Walker";
        controller->AddParameter("Speed", AnimatorControllerParameterType::Float);
        controller->AddParameter("Jump", AnimatorControllerParameterType::Trigger);
        controller->AddParameter("Grounded", AnimatorControllerParameterType::Bool);
        controller->AddParameter("Mode", AnimatorControllerParameterType::Int);
        // The returned reference is finished with before the next AddState, which may move the
        // states if their container grows.
        auto& idle = controller->AddState("Idle", "idle");
        idle.transitions.push_back({"Walk", "Speed", AnimatorConditionMode::Greater, 0.1f});
        idle.transitions.push_back({"Jumping", "Jump", AnimatorConditionMode::If, 0});
        auto& walk = controller->AddState("Walk", "walk");
        walk.rootVelocity = {0, 0, 2};
        controller->AddState("Jumping", "");
        go = GameObject::Create("Rig");
        animator = go->AddComponent<Animator>();
        // Set last, once the graph is complete, because layers are started by this call and not by
        // later edits.
        animator->SetRuntimeAnimatorController(controller);
    }
    std::shared_ptr<AnimatorController> controller;
    GameObject* go = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParametersByNameAndType) {
    animator->SetFloat("Speed", 0.5f);
    animator->SetInteger("Mode", 3);
    animator->SetBool("Grounded", true);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.5f);
    EXPECT_EQ(animator->GetInteger("Mode"), 3);
    EXPECT_TRUE(animator->GetBool("Grounded"));
    LogCapture log;
    // Mode is an Int, so SetFloat must log and leave the 3 in place; a name that is unknown must
    // log without creating the parameter.
    animator->SetFloat("Mode", 1.0f);
    animator->SetBool("Missing", true);
    EXPECT_EQ(animator->GetInteger("Mode"), 3);
    EXPECT_FALSE(animator->HasParameter("Missing"));
    EXPECT_TRUE(log.Contains("parameter 'Missing' does not exist"));
    EXPECT_TRUE(log.Contains("parameter 'Mode' is not of the type SetFloat sets"));
}

TEST_F(AnimatorTest, PlaysClipsTransitionsAndConsumesTriggers) {
    // Idle is already playing before any frame has run, since setting the controller starts its
    // first state.
    EXPECT_TRUE(animator->isPlaying());
    EXPECT_EQ(animator->GetCurrentAnimatorClipInfoCount(0), 1);
    EXPECT_EQ(animator->GetCurrentAnimatorClipInfo(0)[0].clip, "idle");
    animator->SetTrigger("Jump");
    // Speed was never set, so the Walk condition, listed first, does not hold and the trigger's
    // transition is taken.
    Application::RunFrame(0.1f);
    EXPECT_TRUE(animator->IsInState("Jumping"));
    EXPECT_FALSE(animator->GetBool("Jump")); // consumed by the transition
    EXPECT_EQ(animator->GetCurrentAnimatorClipInfoCount(0), 0);
    // Idle has a clip, yet a disabled animator reports neither playing nor any clip, even after
    // Play.
    animator->SetEnabled(false);
    animator->Play("Idle");
    EXPECT_FALSE(animator->isPlaying());
    EXPECT_EQ(animator->GetCurrentAnimatorClipInfoCount(0), 0);
    animator->SetRuntimeAnimatorController(nullptr);
    EXPECT_FALSE(animator->hasController());
}

// The animator shares the controller with the test, so edits show at once in layerCount, while its
// own per-layer state still matches the old shape. Every read in between has to cope with that
// mismatch.
TEST_F(AnimatorTest, AControllerEditedAfterItWasSetIsReadSafely) {
    controller->AddState("Wave", "wave", 1); // a layer the animator has not started
    EXPECT_EQ(animator->layerCount(), 2);
    EXPECT_EQ(animator->GetCurrentStateName(1), "");
    EXPECT_EQ(animator->GetCurrentAnimatorClipInfoCount(1), 0);
    LogCapture log;
    animator->Play("Wave", 1);
    EXPECT_TRUE(log.Contains("no layer 1"));
    // The animator is still in a state of layer 0 when the list is emptied; the next frame and the
    // name query must not index into it.
    controller->layers[0].states.clear();
    Application::RunFrame(0.1f);
    EXPECT_EQ(animator->GetCurrentStateName(0), "");
    animator->SetRuntimeAnimatorController(controller); // set again: the new layer starts
    EXPECT_EQ(animator->GetCurrentStateName(1), "Wave");
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectOnlyWhenApplied) {
    animator->SetFloat("Speed", 1.0f);
    // The transition and the walking happen in the same step: 2 units per second for 0.25 seconds
    // gives a deltaPosition of 0.5.
    Application::RunFrame(0.25f); // Idle → Walk, walking for this step
    EXPECT_TRUE(animator->IsInState("Walk"));
    EXPECT_NEAR(animator->deltaPosition.z, 0.5f, 1e-5f);
    EXPECT_EQ(go->transform()->position(), Vector3::zero);
    animator->applyRootMotion = true;
    // A yaw of 90 degrees turns forward from +z to +x, so two steps of 0.5 end at x = 1.0.
    go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    Application::RunFrames(2, 0.25f);
    EXPECT_NEAR(go->transform()->position().x, 1.0f, 1e-4f); // along its own forward
}

} // namespace
