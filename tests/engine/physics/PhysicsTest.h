/*
 * Gives the physics suites a common fixture and a behaviour that logs contact callbacks. A test
 * builds its scene from Box, Ball and Floor, adds bodies and Recorders, advances time with Step
 * and then reads the recorded strings. The shapes come without a Rigidbody, so they are static
 * until a test adds one.
 */
#pragma once
// A fresh world per test with helpers that build small physics scenes.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/WorldTest.h"

namespace vqtest {

class PhysicsTest : public WorldTest {
protected:
    // One fixed step per frame.
    static void Step(int steps = 1) {
        // A frame of exactly one fixed step's length. It is a whole frame, so objects given to
        // Object::Destroy are gone when it ends.
        for (int i = 0; i < steps; ++i) engine::Application::RunFrame(engine::Time::fixedDeltaTime());
    }

    static engine::GameObject* Box(const std::string& name, const engine::Vector3& position,
                                   const engine::Vector3& size = engine::Vector3::one) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(position);
        // The size goes to the collider and the transform keeps its scale, so local points on a
        // box are in metres.
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }

    static engine::GameObject* Ball(const std::string& name, const engine::Vector3& position, float radius = 0.5f) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->AddComponent<engine::SphereCollider>()->SetRadius(radius);
        return go;
    }

    // A 20 x 1 x 20 slab whose top is at y = 0.
    static engine::GameObject* Floor() { return Box("Floor", {0, -0.5f, 0}, {20, 1, 20}); }
};

// Records every contact and trigger callback as "<Callback> <other object>".
class Recorder : public engine::Behaviour {
public:
    std::vector<std::string> events;

    std::vector<std::string> Named(const std::string& callback) const {
        std::vector<std::string> out;
        // Matches at the start of the entry only, and the added space demands the full callback
        // name, not just the beginning of a longer one.
        for (const auto& e : events)
            if (e.rfind(callback + " ", 0) == 0) out.push_back(e);
        return out;
    }
    int Count(const std::string& callback) const { return static_cast<int>(Named(callback).size()); }

    // The data of the latest enter or stay. An exit leaves it alone, so the last touching contact
    // can still be read afterwards.
    engine::Collision lastCollision;

    void OnTriggerEnter(engine::Collider* other) override { Add("OnTriggerEnter", other); }
    void OnTriggerStay(engine::Collider* other) override { Add("OnTriggerStay", other); }
    void OnTriggerExit(engine::Collider* other) override { Add("OnTriggerExit", other); }
    void OnCollisionEnter(const engine::Collision& c) override {
        lastCollision = c;
        Add("OnCollisionEnter", c.collider);
    }
    void OnCollisionStay(const engine::Collision& c) override {
        lastCollision = c;
        Add("OnCollisionStay", c.collider);
    }
    void OnCollisionExit(const engine::Collision& c) override { Add("OnCollisionExit", c.collider); }

private:
    void Add(const char* what, engine::Collider* other) {
        // Copies the name into the entry at once, so the log stays readable after the other object
        // is destroyed. A null collider is written as "<gone>".
        events.push_back(std::string(what) + " " + (other ? other->gameObject()->name : std::string("<gone>")));
    }
};

} // namespace vqtest
