/*
 * Drives the shared controller table through whole frames with pawns and through direct calls, and
 * checks when a clear takes effect. Clear empties the values once and then does nothing until
 * EndFrame re-arms it, so input must be written after the frame's first clear to survive. Update
 * turns changes in the values into down and up events. The tests work on the table itself through
 * the pointers from GetController, so a value they write is the one the pawns clear.
 */
#include "avatar/tracking_data/Controllers.h"

#include <gtest/gtest.h>

#include "avatar/pawn/PawnControl.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "support/WorldTest.h"

namespace vqtest {
namespace {

using namespace Kardel;

class ControllersTest : public WorldTest {};

// Writes controller 0's button one in its frame step, after the pawns ran theirs.
class Source : public engine::Behaviour {
public:
    void Update() override { Controllers::GetController(0)->left.buttons[0] = true; }
};

// Creation order is pawn A, source, pawn B. The 0.7 set beforehand must vanish with A's clear,
// while the button written next must outlast B's, which finds the flag already up.
TEST_F(ControllersTest, TwoPawnsInOneFrameClearTheTableOnce) {
    Controller* c = Controllers::GetController(0);
    c->left.stickVertical = 0.7f;
    auto* a = engine::GameObject::Create("Pawn A");
    a->AddComponent<Pawn::PawnControl>()->useGravity = false;
    auto* source = engine::GameObject::Create("Source");
    source->AddComponent<Source>();
    auto* b = engine::GameObject::Create("Pawn B");
    b->AddComponent<Pawn::PawnControl>()->useGravity = false;

    engine::Application::RunFrame(1.0f / 60);
    EXPECT_FLOAT_EQ(c->left.stickVertical, 0.0f) << "the first pawn cleared";
    EXPECT_TRUE(c->left.buttons[0]) << "the second pawn, after the source, cleared nothing";
    EXPECT_FALSE(c->cleared) << "the step after animation re-armed it";

    engine::Application::RunFrame(1.0f / 60);
    EXPECT_TRUE(c->left.buttons[0]) << "written again after this frame's clear";
    c->Clear();
    EXPECT_FALSE(c->left.buttons[0]);
}

TEST_F(ControllersTest, ClearOnlyOnceUntilEndFrame) {
    Controller* c = Controllers::GetController(1);
    // This clear raises the flag, so the 0.5 written next survives the second call. EndFrame
    // lowers the flag, and the third call brings the value to 0.
    Controllers::Clear();
    c->right.trigger2 = 0.5f;
    Controllers::Clear();
    EXPECT_FLOAT_EQ(c->right.trigger2, 0.5f);
    Controllers::EndFrame();
    Controllers::Clear();
    EXPECT_FLOAT_EQ(c->right.trigger2, 0.0f);
}

TEST_F(ControllersTest, ButtonsAndEvents) {
    Controller* c = Controllers::GetController(0);
    c->right.trigger1 = 0.9f;
    EXPECT_FALSE(c->GetButton(Controller::Side::Right, Controller::Button::Bumper));
    EXPECT_FALSE(c->GetButton(static_cast<Controller::Side>(5), Controller::Button::ButtonOne));
    std::vector<std::string> events;
    c->right.OnButtonDownEvent.AddListener(
        [&](Controller::Button b) { events.push_back("down " + std::to_string(int(b))); });
    c->right.OnButtonUpEvent.AddListener(
        [&](Controller::Button b) { events.push_back("up " + std::to_string(int(b))); });
    // Four updates give exactly one down and one up for number 10, the one raised for trigger1: a
    // change raises an event, a steady state does not. The check leaves open whether the up comes
    // at 0.5 or at 0.05.
    for (float v : {0.0f, 0.95f, 0.5f, 0.05f}) {
        c->right.trigger1 = v;
        Controllers::Update();
    }
    EXPECT_EQ(events, (std::vector<std::string>{"down 10", "up 10"}));
}

TEST_F(ControllersTest, ANumberOutsideTheTableIsRefused) {
    // The capture has to exist before the lookups, since it is what records the error they log.
    engine::LogCapture log;
    EXPECT_EQ(Controllers::GetController(4), nullptr);
    EXPECT_EQ(Controllers::GetController(-1), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "No controller 4"));
    EXPECT_TRUE(Controllers::exists());
}

} // namespace
} // namespace vqtest
