// A small scene of coloured boxes drawn through the OpenGL backend, pixels
// checked at known places, and the same scene through the software
// rasteriser agreeing at those places.
#include "engine/render/GLRenderer.h"

#include <cstdlib>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"
#include "engine/render/TextMesh.h"
#include "support/WorldTest.h"

using namespace engine;
using Backend = OffscreenRenderer::Backend;

namespace {

// An orthographic 160 × 120 camera at the origin looking along +z, 20 m
// high: one metre is 6 px at any depth, so (x, y) metres is pixel
// (80 + 6x, 60 + 6y).
class GLSceneTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        cam = GameObject::Create("Cam")->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 10.0f;
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color(0.2f, 0.4f, 0.6f, 1.0f);
    }
    GameObject* Box(const Vector3& at, const Vector3& size, const Color& color, const char* shader = "Unlit/Color",
                    PrimitiveType type = PrimitiveType::Cube) {
        GameObject* box = CreatePrimitive(type);
        box->transform()->SetPosition(at);
        box->transform()->SetLocalScale(size);
        auto m = std::make_shared<Material>(Shader::Find(shader));
        m->SetColor(color);
        box->GetComponent<Renderer>()->SetSharedMaterial(m);
        return box;
    }
    // Every kind of drawing the renderer knows, apart from each other.
    void BuildScene() {
        // Depth order against creation order: the near yellow box comes
        // first, the far green one last, the red one between them in depth.
        Box({-9, 4, 8}, {2, 2, 1}, Color::yellow);
        Box({-8, 5, 10}, {4, 4, 1}, Color::red);
        Box({-8, 5, 14}, {6, 6, 1}, Color::green);
        // Two half-transparent boxes over an opaque blue one, made before it:
        // white (farther from the eye) blends first, then red.
        Box({8, 5, 10}, {2, 2, 1}, Color(1, 1, 1, 0.5f), "VOSK/LitAlpha");
        Box({9, 5, 8}, {2, 2, 1}, Color(1, 0, 0, 0.5f), "VOSK/LitAlpha");
        Box({8, 5, 12}, {6, 6, 1}, Color::blue);
        // A textured quad: 2 × 2 texels, one per quadrant.
        auto tex = std::make_shared<Texture2D>(2, 2, TextureFormat::RGBA32, false);
        tex->filterMode = FilterMode::Point;
        tex->SetPixel(0, 0, Color::red);
        tex->SetPixel(1, 0, Color::green);
        tex->SetPixel(0, 1, Color::blue);
        tex->SetPixel(1, 1, Color::white);
        GameObject* quad = Box({-8, -5, 10}, {6, 6, 1}, Color::white, "Unlit/Texture", PrimitiveType::Quad);
        quad->GetComponent<Renderer>()->sharedMaterial()->SetMainTexture(tex);
        // A 1 m (6 px) wide magenta line at y = -8 m.
        auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
        line->SetPositions({{2, -8, 10}, {12, -8, 10}});
        line->SetWidth(1.0f, 1.0f);
        line->startColor = line->endColor = Color::magenta;
        // White text, 2 m per line, centred on (8, -3) m.
        GameObject* label = GameObject::Create("Label");
        auto* text = label->AddComponent<TextMesh>();
        text->text = "HI";
        text->characterSize = 20.0f;
        text->anchor = TextAnchor::MiddleCenter;
        label->transform()->SetPosition({8, -3, 10});
    }
    std::shared_ptr<Texture2D> ShotWith(Backend backend) {
        EXPECT_TRUE(OffscreenRenderer::UseBackend(backend)) << detail::GLRenderer::failure();
        EXPECT_EQ(OffscreenRenderer::backend(), backend);
        return OffscreenRenderer::Capture(*cam, 160, 120);
    }
    static int LitPixels(const Texture2D& shot, int x0, int y0, int x1, int y1) {
        int lit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Color32 c = shot.GetPixel32(x, y);
                lit += c.r > 200 && c.g > 200 && c.b > 200 ? 1 : 0;
            }
        return lit;
    }
    Camera* cam = nullptr;
};

struct Spot {
    const char* what;
    int x, y;
    Color32 expected;
};

const Spot kSpots[] = {
    {"background", 5, 5, {51, 102, 153, 255}},
    {"background between the boxes", 80, 60, {51, 102, 153, 255}},
    {"near yellow box over the red one", 26, 84, {255, 255, 0, 255}},
    {"red box", 38, 96, {255, 0, 0, 255}},
    {"far green box around the red one", 16, 106, {0, 255, 0, 255}},
    {"opaque blue box", 144, 106, {0, 0, 255, 255}},
    {"white glass over blue", 125, 90, {128, 128, 255, 255}},
    {"red glass over white glass over blue", 131, 90, {191, 64, 128, 255}},
    {"red glass over blue", 137, 90, {128, 0, 128, 255}},
    {"texture bottom left", 20, 18, {255, 0, 0, 255}},
    {"texture bottom right", 44, 18, {0, 255, 0, 255}},
    {"texture top left", 20, 42, {0, 0, 255, 255}},
    {"texture top right", 44, 42, {255, 255, 255, 255}},
    {"line", 120, 12, {255, 0, 255, 255}},
    {"below the line", 120, 6, {51, 102, 153, 255}},
};

void ExpectNear(const Color32& got, const Color32& want, const std::string& where) {
    // Blending rounds once per layer.
    EXPECT_NEAR(got.r, want.r, 1) << where << ": " << got.ToString();
    EXPECT_NEAR(got.g, want.g, 1) << where << ": " << got.ToString();
    EXPECT_NEAR(got.b, want.b, 1) << where << ": " << got.ToString();
    EXPECT_NEAR(got.a, want.a, 1) << where << ": " << got.ToString();
}

