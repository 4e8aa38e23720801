// The microphone request and its rationale dialog, with the user's answers scripted.
#include "multiplayer/MobilePermissionsRequest.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/media/Permission.h"
#include "engine/render/Screen.h"
#include "engine/ui/GUI.h"

namespace {

// The world is reset before and after each test, so objects from one cannot reach the next. The
// fixed 1280 by 720 screen is what the expected rectangles and click points rest on.
class PermissionsRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        engine::GUI::Install();
        engine::Screen::SetResolution(1280, 720);
        input = &engine::ScriptedInput::Install();
    }
    void TearDown() override { engine::World::Reset(); }
    void Frame() { engine::Application::RunFrame(1.0f / 60.0f); }
    // Clicks at a point given from the screen's top left (the GUI's frame).
    void ClickAt(float x, float y) {
        // Mouse positions count up from the bottom, so y is flipped: on a screen 720 high, 390
        // from the top becomes 330.
        input->SetMousePosition({x, static_cast<float>(engine::Screen::height()) - y});
        // Press and release each get a frame of their own, so the GUI sees both halves of the
        // click.
        input->SetMouseButton(0, true);
        Frame();
        input->SetMouseButton(0, false);
        Frame();
    }
    engine::ScriptedInput* input = nullptr;
};

TEST_F(PermissionsRequestTest, GrantedAlreadyNothingIsAsked) {
    auto* request = engine::GameObject::Create("Permissions")->AddComponent<MobilePermissionsRequest>();
    Frame();
    EXPECT_TRUE(engine::Permission::requests().empty());
    EXPECT_EQ(request->dialog.get(), nullptr);
    EXPECT_TRUE(engine::GUI::lastPass().empty());
}

TEST_F(PermissionsRequestTest, ADeniedRequestShowsTheDialogAndYesAsksAgain) {
    engine::Permission::ScriptGrantAfterRequests(2); // the first answer is no
    auto* request = engine::GameObject::Create("Permissions")->AddComponent<MobilePermissionsRequest>();
    Frame();
    Frame();
    ASSERT_EQ(engine::Permission::requests().size(), 1u);
    ASSERT_NE(request->dialog.get(), nullptr);
    const auto& pass = engine::GUI::lastPass();
    ASSERT_EQ(pass.size(), 4u);
    EXPECT_EQ(pass[0].kind, engine::GUIControlKind::Window);
    EXPECT_TRUE(pass[0].modal);
    EXPECT_EQ(pass[0].text, "Permissions Request Dialog");
    // The 300 by 100 window is centred: (1280 - 300) / 2 = 490 and (720 - 100) / 2 = 310.
    EXPECT_EQ(pass[0].rect, engine::Rect(490, 310, 300, 100));
    EXPECT_EQ(pass[1].text, "Please let me use the microphone.");
    // The label and buttons are given in screen coordinates: the label's 500, 330 is the window's
    // corner plus 10 and 20.
    EXPECT_EQ(pass[1].rect, engine::Rect(500, 330, 280, 50));
    EXPECT_EQ(pass[2].text, "No");
    EXPECT_EQ(pass[2].rect, engine::Rect(500, 380, 100, 20));
    EXPECT_EQ(pass[3].text, "Yes");
    EXPECT_EQ(pass[3].rect, engine::Rect(680, 380, 100, 20));

    ClickAt(550, 390); // "No" does nothing
    EXPECT_EQ(engine::Permission::requests().size(), 1u);
    EXPECT_NE(request->dialog.get(), nullptr);

    // The point is the middle of the "Yes" button, which runs from 680 to 780 across and from 380
    // to 400 down.
    ClickAt(730, 390); // "Yes" asks again, and this time it is granted
    EXPECT_EQ(engine::Permission::requests().size(), 2u);
    Frame();
    EXPECT_EQ(request->dialog.get(), nullptr) << "the holder goes once granted";
    EXPECT_EQ(engine::GameObject::Find(MobilePermissionsRequest::kHolderName), nullptr);
}

TEST_F(PermissionsRequestTest, ADialogClosedByYesStaysClosedWhileStillDenied) {
    // With -1 no number of requests brings a grant.
    engine::Permission::ScriptGrantAfterRequests(-1);
    auto* request = engine::GameObject::Create("Permissions")->AddComponent<MobilePermissionsRequest>();
    Frame();
    Frame();
    ClickAt(730, 390);
    for (int i = 0; i < 5; ++i) Frame();
    // One request at the start and one from "Yes"; the five further frames add none.
    EXPECT_EQ(engine::Permission::requests().size(), 2u);
    ASSERT_NE(request->dialog.get(), nullptr);
    // The holder stays while permission is denied, with its one closed dialog. A second component
    // would mean the dialog had been put up again.
    EXPECT_EQ(request->dialog->GetComponents<PermissionsRationaleDialog>().size(), 1u);
    EXPECT_TRUE(engine::GUI::lastPass().empty());
}

} // namespace
