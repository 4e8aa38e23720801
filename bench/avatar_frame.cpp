// links: avatar tracking
// Whole avatar frames: N avatars on one floor, each tracked by a scripted
// headset (head and both hands on their own smooth paths), against bare
// propagation of the same rigs (every bone turned, every world pose read).
// The frame solves torso, head, legs, arms, hands and fingers; the hands
// carry their rigid bodies and generated colliders. The procedural animators
// are installed as in the application; the untracked run leaves every target
// to them, as remote avatars are.
//
// BM_PropagationFloor runs the bare propagation beside its floor: the same
// hierarchies copied into plain arrays by field, parent before child, the
// same bones turned, every world pose (3x4 matrix, rotation, scale)
// recomputed in one forward pass and the bones read; the two sides
// interleaved iteration by iteration, thread CPU time, with their ratio.
#include <atomic>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <ctime>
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
// Each benchmark starts by having Crowd build a scene in an emptied world, warms it with at least
// one frame, runs its timed loop and empties the world again. AvatarFrames times whole engine
// frames, while the propagation benchmarks run no frames in their loops and only write bone
// rotations and read poses back. The replaced operator new feeds one process-wide allocation
// counter, which callers read before and after a stretch of work and subtract. DenseFloor holds an
// array copy of the hierarchies, and its pass is timed against the engine's on the same bones and
// rotations.
std::atomic<long long> allocations{0};
} // namespace

// A zero-byte request becomes one byte, because malloc(0) may return null and would then be
// reported as bad_alloc. The standard array form of new calls this one by default, so arrays are
// counted too; over-aligned allocations go through other overloads and are not.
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

