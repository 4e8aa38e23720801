// The controller table's frame contract with two avatars in one world.
#include <gtest/gtest.h>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/tracking_data/Controllers.h"
#include "engine/anim/TestAvatar.h"
#include "engine/core/Application.h"
#include "support/WorldTest.h"

namespace vqtest {
namespace {

using namespace Kardel;
using Button = Controller::Button;

constexpr float kFrame = 1.0f / 60;

// Fixture whose helper puts a complete humanoid avatar into the running world, so that the tests
// see the table cleared by real frame steps rather than by direct calls.
class ControllerTableTest : public WorldTest {
protected:
    // The model is parented and its bones are built before HumanoidControl is added, so the
    // component finds a finished rig below its root from its first moment. Adding it earlier would
    // let it start on an empty object.
    static Humanoid::HumanoidControl* Avatar(const engine::Vector3& at) {
        engine::GameObject* root = engine::GameObject::Create("Avatar");
        root->transform()->SetPosition(at);
        engine::GameObject* model = engine::GameObject::Create("Model");
        model->transform()->SetParent(root->transform(), false);
        engine::BuildTestAvatar(*model);
        return root->AddComponent<Humanoid::HumanoidControl>();
    }
};

// A source that writes after the first avatar's clear and before the second's.
class Writer : public engine::Behaviour {
public:
    // Writes the same two values on each frame. What they prove depends on where the object stands
    // in the update order: ahead of the first avatar they would be wiped by that avatar's clear.
    void Update() override {
        Controller* c = Controllers::GetController(0);
        c->right.stickHorizontal = 0.4f;
        c->right.buttons[2] = true;
    }
};

// Creation order sets the frame order here. The first avatar clears the table, the writer puts in
// 0.4 and button 2, and the second avatar's clear is skipped because the cleared flag is still up.
// The flag drops after animation, so the next frame can clear again.
TEST_F(ControllerTableTest, WritesBetweenTwoAvatarsClearsSurviveUntilTheNextFrame) {
    Controller* c = Controllers::GetController(0);
    Avatar({0, 0, 0});
    engine::GameObject::Create("Writer")->AddComponent<Writer>();
    Avatar({2, 0, 0});
    engine::Application::RunFrame(kFrame);
    EXPECT_FLOAT_EQ(c->right.stickHorizontal, 0.4f) << "the second avatar's clear finds the table cleared";
    EXPECT_TRUE(c->right.buttons[2]);
    EXPECT_FALSE(c->cleared) << "re-armed after animation";
    // Next frame the first avatar clears; set the writer off to see it.
    engine::GameObject::Find("Writer")->SetActive(false);
    // With the writer off nothing refills the table, so the zeros are the work of the first
    // avatar's clear. Left on, it would put 0.4 back in the same frame and hide that clear.
    engine::Application::RunFrame(kFrame);
    EXPECT_FLOAT_EQ(c->right.stickHorizontal, 0.0f);
    EXPECT_FALSE(c->right.buttons[2]);
}

// The clear is driven by the avatar's frame step, not by the application loop: values set by hand
// outlive three frames when no avatar is present.
TEST_F(ControllerTableTest, WithoutAnAvatarNothingClears) {
    Controller* c = Controllers::GetController(1);
    c->left.stickVertical = 1.0f;
    c->left.option = true;
    for (int i = 0; i < 3; ++i) engine::Application::RunFrame(kFrame);
    EXPECT_FLOAT_EQ(c->left.stickVertical, 1.0f);
    EXPECT_TRUE(c->left.option);
}

// One row sets both analogue triggers, and one flag drives all the on/off inputs together, so a
// row expecting false with touches set shows that none of them leaks into the asked button.
struct ButtonCase {
    const char* name;
    float trigger1, trigger2;
    bool touches;
    Button button;
    bool expected;
};

class ButtonTable : public WorldTest, public ::testing::WithParamInterface<ButtonCase> {};

// Only the left side is filled. The same button is then asked of the right side and of side 2,
// which is neither Left nor Right, and both must answer false for each row.
TEST_P(ButtonTable, GetButton) {
    const ButtonCase& b = GetParam();
    Controller* c = Controllers::GetController(0);
    c->left.trigger1 = b.trigger1;
    c->left.trigger2 = b.trigger2;
    c->left.stickTouch = b.touches;
    c->left.stickButton = b.touches;
    c->left.buttons = {b.touches, b.touches, b.touches, b.touches};
    c->left.option = b.touches;
    EXPECT_EQ(c->GetButton(Controller::Side::Left, b.button), b.expected);
    EXPECT_FALSE(c->GetButton(Controller::Side::Right, b.button)) << "the other side is at rest";
    EXPECT_FALSE(c->GetButton(static_cast<Controller::Side>(2), b.button)) << "a bad side";
}

// The analogue limit is strict: 0.9 is not pressed, 0.91 is. Bumper follows trigger1 and Trigger
// follows trigger2. The two touch buttons, None and the value 4 answer false even with all inputs
// set.
INSTANTIATE_TEST_SUITE_P(Table, ButtonTable,
                         ::testing::Values(ButtonCase{"BumperAt090", 0.9f, 0, false, Button::Bumper, false},
                                           ButtonCase{"BumperAt091", 0.91f, 0, false, Button::Bumper, true},
                                           ButtonCase{"TriggerAt091", 0, 0.91f, false, Button::Trigger, true},
                                           ButtonCase{"BumperTouch", 1, 1, true, Button::BumperTouch, false},
                                           ButtonCase{"TriggerTouch", 1, 1, true, Button::TriggerTouch, false},
                                           ButtonCase{"None", 1, 1, true, Button::None, false},
                                           ButtonCase{"Unnumbered", 1, 1, true, static_cast<Button>(4), false},
                                           ButtonCase{"ButtonFour", 0, 0, true, Button::ButtonFour, true},
                                           ButtonCase{"StickTouch", 0, 0, true, Button::StickTouch, true},
                                           ButtonCase{"Option", 0, 0, true, Button::Option, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Events come from comparing the present state with the last one kept by Update. Clear empties the
// present state only, so the next Update sees buttons 1 and 14 go from held to released. Were the
// last states cleared too, the ups would be lost.
TEST_F(ControllerTableTest, AButtonHeldAcrossAClearRaisesItsUp) {
    Controller* c = Controllers::GetController(0);
    std::vector<int> downs, ups;
    c->left.OnButtonDownEvent.AddListener([&](Button b) { downs.push_back(static_cast<int>(b)); });
    c->left.OnButtonUpEvent.AddListener([&](Button b) { ups.push_back(static_cast<int>(b)); });
    c->left.buttons[1] = true;
    c->left.stickButton = true;
    Controllers::Update();
    EXPECT_EQ(downs, (std::vector<int>{1, 14}));
    Controllers::Clear(); // the last states stay
    EXPECT_TRUE(c->left.lastButtons[1]);
    Controllers::Update();
    EXPECT_EQ(ups, (std::vector<int>{1, 14}));
    // By now the last state is released as well, so there is no change left to report and the
    // count stays at 2.
    Controllers::Update();
    EXPECT_EQ(ups.size(), 2u) << "once";
}

} // namespace
} // namespace vqtest
