// Finger-touch buttons driven through their zones, frame by frame.
#include <gtest/gtest.h>
#include <string>

#include "core/IxoSceneManager.h"
#include "core/services/MultiplayerServices.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/OutlineHighlighter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/WorldTest.h"
#include "venue/ui/HandButtonTriggerZone.h"
#include "venue/ui/HandButtonUI.h"
#include "venue/ui/HandKeyboardButton.h"
#include "venue/ui/HighlightableOccluder.h"

namespace {

// Records what the buttons send.
class Receiver : public engine::Behaviour {
    VQ_TYPE(Receiver, engine::Behaviour)
public:
    Receiver() : engine::Behaviour(false) {}
    Receiver(const Receiver& other) = default;
    void Pick(const std::string& value) { got += value + ";"; }
    void Count(int value) { got += std::to_string(value) + ";"; }
    std::string got;
    static void Register(engine::TypeInfo& type) {
        type.Method("Pick", &Receiver::Pick).Method("Count", &Receiver::Count);
    }
};
VQ_DEFINE_TYPE(Receiver)

class HandButtonTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        (void)IxoSceneManager::Instance();
        receiver = engine::GameObject::Create("Receiver")->AddComponent<Receiver>();
        engine::GameObject* bone = engine::GameObject::Create(HandButtonTriggerZone::kRightFingerTip);
        engine::GameObject* tip = engine::GameObject::Create("Tip");
        tip->transform()->SetParent(bone->transform(), false);
        finger = tip->AddComponent<engine::SphereCollider>();
        engine::GameObject* other = engine::GameObject::Create("Default_simple|Finger-1-3_R");
        engine::GameObject* thumb = engine::GameObject::Create("Thumb");
        thumb->transform()->SetParent(other->transform(), false);
        wrongFinger = thumb->AddComponent<engine::SphereCollider>();
    }
    struct Made {
        HandButtonUI* button;
        HandButtonTriggerZone* proximity;
        HandButtonTriggerZone* action;
    };
    template <class T = HandButtonUI>
    Made Make(const std::string& name, const std::string& value) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->AddComponent<engine::RectTransform>();
        T* button = go->AddComponent<T>();
        button->_image = go->AddComponent<engine::Image>();
        button->_image->color = engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
        button->target = receiver->gameObject();
        button->functionName = "Pick";
        button->bSendString = true;
        button->stringValue = value;
        button->bSoundEnabled = false;
        Made made{button, Zone(go, HandButtonTriggerZone::TriggerZone::PROXIMITY),
                  Zone(go, HandButtonTriggerZone::TriggerZone::ACTION)};
        button->_proximityZone = made.proximity->gameObject();
        button->_actionZone = made.action->gameObject();
        return made;
    }
    static HandButtonTriggerZone* Zone(engine::GameObject* parent, HandButtonTriggerZone::TriggerZone kind) {
        engine::GameObject* go = engine::GameObject::Create(HandButtonTriggerZone::ZoneName(kind));
        go->transform()->SetParent(parent->transform(), false);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize({1, 1, 0.05f});
        auto* zone = go->AddComponent<HandButtonTriggerZone>();
        zone->triggerZone = kind;
        return zone;
    }
    // Through the proximity zone into the action zone and back out of both.
    void Press(const Made& m) {
        m.proximity->OnTriggerEnter(finger);
        m.action->OnTriggerEnter(finger);
        m.action->OnTriggerExit(finger);
        m.proximity->OnTriggerExit(finger);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Application::RunFrame(0.02f);
    }
    Receiver* receiver = nullptr;
    engine::Collider* finger = nullptr;
    engine::Collider* wrongFinger = nullptr;
};

TEST_F(HandButtonTest, ActsOnLeavingProximityThenAllButtonsCoolDown) {
    Made a = Make("A", "a"), b = Make("B", "b");
    Frames(1);
    engine::LogCapture log;
    a.proximity->OnTriggerEnter(finger);
    a.action->OnTriggerEnter(finger);
    EXPECT_TRUE(a.button->isInAction);
    EXPECT_EQ(a.button->_image->color, a.button->_buttonActionColor);
    // Pulled back only to the proximity zone: nothing yet.
    a.action->OnTriggerExit(finger);
    a.action->OnTriggerEnter(finger);
    a.action->OnTriggerExit(finger);
    EXPECT_EQ(receiver->got, "");
    a.proximity->OnTriggerExit(finger);
    EXPECT_EQ(receiver->got, "a;");
    EXPECT_TRUE(log.Contains("Enter Col Zone: ACTION"));
    EXPECT_TRUE(log.Contains("Exit Col Zone: PROXIMITY"));
    EXPECT_TRUE(Ixo_OvrInputUtility::isHandButtonUIOnCooldown);
    Frames(5); // 0.1 s
    Press(b);
    EXPECT_EQ(receiver->got, "a;");
    Frames(10); // past 0.25 s
    Press(b);
    EXPECT_EQ(receiver->got, "a;b;");
}

