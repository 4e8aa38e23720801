#include "engine/render/OffscreenRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/support/BackendTest.h"

using namespace engine;

namespace {

// A 160 × 120 camera at the origin looking along +z with a 90° view: at
// 10 m the view is 20 m high, so one metre is 6 px. Each case runs through
// both backends; OpenGL must start (CI installs EGL and Mesa).
using RenderTest = vqtest::BackendTest;

TEST_P(RenderTest, ColouredBoxesAppearWhereTheyStand) {
    Box({-5, 0, 10}, {4, 4, 1}, Color::red);   // x -7..-3 → px 38..62
    Box({5, 0, 10}, {4, 4, 1}, Color::green);  // px 98..122
    Box({0, 5, 10}, {2, 2, 1}, Color::blue);   // y 4..6 → py 84..96
    Box({-5, 0, 8}, {1, 1, 1}, Color::yellow); // in front of the red box, 7.5 m away
    auto shot = Shot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->GetPixel32(58, 60), Color32(255, 0, 0, 255));
    EXPECT_EQ(shot->GetPixel32(110, 60), Color32(0, 255, 0, 255));
    EXPECT_EQ(shot->GetPixel32(80, 90), Color32(0, 0, 255, 255));
    EXPECT_EQ(shot->GetPixel32(80, 60), Color32(0, 0, 0, 255)); // background
    EXPECT_EQ(shot->GetPixel32(5, 5), Color32(0, 0, 0, 255));
    // The yellow box, nearer, hides the red one around px 40.
    EXPECT_EQ(shot->GetPixel32(40, 60), Color32(255, 255, 0, 255));
    // And PNG bytes come out.
    auto png = shot->EncodeToPNG();
    ASSERT_TRUE(png.has_value());
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(*png));
    EXPECT_EQ(back.GetPixel32(110, 60), Color32(0, 255, 0, 255));
}

TEST_P(RenderTest, TransparencyTexturesAndCulling) {
    Box({0, 0, 12}, {8, 8, 1}, Color::blue);
    Box({0, 0, 10}, {4, 4, 1}, Color(1, 0, 0, 0.5f), "VOSK/LitAlpha");
    GameObject* hidden = Box({-8, 6, 10}, {2, 2, 1}, Color::white);
    hidden->SetLayer(9);
    cam->cullingMask = ~(1 << 9);
    auto tex = std::make_shared<Texture2D>(2, 1, TextureFormat::RGB24);
    tex->filterMode = FilterMode::Point;
    tex->SetPixel(0, 0, Color::green);
    tex->SetPixel(1, 0, Color::white);
    GameObject* textured = Box({6, -5, 10}, {4, 2, 1}, Color::white, "Unlit/Texture");
    textured->GetComponent<Renderer>()->sharedMaterial()->SetMainTexture(tex);
    auto shot = Shot();
    Color32 mixed = shot->GetPixel32(80, 60);
    EXPECT_NEAR(mixed.r, 128, 2);
    EXPECT_NEAR(mixed.b, 127, 2);
    EXPECT_EQ(shot->GetPixel32(80, 76), Color32(0, 0, 255, 255)); // blue outside the glass
    EXPECT_EQ(shot->GetPixel32(32, 96), Color32(0, 0, 0, 255));   // culled layer
    // The front face (-z) maps u from left to right: green half on the left.
    EXPECT_EQ(shot->GetPixel32(108, 30), Color32(0, 255, 0, 255));
    EXPECT_EQ(shot->GetPixel32(124, 30), Color32(255, 255, 255, 255));
    // Disabled renderers draw nothing.
    textured->GetComponent<Renderer>()->SetEnabled(false);
    EXPECT_EQ(Shot()->GetPixel32(108, 30), Color32(0, 0, 0, 255));
}

TEST_P(RenderTest, AntiAliasingSoftensEdgesAndKeepsTheRest) {
    GameObject* box = Box({0, 0, 10}, {8, 8, 1}, Color::white, "Unlit/Color");
    box->transform()->SetEulerAngles({0, 0, 20}); // slanted edges
    auto steps = [](const Texture2D& shot) {
        int between = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (int r = shot.GetPixel32(x, y).r; r > 20 && r < 235) ++between;
        return between;
    };
    auto plain = OffscreenRenderer::Capture(*cam, 160, 120);
    EXPECT_EQ(steps(*plain), 0);
    for (int samples : {2, 4, 8}) {
        auto smooth = OffscreenRenderer::Capture(*cam, 160, 120, samples);
        ASSERT_EQ(smooth->width(), 160);
        EXPECT_GT(steps(*smooth), 60) << samples << " samples: the edges have in-between pixels";
        EXPECT_EQ(smooth->GetPixel32(80, 60), Color32(255, 255, 255, 255)) << samples;
        EXPECT_EQ(smooth->GetPixel32(5, 5), Color32(0, 0, 0, 255)) << samples;
    }
}

class LineDrawer : public Behaviour {
    VQ_TYPE(LineDrawer, Behaviour)

public:
    void OnPostRender() override {
        ++calls;
        auto m = std::make_shared<Material>(Shader::Find("Lines/Colored Blended"));
        m->SetPass(0);
        GL::Begin(GL::LINES);
        GL::Color(Color::cyan);
        GL::Vertex3(-10, -3, 10);
        GL::Vertex3(10, -3, 10);
        GL::End();
    }
    int calls = 0;
};
VQ_DEFINE_TYPE(LineDrawer)

