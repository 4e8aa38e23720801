/*
 * Checks a camera's mapping between world points and pixels against values worked by hand, and
 * then which camera counts as the main one. The fixture's camera draws to a 200 × 100 target, so
 * the aspect is 2 and the middle is pixel (100, 50) whatever the screen's size. Screen points
 * count y upwards and carry the distance ahead of the camera in z, which is what lets them be
 * turned back into world points. The main camera depends on tags, on what is enabled or active and
 * on SetMain, so the fixture's camera stays untagged until a test needs otherwise.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "support/WorldTest.h"

using namespace engine;

namespace {

class CameraTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        go = GameObject::Create("Cam");
        cam = go->AddComponent<Camera>();
        cam->targetTexture = std::make_shared<RenderTexture>(200, 100);
    }
    GameObject* go = nullptr;
    Camera* cam = nullptr;
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, PerspectiveWorldToScreenMatchesHandWorkedValues) {
    // fov 90 vertical, aspect 2: at 10 m ahead the view is 20 m high and 40 m wide.
    cam->fieldOfView = 90.0f;
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {100, 50, 10});
    // Half the view is 20 m by 10 m at this distance, so the point is the top right corner. The
    // next one is half way to the opposite corner: 100 - 50 and 50 - 25.
    ExpectNear(cam->WorldToScreenPoint({20, 10, 10}), {200, 100, 10});
    ExpectNear(cam->WorldToScreenPoint({-10, -5, 10}), {50, 25, 10});
    // Turned to look along +x, moved up 1 m.
    go->transform()->SetPosition({0, 1, 0});
    go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    ExpectNear(cam->WorldToScreenPoint({10, 1, 0}), {100, 50, 10});
    ExpectNear(cam->WorldToScreenPoint({10, 1, -10}), {150, 50, 10}); // -z is to the right when facing +x
}

TEST_F(CameraTest, ScreenToWorldInvertsWorldToScreen) {
    cam->fieldOfView = 60.0f;
    go->transform()->SetPosition({1, 2, 3});
    go->transform()->SetRotation(Quaternion::Euler(20, 30, 0));
    // The second point is only about 1.5 m ahead and far off to the left, so the inverse is tried
    // outside the picture too.
    for (Vector3 p : {Vector3(1, 2, 10), Vector3(-3, 4, 8), Vector3(5, -1, 20)}) {
        Vector3 s = cam->WorldToScreenPoint(p);
        ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f);
    }
}

TEST_F(CameraTest, OrthographicAndRays) {
    cam->orthographic = true;
    cam->orthographicSize = 5.0f; // 10 m high, 20 m wide
    ExpectNear(cam->WorldToScreenPoint({10, 5, 3}), {200, 100, 3});
    ExpectNear(cam->ScreenToWorldPoint({0, 0, 2}), {-10, -5, 2});
    Ray r = cam->ScreenPointToRay({150, 50, 0});
    // Pixel 150 is half way from the middle to the right edge, so 5 m of the 10 m half width. The
    // ray starts 0.3 m ahead of the camera, not at it.
    ExpectNear(r.origin, {5, 0, 0.3f});
    ExpectNear(r.direction, {0, 0, 1});

    cam->orthographic = false;
    cam->fieldOfView = 90.0f;
    // The middle of the right edge: with tan 45° = 1 and aspect 2, the ray goes 2 m sideways for
    // each metre ahead.
    Ray p = cam->ScreenPointToRay({200, 50, 0});
    ExpectNear(p.direction, Vector3(2, 0, 1).normalized());
    EXPECT_NEAR(p.origin.z, 0.3f, 1e-4f);
}

TEST_F(CameraTest, ExplicitProjectionMatrixIsUsed) {
    Matrix4x4 ortho = Matrix4x4::Ortho(-1, 1, -1, 1, 0.1f, 100);
    cam->SetProjectionMatrix(ortho);
    cam->fieldOfView = 10.0f; // ignored while the explicit matrix is set
    // The matrix spans -1 to 1, so (1, 1) is the corner at any depth; a 10° view would put it
    // outside the picture. z stays the distance in metres, not the matrix's depth.
    ExpectNear(cam->WorldToScreenPoint({1, 1, 5}), {200, 100, 5});
    cam->ResetProjectionMatrix();
    EXPECT_FALSE(cam->hasCustomProjection());
}

TEST_F(CameraTest, ViewportRectAndScreenSize) {
    cam->targetTexture.reset();
    Screen::SetResolution(640, 480);
    // The right half of the screen: it starts at pixel 320 and is 320 wide, so its middle is 320 +
    // 160 = 480.
    cam->rect = Rect(0.5f, 0, 0.5f, 1);
    EXPECT_EQ(cam->pixelWidth(), 320);
    EXPECT_EQ(cam->pixelHeight(), 480);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 5}), {480, 240, 5});
    Screen::SetResolution(1280, 720);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    // The fixture's camera exists and is enabled, but without the tag it does not count.
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* other = GameObject::Create("Main");
    other->tag = "MainCamera";
    Camera* a = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    go->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), cam);
    go->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    a->SetEnabled(true);
    // The fixture's camera is enabled still, but its object is inactive, which keeps it off the
    // list.
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{a});
}

// A camera named main wins over the tags while it can see; once it cannot,
// or is gone, the tags choose again.
TEST_F(CameraTest, TheCameraSetAsMainWinsWhileItSees) {
    GameObject* tagged = GameObject::Create("Planning");
    tagged->tag = "MainCamera";
    Camera* planning = tagged->AddComponent<Camera>();
    GameObject* eyes = GameObject::Create("Eyes");
    eyes->tag = "MainCamera";
    Camera* attendee = eyes->AddComponent<Camera>();
    // Both cameras carry the tag and the one made first is chosen, so SetMain has something to
    // overrule.
    ASSERT_EQ(Camera::main(), planning);
    Camera::SetMain(attendee);
    EXPECT_EQ(Camera::main(), attendee);
    Camera::SetMain(cam); // untagged: named, it is main all the same
    EXPECT_EQ(Camera::main(), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), planning);
    cam->SetEnabled(true);
    Camera::SetMain(attendee);
    eyes->SetActive(false);
    EXPECT_EQ(Camera::main(), planning);
    eyes->SetActive(true);
    // Destroyed while it is the named camera and active again, so the name must not outlive the
    // camera.
    Object::DestroyImmediate(eyes);
    EXPECT_EQ(Camera::main(), planning);
    Camera::SetMain(nullptr);
    EXPECT_EQ(Camera::main(), planning);
}

} // namespace