// The world is reset first, so pointers from an earlier crowd must not be used after this call.
// The returned pointers are in creation order and are meant to be dropped once the caller resets
// the world.
std::vector<HumanoidControl*> Crowd(int count, bool tracked = true) {
    engine::World::Reset();
    Kardel::Humanoid::AnimatorFactories::Install();
    engine::Time::SetFixedDeltaTime(kFrame);
    // Smallest square grid that holds the crowd: 100 avatars give 10 per row, 1000 give 32 and
    // 3000 give 55, so the last rows may stay partly empty.
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    auto* floor = engine::GameObject::Create("Floor");
    // With the box one unit high and centred at -0.5, its top lies at height 0, where the avatar
    // roots stand. For 10 per row it spans -2 to 17 on both axes, while the roots run from 0 to
    // 13.5.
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
        // Shifts each avatar along the same sine paths so that neighbours do not move in step. The
        // lambdas copy it, since they are called long after this loop pass has ended.
        float phase = 0.37f * i;
        tracker->Add(&h->headTarget->head, [phase](float t) {
            float s = std::sin(t + phase);
            return ScriptedTracker::Pose{{0.05f * s, 1.6f + 0.05f * std::sin(0.7f * t + phase), 0.05f * s},
                                         Quaternion::Euler(10 * s, 20 * s, 0)};
        });
        for (float sideSign : {-1.0f, 1.0f}) {
            // This has to be a reference: the tracker is given the address of the target's own
            // member, and a copy would leave it pointing at a local that is gone after the pass.
            auto& hand = sideSign < 0 ? h->leftHandTarget->hand : h->rightHandTarget->hand;
            tracker->Add(&hand, [phase, sideSign](float t) {
                // Both hands use the same sine value, so they mirror each other: x swings between
                // 0.25 and 0.35 on its own side, and the height between 1.0 and 1.2.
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
    // The counter holds avatars times frames and kIsRate divides it by the elapsed time: 50 frames
    // of 100 avatars in 2 seconds show as 2500.
    state.counters["avatars/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
    // This is per frame for the whole crowd, not per avatar. The lower bound of one keeps the
    // division defined when no iteration ran.
    state.counters["allocs/frame"] =
        static_cast<double>(allocationsInLoop) / static_cast<double>(std::max<long long>(1, state.iterations()));
}

// Out of line, so a profile can collect just the measured frames
// (valgrind --tool=callgrind --toggle-collect='*Measured*').
[[gnu::noinline]] void MeasuredFrame() { engine::Application::RunFrame(kFrame); }

void AvatarFrames(benchmark::State& state, bool tracked) {
    const int count = static_cast<int>(state.range(0));
    auto crowd = Crowd(count, tracked);
    // Settle: feet find the floor, every buffer reaches its size.
    for (int i = 0; i < 30; ++i) engine::Application::RunFrame(kFrame);
    // The avatars' own steps on their own, so the engine's frame loop does not count.
    long long solverBefore = allocations.load();
    // The three steps are called directly, outside RunFrame, and the total over ten rounds is
    // divided by ten, giving the crowd's allocations per round.
    for (int frame = 0; frame < 10; ++frame)
        for (HumanoidControl* h : crowd) {
            h->Update();
            h->FixedUpdate();
            h->LateUpdate();
        }
    double solverAllocations = static_cast<double>(allocations.load() - solverBefore) / 10.0;
    // Read again here so that the direct steps above stay out of the per-frame figure. The closing
    // read is an argument of Report, so it happens before the counters there allocate anything.
    long long before = allocations.load();
    for (auto _ : state) MeasuredFrame();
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
    // Bones a rig does not have come back null and are skipped, so the list may be shorter than
    // two full bone sets per avatar.
    for (HumanoidControl* h : crowd)
        for (engine::Animator* rig : {h->targetsRig.get(), h->avatarRig.get()})
            for (int b = 0; b < engine::kHumanBoneCount; ++b)
                if (engine::Transform* t = rig->GetBoneTransform(static_cast<engine::HumanBodyBones>(b)))
                    bones.push_back(t);
    long long before = allocations.load();
    float angle = 0.0f;
    for (auto _ : state) {
        // A new angle each time means no iteration writes the rotation that is already there.
        angle += 0.5f;
        Quaternion q = Quaternion::Euler(0, angle, 0);
        // All writes finish before the first read, so no pose is read while some of its ancestors
        // still await their new rotation.
        for (engine::Transform* t : bones) t->SetLocalRotation(q);
        for (engine::Transform* t : bones) benchmark::DoNotOptimize(t->position());
        for (engine::Transform* t : bones) benchmark::DoNotOptimize(t->rotation());
    }
    Report(state, count, allocations.load() - before);
    engine::World::Reset();
}
BENCHMARK(BM_BarePropagation)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

// CPU time of the calling thread only: time spent waiting or preempted does not count, and neither
// does work done on other threads.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// Every avatar's transforms in pre-order, by field.
struct DenseFloor {
    struct Affine {
        float m[3][4];
    };
    // Index of the parent, or -1 for a root. A parent's index is lower than its child's, and the
    // arrays below, apart from bones, share this indexing and length.
    std::vector<int> parent;
    std::vector<Vector3> localPosition, localScale, worldScale;
    std::vector<Quaternion> localRotation, worldRotation;
    std::vector<Affine> world;
    std::vector<int> bones;

    // Copies the local pose as it is now; later engine changes do not reach the copy. The world
    // entries are placeholders until Propagate fills them, and every per-node array must grow here
    // together.
    int Add(const engine::Transform* t, int up) {
        const int index = static_cast<int>(parent.size());
        parent.push_back(up);
        localPosition.push_back(t->localPosition());
        localRotation.push_back(t->localRotation());
        localScale.push_back(t->localScale());
        worldScale.push_back(Vector3::one);
        worldRotation.push_back(Quaternion::identity);
        world.push_back({});
        return index;
    }
    void AddTree(const engine::Transform* root, std::vector<std::pair<const engine::Transform*, int>>& seen) {
        // A node gets its index before its children are pushed, which keeps parents ahead of them.
        // Children are pushed in reverse so the first is popped first: a root with children A and
        // B, where A has child C, is stored as root 0, A 1, C 2, B 3, with parents -1, 0, 1, 0.
        std::vector<std::pair<const engine::Transform*, int>> stack{{root, -1}};
        while (!stack.empty()) {
            auto [t, up] = stack.back();
            stack.pop_back();
            const int index = Add(t, up);
            seen.emplace_back(t, index);
            for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.emplace_back(*it, index);
        }
    }
    // Parents come first, so one pass sees each parent's pose done.
    [[gnu::noinline]] void Propagate() {
        const int n = static_cast<int>(parent.size());
        for (int i = 0; i < n; ++i) {
            const Quaternion& q = localRotation[i];
            const Vector3& p = localPosition[i];
            const Vector3& s = localScale[i];
            // Standard quaternion to matrix terms, valid for unit quaternions only. A quarter turn
            // about y has y = w = 0.707, so yy and wy are both 1 and the first row becomes 0, 0, 1
            // at unit scale.
            float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
            float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
            float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
            float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
            const float local[3][4] = {{(1.0f - (yy + zz)) * s.x, (xy - wz) * s.y, (xz + wy) * s.z, p.x},
                                       {(xy + wz) * s.x, (1.0f - (xx + zz)) * s.y, (yz - wx) * s.z, p.y},
                                       {(xz - wy) * s.x, (yz + wx) * s.y, (1.0f - (xx + yy)) * s.z, p.z}};
            const int up = parent[i];
            if (up < 0) {
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 4; ++c) world[i].m[r][c] = local[r][c];
                worldRotation[i] = q;
                worldScale[i] = s;
                continue;
            }
            // Safe to hold while writing entry i, since up is below i and nothing resizes the
            // array during the pass.
            const auto& a = world[up].m;
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 3; ++c)
                    world[i].m[r][c] = a[r][0] * local[0][c] + a[r][1] * local[1][c] + a[r][2] * local[2][c];
                // The parent's translation is added only in this column, as the unstored bottom
                // row of the local matrix is 0, 0, 0, 1.
                world[i].m[r][3] = a[r][0] * local[0][3] + a[r][1] * local[1][3] + a[r][2] * local[2][3] + a[r][3];
            }
            worldRotation[i] = worldRotation[up] * q;
            worldScale[i] = Vector3::Scale(worldScale[up], s);
        }
    }
};

[[gnu::noinline]] void MeasuredEngineSide(const std::vector<engine::Transform*>& bones, const Quaternion& q) {
    for (engine::Transform* t : bones) t->SetLocalRotation(q);
    for (engine::Transform* t : bones) benchmark::DoNotOptimize(t->position());
    for (engine::Transform* t : bones) benchmark::DoNotOptimize(t->rotation());
}

[[gnu::noinline]] void MeasuredDenseSide(DenseFloor& dense, const Quaternion& q) {
    // The copy has no stale tracking, so the pass must run between these writes and the reads
    // below, and it recomputes every node, not just the bones.
    for (int b : dense.bones) dense.localRotation[b] = q;
    dense.Propagate();
    for (int b : dense.bones) {
        const auto& m = dense.world[b].m;
        benchmark::DoNotOptimize(Vector3(m[0][3], m[1][3], m[2][3]));
    }
    for (int b : dense.bones) benchmark::DoNotOptimize(dense.worldRotation[b]);
}

void BM_PropagationFloor(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto crowd = Crowd(count);
    engine::Application::RunFrame(kFrame);
    std::vector<engine::Transform*> bones;
    DenseFloor dense;
    int depth = 0;
    for (HumanoidControl* h : crowd) {
        std::vector<std::pair<const engine::Transform*, int>> seen;
        dense.AddTree(h->transform(), seen);
        for (engine::Animator* rig : {h->targetsRig.get(), h->avatarRig.get()})
            for (int b = 0; b < engine::kHumanBoneCount; ++b)
                if (engine::Transform* t = rig->GetBoneTransform(static_cast<engine::HumanBodyBones>(b))) {
                    // The index is looked up in this avatar's own tree alone, so both sides handle
                    // equal lists only while every bone sits under the avatar's root.
                    bones.push_back(t);
                    for (auto& [node, index] : seen)
                        if (node == t) dense.bones.push_back(index);
                }
    }
    for (int i = 0; i < static_cast<int>(dense.parent.size()); ++i) {
        // A root counts as depth 1, so a chain with parents -1, 0, 1 gives 3.
        int d = 1;
        for (int up = dense.parent[i]; up >= 0; up = dense.parent[up]) ++d;
        depth = std::max(depth, d);
    }
    double engineTime = 0, denseTime = 0;
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.5f;
        const Quaternion q = Quaternion::Euler(0, angle, 0);
        const double t0 = ThreadSeconds();
        MeasuredEngineSide(bones, q);
        const double t1 = ThreadSeconds();
        MeasuredDenseSide(dense, q);
        const double t2 = ThreadSeconds();
        engineTime += t1 - t0;
        denseTime += t2 - t1;
        // The reported time covers both sides together; the split is in the counters below. It
        // takes effect through UseManualTime at the registration.
        state.SetIterationTime(t2 - t0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = 1e3 * engineTime / n;
    state.counters["dense_ms"] = 1e3 * denseTime / n;
    // Above 1 the engine is slower: 12 ms against 3 ms gives 4.
    if (denseTime > 0) state.counters["ratio"] = engineTime / denseTime;
    state.counters["nodes/avatar"] = static_cast<double>(dense.parent.size()) / count;
    state.counters["bones/avatar"] = static_cast<double>(dense.bones.size()) / count;
    state.counters["depth"] = depth;
    engine::World::Reset();
}
BENCHMARK(BM_PropagationFloor)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
