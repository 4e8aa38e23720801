// links: engine_physics
// Physics speed beside bare Bullet: the same scenes built through the engine's
// components and directly on Bullet with the engine's broadphase, solver,
// shapes, masses and step. Each scene runs three ways: both sides interleaved
// frame by frame, reporting each side's thread CPU time and their ratio
// (engine / bare), or one side alone (for profiles).
//
//   BM_Step/<bodies>/<side>: boxes and balls falling onto a floor, one frame
//     with one fixed step per iteration (a fixed number of frames, so both
//     sides go through the same part of the fall).
//   BM_Raycast100k/<layer 9 only>/<side>: 100,000 rays among 1,000 static
//     boxes and balls.
//   BM_StepHeard/<bodies>: the falling scene with a contact listener on every
//     body, engine only.
// engine_allocs counts the engine side's heap allocations per iteration.
// side: 0 both (interleaved), 1 engine only, 2 bare Bullet only.
#include "engine/physics/Physics.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/RestingSet.h"

using namespace engine;

// Heap allocations of the whole program, for the per-iteration count.
namespace {
std::atomic<long> gAllocations{0};
}

// GCC takes the free below for one of memory from new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr float kStep = 0.02f;
constexpr int kWarmFrames = 10;

enum Side { kBoth = 0, kEngine = 1, kBare = 2 };

// Thread CPU time: other processes on a shared machine do not count.
double Now() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

Vector3 LatticePoint(int i, int side) {
    const int layer = side * side;
    return {(i % side) * 1.5f - 0.75f * side, 1.0f + (i / layer) * 1.5f, ((i / side) % side) * 1.5f - 0.75f * side};
}

int LatticeSide(int bodies) { return std::max(1, static_cast<int>(std::lround(std::sqrt(bodies / 10.0)))); }

// The engine's shapes: a box of half extents h with a margin of at most
// 0.04 m, and a ball.
std::unique_ptr<btCollisionShape> BoxShape(const btVector3& half) {
    auto box = std::make_unique<btBoxShape>(half);
    box->setMargin(std::min(0.04f, 0.5f * half[half.minAxis()]));
    return box;
}

// A bare Bullet world set up as the engine sets up its own.
struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> bodies;

    BareWorld() {
        broadphase.m_deferedcollide = true; // new proxies meet in one pass at the step
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
    }
    ~BareWorld() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }

    btCollisionShape* Keep(std::unique_ptr<btCollisionShape> s) {
        shapes.push_back(std::move(s));
        return shapes.back().get();
    }

    // Static solids wait for AddStatics, as the engine's wait for its sync.
    void AddStatic(btCollisionShape* shape, const btVector3& at, int group) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o->forceActivationState(ISLAND_SLEEPING);
        o->setFriction(0.6f);
        o->setUserIndex(group);
        pendingStatics.push_back(o.get());
        objects.push_back(std::move(o));
    }
    // The engine's way in for a batch of them: in a shuffled order with its
    // seed, each straight into the broadphase's tree of resting objects.
    void AddStatics() {
        std::minstd_rand order(static_cast<std::minstd_rand::result_type>(pendingStatics.size()));
        std::shuffle(pendingStatics.begin(), pendingStatics.end(), order);
        for (btCollisionObject* o : pendingStatics) {
            world.addCollisionObject(o, o->getUserIndex(), btBroadphaseProxy::AllFilter);
            engine::detail::MoveToRestingSet(broadphase, *o->getBroadphaseHandle());
        }
        pendingStatics.clear();
    }
    std::vector<btCollisionObject*> pendingStatics;

    // The engine's inertia for a body of one collider: that of the collider's
    // bounding box.
    void AddBody(btCollisionShape* shape, const btVector3& at, float mass) {
        btVector3 mn, mx;
        shape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 l = mx - mn;
        const btVector3 inertia =
            btVector3(l.y() * l.y() + l.z() * l.z(), l.x() * l.x() + l.z() * l.z(), l.x() * l.x() + l.y() * l.y()) *
            (mass / 12.0f);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_friction = 0.6f;
        info.m_rollingFriction = 0.0f;
        info.m_restitution = 0.0f;
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        body->setDamping(0, 0);
        world.addRigidBody(body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        bodies.push_back(body.get());
        objects.push_back(std::move(body));
        RebalanceGrowing();
    }

    // The engine's upkeep of its broadphase trees while bodies come one by
    // one: the set new ones go to is rebuilt each time it has grown fourfold.
    // The tree's shape decides the order pairs are found in, and so the
    // solver's order: without it both sides would not step the same motion.
    void RebalanceGrowing() {
        btDbvt& set = broadphase.m_sets[0];
        if (set.m_leaves < 256 || set.m_leaves < 4 * balancedLeaves) return;
        set.optimizeTopDown(8);
        balancedLeaves = set.m_leaves;
    }
    // And the rebuild of both trees after a batch of additions.
    void Rebalance() {
        for (btDbvt& set : broadphase.m_sets) set.optimizeTopDown(8);
        balancedLeaves = broadphase.m_sets[0].m_leaves;
    }
    int balancedLeaves = 0;

    // The engine's step: one fixed step, then its angular drag (0.05) and
    // angular speed limit (7 rad/s) on awake bodies.
    void Step() {
        world.stepSimulation(kStep, 0, kStep);
        const float keep = 1.0f / (1.0f + kStep * 0.05f);
        for (btRigidBody* b : bodies) {
            if (!b->isActive()) continue;
            btVector3 w = b->getAngularVelocity() * keep;
            if (w.length() > 7.0f) w *= 7.0f / w.length();
            b->setAngularVelocity(w);
        }
    }
};