TEST_F(HandButtonTest, OtherCollidersAndTheLockAreIgnored) {
    Made a = Make("A", "a");
    Made locked = Make("L", "l");
    locked.button->bOverrideLock = true;
    Frames(1);
    a.proximity->OnTriggerEnter(wrongFinger);
    a.action->OnTriggerEnter(wrongFinger);
    a.proximity->OnTriggerExit(wrongFinger);
    EXPECT_FALSE(a.button->isInAction);
    Ixo_OvrInputUtility::isHandButtonUILocked = true;
    Press(a);
    EXPECT_EQ(receiver->got, "");
    Press(locked);
    EXPECT_EQ(receiver->got, "l;");
}

TEST_F(HandButtonTest, KeepColourDeselectsOnASecondPressAndRadioGroupClears) {
    Made a = Make("A", "a"), b = Make("B", "b");
    a.button->isKeepActionColor = true;
    b.button->isKeepActionColor = true;
    b.button->deActivationList.push_back(a.button);
    Frames(1);
    const engine::Color rest = a.button->buttonDefaultColor();
    Press(a);
    EXPECT_TRUE(a.button->isActionColorOn);
    EXPECT_EQ(a.button->_image->color, a.button->_buttonActionColor);
    Frames(15);
    Press(a);
    EXPECT_FALSE(a.button->isActionColorOn);
    EXPECT_EQ(a.button->_image->color, rest);
    Frames(15);
    Press(a);
    Frames(15);
    Press(b); // the radio partner returns to rest
    EXPECT_FALSE(a.button->isActionColorOn);
    EXPECT_EQ(a.button->_image->color, rest);
    EXPECT_TRUE(b.button->isActionColorOn);
}

TEST_F(HandButtonTest, WithoutReceiverNothingIsSentAndNothingCleared) {
    Made a = Make("A", "a"), b = Make("B", "b");
    b.button->functionName.clear();
    b.button->bDestroyThis = true;
    b.button->deActivationList.push_back(a.button);
    Frames(1);
    a.button->isActionColorOn = true;
    Press(b);
    Frames(1);
    EXPECT_TRUE(a.button->isActionColorOn);
    EXPECT_TRUE(b.button != nullptr && !b.button->gameObject()->isPendingDestroy());
    EXPECT_EQ(receiver->got, "");
}

TEST_F(HandButtonTest, ValueKindsInOrderAndTheKeyboardKeySendsItsLabel) {
    Made a = Make("A", "a");
    a.button->functionName = "Count";
    a.button->bSendInt = true;
    a.button->intValue = 7; // int before text
    Made key = Make<HandKeyboardButton>("KeyQ", "ignored");
    auto* k = static_cast<HandKeyboardButton*>(key.button);
    engine::GameObject* label = engine::GameObject::Create("Label");
    k->keyboardCharacter = label->AddComponent<engine::Text>();
    k->keyboardCharacter->SetText("Q");
    Frames(1);
    Press(a);
    Frames(15);
    Press(key);
    EXPECT_EQ(receiver->got, "7;Q;");
}

TEST_F(HandButtonTest, ZonesTakeTheRectangleSizeOnceItHasOne) {
    Made a = Make("A", "a");
    auto* rect = a.button->gameObject()->GetComponent<engine::RectTransform>();
    rect->SetSizeDelta({0, 0});
    Frames(3);
    auto* box = a.proximity->gameObject()->GetComponent<engine::BoxCollider>();
    EXPECT_EQ(box->size().x, 1.0f);
    rect->SetSizeDelta({120, 40});
    Frames(2);
    EXPECT_EQ(box->size().x, 120.0f);
    EXPECT_EQ(box->size().y, 40.0f);
    EXPECT_EQ(box->size().z, 0.05f);
}

TEST_F(HandButtonTest, OccluderSwitchesItsHighlighter) {
    engine::GameObject* go = engine::GameObject::Create("Wall");
    auto* outline = go->AddComponent<engine::OutlineHighlighter>();
    go->AddComponent<HighlightableOccluder>();
    Frames(1);
    EXPECT_TRUE(outline->occluder);
}

} // namespace
