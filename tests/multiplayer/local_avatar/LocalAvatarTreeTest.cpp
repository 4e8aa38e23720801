// The main scene's local avatar tree: a humanoid over the male body with its
// trackers, targets and first-person camera, reached through the registry.
#include "multiplayer/local_avatar/LocalAvatarTree.h"

#include <gtest/gtest.h>

#include "avatar/dev/AvatarModels.h"
#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/neighbours/TrackingFactories.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HeadTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "core/services/AvatarServices.h"
#include "core/services/NeighbourServices.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "interaction/HandInteraction.h"
#include "interaction/pointers/InteractionModule.h"
#include "multiplayer/local_avatar/IxoHumanoidManger.h"
#include "tracking/xr/EngineXRDevices.h"

namespace {

using Kardel::Humanoid::HumanoidControl;

// Runs each test twice, the parameter deciding whether the engine-XR devices are installed. The
// tree has to come out the same either way.
class LocalAvatarTreeTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        engine::World::Reset();
        // With and without the tracking layer's engine-XR devices installed.
        if (GetParam()) Kardel::Humanoid::EngineXRDevices::Install();
        // Hand interaction, the tracking devices and the avatar models are all put in place before
        // the scene loads, so that the builder finds them when it creates the humanoid.
        Kardel::HandInteraction::Install();
        Kardel::Dev::AvatarModels::Register();
        // The builder stores its result in this fixture through the captured pointer, so each test
        // registers its own before loading. LoadScene runs it before returning, which is why the
        // registry can be checked straight afterwards.
        engine::SceneManager::RegisterScene("LocalAvatarTreeScene",
                                            [this](engine::Scene& scene) { registry = LocalAvatarTree::Build(scene); });
        engine::SceneManager::LoadScene("LocalAvatarTreeScene");
        ASSERT_NE(registry, nullptr);
    }
    void TearDown() override {
        // These installs are global, not owned by the fixture. They are cleared here so that a
        // test with devices leaves no hand interaction or tracker factory behind for one without.
        Kardel::Humanoid::HandInteraction::Install(nullptr);
        Kardel::TrackingFactories::Install({});
        TrackingServices::SetEngineVRTrackerFactory(nullptr);
        engine::World::Reset();
    }
    IxoHumanoidManger* registry = nullptr;
};

TEST_P(LocalAvatarTreeTest, TheRegistryIsWiredToTheHumanoidTree) {
    // Other code reaches the local avatar through this service, so it must hand out the same
    // registry that the builder returned.
    EXPECT_EQ(NeighbourServices::LocalAvatar(), registry);
    engine::GameObject* humanoidObject = registry->GetHumanoid();
    ASSERT_NE(humanoidObject, nullptr);
    EXPECT_EQ(humanoidObject->name, LocalAvatarTree::kHumanoidName);
    // A fatal check, because the following lines dereference the container.
    ASSERT_TRUE(registry->humanoidContainer_);
    EXPECT_EQ(humanoidObject->transform()->parent(), registry->humanoidContainer_.get());
    EXPECT_EQ(registry->humanoidContainer_->gameObject()->name, LocalAvatarTree::kContainerName);

    HumanoidControl* humanoid = registry->humanoidControl_.get();
    ASSERT_NE(humanoid, nullptr);
    EXPECT_FALSE(humanoid->isRemote);
    ASSERT_TRUE(humanoid->avatarRig) << "the body is the avatar model";
    // The rig has to sit directly under the humanoid object, not merely somewhere below it.
    EXPECT_EQ(humanoid->avatarRig->gameObject()->transform()->parent(), humanoidObject->transform());
    // Both trackers are expected under either parameter: they exist even when no device is
    // installed.
    EXPECT_NE(humanoid->engine, nullptr) << "the engine-XR tracker";
    EXPECT_NE(humanoid->oculus, nullptr) << "the headset tracker";
    // The registry exposes the transforms of the humanoid's own targets, not copies, so moving one
    // through the registry moves the avatar.
    EXPECT_EQ(registry->headTarget(), humanoid->headTarget->transform());
    EXPECT_EQ(registry->leftHandTarget(), humanoid->leftHandTarget->transform());
    EXPECT_EQ(registry->rightHandTarget(), humanoid->rightHandTarget->transform());
    EXPECT_EQ(registry->hipTarget(), humanoid->hipsTarget->transform());
    EXPECT_NE(humanoid->rightHandTarget->gameObject()->GetComponent<Kardel::Humanoid::HandTarget>(), nullptr);
}

