/*
 * Tests skinning by its visible result: it renders the avatar offscreen and asks whether a chosen
 * world point is covered by the body. The pose is changed through bone transforms alone, so a
 * picture that follows proves that the vertices were moved by their bones. A second test compares
 * baked vertices with the mesh directly, with no picture involved.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/TestAvatar.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Renderer.h"
#include "support/WorldTest.h"

namespace {

using namespace engine;

constexpr int kWidth = 320, kHeight = 240;

// The test avatar from the front, lit, on black; the left arm (image right)
// is raised by turning its upper-arm bone only.
class TestAvatarSkinningTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Chosen before the first capture, so both pictures of a test come from the same renderer.
        ASSERT_TRUE(OffscreenRenderer::UseBackend(OffscreenRenderer::Backend::Software));
        avatar = GameObject::Create("Avatar");
        BuildTestAvatar(*avatar);
        GameObject* light = GameObject::Create("Light");
        // Yaw 180 aims the light along -z and slightly down, onto the front that the camera at z =
        // 3 sees; an unlit front could be mistaken for background.
        light->transform()->SetRotation(Quaternion::Euler(30, 180, 0));
        light->AddComponent<Light>();
        GameObject* go = GameObject::Create("Cam");
        go->transform()->SetPosition({0, 1.5f, 3});
        go->transform()->LookAt(Vector3{0, 1.5f, 0});
        cam = go->AddComponent<Camera>();
        cam->fieldOfView = 60;
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color::black;
    }
    Transform* Bone(HumanBodyBones b) { return avatar->GetComponent<Animator>()->GetBoneTransform(b); }
    // Whether the body covers the world point in a fresh picture.
    bool Covered(const Vector3& world) {
        // Captures anew on each call, so a bone moved since the last call shows up.
        auto shot = OffscreenRenderer::Capture(*cam, kWidth, kHeight);
        Vector3 vp = cam->WorldToViewportPoint(world);
        // Viewport coordinates run from 0 to 1, so x = 0.5 becomes pixel column 160. The point
        // must lie within the view, as nothing here checks the range.
        Color32 c = shot->GetPixel32(static_cast<int>(vp.x * kWidth), static_cast<int>(vp.y * kHeight));
        // The background is pure black, so any nonzero channel means the body was hit.
        return c.r + c.g + c.b > 0;
    }
    GameObject* avatar = nullptr;
    Camera* cam = nullptr;
};

TEST_F(TestAvatarSkinningTest, ARaisedArmIsDrawnWhereItNowIs) {
    Transform* upper = Bone(HumanBodyBones::LeftUpperArm);
    Transform* lower = Bone(HumanBodyBones::LeftLowerArm);
    Transform* hand = Bone(HumanBodyBones::LeftHand);
    ASSERT_TRUE(upper && lower && hand);
    const Vector3 hanging = (lower->position() + hand->position()) * 0.5f;
    // Straight up: the arm ran along -x.
    const Vector3 shoulder = upper->position();
    // Same distance from the shoulder as the forearm's midpoint, so a quarter turn carries that
    // very spot here.
    const Vector3 raised = shoulder + Vector3::up * (Vector3::Distance(shoulder, hanging));
    auto* body = GameObject::Find("Body")->GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(body->skinned());
    const float topAtRest = body->bounds().max().y;
    EXPECT_TRUE(Covered(hanging));
    EXPECT_FALSE(Covered(raised));

    // Turning -90 degrees about z takes -x to +y, which swings the arm from sideways to straight
    // up.
    upper->SetRotation(Quaternion::Euler(0, 0, -90));
    EXPECT_TRUE(Covered(raised));
    EXPECT_FALSE(Covered(hanging));
    // The bounds follow the bones: the hand is now above the head.
    EXPECT_GT(body->bounds().max().y, topAtRest + 0.3f);
}

TEST_F(TestAvatarSkinningTest, AtRestTheSkinnedMeshIsTheMesh) {
    auto* body = GameObject::Find("Body")->GetComponent<SkinnedMeshRenderer>();
    const auto& mesh = body->sharedMesh()->vertices();
    auto baked = body->BakeVertices();
    ASSERT_EQ(baked.size(), mesh.size());
    // Every seventh vertex is enough of a sample; at rest, bone and bind transforms must cancel
    // out.
    for (size_t i = 0; i < mesh.size(); i += 7) EXPECT_LT(Vector3::Distance(baked[i], mesh[i]), 1e-4f) << i;
}

} // namespace