TEST_F(GLSceneTest, BoxesThroughOpenGLAtKnownPlaces) {
    BuildScene();
    auto shot = ShotWith(Backend::OpenGL);
    ASSERT_NE(shot, nullptr);
    for (const Spot& s : kSpots) ExpectNear(shot->GetPixel32(s.x, s.y), s.expected, s.what);
    // The text's glyphs light pixels around (128, 42) and nowhere past it.
    EXPECT_GT(LitPixels(*shot, 112, 34, 144, 50), 20);
    EXPECT_EQ(LitPixels(*shot, 100, 20, 160, 30), 0);
}

TEST_F(GLSceneTest, SoftwareRasteriserAgreesWithOpenGL) {
    BuildScene();
    auto gl = ShotWith(Backend::OpenGL);
    auto sw = ShotWith(Backend::Software);
    ASSERT_NE(gl, nullptr);
    ASSERT_NE(sw, nullptr);
    for (const Spot& s : kSpots) {
        ExpectNear(sw->GetPixel32(s.x, s.y), s.expected, std::string("software: ") + s.what);
        ExpectNear(sw->GetPixel32(s.x, s.y), gl->GetPixel32(s.x, s.y), std::string("agree: ") + s.what);
    }
    EXPECT_GT(LitPixels(*sw, 112, 34, 144, 50), 20);
    // Away from edges the pictures match: only a thin seam of pixels may differ.
    int differ = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            Color32 a = gl->GetPixel32(x, y), b = sw->GetPixel32(x, y);
            if (std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2) ++differ;
        }
    EXPECT_LT(differ, 160 * 120 / 50);
}

class GLBackendTest : public GLSceneTest, public ::testing::WithParamInterface<Backend> {
protected:
    void SetUp() override {
        GLSceneTest::SetUp();
        ASSERT_TRUE(OffscreenRenderer::UseBackend(GetParam())) << detail::GLRenderer::failure();
    }
};

// A second camera with a viewport and a depth-only clear draws over the
// first camera's picture in the same target, each frame.
TEST_P(GLBackendTest, CamerasShareATargetWithDepthClearAndViewport) {
    auto target = std::make_shared<RenderTexture>(160, 120);
    cam->targetTexture = target;
    Camera* overlay = GameObject::Create("Overlay")->AddComponent<Camera>();
    overlay->orthographic = true;
    overlay->orthographicSize = 10.0f;
    overlay->depth = 1.0f;
    overlay->clearFlags = CameraClearFlags::Depth;
    overlay->rect = Rect(0.5f, 0.0f, 0.5f, 1.0f); // right half: px 80..160
    overlay->targetTexture = target;
    overlay->cullingMask = 1 << 8;
    overlay->transform()->SetPosition({20, 0, 0});

    // The overlay sees 6 px per metre too, x = 20 m at px 120.
    Box({0, 0, 10}, {20, 4, 1}, Color::red);                // main camera: px 20..140, py 48..72
    Box({20, 0, 40}, {2, 2, 1}, Color::green)->SetLayer(8); // far behind the red, but depth was cleared
    Application::RunFrame(0.02f);

    EXPECT_EQ(target->GetPixel32(40, 60), Color32(255, 0, 0, 255));  // left half: main camera only
    EXPECT_EQ(target->GetPixel32(120, 60), Color32(0, 255, 0, 255)); // overlay's centre
    EXPECT_EQ(target->GetPixel32(100, 60), Color32(255, 0, 0, 255)); // kept under the overlay
    EXPECT_EQ(target->GetPixel32(100, 90), Color32(51, 102, 153, 255));
    EXPECT_EQ(target->GetPixel32(20, 100), Color32(51, 102, 153, 255));
}

// Lit materials: a directional light at 60° to the face gives half its
// colour plus the ambient light; vertex colours multiply the material's.
TEST_P(GLBackendTest, LightingAndMirroredCulling) {
    GameObject* sun = GameObject::Create("Sun");
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    sun->transform()->SetRotation(Quaternion::Euler(0, 60, 0));     // forward (sin 60°, 0, cos 60°)
    RenderSettings::SetAmbientLight(Color(0.2f, 0.2f, 0.2f, 1.0f)); // reset with the world
    Box({-5, 0, 10}, {4, 4, 1}, Color(0.8f, 0.8f, 0.8f, 1.0f), "Standard");
    // Mirrored in x: front faces swap winding, the box still shows its front.
    Box({5, 0, 10}, {-4, 4, 1}, Color::white);
    auto shot = OffscreenRenderer::Capture(*cam, 160, 120);
    ASSERT_NE(shot, nullptr);
    // 0.8 × (0.2 + 0.5) = 0.56
    ExpectNear(shot->GetPixel32(50, 60), Color32(143, 143, 143, 255), "lit box");
    EXPECT_EQ(shot->GetPixel32(110, 60), Color32(255, 255, 255, 255));
}

INSTANTIATE_TEST_SUITE_P(Backends, GLBackendTest, ::testing::Values(Backend::Software, Backend::OpenGL),
                         [](const auto& info) { return info.param == Backend::OpenGL ? "OpenGL" : "Software"; });

TEST(GLBackendChoice, OpenGLStartsAndAWorldResetReturnsToIt) {
    World::Reset();
    ASSERT_NE(detail::GLRenderer::Shared(), nullptr) << detail::GLRenderer::failure();
    EXPECT_EQ(OffscreenRenderer::backend(), Backend::OpenGL);
    EXPECT_TRUE(OffscreenRenderer::UseBackend(Backend::Software));
    EXPECT_EQ(OffscreenRenderer::backend(), Backend::Software);
    World::Reset();
    EXPECT_EQ(OffscreenRenderer::backend(), Backend::OpenGL);
    World::Reset();
}

} // namespace
