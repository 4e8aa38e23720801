// links: core
// Keyword calls through the command entry object, by name as the host page
// makes them: 100,000 SetViewMode / EditSettings calls, each one undo step
// (the undo list keeps the newest 1,000, dropping the oldest as it goes).
// Reports calls per second and the undo list's memory per kept step.
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <string>

#include "core/MainScene.h"
#include "core/commands/CommLineIn.h"
#include "core/commands/Commander.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

// The replacement pair below is matched; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long long> liveBytes{0};
} // namespace

// Live heap bytes, to see what the undo list keeps.
void* operator new(std::size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    liveBytes += static_cast<long long>(malloc_usable_size(p));
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    liveBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

constexpr int kCalls = 100000;

void BM_KeywordCalls(benchmark::State& state) {
    const std::string modes[] = {R"({"ViewMode":0})", R"({"ViewMode":1})", R"({"ViewMode":4})"};
    const std::string settings[] = {R"({"Units":1})", R"({"Units":0,"FontSize":3.5})"};
    double bytesPerStep = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::World::Reset();
        MainScene::BuildManagers(*engine::SceneManager::GetActiveScene());
        engine::Application::RunFrame(0.02f);
        engine::GameObject* entry = engine::GameObject::Find(MainScene::kCommandEntryObject);
        Commander* commander = Commander::Instance();
        long long before = liveBytes.load();
        state.ResumeTiming();

        bool everyCallStepped = true;
        const AbstractCommand* last = nullptr;
        for (int i = 0; i < kCalls; ++i) {
            if (i % 2 == 0)
                entry->SendMessage("SetViewMode", engine::Value(modes[(i / 2) % 3]));
            else
                entry->SendMessage("EditSettings", engine::Value(settings[(i / 2) % 2]));
            const auto executed = commander->ExecutedCommands();
            const AbstractCommand* newest = executed.empty() ? nullptr : executed.back().get();
            everyCallStepped = everyCallStepped && newest && newest != last;
            last = newest;
        }

        state.PauseTiming();
        // The undo list keeps the newest maxUndoSteps of them.
        const size_t steps = commander->ExecutedCommands().size();
        const size_t kept = std::min<size_t>(kCalls, static_cast<size_t>(commander->maxUndoSteps));
        if (!everyCallStepped || steps != kept) state.SkipWithError("a keyword call made no undo step");
        bytesPerStep = static_cast<double>(liveBytes.load() - before) / static_cast<double>(steps);
        engine::World::Reset();
        state.ResumeTiming();
    }
    state.counters["calls/s"] = benchmark::Counter(
        static_cast<double>(kCalls) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["undo bytes/step"] = bytesPerStep;
}
BENCHMARK(BM_KeywordCalls)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
