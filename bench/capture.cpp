// links: engine_core engine_render
// A printout: a 3840 × 2160 capture of a jobsite of 40 boxes on a floor, with
// the plain picture (no shadows, plain sky, no anti-aliasing) beside the
// sun's shadows, a sky picture and anti-aliasing. And a window's frame of the
// same jobsite with shadows: the scene standing still (its shadow map kept)
// beside a box moving every frame (the map made again each time, as every
// frame once did).
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"

namespace {

using namespace engine;

std::shared_ptr<Material> Paint(const Color& color, std::shared_ptr<Texture2D> texture = nullptr) {
    auto m = std::make_shared<Material>(Shader::Find("Standard"));
    m->SetColor(color);
    if (texture) m->SetMainTexture(std::move(texture));
    return m;
}

Camera* Jobsite(bool shadows, bool skyPicture) {
    World::Reset();
    auto checker = std::make_shared<Texture2D>(64, 64, TextureFormat::RGBA32, false);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) checker->SetPixel(x, y, ((x / 8 + y / 8) % 2) ? Color::white : Color::grey);
    checker->Apply(false);
    GameObject* floor = CreatePrimitive(PrimitiveType::Plane);
    floor->transform()->SetLocalScale({10, 1, 10});
    floor->GetComponent<Renderer>()->SetSharedMaterial(Paint(Color::white, checker));
    for (int i = 0; i < 40; ++i) {
        GameObject* box = CreatePrimitive(PrimitiveType::Cube);
        box->transform()->SetPosition({static_cast<float>(i % 8) * 8 - 28, 2, static_cast<float>(i / 8) * 8 - 16});
        box->transform()->SetLocalScale({3, 4, 3});
        box->GetComponent<Renderer>()->SetSharedMaterial(Paint(Color(0.8f, 0.3f + 0.01f * i, 0.2f, 1), checker));
    }
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -30, 0});
    Light* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 0.8f;
    light->shadows = shadows ? LightShadows::Hard : LightShadows::None;
    GameObject* eye = GameObject::Create("Camera");
    eye->transform()->SetPosition({0, 20, -40});
    eye->transform()->LookAt(Vector3::zero);
    Camera* camera = eye->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::Skybox;
    auto sky = std::make_shared<Material>(Shader::Find("Skybox/Panoramic"));
    if (skyPicture) {
        auto picture = std::make_shared<Texture2D>(256, 128, TextureFormat::RGBA32, false);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 256; ++x) picture->SetPixel(x, y, Color(0.4f, 0.6f, 0.6f + y / 400.0f, 1));
        picture->Apply(false);
        sky->SetMainTexture(picture);
    }
    RenderSettings::SetSkybox(sky);
    return camera;
}

// Arguments: anti-aliasing count, shadows, sky picture.
void BM_Capture4K(benchmark::State& state) {
    Camera* camera = Jobsite(state.range(1) != 0, state.range(2) != 0);
    const int samples = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(OffscreenRenderer::Capture(*camera, 3840, 2160, samples));
    state.SetLabel(OffscreenRenderer::backend() == OffscreenRenderer::Backend::OpenGL ? "OpenGL" : "software");
    World::Reset();
}
BENCHMARK(BM_Capture4K)
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({1, 1, 1})
    ->Args({4, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Argument: a box moves before every frame (1) or nothing does (0).
void BM_ShadowedFrame(benchmark::State& state) {
    Camera* camera = Jobsite(true, true);
    Transform* moving = nullptr;
    for (Renderer* r : FindObjectsOfType<Renderer>())
        if (r->GetComponent<MeshFilter>()->sharedMesh()->name == "Cube") moving = r->transform();
    const bool moves = state.range(0) != 0;
    float x = moving->position().x;
    for (auto _ : state) {
        if (moves) moving->SetPosition({x += 0.01f, 2, moving->position().z});
        benchmark::DoNotOptimize(OffscreenRenderer::Capture(*camera, 1920, 1080));
    }
    state.counters["maps"] = OffscreenRenderer::shadowMapsMade();
    state.SetLabel(OffscreenRenderer::backend() == OffscreenRenderer::Backend::OpenGL ? "OpenGL" : "software");
    World::Reset();
}
BENCHMARK(BM_ShadowedFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
