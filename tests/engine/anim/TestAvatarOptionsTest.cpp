/*
 * Checks the build options of the test avatar by looking bones up through the Animator. Two tests
 * compare an avatar built with options against a default one in world space, so they hold whatever
 * the local axes are; the last one checks absolute values.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/TestAvatar.h"
#include "engine/render/Camera.h"
#include "support/WorldTest.h"

namespace vqtest {
namespace {

using namespace engine;

class TestAvatarOptionsTest : public WorldTest {
protected:
    // Gives null for a bone the options left out, so check before dereferencing where that can
    // happen.
    static Transform* Bone(GameObject* root, HumanBodyBones id) {
        return root->GetComponent<Animator>()->GetBoneTransform(id);
    }
    static GameObject* Build(const TestAvatarOptions& options) {
        GameObject* root = GameObject::Create("Avatar");
        BuildTestAvatar(*root, options);
        return root;
    }
};

TEST_F(TestAvatarOptionsTest, LeftOutPartsAreMissingAndTheRestStaysInPlace) {
    GameObject* full = Build({});
    TestAvatarOptions options;
    options.chest = false;
    options.eyes = false;
    options.toes = false;
    // An entry can name a whole finger or a single bone: "LeftIndex" removes the finger from its
    // proximal bone on, while "RightMiddleDistal" leaves the intermediate bone in place.
    options.leftOutFingers = {"LeftIndex", "RightMiddleDistal"};
    GameObject* bare = Build(options);
    EXPECT_EQ(Bone(bare, HumanBodyBones::Chest), nullptr);
    EXPECT_EQ(Bone(bare, HumanBodyBones::LeftEye), nullptr);
    EXPECT_EQ(Bone(bare, HumanBodyBones::LeftToes), nullptr);
    EXPECT_EQ(Bone(bare, HumanBodyBones::LeftIndexProximal), nullptr);
    EXPECT_EQ(Bone(bare, HumanBodyBones::RightMiddleDistal), nullptr);
    EXPECT_NE(Bone(bare, HumanBodyBones::RightMiddleIntermediate), nullptr);
    // These bones hang above or beyond the missing chest, so its offset has to be taken over by
    // the remaining chain.
    for (auto id : {HumanBodyBones::Neck, HumanBodyBones::LeftUpperArm, HumanBodyBones::RightHand})
        EXPECT_LT(Vector3::Distance(Bone(bare, id)->position(), Bone(full, id)->position()), 1e-5f);
    EXPECT_TRUE(bare->GetComponent<Animator>()->isHuman());
}

TEST_F(TestAvatarOptionsTest, RandomAxesKeepTheWorldRestPose) {
    GameObject* plain = Build({});
    TestAvatarOptions options;
    options.randomAxesSeed = 7;
    GameObject* turned = Build(options);
    Transform* a = Bone(plain, HumanBodyBones::LeftLowerArm);
    Transform* b = Bone(turned, HumanBodyBones::LeftLowerArm);
    EXPECT_LT(Vector3::Distance(a->position(), b->position()), 1e-4f);
    // Without this check the test would also pass if the seed were ignored, since equal axes give
    // equal positions too.
    EXPECT_GT(Quaternion::Angle(a->rotation(), b->rotation()), 1.0f);
    EXPECT_LT(Vector3::Distance(Bone(plain, HumanBodyBones::RightToes)->position(),
                                Bone(turned, HumanBodyBones::RightToes)->position()),
              1e-4f);
}

TEST_F(TestAvatarOptionsTest, HeightHandScaleCameraAndController) {
    TestAvatarOptions options;
    options.height = 0.9f;
    options.handScale = 2.0f;
    options.firstPersonCamera = true;
    options.controller = std::make_shared<AnimatorController>();
    GameObject* root = Build(options);
    // Half the usual 1.8 height halves the hips from 1.0 to 0.5.
    EXPECT_NEAR(Bone(root, HumanBodyBones::Hips)->position().y, 0.5f, 1e-5f);
    // The world scale is the full 2.0, not 1.0, so the smaller height does not shrink the hand
    // through its parents' scale.
    EXPECT_NEAR(Bone(root, HumanBodyBones::LeftHand)->lossyScale().x, 2.0f, 1e-5f);
    Transform* camera = Bone(root, HumanBodyBones::Head)->Find("First Person Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->gameObject()->GetComponent<Camera>(), nullptr);
    EXPECT_TRUE(root->GetComponent<Animator>()->hasController());
}

} // namespace
} // namespace vqtest
