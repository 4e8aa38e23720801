/*
 * Builds an Avatar root turned 30 degrees about y with a Model child carrying the test avatar,
 * adds the humanoid control to the root and runs one frame of 1/60 s, so a test body starts on a
 * rig that has already been updated. Tests work through the humanoid pointer set there; the hand
 * helpers dereference it unchecked and are usable only after SetUp.
 */
#pragma once
// A standing humanoid over the test avatar, after its first frame, and
// helpers to build poses and read the hand targets.
#include <memory>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/poses/Pose.h"
#include "avatar/targets/HandTarget.h"
#include "engine/anim/TestAvatar.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/WorldTest.h"

namespace vqtest {

class PosesTest : public WorldTest {
protected:
    using Side = Kardel::Humanoid::Tracking::Side;
    using SideBone = Kardel::Humanoid::Tracking::SideBone;
    using Bone = Kardel::Humanoid::Tracking::Bone;

    void SetUp() override {
        WorldTest::SetUp();
        engine::GameObject* root = engine::GameObject::Create("Avatar");
        // With the root turned, a rotation relative to the root differs from the world one, so
        // mixing up the two frames changes a result.
        root->transform()->SetRotation(engine::Quaternion::Euler(0, 30, 0));
        engine::GameObject* model = engine::GameObject::Create("Model");
        model->transform()->SetParent(root->transform(), false);
        engine::BuildTestAvatar(*model, {});
        humanoid = root->AddComponent<Kardel::Humanoid::HumanoidControl>();
        engine::Application::RunFrame(1.0f / 60);
    }

    Kardel::Humanoid::HumanoidControl::TargetedBone* Hand(Side side) { return humanoid->GetBone(side, SideBone::Hand); }
    engine::Transform* HandTargetTransform(Side side) { return Hand(side)->target->transform.get(); }
    engine::Quaternion RootRotation() const { return humanoid->transform()->rotation(); }

    // A side-independent hand bone pose, root as reference.
    static Kardel::Humanoid::BonePose* AddHand(Kardel::Humanoid::Pose& pose) { return pose.AddBone(Bone::LeftHand); }

    Kardel::Humanoid::HumanoidControl* humanoid = nullptr;
};

} // namespace vqtest