TEST_P(LocalAvatarTreeTest, WithoutAHeadsetTheFingersTouchNoInterface) {
    HumanoidControl* humanoid = registry->humanoidControl_.get();
    // Both hands are checked for the flag and for the module, and the search below confirms that
    // no interaction module was created elsewhere in the scene.
    for (auto* hand : {humanoid->leftHandTarget.get(), humanoid->rightHandTarget.get()}) {
        EXPECT_FALSE(hand->touchInteraction);
        EXPECT_FALSE(hand->inputModule);
    }
    EXPECT_EQ(engine::FindObjectOfType<Kardel::InteractionModule>(), nullptr);
}

TEST_P(LocalAvatarTreeTest, TheFirstPersonCameraSitsAtTheEyesAndShowsNotices) {
    engine::Transform* camera = registry->firstPersonCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->gameObject()->name, "First Person Camera");
    EXPECT_NE(camera->gameObject()->GetComponent<engine::Camera>(), nullptr);
    EXPECT_TRUE(camera->gameObject()->activeInHierarchy());
    // Being below the head target, the camera is carried along whenever the head moves.
    EXPECT_TRUE(camera->IsChildOf(registry->headTarget()));
    EXPECT_GT(camera->position().y, 1.4f) << "at eye height above the floor";

    ASSERT_TRUE(registry->fpcNotifications);
    // The notice text hangs below the camera, so it stays in view as the head turns.
    EXPECT_TRUE(registry->fpcNotifications->transform()->IsChildOf(camera));
    registry->SetFpcNotification("Please wait");
    EXPECT_EQ(registry->fpcNotifications->text, "Please wait");
    // An empty string is how a notice is taken away; the text object itself remains.
    registry->SetFpcNotification("");
    EXPECT_EQ(registry->fpcNotifications->text, "");
}

// No headset: the camera leads the head from where the body put both, and
// its tracking root's place does not lift it.
TEST_P(LocalAvatarTreeTest, WithoutAHeadsetHeadAndCameraStayAtTheBodysHeadAndEyes) {
    engine::Transform* root = registry->GetHumanoid()->transform();
    engine::Transform* head = registry->headTarget();
    engine::Transform* camera = registry->firstPersonCamera();
    ASSERT_TRUE(head && camera);
    // Above the root, which falls here: there is no floor.
    auto above = [root](engine::Transform* t) { return t->position().y - root->position().y; };
    // Heights are taken before any frame has run, so they are the ones the body was built with.
    const float headHeight = above(head), eyeHeight = above(camera);
    EXPECT_GT(eyeHeight, headHeight);
    // Half a second of frames, enough for a camera that keeps lifting or sinking the head to drift
    // past the one centimetre allowed below.
    for (int i = 0; i < 30; ++i) engine::Application::RunFrame(1.0f / 60.0f);
    EXPECT_NEAR(above(head), headHeight, 0.01f);
    // Asks the registry for the camera again instead of using the earlier pointer, so the check
    // covers whichever camera it reports after the frames.
    EXPECT_NEAR(above(registry->firstPersonCamera()), eyeHeight, 0.01f);
}

TEST_P(LocalAvatarTreeTest, TheHumanoidRunsFramesAndReturnsToItsContainer) {
    // Some frames run first, so the reparenting is tried on a humanoid that is already updating
    // and not on a freshly built one.
    for (int i = 0; i < 10; ++i) engine::Application::RunFrame(1.0f / 60.0f);
    engine::GameObject* seat = engine::GameObject::Create("Seat");
    engine::Transform* humanoid = registry->GetHumanoid()->transform();
    // Puts the humanoid under a foreign parent, so that ResetHumanoidParent has something to undo.
    humanoid->SetParent(seat->transform(), true);
    registry->ResetHumanoidParent();
    EXPECT_EQ(humanoid->parent(), registry->humanoidContainer());
    EXPECT_NE(registry->humanoidMovement(), nullptr);
    EXPECT_NE(registry->humanoidBehaviours(), nullptr);
    EXPECT_NE(registry->humanoidGestures(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Tracking, LocalAvatarTreeTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "EngineXR" : "NoDevices"; });

} // namespace