// Runs both sides interleaved (or one of them) and reports CPU times per
// iteration and their ratio.
// Kept out of line so that a profile can collect just the measured frames
// (valgrind --tool=callgrind --toggle-collect='*Measure*').
template <class EngineFn, class BareFn>
[[gnu::noinline]] void Measure(benchmark::State& state, Side side, EngineFn&& engineFn, BareFn&& bareFn) {
    double engineTime = 0, bareTime = 0;
    long allocations = 0;
    for (auto _ : state) {
        const double t0 = Now();
        const long before = gAllocations;
        if (side != kBare) engineFn();
        allocations += gAllocations - before;
        const double t1 = Now();
        if (side != kEngine) bareFn();
        const double t2 = Now();
        engineTime += t1 - t0;
        bareTime += t2 - t1;
        state.SetIterationTime(t2 - t0);
    }
    const double n = static_cast<double>(state.iterations());
    if (side != kBare) state.counters["engine_ms"] = 1e3 * engineTime / n;
    if (side != kBare) state.counters["engine_allocs"] = static_cast<double>(allocations) / n;
    if (side != kEngine) state.counters["bare_ms"] = 1e3 * bareTime / n;
    if (side == kBoth && bareTime > 0) state.counters["ratio"] = engineTime / bareTime;
}

const char* SideName(int side) { return side == kBoth ? "engine and bare" : side == kEngine ? "engine" : "bare"; }

// Boxes and balls in a lattice of 1.5 m above a 200 x 200 m floor, ten layers
// high; even ones balls of radius 0.5, odd ones 1 m boxes, all of 1 kg.
template <class OnBody>
void FallingScene(int count, OnBody&& onBody) {
    const int lattice = LatticeSide(count);
    auto* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    for (int i = 0; i < count; ++i) {
        auto* go = GameObject::Create("Body");
        go->transform()->SetPosition(LatticePoint(i, lattice));
        if (i % 2)
            go->AddComponent<BoxCollider>();
        else
            go->AddComponent<SphereCollider>();
        go->AddComponent<Rigidbody>();
        onBody(go);
    }
}

void BM_Step(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto side = static_cast<Side>(state.range(1));
    const int lattice = LatticeSide(count);

    World::Reset();
    BareWorld bare;
    std::vector<GameObject*> objects;
    if (side != kBare) FallingScene(count, [&](GameObject* go) { objects.push_back(go); });
    if (side != kEngine) {
        btCollisionShape* floorShape = bare.Keep(BoxShape(btVector3(100, 0.5f, 100)));
        btCollisionShape* box = bare.Keep(BoxShape(btVector3(0.5f, 0.5f, 0.5f)));
        btCollisionShape* ball = bare.Keep(std::make_unique<btSphereShape>(0.5f));
        bare.AddStatic(floorShape, btVector3(0, -0.5f, 0), btBroadphaseProxy::DefaultFilter);
        bare.AddStatics(); // the engine adds its static colliders before its bodies
        for (int i = 0; i < count; ++i) {
            const Vector3 p = LatticePoint(i, lattice);
            bare.AddBody(i % 2 ? box : ball, btVector3(p.x, p.y, p.z), 1.0f);
        }
        bare.Rebalance(); // as the engine does after a batch of additions
    }
    for (int i = 0; i < kWarmFrames; ++i) {
        if (side != kBare) Application::RunFrame(kStep);
        if (side != kEngine) bare.Step();
    }
    Measure(
        state, side, [] { Application::RunFrame(kStep); }, [&] { bare.Step(); });
    if (side == kBoth) {
        // Both sides simulate the same motion: the largest distance between
        // a body and its bare twin.
        float gap = 0;
        for (int i = 0; i < count; ++i) {
            const btVector3& b = bare.bodies[i]->getWorldTransform().getOrigin();
            gap = std::max(gap, Vector3::Distance(objects[i]->transform()->position(), Vector3(b.x(), b.y(), b.z())));
        }
        state.counters["gap_m"] = gap;
    }
    state.SetLabel(std::string("one frame with one fixed step, ") + SideName(static_cast<int>(side)));
    World::Reset();
}
BENCHMARK(BM_Step)
    ->ArgsProduct({{1000}, {kBoth, kEngine, kBare}})
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step)
    ->ArgsProduct({{10000}, {kBoth, kEngine, kBare}})
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Counts what it hears.
class ContactCounter : public Behaviour {
public:
    static inline long contacts = 0;
    void OnCollisionEnter(const Collision& c) override { contacts += c.contactCount(); }
    void OnCollisionStay(const Collision& c) override { contacts += c.contactCount(); }
};

