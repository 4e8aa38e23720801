// Stepped gaze buttons and gaze keyboard keys, through the UI event system's enter and exit.
#include "venue/ui/LookAtButton.h"

#include <gtest/gtest.h>
#include <string>

#include "core/EventTriggerUtil.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/WorldTest.h"
#include "venue/ui/LookAtKeyboard.h"
#include "venue/ui/VenueUiLibrary.h"

namespace {

class Typist : public engine::Behaviour {
    VQ_TYPE(Typist, engine::Behaviour)
public:
    void AddCharacter(const std::string& c) { typed += c; }
    std::string typed;
    static void Register(engine::TypeInfo& type) { type.Method("AddCharacter", &Typist::AddCharacter); }
};
VQ_DEFINE_TYPE(Typist)

class LookAtButtonTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        VenueUiLibrary::Install();
        typist = engine::GameObject::Create("Keyboard")->AddComponent<Typist>();
    }
    template <class T>
    T* Make(const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        go->AddComponent<engine::RectTransform>()->SetSizeDelta({40, 40});
        T* b = go->AddComponent<T>();
        b->target = typist->gameObject();
        b->functionName = "AddCharacter";
        b->bSendSingleMessage = true;
        b->bSoundEnabled = false;
        go->SetActive(true);
        return b;
    }
    static void Event(engine::Behaviour* b, engine::EventTriggerType type) {
        engine::PointerEventData data;
        EventTriggerUtil::InvokeEvent(*b->gameObject()->GetComponent<engine::EventTrigger>(), type, data);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Application::RunFrame(0.05f);
    }
    Typist* typist = nullptr;
};

TEST_F(LookAtButtonTest, KeySendsItsNameAfterASecondAndLeavingEmptiesIt) {
    auto* key = Make<LookAtKeyboard>("A");
    Frames(1);
    ASSERT_TRUE(key->pressedImage);
    Event(key, engine::EventTriggerType::PointerEnter);
    Frames(10);
    EXPECT_NEAR(key->fill(), 0.5f, 0.06f);
    Event(key, engine::EventTriggerType::PointerExit);
    EXPECT_EQ(key->fill(), 0.0f);
    Event(key, engine::EventTriggerType::PointerEnter);
    Frames(23);
    EXPECT_EQ(typist->typed, "A");
}

TEST_F(LookAtButtonTest, ButtonFillsInStepsAndDecaysWhenLeft) {
    auto* button = Make<LookAtButton>("Rotate");
    button->bSendString = true;
    button->stringValue = "L";
    Frames(2);
    ASSERT_TRUE(button->pressedImage);
    EXPECT_EQ(button->pressedImage->color, button->fillColor); // a late fill image takes the colour
    Event(button, engine::EventTriggerType::PointerEnter);
    Frames(12);
    float reached = button->fill();
    EXPECT_NEAR(reached, 0.6f, 0.06f);
    Event(button, engine::EventTriggerType::PointerExit);
    Frames(4);
    EXPECT_LT(button->fill(), reached);
    Event(button, engine::EventTriggerType::PointerEnter);
    Frames(20);
    EXPECT_EQ(typist->typed, "L");
}

} // namespace
