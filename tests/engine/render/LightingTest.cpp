// What lights do to a picture, in both backends: light per pixel, the sun's
// shadows when its light casts them, the sky's picture around the camera.
#include <functional>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"
#include "engine/render/support/BackendTest.h"

using namespace engine;

namespace {

// A 160 × 120 camera 20 m above the origin looking straight down (screen up
// is +z), over a white 60 m floor; ambient 0.2.
class LightingTest : public vqtest::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (HasFatalFailure()) return;
        cam->targetTexture = std::make_shared<RenderTexture>(160, 120, 24);
        cam->transform()->SetPosition({0, 20, 0});
        cam->transform()->SetEulerAngles({90, 0, 0});
        RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.2f, 1});
    }
    GameObject* Floor() {
        GameObject* floor = CreatePrimitive(PrimitiveType::Quad);
        floor->transform()->SetEulerAngles({90, 0, 0}); // facing up
        floor->transform()->SetLocalScale({60, 60, 1});
        Paint(floor, Color::white);
        return floor;
    }
    Light* Sun(const Vector3& euler, float intensity) {
        GameObject* go = GameObject::Create("Sun");
        go->transform()->SetEulerAngles(euler);
        Light* light = go->AddComponent<Light>();
        light->type = LightType::Directional;
        light->intensity = intensity;
        return light;
    }
    // The brightness at a point on the floor, and where on the floor that pixel's centre is.
    int At(const Texture2D& shot, float x, float z, Vector3* centre = nullptr) {
        Vector3 p = cam->WorldToScreenPoint({x, 0, z});
        const int px = static_cast<int>(p.x), py = static_cast<int>(p.y);
        if (centre) *centre = cam->ScreenToWorldPoint({px + 0.5f, py + 0.5f, 20.0f});
        return shot.GetPixel32(px, py).r;
    }
};

TEST_P(LightingTest, ALampOverALargeFloorLightsTheSpotBeneathIt) {
    Floor(); // four corners, all out of the lamp's reach
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->transform()->SetPosition({0, 1, 0});
    Light* light = lamp->AddComponent<Light>();
    light->type = LightType::Point;
    light->range = 4;
    auto shot = Shot();
    // Lambert with a linear fall-off to the range, at each pixel's own spot.
    auto expected = [](const Vector3& p) {
        const float dist = Vector3::Distance(p, {0, 1, 0});
        return 255 * (0.2f + (1 / dist) * (1 - dist / 4));
    };
    for (auto [x, z] : {std::pair{0.0f, 0.0f}, {0.0f, 1.0f}, {-1.5f, 0.5f}, {2.0f, 2.0f}}) {
        Vector3 centre;
        const int got = At(*shot, x, z, &centre);
        EXPECT_NEAR(got, expected(centre), 2) << x << ", " << z;
    }
    EXPECT_GT(At(*shot, 0, 0), 220);
    EXPECT_NEAR(At(*shot, 10, 10), 51, 1); // ambient only
}

// The sun at `pitch` degrees above the horizon, shining towards +z; a 2 × 4 × 2
// box stands at the origin.
struct SunCase {
    const char* name;
    float pitch;
    float yaw;
    int litFloor;         // where nothing stands in the way
    Vector3 shaded, open; // on the floor: behind the box from the sun, and in front of it
};

class SunTest : public LightingTest {};

TEST_P(SunTest, TheBoxsShadowFallsAwayFromTheSunOnlyWhileShadowsAreOn) {
    static const SunCase cases[] = {
        {"High", 60, 0, static_cast<int>(255 * (0.2 + 0.5 * 0.866) + 0.5), {0, 0, 2.2f}, {0, 0, -2.2f}},
        {"LowFromTheEast", 30, -90, static_cast<int>(255 * (0.2 + 0.5 * 0.5) + 0.5), {-4.5f, 0, 0}, {4.5f, 0, 0}},
    };
    for (const SunCase& c : cases) {
        World::Reset();
        SetUp();
        Floor();
        Box({0, 2, 0}, {2, 4, 2}, Color::white);
        Light* sun = Sun({c.pitch, c.yaw, 0}, 0.5f);
        sun->shadows = LightShadows::Hard;
        auto shot = Shot();
        EXPECT_NEAR(At(*shot, c.open.x, c.open.z), c.litFloor, 1) << c.name << ": the floor follows the sun's height";
        EXPECT_NEAR(At(*shot, c.shaded.x, c.shaded.z), 51, 1) << c.name << ": in the box's shadow";
        EXPECT_NEAR(At(*shot, c.shaded.x * 3, c.shaded.z * 3), c.litFloor, 1) << c.name << ": past its shadow";
        sun->shadowStrength = 0.5f;
        EXPECT_NEAR(At(*Shot(), c.shaded.x, c.shaded.z), (51 + c.litFloor) / 2, 2) << c.name << ": half a shadow";
        sun->shadows = LightShadows::None;
        EXPECT_NEAR(At(*Shot(), c.shaded.x, c.shaded.z), c.litFloor, 1) << c.name << ": no shadow with shadows off";
    }
}

TEST_P(SunTest, AReceiverThatDoesNotTakeShadowsAndACasterThatCastsNone) {
    GameObject* floor = Floor();
    GameObject* box = Box({0, 2, 0}, {2, 4, 2}, Color::white);
    Light* sun = Sun({60, 0, 0}, 0.5f);
    sun->shadows = LightShadows::Soft;
    const int lit = static_cast<int>(255 * (0.2 + 0.5 * 0.866) + 0.5);
    EXPECT_NEAR(At(*Shot(), 0, 2.2f), 51, 1);
    box->GetComponent<Renderer>()->shadowCastingMode = ShadowCastingMode::Off;
    EXPECT_NEAR(At(*Shot(), 0, 2.2f), lit, 1);
    box->GetComponent<Renderer>()->shadowCastingMode = ShadowCastingMode::On;
    floor->GetComponent<Renderer>()->receiveShadows = false;
    EXPECT_NEAR(At(*Shot(), 0, 2.2f), lit, 1);
}

