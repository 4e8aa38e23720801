// Messenger widgets: what reaches the receiver, in which order.
#include <gtest/gtest.h>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "support/WorldTest.h"
#include "venue/ui/CHWorldLookAtButton.h"
#include "venue/ui/IxoAvatarTypeMessenger.h"
#include "venue/ui/IxoButtonMessenger.h"
#include "venue/ui/IxoButtonSwapButtomImage.h"
#include "venue/ui/IxoColorMessenger.h"
#include "venue/ui/IxoInputFieldMessenger.h"
#include "venue/ui/IxoRichDropDownMessenger.h"
#include "venue/ui/IxoSetActiveInactive.h"
#include "venue/ui/IxoSliderMessenger.h"

namespace {

// Presses, edits and slides UI widgets and compares the calls that reach a receiver with an exact
// text. The receiver registers its methods by name, because the messengers address them by a
// function-name string, and each call appends one piece to a single log string, which keeps both
// order and count. The fixture puts a new receiver into the world for each test and clears the
// stored preferences around it, since some widgets read them on start or activation. Tests with
// several cases clear the log before each one.
class Sink : public engine::Behaviour {
    VQ_TYPE(Sink, engine::Behaviour)
public:
    Sink() : engine::Behaviour(false) {}
    Sink(const Sink& other) = default;
    std::string got;
    // A null object is logged as "null", so a call without an object still shows in the log.
    void Main(engine::GameObject* go) { got += "Main(" + (go ? go->name : std::string("null")) + ");"; }
    void Text(const std::string& s) { got += "Text(" + s + ");"; }
    void Other(engine::GameObject* go) { got += "Other(" + (go ? go->name : std::string("null")) + ");"; }
    // The argument is left out of the log, which is why the expected text has a bare "Third;".
    void Third(engine::GameObject*) { got += "Third;"; }
    void Index(int i) { got += "Index(" + std::to_string(i) + ");"; }
    // Logs whole tenths to keep float formatting out of the comparison: 0.5 becomes "Level(5);".
    void Level(float f) { got += "Level(" + std::to_string(int(f * 10)) + ");"; }
    // These strings are what functionName and functionNames have to match; a method left out here
    // could not be reached by name.
    static void Register(engine::TypeInfo& type) {
        type.Method("Main", &Sink::Main)
            .Method("Text", &Sink::Text)
            .Method("Other", &Sink::Other)
            .Method("Third", &Sink::Third)
            .Method("Index", &Sink::Index)
            .Method("Level", &Sink::Level);
    }
};
VQ_DEFINE_TYPE(Sink)

class MessengerTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Stored text would otherwise carry over from an earlier run and be sent when a widget
        // starts.
        engine::PlayerPrefs::DeleteAll();
        // MakeButton addresses this object by its name, so the two strings have to agree.
        sink = engine::GameObject::Create("Receiver")->AddComponent<Sink>();
    }
    void TearDown() override {
        engine::PlayerPrefs::DeleteAll();
        WorldTest::TearDown();
    }
    // Builds a button whose messenger has a main function and two further ones. The button is kept
    // in clickable, which each call overwrites, so a test presses the one made last.
    IxoButtonMessenger* MakeButton() {
        engine::GameObject* go = engine::GameObject::Create("Btn");
        clickable = go->AddComponent<engine::Button>();
        auto* m = go->AddComponent<IxoButtonMessenger>();
        m->targetName = "Receiver";
        m->functionName = "Main";
        m->functionNames = {"Other", "Third"};
        return m;
    }
    Sink* sink = nullptr;
    engine::Button* clickable = nullptr;
};

TEST_F(MessengerTest, ButtonValueOrderAndSendThis) {
    struct Case {
        const char* name;
        bool text, sendThis;
        const char* expected;
    };
    // A string goes to the main function alone, and so does the button's object when bSendThis is
    // set. With both off, the object goes to the main function first and then to the further ones
    // in list order.
    for (Case c : {Case{"text", true, false, "Text(hi);"},
                   {"objectThis", false, true, "Main(Btn);"},
                   {"objectAll", false, false, "Main(Btn);Other(Btn);Third;"}}) {
        IxoButtonMessenger* m = MakeButton();
        m->bSendString = c.text;
        m->stringValue = "hi";
        m->bSendThis = c.sendThis;
        // Main takes an object, so the string case is pointed at the method that takes text.
        if (c.text) m->functionName = "Text";
        sink->got.clear();
        clickable->Press();
        EXPECT_EQ(sink->got, c.expected) << c.name;
        // Removed at once, so the next case starts without a second "Btn" in the world.
        engine::Object::DestroyImmediate(m->gameObject());
    }
}