TEST_P(RenderTest, LinesImmediateLinesAndText) {
    GameObject* lineGo = GameObject::Create("Line");
    auto* line = lineGo->AddComponent<LineRenderer>();
    line->SetPositions({{0, -10, 10}, {0, 10, 10}});
    line->SetWidth(0.5f, 0.5f); // 3 px wide
    line->startColor = line->endColor = Color::magenta;
    auto* drawer = cam->gameObject()->AddComponent<LineDrawer>();

    GameObject* label = GameObject::Create("Label");
    auto* text = label->AddComponent<TextMesh>();
    ASSERT_NE(label->GetComponent<MeshRenderer>(), nullptr); // required by the text
    text->text = "<b>WWW</b>";
    text->characterSize = 30.0f; // 3 m per line
    text->anchor = TextAnchor::MiddleCenter;
    text->color = Color::white;
    label->transform()->SetPosition({0, 6, 10});

    auto shot = Shot();
    EXPECT_EQ(drawer->calls, 1);
    EXPECT_EQ(shot->GetPixel32(80, 20), Color32(255, 0, 255, 255)); // the line renderer
    // The 1 px GL line at y = -3 m runs along the border of rows 41 and 42; a
    // backend may light either row.
    const Color32 cyan(0, 255, 255, 255);
    EXPECT_TRUE(shot->GetPixel32(40, 41) == cyan || shot->GetPixel32(40, 42) == cyan)
        << shot->GetPixel32(40, 41).ToString() << " " << shot->GetPixel32(40, 42).ToString();
    EXPECT_EQ(shot->GetPixel32(40, 45), Color32(0, 0, 0, 255));
    ASSERT_EQ(GL::lines().size(), 1u);
    // Some text pixels are lit around its centre (80, 96); none far from it.
    int lit = 0;
    for (int y = 88; y < 105; ++y)
        for (int x = 60; x < 100; ++x) lit += shot->GetPixel32(x, y).g > 128 ? 1 : 0;
    EXPECT_GT(lit, 30);
    EXPECT_EQ(text->PlainText(), "WWW");
    label->GetComponent<MeshRenderer>()->SetEnabled(false);
    auto again = Shot();
    int litAfter = 0;
    for (int y = 88; y < 105; ++y)
        for (int x = 60; x < 79; ++x) litAfter += again->GetPixel32(x, y).g > 128 ? 1 : 0;
    EXPECT_EQ(litAfter, 0);
}

TEST_P(RenderTest, TargetTexturesRenderEachFrameAndAfterRenderRuns) {
    auto* drawer = cam->gameObject()->AddComponent<LineDrawer>();
    Application::RunFrame(0.02f);
    EXPECT_EQ(drawer->calls, 1); // the screen camera: callbacks only
    cam->targetTexture = std::make_shared<RenderTexture>(32, 24);
    Box({0, 0, 10}, {4, 4, 1}, Color::red);
    Application::RunFrame(0.02f);
    EXPECT_EQ(drawer->calls, 2);
    EXPECT_EQ(cam->targetTexture->GetPixel32(16, 12), Color32(255, 0, 0, 255));
    RenderTexture::SetActive(cam->targetTexture.get());
    Texture2D read(32, 24, TextureFormat::RGB24, false);
    ASSERT_TRUE(read.ReadPixels(Rect(0, 0, 32, 24), 0, 0));
    EXPECT_EQ(read.GetPixel32(16, 12), Color32(255, 0, 0, 255));
    RenderTexture::SetActive(nullptr);
    EXPECT_FALSE(read.ReadPixels(Rect(0, 0, 32, 24), 0, 0));
}

VQ_FOR_BOTH_BACKENDS(RenderTest);

TEST(TextureTest, DecodeEncodeAndReadability) {
    Texture2D t(4, 4, TextureFormat::RGB24, false);
    EXPECT_FALSE(t.HasTransparentPixels());
    t.SetPixel(1, 2, Color(0, 0, 1, 0.2f));
    EXPECT_EQ(t.GetPixel32(1, 2), Color32(0, 0, 255, 255)); // RGB keeps no alpha
    Texture2D bad(1, 1);
    // A header that declares a picture far too large is refused before decoding.
    std::vector<std::uint8_t> huge = {0x89, 'P',  'N',  'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,
                                      0,    0x27, 0x10, 0,   0,    0x27, 0x10, 8,    6, 0, 0, 0,  0,   0,   0,   0};
    {
        LogCapture log;
        EXPECT_FALSE(bad.LoadImage(huge));
        EXPECT_TRUE(log.Contains(LogType::Error, "larger than 8192 x 8192"));
    }
    EXPECT_FALSE(bad.LoadImage({1, 2, 3, 4}));
    EXPECT_EQ(bad.width(), 1);
    t.Apply(false, true);
    EXPECT_FALSE(t.isReadable());
    EXPECT_FALSE(t.EncodeToPNG().has_value());
}

} // namespace
