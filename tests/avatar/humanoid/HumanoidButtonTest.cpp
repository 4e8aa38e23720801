/*
 * Presses a humanoid button by pointer, by key and by direct call, and checks that its click event
 * hands over the avatar behind the press. The fixture puts the event system, the input module and
 * the humanoid control on the same avatar root, so event data that names the event system also
 * leads to the avatar. Where that path is broken, a message is logged and the listeners stay
 * uncalled.
 */
#include "avatar/humanoid/HumanoidButton.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "avatar/humanoid/HumanoidControl.h"
#include "engine/anim/TestAvatar.h"
#include "engine/core/Debug.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTestSupport.h"

namespace vqtest {
namespace {

using engine::GameObject;
using Kardel::Humanoid::HumanoidButton;
using Kardel::Humanoid::HumanoidControl;

// The real event system, its pointer module on the pressing avatar, and a
// humanoid button in the middle of the screen.
class HumanoidButtonTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        old_ = engine::Debug::SetSink([this](engine::LogType, std::string_view m) { logs.emplace_back(m); });
        // The avatar carries the module, as the pointer input module of a hand does.
        eventSystem->gameObject()->SetActive(false);
        GameObject* root = GameObject::Create("Avatar");
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(root->transform(), false);
        engine::BuildTestAvatar(*model);
        humanoid = root->AddComponent<HumanoidControl>();
        // Must sit on the avatar that is to be reported: the button gets from the event data's
        // event system to the humanoid.
        avatarEvents = root->AddComponent<engine::EventSystem>();
        root->AddComponent<engine::PointerInputModule>();

        GameObject* go = Child(ScreenCanvas(), "Choose", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 80});
        go->AddComponent<engine::Image>();
        button = go->AddComponent<HumanoidButton>();
        button->onClick.AddListener([this](HumanoidControl* h) { pressedBy.push_back(h); });
        // HumanoidButton has an onClick of its own that hides the base one; the qualified name
        // reaches the plain click, which carries no avatar. Counting both shows that the ordinary
        // button still works.
        button->engine::Button::onClick.AddListener([this] { ++plainClicks; });
        PointAt({640, 360});
        // Lets the event system take in the pointer position before a test clicks.
        Frame();
    }
    void TearDown() override {
        engine::Debug::SetSink(old_);
        UiTest::TearDown();
    }

    HumanoidControl* humanoid = nullptr;
    engine::EventSystem* avatarEvents = nullptr;
    HumanoidButton* button = nullptr;
    std::vector<HumanoidControl*> pressedBy;
    int plainClicks = 0;
    std::vector<std::string> logs;

private:
    engine::Debug::Sink old_;
};

TEST_F(HumanoidButtonTest, AClickAndASubmitTellWhichAvatarPressed) {
    Click();
    EXPECT_EQ(pressedBy, (std::vector<HumanoidControl*>{humanoid}));
    EXPECT_EQ(plainClicks, 1) << "the button's own click first";
    // The click also selected the button. The Return key below acts on the selected object, so
    // without this the submit would have no target.
    ASSERT_EQ(avatarEvents->currentSelectedGameObject(), button->gameObject());
    input->Tap(engine::KeyCode::Return);
    Frame();
    EXPECT_EQ(pressedBy, (std::vector<HumanoidControl*>{humanoid, humanoid}));
    EXPECT_EQ(plainClicks, 2);

    button->SetInteractable(false);
    Click();
    // Still the two presses from before: the third click added none.
    EXPECT_EQ(pressedBy.size(), 2u) << "not while not interactable";
}

TEST_F(HumanoidButtonTest, WithoutAnOriginatorOrItsHumanoidNothingIsPressed) {
    // Event data without an event system has no originator to trace.
    engine::BaseEventData noSystem(nullptr);
    button->Press(noSystem);
    EXPECT_EQ(logs.back(), HumanoidButton::kNoOriginator);

    // Removes just the component, so the event system survives and the press has an originator but
    // no humanoid. It is destroyed immediately because the press follows within the same frame.
    engine::Object::DestroyImmediate(humanoid);
    engine::BaseEventData data(avatarEvents);
    button->Press(data);
    EXPECT_EQ(logs.back(), HumanoidButton::kNoHumanoid);
    // Covers both failed presses, as nothing clears the list between them.
    EXPECT_TRUE(pressedBy.empty());
}

} // namespace
} // namespace vqtest
