/*
 * Builds the small scene that the animator tests share, a floor and a posed avatar, and steps it
 * with a constant frame time. SetUp resets the world and swaps in the procedural animators, so it
 * has to run before Avatar creates a humanoid that takes them from the factories. TearDown puts
 * the earlier factories back.
 */
#pragma once
// The test avatar with the procedural animators installed, on a fixed clock.
#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/TrackingFactories.h"
#include "engine/anim/TestAvatar.h"
#include "engine/core/Application.h"
#include "engine/physics/BoxCollider.h"
#include "support/WorldTest.h"
#include "tracking/animators/AnimatorFactories.h"

namespace vqtest {

constexpr float kAnimatorFrame = 1.0f / 60;

class AnimatorTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Read before Install replaces it, otherwise there would be nothing to restore.
        previous_ = Kardel::TrackingFactories::installed();
        Kardel::Humanoid::AnimatorFactories::Install();
    }
    void TearDown() override {
        WorldTest::TearDown();
        Kardel::TrackingFactories::Install(previous_);
    }
    static engine::GameObject* Floor(float top = 0.0f) {
        engine::GameObject* go = engine::GameObject::Create("Floor");
        // The box is 1 high and centred on its object, so a top of 0 needs a centre at -0.5.
        go->transform()->SetPosition({0, top - 0.5f, 0});
        go->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
        return go;
    }
    static Kardel::Humanoid::HumanoidControl* Avatar(const engine::Vector3& at = {},
                                                     const engine::TestAvatarOptions& options = {}) {
        engine::GameObject* root = engine::GameObject::Create("Avatar");
        root->transform()->SetPosition(at);
        engine::GameObject* model = engine::GameObject::Create("Model");
        model->transform()->SetParent(root->transform(), false);
        engine::BuildTestAvatar(*model, options);
        // Added last, when the model already hangs below the root for the control to find.
        return root->AddComponent<Kardel::Humanoid::HumanoidControl>();
    }
    static void Frames(int n) { engine::Application::RunFrames(n, kAnimatorFrame); }

private:
    Kardel::TrackingFactories previous_;
};

} // namespace vqtest
