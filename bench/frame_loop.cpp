// links: engine_core
// Frame cost: many behaviours updated per frame, and world transforms down a deep hierarchy.
#include <benchmark/benchmark.h>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

// Times two engine costs in isolation: running a frame over many behaviours whose update is almost
// free, so that dispatch dominates, and reading a world position at the bottom of a parent chain
// after its top has moved. Each benchmark builds its objects in a reset world and resets it again
// afterwards.
class Spinner : public engine::Behaviour {
public:
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

void BM_UpdateBehaviours(benchmark::State& state) {
    engine::World::Reset();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine::GameObject::Create("b")->AddComponent<Spinner>();
    // One untimed frame of zero length comes first, so any first-frame work stays out of the
    // measurement.
    engine::Application::RunFrame(0.0f);
    for (auto _ : state) engine::Application::RunFrame(0.016f);
    state.SetItemsProcessed(state.iterations() * count);
    engine::World::Reset();
}
BENCHMARK(BM_UpdateBehaviours)->Arg(10000);

void BM_DeepHierarchyWorldPosition(benchmark::State& state) {
    engine::World::Reset();
    const int depth = static_cast<int>(state.range(0));
    engine::Transform* parent = nullptr;
    engine::Transform* root = nullptr;
    for (int i = 0; i < depth; ++i) {
        auto* go = engine::GameObject::Create("n");
        go->transform()->SetLocalPosition(engine::Vector3(0, 1, 0));
        go->transform()->SetLocalEulerAngles(engine::Vector3(0, 10, 0));
        if (parent) go->transform()->SetParent(parent, false);
        // The first node is kept as root, while parent moves on and ends at the deepest node, the
        // one read below.
        if (!root) root = go->transform();
        parent = go->transform();
    }
    float x = 0;
    for (auto _ : state) {
        x += 0.001f;
        root->SetLocalPosition(engine::Vector3(x, 0, 0)); // the whole chain is stale
        benchmark::DoNotOptimize(parent->position());
    }
    engine::World::Reset();
}
BENCHMARK(BM_DeepHierarchyWorldPosition)->Arg(10);

} // namespace