TEST_P(SunTest, TheShadowMapIsMadeAgainOnlyWhenWhatCastsItChanges) {
    Floor();
    GameObject* box = Box({0, 2, 0}, {2, 4, 2});
    // A copy of its own, to be reshaped below; an unchanged copy is the same shape.
    MeshFilter* filter = box->GetComponent<MeshFilter>();
    filter->SetSharedMesh(std::make_shared<Mesh>(*filter->sharedMesh()));
    Light* sun = Sun({60, 0, 0}, 0.5f);
    sun->shadows = LightShadows::Hard;
    const int lit = static_cast<int>(255 * (0.2 + 0.5 * 0.866) + 0.5);
    EXPECT_NEAR(At(*Shot(), 0, 2.2f), 51, 1);
    const int first = OffscreenRenderer::shadowMapsMade();
    EXPECT_EQ(first, 1);
    // Unchanged casters and light, or only the strength and the switch: the same map.
    EXPECT_NEAR(At(*Shot(), 0, 2.2f), 51, 1);
    sun->shadowStrength = 0.5f;
    Shot();
    sun->shadowStrength = 1.0f;
    sun->shadows = LightShadows::None;
    Shot();
    sun->shadows = LightShadows::Hard;
    EXPECT_NEAR(At(*Shot(), 0, 2.2f), 51, 1);
    EXPECT_EQ(OffscreenRenderer::shadowMapsMade(), first);

    // Each change makes a new map, and the shadow is where the change puts it.
    struct Change {
        const char* name;
        std::function<void()> apply;
        Vector3 shaded, open;
    };
    const Change changes[] = {
        {"the box moves",
         [&] {
             box->transform()->SetPosition({6, 2, 0});
         },
         {6, 0, 2.2f},
         {0, 0, 2.2f}},
        {"the sun turns",
         [&] {
             sun->transform()->SetEulerAngles({60, 180, 0});
         },
         {6, 0, -2.2f},
         {6, 0, 2.2f}},
        {"the box's mesh is halved in place",
         [&] {
             std::vector<Vector3> v = filter->sharedMesh()->vertices();
             for (Vector3& p : v) p.y = std::min(p.y, 0.0f); // 2 m high: a shadow to z = -2.15
             filter->sharedMesh()->SetVertices(v);
         },
         {6, 0, -1.5f},
         {6, 0, -2.6f}},
        {"another box stands in the sun",
         [&] {
             Box({-6, 2, 0}, {2, 4, 2});
         },
         {-6, 0, -2.2f},
         {-6, 0, 2.2f}},
    };
    for (const Change& c : changes) {
        const int before = OffscreenRenderer::shadowMapsMade();
        c.apply();
        auto shot = Shot();
        EXPECT_EQ(OffscreenRenderer::shadowMapsMade(), before + 1) << c.name;
        EXPECT_NEAR(At(*shot, c.shaded.x, c.shaded.z), 51, 1) << c.name << ": in the shadow";
        EXPECT_NEAR(At(*shot, c.open.x, c.open.z), lit, 1) << c.name << ": out of it";
    }
}

TEST_P(LightingTest, TheChosenSkysPictureIsTheSkyAroundTheCamera) {
    // A panorama: the lower half green, the upper half blue; tinted half red.
    auto picture = std::make_shared<Texture2D>(1, 2, TextureFormat::RGBA32, false);
    picture->filterMode = FilterMode::Point;
    picture->wrapMode = TextureWrapMode::Clamp;
    picture->SetPixel(0, 0, Color::green);
    picture->SetPixel(0, 1, Color::blue);
    picture->Apply(false);
    auto sky = std::make_shared<Material>(Shader::Find("Skybox/Panoramic"));
    sky->SetMainTexture(picture);
    sky->SetColor("_Tint", Color(0.5f, 1, 1, 1));
    auto other = std::make_shared<Material>(Shader::Find("Skybox/Panoramic"));
    other->SetColor("_Tint", Color::red);
    RenderSettings::SetSkybox(other);
    cam->clearFlags = CameraClearFlags::Skybox;
    cam->gameObject()->AddComponent<Skybox>()->material = sky;
    cam->transform()->SetEulerAngles({0, 0, 0}); // the horizon across the middle
    auto shot = Shot();
    EXPECT_EQ(shot->GetPixel32(80, 100), Color32(0, 0, 255, 255));
    EXPECT_EQ(shot->GetPixel32(10, 110), Color32(0, 0, 255, 255));
    EXPECT_EQ(shot->GetPixel32(80, 20), Color32(0, 255, 0, 255));
    cam->transform()->SetEulerAngles({-80, 0, 0}); // looking up
    EXPECT_EQ(Shot()->GetPixel32(80, 60), Color32(0, 0, 255, 255));
    // Without the camera's own, the scene's sky; a sky without a picture is its colour.
    cam->gameObject()->GetComponent<Skybox>()->SetEnabled(false);
    EXPECT_EQ(Shot()->GetPixel32(80, 60), Color32(255, 0, 0, 255));
}

VQ_FOR_BOTH_BACKENDS(LightingTest);
VQ_FOR_BOTH_BACKENDS(SunTest);

} // namespace
