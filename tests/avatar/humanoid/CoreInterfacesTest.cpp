// The core, planning and venue code drive the avatar only through the
// interfaces of core/services; these run them on a real avatar.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "avatar/dev/AvatarModels.h"
#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/FootTarget.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "core/services/AvatarServices.h"
#include "engine/anim/TestAvatar.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/physics/BoxCollider.h"
#include "support/WorldTest.h"

namespace vqtest {
namespace {

using engine::GameObject;
using engine::Vector3;
using Kardel::Humanoid::HandTarget;
using Kardel::Humanoid::HumanoidControl;

// Sixty of these make one second, which the walking distance below depends on.
constexpr float kFrame = 1.0f / 60;

// Sets up a physical avatar with colliders and hand poses on a floor, and reaches it through the
// interface found among the root's components. The concrete pointer is kept beside it so that
// tests can check the state behind the interface.
class CoreInterfacesTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Kardel::Dev::AvatarModels::Register();
        GameObject* floor = GameObject::Create("Floor");
        // The box is 1 high and centred at -0.5, so its upper face lies at y = 0, where the
        // avatar's root stands.
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
        GameObject* root = GameObject::Create("Avatar");
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(root->transform(), false);
        engine::BuildTestAvatar(*model);
        humanoid = root->AddComponent<HumanoidControl>();
        humanoid->physics = true;
        humanoid->AddCharacterColliders();
        Kardel::Dev::AvatarModels::AddHandPoses(humanoid);
        // Found as the core finds it: a component of the avatar root.
        for (const auto& c : root->components())
            if (auto* i = dynamic_cast<IHumanoidControl*>(c.get())) control = i;
        // Tests start from an avatar that has already been through one update.
        engine::Application::RunFrame(kFrame);
    }

    HumanoidControl* humanoid = nullptr;
    // Stays null if no component of the root implements the interface; if several did, the last
    // one would win.
    IHumanoidControl* control = nullptr;
};

TEST_F(CoreInterfacesTest, CalibrateLogsAndKeepsTheNeckOverTheRoot) {
    ASSERT_NE(control, nullptr);
    std::vector<std::string> logs;
    auto old = engine::Debug::SetSink([&](engine::LogType, std::string_view m) { logs.emplace_back(m); });
    control->Calibrate();
    // Put back before the assertions, because a failing ASSERT leaves the function at once and the
    // sink refers to a local vector.
    engine::Debug::SetSink(old);
    ASSERT_FALSE(logs.empty());
    // The order matters here: this must be the first message, while later ones are free.
    EXPECT_EQ(logs.front(), "Calibrate");
    engine::Application::RunFrame(kFrame);
    EXPECT_NEAR(humanoid->trackingNeckHeight(), humanoid->avatarNeckHeight, 0.05f);
}

TEST_F(CoreInterfacesTest, AJoystickMovesEveryFrameAndStops) {
    const Vector3 start = control->GetHumanoidPosition();
    EXPECT_NEAR(start.y, humanoid->transform()->position().y, 1e-5f);
    // Sampled before walking. Moving along +z is expected to carry the avatar along the hips'
    // forward, so the distance is measured on this axis.
    const Vector3 forward = humanoid->hipsTarget->transform()->TransformDirection({0, 0, 1});
    for (int i = 0; i < 60; ++i) {
        // The input is repeated for each frame: 60 frames of 1/60 s at 1 m/s should cover 1 m,
        // with 0.1 m allowed for starting and stopping.
        control->Move({0, 0, 1});
        engine::Application::RunFrame(kFrame);
    }
    control->Stop();
    engine::Application::RunFrame(kFrame);
    const Vector3 stopped = humanoid->transform()->position();
    // Half a second more without input; the root may drift by less than a millimetre from where it
    // stopped.
    engine::Application::RunFrames(30, kFrame);
    EXPECT_NEAR(Vector3::Dot(humanoid->transform()->position() - start, forward), 1.0f, 0.1f);
    EXPECT_LT(Vector3::Distance(humanoid->transform()->position(), stopped), 1e-3f);
    // Between the feet, at the root's height.
    const Vector3 l = humanoid->leftFootTarget->foot.target->transform->position();
    const Vector3 r = humanoid->rightFootTarget->foot.target->transform->position();
    const Vector3 at = control->GetHumanoidPosition();
    EXPECT_NEAR(at.x, (l.x + r.x) / 2, 1e-4f);
    EXPECT_NEAR(at.z, (l.z + r.z) / 2, 1e-4f);
}

TEST_F(CoreInterfacesTest, TheRightHandTakesTheOpenRestPoseByIndex) {
    // Looked up by interface on the hand target's object, just as the avatar itself is found.
    IHandTarget* right = nullptr;
    for (const auto& c : humanoid->rightHandTarget->gameObject()->components())
        if (auto* t = dynamic_cast<IHandTarget*>(c.get())) right = t;
    ASSERT_NE(right, nullptr);
    IPoseMixer* mixer = right->poseMixer();
    ASSERT_NE(mixer, nullptr);
    HandTarget* hand = humanoid->rightHandTarget.get();
    // With six poses the valid indices are 0 to 5, which is why index 6 is refused at the end.
    ASSERT_EQ(hand->poseMixer_.mixedPoses.size(), 6u);
    ASSERT_TRUE(mixer->SetPoseValue(0, 1.0f));
    engine::Application::RunFrames(2, kFrame);
    // The curl with pose 0 at full weight, kept to compare with pose 1.
    const float fist = hand->HandCurl();
    ASSERT_TRUE(mixer->SetPoseValue(1, 1.0f));
    engine::Application::RunFrames(2, kFrame);
    EXPECT_EQ(hand->poseMixer_.currentPoseIx, 1);
    EXPECT_FLOAT_EQ(hand->poseMixer_.mixedPoses[1].value, 1.0f);
    // Nothing here resets pose 0. Giving pose 1 full weight has to take the weight away from it,
    // or the two poses would blend.
    EXPECT_FLOAT_EQ(hand->poseMixer_.mixedPoses[0].value, 0.0f);
    EXPECT_LT(hand->HandCurl(), fist) << "the open hand curls less than the fist";
    EXPECT_FALSE(mixer->SetPoseValue(6, 1.0f));
}

} // namespace
} // namespace vqtest
