// links: avatar tracking
// Whole avatar frames: N avatars on one floor, each tracked by a scripted
// headset (head and both hands on their own smooth paths), against bare
// propagation of the same rigs (every bone turned, every world pose read).
// The frame solves torso, head, legs, arms, hands and fingers; the hands
// carry their rigid bodies and generated colliders. The procedural animators
// are installed as in the application; the untracked run leaves every target
// to them, as remote avatars are.
#include <atomic>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "avatar/dev/ScriptedTracker.h"
#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "engine/anim/TestAvatar.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "tracking/animators/AnimatorFactories.h"

// Counting replaces the global operator new; the pairing is ours.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long long> allocations{0};
} // namespace

void* operator new(std::size_t size) {
    ++allocations;
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using engine::Quaternion;
using engine::Vector3;
using Kardel::Dev::ScriptedTracker;
using Kardel::Humanoid::HumanoidControl;

constexpr float kFrame = 1.0f / 60;

std::vector<HumanoidControl*> Crowd(int count, bool tracked = true) {
    engine::World::Reset();
    Kardel::Humanoid::AnimatorFactories::Install();
    engine::Time::SetFixedDeltaTime(kFrame);
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    auto* floor = engine::GameObject::Create("Floor");
    floor->transform()->SetPosition({side * 0.75f, -0.5f, side * 0.75f});
    floor->AddComponent<engine::BoxCollider>()->SetSize({side * 1.5f + 4, 1, side * 1.5f + 4});
    std::vector<HumanoidControl*> crowd;
    for (int i = 0; i < count; ++i) {
        auto* root = engine::GameObject::Create("Avatar");
        root->transform()->SetPosition({(i % side) * 1.5f, 0, (i / side) * 1.5f});
        auto* model = engine::GameObject::Create("Model");
        model->transform()->SetParent(root->transform(), false);
        engine::BuildTestAvatar(*model);
        auto* h = root->AddComponent<HumanoidControl>();
        if (!tracked) {
            crowd.push_back(h);
            continue;
        }
        auto tracker = std::make_shared<ScriptedTracker>();
        float phase = 0.37f * i;
        tracker->Add(&h->headTarget->head, [phase](float t) {
            float s = std::sin(t + phase);
            return ScriptedTracker::Pose{{0.05f * s, 1.6f + 0.05f * std::sin(0.7f * t + phase), 0.05f * s},
                                         Quaternion::Euler(10 * s, 20 * s, 0)};
        });
        for (float sideSign : {-1.0f, 1.0f}) {
            auto& hand = sideSign < 0 ? h->leftHandTarget->hand : h->rightHandTarget->hand;
            tracker->Add(&hand, [phase, sideSign](float t) {
                float s = std::sin(1.3f * t + phase);
                return ScriptedTracker::Pose{{sideSign * (0.3f + 0.05f * s), 1.1f + 0.1f * s, 0.3f},
                                             Quaternion::Euler(0, 0, sideSign * 20 * s)};
            });
        }
        h->SetEngineTracker(tracker);
        crowd.push_back(h);
    }
    return crowd;
}

void Report(benchmark::State& state, int count, long long allocationsInLoop) {
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["avatars/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
    state.counters["allocs/frame"] =
        static_cast<double>(allocationsInLoop) / static_cast<double>(std::max<long long>(1, state.iterations()));
}

void AvatarFrames(benchmark::State& state, bool tracked) {
    const int count = static_cast<int>(state.range(0));
    auto crowd = Crowd(count, tracked);
    // Settle: feet find the floor, every buffer reaches its size.
    for (int i = 0; i < 30; ++i) engine::Application::RunFrame(kFrame);
    // The avatars' own steps on their own, so the engine's frame loop does not count.
    long long solverBefore = allocations.load();
    for (int frame = 0; frame < 10; ++frame)
        for (HumanoidControl* h : crowd) {
            h->Update();
            h->FixedUpdate();
            h->LateUpdate();
        }
    double solverAllocations = static_cast<double>(allocations.load() - solverBefore) / 10.0;
    long long before = allocations.load();
    for (auto _ : state) engine::Application::RunFrame(kFrame);
    Report(state, count, allocations.load() - before);
    state.counters["avatar allocs/frame"] = solverAllocations;
    engine::World::Reset();
}

void BM_AvatarFrame(benchmark::State& state) { AvatarFrames(state, true); }
BENCHMARK(BM_AvatarFrame)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

// No trackers: every animator and predictor works.
void BM_UntrackedAvatarFrame(benchmark::State& state) { AvatarFrames(state, false); }
BENCHMARK(BM_UntrackedAvatarFrame)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_BarePropagation(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto crowd = Crowd(count);
    engine::Application::RunFrame(kFrame);
    // Every bone of both rigs of every avatar.
    std::vector<engine::Transform*> bones;
    for (HumanoidControl* h : crowd)
        for (engine::Animator* rig : {h->targetsRig.get(), h->avatarRig.get()})
            for (int b = 0; b < engine::kHumanBoneCount; ++b)
                if (engine::Transform* t = rig->GetBoneTransform(static_cast<engine::HumanBodyBones>(b)))
                    bones.push_back(t);
    long long before = allocations.load();
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.5f;
        Quaternion q = Quaternion::Euler(0, angle, 0);
        for (engine::Transform* t : bones) t->SetLocalRotation(q);
        for (engine::Transform* t : bones) benchmark::DoNotOptimize(t->position());
        for (engine::Transform* t : bones) benchmark::DoNotOptimize(t->rotation());
    }
    Report(state, count, allocations.load() - before);
    engine::World::Reset();
}
BENCHMARK(BM_BarePropagation)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

} // namespace
