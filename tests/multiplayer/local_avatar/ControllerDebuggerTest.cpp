// The controller viewer copies both sides of the local controller each frame.
#include "multiplayer/local_avatar/ControllerDebugger.h"

#include "avatar/tracking_data/Controllers.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "support/WorldTest.h"

namespace {

using namespace engine;

// Drives a ControllerDebugger through one frame of the application, then changes the controller it
// found and checks that both of its sides show the new values. The controller and the viewer are
// separate copies of the same state, so a change to the first shows in the second only after an
// Update.
class ControllerDebuggerTest : public vqtest::WorldTest {};

TEST_F(ControllerDebuggerTest, CopiesBothSidesOfControllerZeroEveryFrame) {
    auto* debugger = GameObject::Create("Controller Debugger")->AddComponent<ControllerDebugger>();
    Application::RunFrame(Time::fixedDeltaTime());
    ASSERT_EQ(debugger->controller, Kardel::Controllers::GetController(0));
    EXPECT_EQ(debugger->left.buttons.size(), 4u);
    EXPECT_EQ(debugger->right.buttons.size(), 4u);

    Kardel::Controller* controller = debugger->controller;
    // Values differ per side and per field, so a crossed copy shows up. The viewer renames two of
    // them: trigger1 arrives as bumper (0.75 on the left) and trigger2 as trigger (0.5 on the
    // right).
    controller->left.stickHorizontal = -0.5f;
    controller->left.stickVertical = 0.25f;
    controller->left.stickTouch = true;
    controller->left.buttons = {false, true, false, false};
    controller->left.trigger1 = 0.75f;
    controller->right.stickButton = true;
    controller->right.trigger2 = 0.5f;
    controller->right.option = true;
    controller->right.buttons = {false, false, false, true};
    // Called directly, so the copy is made without running another frame.
    debugger->Update();

    EXPECT_FLOAT_EQ(debugger->left.stickHorizontal, -0.5f);
    EXPECT_FLOAT_EQ(debugger->left.stickVertical, 0.25f);
    EXPECT_TRUE(debugger->left.stickTouch);
    EXPECT_FALSE(debugger->left.stickButton);
    EXPECT_EQ(debugger->left.buttons, (std::vector<bool>{false, true, false, false}));
    EXPECT_FLOAT_EQ(debugger->left.bumper, 0.75f);
    EXPECT_FLOAT_EQ(debugger->left.trigger, 0.0f);
    EXPECT_TRUE(debugger->right.stickButton);
    EXPECT_FLOAT_EQ(debugger->right.trigger, 0.5f);
    EXPECT_FLOAT_EQ(debugger->right.bumper, 0.0f);
    EXPECT_TRUE(debugger->right.option);
    EXPECT_FALSE(debugger->left.option);
    EXPECT_EQ(debugger->right.buttons, (std::vector<bool>{false, false, false, true}));
}

} // namespace
