// links: engine_physics
// Physics speed: one fixed step of 1,000 bodies, and 100,000 ray casts
// against a scene of 1,000 colliders.
#include "engine/physics/Physics.h"

#include <benchmark/benchmark.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

void Floor() {
    auto* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
}

// 1,000 bodies, boxes and balls in a 10 x 10 x 10 lattice above the floor.
void BM_Step1000Bodies(benchmark::State& state) {
    World::Reset();
    Floor();
    for (int i = 0; i < 1000; ++i) {
        auto* go = GameObject::Create("Body");
        go->transform()->SetPosition({(i % 10) * 1.5f - 7.5f, 1.0f + (i / 100) * 1.5f, ((i / 10) % 10) * 1.5f - 7.5f});
        if (i % 2)
            go->AddComponent<BoxCollider>();
        else
            go->AddComponent<SphereCollider>();
        go->AddComponent<Rigidbody>();
    }
    Application::RunFrame(0.02f);
    for (auto _ : state) Application::RunFrame(0.02f); // one fixed step each
    state.SetLabel("one frame with one fixed step");
    World::Reset();
}
BENCHMARK(BM_Step1000Bodies)->Unit(benchmark::kMillisecond);

// 1,000 static boxes and balls scattered in a 100 m cube; rays from random
// points in random directions, 50 m long, with and without a layer mask.
void BM_Raycast100k(benchmark::State& state) {
    World::Reset();
    Random::InitState(7);
    for (int i = 0; i < 1000; ++i) {
        auto* go = GameObject::Create("Static");
        go->transform()->SetPosition(
            {Random::Range(-50.0f, 50.0f), Random::Range(-50.0f, 50.0f), Random::Range(-50.0f, 50.0f)});
        if (i % 2)
            go->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
        else
            go->AddComponent<SphereCollider>()->SetRadius(1);
        go->SetLayer(i % 3 == 0 ? 9 : 0);
    }
    std::vector<Ray> rays;
    for (int i = 0; i < 100000; ++i)
        rays.emplace_back(
            Vector3(Random::Range(-50.0f, 50.0f), Random::Range(-50.0f, 50.0f), Random::Range(-50.0f, 50.0f)),
            Random::onUnitSphere());
    const int mask = state.range(0) ? (1 << 9) : Physics::kDefaultRaycastLayers;
    Physics::SyncTransforms();
    int hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        for (const Ray& r : rays) hits += Physics::Raycast(r, hit, 50.0f, mask) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["rays/s"] = benchmark::Counter(100000.0 * state.iterations(), benchmark::Counter::kIsRate);
    state.SetLabel(state.range(0) ? "layer 9 only" : "default layers");
    World::Reset();
}
BENCHMARK(BM_Raycast100k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