TEST_F(MessengerTest, NoReceiverSendsNothing) {
    IxoButtonMessenger* m = MakeButton();
    // The sink still exists under its own name, so an empty log shows that the message was not
    // delivered elsewhere.
    m->targetName = "Nobody";
    clickable->Press();
    EXPECT_EQ(sink->got, "");
}

TEST_F(MessengerTest, InputFieldStoresSendsAndRestores) {
    engine::GameObject* go = engine::GameObject::Create("Name");
    auto* field = go->AddComponent<engine::InputField>();
    auto* m = go->AddComponent<IxoInputFieldMessenger>();
    m->target = sink->gameObject();
    m->functionName = "Text";
    m->inputFieldPrefKey = "NameTagPrefKey";
    engine::Application::RunFrame(0.02f);
    engine::LogCapture log;
    // The call goes by name, as another messenger would make it; the assertion fails if no such
    // method is found.
    ASSERT_TRUE(go->SendMessage("SetPlayerName", engine::Value(std::string("Jane"))));
    EXPECT_EQ(engine::PlayerPrefs::GetString("NameTagPrefKey"), "Jane");
    // An empty name is reported in the log and refused, leaving the stored "Jane" as it was.
    m->SetPlayerName("");
    EXPECT_TRUE(log.Contains("Player Name is null or empty"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("NameTagPrefKey"), "Jane");
    // Activating, setting the text and deactivating play through one edit by the user.
    field->ActivateInputField();
    field->SetText("Joan");
    field->DeactivateInputField();
    EXPECT_EQ(m->fieldValue, "Joan");
    // The log was not cleared on the way, so this also shows that starting with nothing stored
    // sent nothing, that the empty name was not sent, and that the edit was sent once.
    EXPECT_EQ(sink->got, "Text(Jane);Text(Joan);");
    // A second field with the same key shows and sends the stored text at start.
    engine::GameObject* again = engine::GameObject::Create("Name2");
    auto* field2 = again->AddComponent<engine::InputField>();
    auto* m2 = again->AddComponent<IxoInputFieldMessenger>();
    m2->target = sink->gameObject();
    m2->functionName = "Text";
    m2->inputFieldPrefKey = "NameTagPrefKey";
    sink->got.clear();
    engine::Application::RunFrame(0.02f);
    // "Joan" can come only from the preference, so this also proves that the edit of the first
    // field was stored.
    EXPECT_EQ(field2->text(), "Joan");
    EXPECT_EQ(sink->got, "Text(Joan);");
}

TEST_F(MessengerTest, DropdownSendsOnlyItsChosenIndexAndSliderReachesChildren) {
    engine::GameObject* go = engine::GameObject::Create("Drop");
    auto* drop = go->AddComponent<engine::Dropdown>();
    drop->options = {{"a", nullptr}, {"b", nullptr}, {"c", nullptr}, {"d", nullptr}};
    auto* m = go->AddComponent<IxoRichDropDownMessenger>();
    m->target = sink->gameObject();
    m->functionName = "Index";
    // The messenger answers to this one index: choosing 2 stays silent, choosing 3 sends 3.
    m->dropDownValue = 3;
    engine::Application::RunFrame(0.02f);
    drop->SetValue(2);
    EXPECT_EQ(sink->got, "");
    drop->SetValue(3);
    EXPECT_EQ(sink->got, "Index(3);");

    engine::GameObject* parent = engine::GameObject::Create("Parent");
    Sink* child = engine::GameObject::Create("Child")->AddComponent<Sink>();
    // The receiver sits on the child and the target itself has none, so the value arrives only if
    // it is passed down.
    child->transform()->SetParent(parent->transform(), false);
    engine::GameObject* sgo = engine::GameObject::Create("Slider");
    auto* slider = sgo->AddComponent<engine::Slider>();
    auto* sm = sgo->AddComponent<IxoSliderMessenger>();
    sm->target = parent;
    sm->functionName = "Level";
    sm->isAppliedToChildren = true;
    slider->SetValue(0.5f);
    EXPECT_EQ(child->got, "Level(5);");
}

TEST_F(MessengerTest, SetActiveInactiveFlipsEachObjectAndTheLabel) {
    auto* w = engine::GameObject::Create("W")->AddComponent<IxoSetActiveInactive>();
    engine::GameObject* a = engine::GameObject::Create("A");
    engine::GameObject* b = engine::GameObject::Create("B");
    b->SetActive(false);
    // One object is on and the other off, to tell flipping each by its own state from setting both
    // alike.
    w->objectsToToggle = {a, b};
    w->ToggleActive();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    // Unlike the toggle, this gives the same state to both, whatever they were before.
    w->SetActive(true);
    EXPECT_TRUE(a->activeSelf() && b->activeSelf());
    w->textObj = engine::GameObject::Create("L")->AddComponent<engine::Text>();
    w->activeText = "On";
    w->inActiveText = "Off";
    // The first call shows the active text and the second the inactive one, so the label's state
    // starts as off.
    w->ToggleActiveText();
    EXPECT_EQ(w->textObj->GetText(), "On");
    w->ToggleActiveText();
    EXPECT_EQ(w->textObj->GetText(), "Off");
    auto* button = engine::GameObject::Create("B1")->AddComponent<engine::Button>();
    auto* gaze = engine::GameObject::Create("G1")->AddComponent<CHWorldLookAtButton>();
    gaze->normalImage = gaze->gameObject()->AddComponent<engine::Image>();
    // Switched on first, so that the toggle below has something to turn off.
    gaze->SetActive(true);
    w->buttons = {button};
    w->chWorldLookAtButton = {gaze};
    w->ToggleButtonInteractableState();
    EXPECT_FALSE(button->interactable());
    EXPECT_FALSE(gaze->bEnabled);
}

TEST_F(MessengerTest, ColourFromStoredTextOnlyWhenWellFormed) {
    struct Case {
        const char* stored;
        float red;
    };
    // The second text is not a colour, so the item keeps the 0.5 red it was given; the first one
    // parses to 1.
    for (Case c : {Case{"RGBA(1.000, 0.000, 0.000, 1.000)", 1.0f}, {"red-ish", 0.5f}}) {
        engine::PlayerPrefs::SetString("ShirtKey", c.stored);
        engine::GameObject* go = engine::GameObject::Create("Swatch");
        go->SetActive(false);
        go->AddComponent<engine::Button>();
        auto* m = go->AddComponent<IxoColorMessenger>();
        m->itemToChange = engine::GameObject::Create("Item")->AddComponent<engine::Image>();
        m->itemToChange->color = engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
        m->storedPrefKey = "ShirtKey";
        // The stored colour is applied on activation: the check follows without a frame in
        // between.
        go->SetActive(true);
        EXPECT_EQ(m->itemToChange->color.r, c.red) << c.stored;
    }
}

TEST_F(MessengerTest, ImageSwapIgnoresClicksWhenNotActivated) {
    engine::GameObject* go = engine::GameObject::Create("Swap");
    auto* image = go->AddComponent<engine::Image>();
    auto* button = go->AddComponent<engine::Button>();
    auto* swap = go->AddComponent<IxoButtonSwapButtomImage>();
    // Two separate objects, as the checks compare which sprite is held and not what it contains.
    swap->defaultSprite = std::make_shared<engine::Sprite>();
    swap->toggleSprite = std::make_shared<engine::Sprite>();
    button->Press();
    EXPECT_EQ(image->sprite, swap->defaultSprite);
    button->Press();
    EXPECT_EQ(image->sprite, swap->toggleSprite);
    swap->isButtonActivated = false;
    // A working click would have brought the default sprite back, so the unchanged toggle sprite
    // shows that this one was ignored.
    button->Press();
    EXPECT_EQ(image->sprite, swap->toggleSprite);
}

TEST_F(MessengerTest, AvatarOptionSendsItsSpriteNameOrNumber) {
    auto* preview = engine::GameObject::Create("Preview")->AddComponent<engine::Image>();
    struct Case {
        const char* sprite;
        bool asInt;
        const char* expected;
    };
    // The sprite's name is the value sent. As a number "3" arrives as 3, while "blue" cannot be
    // converted and sends nothing.
    for (Case c : {Case{"Shirt_Red", false, "Text(Shirt_Red);"}, {"3", true, "Index(3);"}, {"blue", true, ""}}) {
        engine::GameObject* go = engine::GameObject::Create("Option");
        auto* face = go->AddComponent<engine::Image>();
        face->sprite = std::make_shared<engine::Sprite>();
        face->sprite->name = c.sprite;
        go->AddComponent<engine::Button>();
        auto* m = go->AddComponent<IxoAvatarTypeMessenger>();
        m->target = sink->gameObject();
        // The receiving method has to match the type sent: a number for Index, a string for Text.
        m->functionName = c.asInt ? "Index" : "Text";
        m->bSendInt = c.asInt;
        m->image = preview;
        sink->got.clear();
        go->GetComponent<engine::Button>()->Press();
        EXPECT_EQ(sink->got, c.expected) << c.sprite;
        EXPECT_EQ(preview->spriteName(), c.sprite); // the preview follows even when nothing is sent
    }
}

} // namespace
