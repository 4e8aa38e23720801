// The scripted pad walk: an Xbox pad's left stick, through the controller
// input's "Left Vertical" list, walks the avatar; further joystick names
// come and go as avatars of their own.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "avatar/targets/FootTarget.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/tracking_data/Controllers.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/input/ScriptedInput.h"
#include "tests/tracking/animators/AnimatorTest.h"
#include "tracking/animators/ArmAnimator.h"
#include "tracking/animators/LegAnimator.h"
#include "tracking/input/ControllerInput.h"
#include "tracking/input/GameControllerSpawner.h"
#include "tracking/input/InputFactories.h"

namespace vqtest {
namespace {

using namespace Kardel;
using engine::GameObject;
using Humanoid::HumanoidControl;

// One long run covers the whole path from pad to feet. A script loaded from pad-walk.json moves
// the stick and changes the joystick names over time; the controller input turns the stick into
// calls of MoveForward, and the leg and arm animators answer with steps and arm swing. Meanwhile a
// spawner gives the joysticks avatars of their own. The test samples the walker frame by frame up
// to 4.5 s, checks the sums, and then runs on to see the second joystick come and go.
class PadWalkTest : public AnimatorTest {
protected:
    void SetUp() override {
        AnimatorTest::SetUp();
        Input::InputFactories::Install();
        old = engine::Debug::SetSink([this](engine::LogType, std::string_view m) { logs.emplace_back(m); });
    }
    void TearDown() override {
        engine::Debug::SetSink(old);
        AnimatorTest::TearDown();
    }
    std::vector<std::string> logs;
    engine::Debug::Sink old;
};

TEST_F(PadWalkTest, LeftStickWalksTheAvatarOneFootAtATimeAndJoysticksComeAndGo) {
    std::string error;
    // When loading fails the result is empty and error holds the reason; the assertion stops the
    // test before the script is dereferenced.
    auto script = engine::InputScript::Load(engine::Resources::root() / "dev" / "pad-walk.json", error);
    ASSERT_TRUE(script) << error;
    engine::ScriptedInput::Install();
    engine::InputScript::Play(std::move(*script));

    Floor();
    HumanoidControl* walker = Avatar();
    // Arm swing is switched on for both hands, as the hand range measured further down depends on
    // it.
    for (Humanoid::HandTarget* hand : {walker->leftHandTarget.get(), walker->rightHandTarget.get()})
        dynamic_cast<Humanoid::ArmAnimator*>(hand->armAnimator.get())->armSwing = true;
    // After the avatar on its object: the pad adds to what the avatar's frame left.
    auto* input = walker->gameObject()->AddComponent<ControllerInput>();
    input->gameController = GameControllers::Xbox;
    // The handler is put together by hand: a target object, a name of the form class/method and
    // one Float parameter marked as coming from the event. In this way the stick's value becomes
    // the argument of MoveForward.
    auto forward = std::make_shared<ControllerEventHandler>(nullptr, EventHandler::Type::Continuous);
    forward->functionCall.targetGameObject = walker->gameObject();
    forward->functionCall.methodName = "HumanoidControl/MoveForward";
    forward->functionCall.AddParameter();
    forward->functionCall.parameters.front().type = FunctionCall::ParameterType::Float;
    forward->functionCall.parameters.front().fromEvent = true;
    // Entry 0 of the left side is the stick's vertical axis.
    input->leftInputEvents[0].events.push_back(forward);

    // The joystick avatars' template, far from the walk; a copy gets a
    // humanoid of its own from the model's animator.
    GameObject* pad = GameObject::Create("Pad Avatar");
    pad->transform()->SetPosition({50, 0, 50});
    engine::BuildTestAvatar(*pad, {});
    pad->AddComponent<HumanoidControl>();
    GameObject* spawnerObject = GameObject::Create("Joystick Spawner");
    // Inactive until prefab, method and points are set, because activating the object starts the
    // first check.
    spawnerObject->SetActive(false);
    auto* spawner = spawnerObject->AddComponent<GameControllerSpawner>();
    spawner->prefab = pad;
    spawner->spawnMethod = Spawner::SpawnMethod::RoundRobin;
    // The points lie to the side along x, while the walk is measured along z.
    for (float x : {4.0f, 7.0f}) {
        GameObject* point = GameObject::Create("Pad Point");
        point->transform()->SetPosition({x, 0, 0});
        spawner->spawnPoints.emplace_back(point->AddComponent<SpawnPoint>());
    }
    spawnerObject->SetActive(true);

    const float startZ = walker->transform()->position().z;
    Frames(60);
    EXPECT_NEAR(walker->transform()->position().z, startZ, 1e-3f) << "standing before the stick moves";
    // Either cast can give null; the assertion below catches that before the loop reads isMoving.
    auto* leftLeg = dynamic_cast<Humanoid::LegAnimator*>(walker->leftFootTarget->legAnimator.get());
    auto* rightLeg = dynamic_cast<Humanoid::LegAnimator*>(walker->rightFootTarget->legAnimator.get());
    ASSERT_TRUE(leftLeg && rightLeg);
    // Frames are counted here: both for those with two feet in motion at once, left and right for
    // those in which that foot moves.
    int both = 0, left = 0, right = 0;
    // The left hand ahead of and behind the body, in the avatar's frame.
    float handMin = 1e9f, handMax = -1e9f;
    // The end is given in engine time, not in frames, so it stays in step with the script's own
    // times.
    while (engine::Time::time() < 4.5f) {
        Frames(1);
        both += leftLeg->isMoving && rightLeg->isMoving;
        left += leftLeg->isMoving;
        right += rightLeg->isMoving;
        // Measured in the avatar's own frame, so the distance walked does not count as swing: in
        // world space a still hand would travel along with the body.
        const float handZ =
            walker->transform()->InverseTransformPoint(walker->leftHandTarget->transform()->position()).z;
        handMin = std::min(handMin, handZ);
        handMax = std::max(handMax, handZ);
    }
    const float walked = walker->transform()->position().z - startZ;
    // The distance is held to a band, so an avatar that hardly moves fails just as one that runs
    // away does.
    EXPECT_GT(walked, 1.7f);
    EXPECT_LT(walked, 2.5f);
    EXPECT_EQ(both, 0) << "one foot at a time in the air";
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    EXPECT_GT(handMax - handMin, 0.05f) << "the hand swings with the opposite foot";

    // The joystick avatar has appeared while the walker was moving, bound to index 0.
    ASSERT_TRUE(spawner->spawnedHumanoids[0]);
    EXPECT_EQ(spawner->spawnedHumanoids[0]->gameControllerIndex, 0);
    Frames(90); // past 5 s: the second name
    ASSERT_TRUE(spawner->spawnedHumanoids[1]);
    // Held as a Ref so that it can still be asked after the avatar is destroyed, which the check
    // further down expects.
    engine::Ref<HumanoidControl> second = spawner->spawnedHumanoids[1];
    EXPECT_EQ(second->controller, Controllers::GetController(1));
    Frames(150); // past 7 s: that name empties
    EXPECT_FALSE(second);
    EXPECT_NE(std::find(logs.begin(), logs.end(), GameControllerSpawner::kJoystickDisconnected), logs.end());
}

} // namespace
} // namespace vqtest