void BM_StepHeard(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World::Reset();
    FallingScene(count, [](GameObject* go) { go->AddComponent<ContactCounter>(); });
    for (int i = 0; i < kWarmFrames; ++i) Application::RunFrame(kStep);
    ContactCounter::contacts = 0;
    Measure(
        state, kEngine, [] { Application::RunFrame(kStep); }, [] {});
    state.counters["contacts"] = static_cast<double>(ContactCounter::contacts) / state.iterations();
    state.SetLabel("one frame with one fixed step, every body listening");
    World::Reset();
}
BENCHMARK(BM_StepHeard)->Arg(1000)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);

// 1,000 static boxes and balls scattered in a 100 m cube, a third of them on
// layer 9; rays from random points in random directions, 50 m long, with and
// without a layer mask. Bare Bullet filters layers by collision groups.
void BM_Raycast100k(benchmark::State& state) {
    const bool layer9 = state.range(0) != 0;
    const auto side = static_cast<Side>(state.range(1));
    World::Reset();
    BareWorld bare;
    btCollisionShape* box = bare.Keep(BoxShape(btVector3(1, 1, 1)));
    btCollisionShape* ball = bare.Keep(std::make_unique<btSphereShape>(1.0f));
    Random::InitState(7);
    for (int i = 0; i < 1000; ++i) {
        const Vector3 p(Random::Range(-50.0f, 50.0f), Random::Range(-50.0f, 50.0f), Random::Range(-50.0f, 50.0f));
        const int layer = i % 3 == 0 ? 9 : 0;
        if (side != kBare) {
            auto* go = GameObject::Create("Static");
            go->transform()->SetPosition(p);
            if (i % 2)
                go->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
            else
                go->AddComponent<SphereCollider>()->SetRadius(1);
            go->SetLayer(layer);
        }
        if (side != kEngine) bare.AddStatic(i % 2 ? box : ball, btVector3(p.x, p.y, p.z), 1 << layer);
    }
    std::vector<Ray> rays;
    for (int i = 0; i < 100000; ++i)
        rays.emplace_back(
            Vector3(Random::Range(-50.0f, 50.0f), Random::Range(-50.0f, 50.0f), Random::Range(-50.0f, 50.0f)),
            Random::onUnitSphere());
    const int mask = layer9 ? (1 << 9) : Physics::kDefaultRaycastLayers;
    if (side != kBare) Physics::SyncTransforms();
    if (side != kEngine) {
        bare.AddStatics(); // as the engine's trees are after a batch of static additions
        bare.world.updateAabbs();
    }
    int engineHits = 0, bareHits = 0;
    Measure(
        state, side,
        [&] {
            RaycastHit hit;
            for (const Ray& r : rays) engineHits += Physics::Raycast(r, hit, 50.0f, mask) ? 1 : 0;
            benchmark::DoNotOptimize(engineHits);
        },
        [&] {
            for (const Ray& r : rays) {
                const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
                const btVector3 to = from + btVector3(r.direction.x, r.direction.y, r.direction.z) * 50.0f;
                btCollisionWorld::ClosestRayResultCallback cb(from, to);
                cb.m_collisionFilterMask = mask;
                bare.world.rayTest(from, to, cb);
                bareHits += cb.hasHit() ? 1 : 0;
            }
            benchmark::DoNotOptimize(bareHits);
        });
    const double n = static_cast<double>(state.iterations());
    if (side != kBare) state.counters["engine_hits"] = engineHits / n;
    if (side != kEngine) state.counters["bare_hits"] = bareHits / n;
    state.SetLabel(std::string(layer9 ? "layer 9 only, " : "default layers, ") + SideName(static_cast<int>(side)));
    World::Reset();
}
BENCHMARK(BM_Raycast100k)
    ->ArgsProduct({{0, 1}, {kBoth, kEngine, kBare}})
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
