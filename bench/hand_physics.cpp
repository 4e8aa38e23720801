// links: interaction
// Cost of a fixed step with 50 hands driven by AdvancedHandPhysics (half of
// them pressed onto a table, so physical and touching, half moving freely,
// so kinematic), beside the same bodies moved as plain kinematic ones.
//
//   BM_HandStep/<advanced>: one frame with one fixed step per iteration;
//     advanced 1 steps each hand's physics once per fixed step as the hand
//     movements do, 0 moves the bodies with MovePosition from a plain
//     behaviour. The bone follows its target while kinematic, as the arm
//     solver places it.
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

#include "avatar/targets/HandTarget.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "interaction/physics/AdvancedHandPhysics.h"

using namespace engine;
using Kardel::Humanoid::AdvancedHandPhysics;
using Kardel::Humanoid::HandTarget;

namespace {

constexpr int kHands = 50;
constexpr float kStep = 0.02f;

// Sways the target a little each step and stands in for the hand movements
// (advanced) or for a kinematic follower (plain).
class HandDriver : public Behaviour {
public:
    Transform* target = nullptr;
    Vector3 home;
    Rigidbody* body = nullptr;
    HandTarget* hand = nullptr;
    AdvancedHandPhysics* physics = nullptr;
    float phase = 0.0f;

    void FixedUpdate() override {
        phase += kStep;
        target->SetPosition(home + Vector3{0.05f * std::sin(phase * 3.0f), 0, 0.05f * std::cos(phase * 2.0f)});
        if (body->isKinematic()) {
            body->MovePosition(target->position());
            body->MoveRotation(target->rotation());
        }
        if (physics) physics->ManualFixedUpdate(hand);
    }
};

struct Scene {
    std::vector<Rigidbody*> bodies;

    // Hands the physics drives (not kinematic) now.
    int Physical() const {
        int n = 0;
        for (Rigidbody* rb : bodies) n += rb->isKinematic() ? 0 : 1;
        return n;
    }

    explicit Scene(bool advanced) {
        World::Reset();
        Time::SetFixedDeltaTime(kStep);
        auto* table = GameObject::Create("Table");
        table->transform()->SetPosition({0, 0.5f, 0});
        table->AddComponent<BoxCollider>()->SetSize({60, 1, 2});
        table->isStatic = true;
        for (int i = 0; i < kHands; ++i) {
            // Every other hand reaches 5 cm into the table top.
            const bool pressed = i % 2 == 0;
            const Vector3 at{static_cast<float>(i) - 25.0f, pressed ? 1.1f : 2.0f, 0};
            auto* targetObject = GameObject::Create("Hand Target");
            targetObject->transform()->SetPosition(pressed ? at - Vector3{0, 0.15f, 0} : at);
            auto* bone = GameObject::Create("Hand");
            bone->transform()->SetPosition(at);
            bone->AddComponent<BoxCollider>()->SetSize({0.1f, 0.03f, 0.1f});
            auto* rb = bone->AddComponent<Rigidbody>();
            rb->SetUseGravity(false);
            rb->SetIsKinematic(true);
            rb->SetAngularDrag(10.0f);
            bodies.push_back(rb);
            auto* driver = bone->AddComponent<HandDriver>();
            driver->target = targetObject->transform();
            driver->home = targetObject->transform()->position();
            driver->body = rb;
            if (!advanced) continue;
            auto* hand = targetObject->AddComponent<HandTarget>();
            hand->hand.bone->transform = bone->transform();
            hand->hand.target->transform = targetObject->transform();
            hand->handRigidbody = rb;
            auto* physics = bone->AddComponent<AdvancedHandPhysics>();
            physics->SetHandTarget(hand);
            driver->hand = hand;
            driver->physics = physics;
        }
        for (int i = 0; i < 50; ++i) Application::RunFrame(kStep); // settle onto the table
    }
    ~Scene() { World::Reset(); }
};

void BM_HandStep(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    for (auto _ : state) Application::RunFrame(kStep);
    state.SetItemsProcessed(state.iterations() * kHands);
    state.counters["physical"] = scene.Physical();
}
BENCHMARK(BM_HandStep)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
