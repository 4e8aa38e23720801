// links: interaction
// Cost of a fixed step with 100 hybrid followers chasing moving targets (a
// quarter of them pressed against a wall, so physical), beside the same
// bodies moved as plain kinematic ones.
//
//   BM_FollowerStep/<hybrid>: one frame with one fixed step per iteration;
//     hybrid 1 drives the bodies by HybridPhysics, 0 moves them with
//     MovePosition / MoveRotation from a plain behaviour.
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "interaction/physics/HybridPhysics.h"

using namespace engine;

namespace {

constexpr int kFollowers = 100;
constexpr float kStep = 0.02f;

// Moves its body to its target as a kinematic body.
class PlainFollower : public Behaviour {
public:
    Transform* target = nullptr;
    Rigidbody* body = nullptr;
    void FixedUpdate() override {
        body->MovePosition(target->position());
        body->MoveRotation(target->rotation());
    }
};

struct Scene {
    std::vector<Transform*> targets;

    explicit Scene(bool hybrid) {
        World::Reset();
        Time::SetFixedDeltaTime(kStep);
        auto* wall = GameObject::Create("Wall");
        wall->transform()->SetPosition({0, 5, 10.5f});
        wall->AddComponent<BoxCollider>()->SetSize({60, 10, 1});
        wall->isStatic = true;
        for (int i = 0; i < kFollowers; ++i) {
            // Every fourth one chases a target behind the wall.
            const bool blocked = i % 4 == 0;
            const Vector3 at{static_cast<float>(i % 25) * 2 - 25, 1 + static_cast<float>(i / 25) * 2,
                             blocked ? 9.0f : 0.0f};
            auto* target = GameObject::Create("Target");
            target->transform()->SetPosition(blocked ? at + Vector3{0, 0, 3} : at);
            targets.push_back(target->transform());
            auto* go = GameObject::Create("Follower");
            go->transform()->SetPosition(at);
            go->AddComponent<BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
            auto* rb = go->AddComponent<Rigidbody>();
            rb->SetUseGravity(false);
            rb->SetMass(0.5f);
            if (hybrid) {
                auto* h = go->AddComponent<Kardel::HybridPhysics>();
                h->target = target->transform();
            } else {
                rb->SetIsKinematic(true);
                auto* p = go->AddComponent<PlainFollower>();
                p->target = target->transform();
                p->body = rb;
            }
        }
    }
    ~Scene() { World::Reset(); }

    void Frame(int frame) {
        const float t = static_cast<float>(frame) * kStep;
        for (size_t i = 0; i < targets.size(); ++i) {
            Vector3 p = targets[i]->position();
            p.x += 0.02f * std::sin(t + static_cast<float>(i));
            targets[i]->SetPosition(p);
        }
        Application::RunFrame(kStep);
    }
};

void BM_FollowerStep(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    int frame = 0;
    for (int i = 0; i < 50; ++i) scene.Frame(frame++); // settle against the wall
    for (auto _ : state) scene.Frame(frame++);
}
BENCHMARK(BM_FollowerStep)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
