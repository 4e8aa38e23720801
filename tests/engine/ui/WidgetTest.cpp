/*
 * Checks layout, the standard widgets, event triggers, the on-screen joystick and the
 * immediate-mode GUI. Widgets are driven in two ways: by direct calls that exercise their value
 * rules, and by scripted input followed by frames, which takes the full path through the event
 * system. Listeners append to local vectors or counters, so a test can show both that a change was
 * announced and that a silent one was not. Layout results are worked out from anchors, offsets and
 * pivots.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

class WidgetTest : public vqtest::UiTest {};

TEST_F(WidgetTest, RectTransformLaysOutInItsParent) {
    auto* parent = GameObject::Create("Panel");
    auto* prt = parent->AddComponent<RectTransform>();
    prt->SetSizeDelta({400, 200});
    auto* child = Child(parent, "Stretch", {0, 0}, {1, 1});
    auto* rt = child->GetComponent<RectTransform>();
    // Offsets are measured from the anchors, here the parent's corners. The width is 400 - 10 - 30
    // = 360 and the height 200 - 20 - 40 = 140. The edges lie at x -190 and 170 and at y -80 and
    // 60, so the centre is (-10, -10).
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    EXPECT_EQ(rt->rect().size(), Vector2(360, 140));
    EXPECT_EQ(rt->offsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt->offsetMax(), Vector2(-30, -40));
    EXPECT_EQ(child->transform()->localPosition(), Vector3(-10, -10, 0)) << "centre moved by the uneven offsets";

    auto* corner = Child(parent, "Corner", {1, 1}, {1, 1}, {50, 20});
    auto* crt = corner->GetComponent<RectTransform>();
    // The pivot is the point that gets positioned, here the child's own top right corner. The
    // anchor is the parent's corner at (200, 100), and the offset of -5 puts the pivot at (195,
    // 95).
    crt->SetPivot({1, 1});
    crt->SetAnchoredPosition({-5, -5});
    EXPECT_EQ(corner->transform()->localPosition(), Vector3(195, 95, 0));
    Vector3 corners[4];
    // Corner 0 is the bottom left and corner 2 the top right: (195 - 50, 95 - 20) gives (145, 75).
    crt->GetWorldCorners(corners);
    EXPECT_EQ(corners[0], Vector3(145, 75, 0));
    EXPECT_EQ(corners[2], Vector3(195, 95, 0));

    // The right edge moves from 200 to 300, so the corner child goes to 300 - 5 = 295. The
    // stretched child keeps its offsets and becomes 600 - 10 - 30 = 560 wide.
    prt->SetSizeDelta({600, 200});
    EXPECT_EQ(corner->transform()->localPosition(), Vector3(295, 95, 0)) << "children follow a resized parent";
    EXPECT_EQ(rt->rect().width, 560.0f);
    // Axis 0 is the width. The anchors still span all 600 units, yet the resulting width is
    // exactly the 100 asked for.
    rt->SetSizeWithCurrentAnchors(0, 100);
    EXPECT_EQ(rt->rect().width, 100.0f);
}

TEST_F(WidgetTest, ScreenCanvasCoversTheScreen) {
    auto* hud = ScreenCanvas();
    EXPECT_EQ(hud->GetComponent<RectTransform>()->rect().size(), Vector2(1280, 720));
    auto* bl = Child(hud, "BL", {0, 0}, {0, 0}, {100, 100});
    // Anchor and pivot are both at the bottom left, so the child's position is the screen's own
    // corner, which is the world origin.
    bl->GetComponent<RectTransform>()->SetPivot({0, 0});
    EXPECT_EQ(bl->transform()->position(), Vector3(0, 0, 0)) << "world units are pixels";
}

TEST_F(WidgetTest, DropdownClampsToTheLastEntryAndRaisesTheEvent) {
    auto* go = GameObject::Create("Rooms");
    auto* dropdown = go->AddComponent<Dropdown>();
    auto* caption = GameObject::Create("Label")->AddComponent<Text>();
    dropdown->captionText = caption;
    std::vector<int> changes;
    dropdown->onValueChanged.AddListener([&](int v) { changes.push_back(v); });

    // With no options there is no entry to clamp to, so the value stays 0 and no event is raised;
    // this call leaves nothing in the list checked below.
    dropdown->SetValue(3);
    EXPECT_EQ(dropdown->value(), 0) << "no options: nothing changes";
    dropdown->AddOptions({"Lobby", "Hall", "Stage"});
    EXPECT_EQ(caption->text, "Lobby");

    // Three entries make 2 the last index, so 7 becomes 2 and the caption follows the value.
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text, "Stage");
    dropdown->SetValue(9);
    EXPECT_EQ(dropdown->value(), 2);
    // In range and equal to the current value, so it raises nothing. The recorded 2, 2, 0 come
    // from the calls with 7, 9 and -4.
    dropdown->SetValue(2);
    dropdown->SetValue(-4);
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(changes, (std::vector<int>{2, 2, 0})) << "an out-of-range ask raises the event even at the last entry";

    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(changes.size(), 3u);
    dropdown->Show();
    EXPECT_TRUE(dropdown->isExpanded());
    // Choosing an entry, as a user does from the open list, closes the list and raises the event
    // for the change from 1 to 2.
    dropdown->Choose(2);
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(changes.back(), 2);
}

TEST_F(WidgetTest, ToggleAndSliderEvents) {
    auto* toggle = GameObject::Create("Mute")->AddComponent<Toggle>();
    auto* check = GameObject::Create("Check")->AddComponent<Image>();
    toggle->graphic = check;
    std::vector<bool> flips;
    toggle->onValueChanged.AddListener([&](bool on) { flips.push_back(on); });
    PointerEventData data(eventSystem);
    // The toggle starts on, so the click turns it off and gives the one recorded event.
    // SetIsOn(false) then changes nothing and stays silent.
    toggle->OnPointerClick(data);
    toggle->SetIsOn(false);
    // Skips the listeners but still updates the linked graphic, which is why the check mark ends
    // up enabled.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(flips, (std::vector<bool>{false}));
    EXPECT_TRUE(check->enabled());

    auto* slider = GameObject::Create("Volume")->AddComponent<Slider>();
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // Whole numbers round 3.6 to 4, and 12 is clamped to the maximum of 10. The last call repeats
    // the stored 10 and raises no event, which leaves two recorded values.
    slider->SetValue(3.6f);
    slider->SetValue(12);
    slider->SetValue(10);
    EXPECT_EQ(values, (std::vector<float>{4, 10}));
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1.0f);
}

TEST_F(WidgetTest, SliderFollowsThePointer) {
    auto* hud = ScreenCanvas();
    // Centred on the screen and 200 wide, so it spans x 540..740. The pointer at 690 gives (690 -
    // 540) / 200 = 0.75.
    auto* go = Child(hud, "Slider", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 20});
    go->AddComponent<Image>();
    auto* slider = go->AddComponent<Slider>();
    PointAt({640 + 50, 360});
    Frame();
    input->SetMouseButton(0, true);
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    // The button is still held, so this move is a drag; x 540 is the left edge and gives 0.
    PointAt({640 - 100, 360});
    Frame();
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

TEST_F(WidgetTest, InputFieldTakesTypingAndEndsTheEdit) {
    auto* field = GameObject::Create("Name")->AddComponent<InputField>();
    field->characterLimit = 8;
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    // Typed text is offered to the field in the next frame. Without focus the field takes none of
    // it, and it does not turn up later once the field is selected.
    input->Type("ignored");
    Frame();
    EXPECT_EQ(field->text(), "") << "not focused";
    field->Select();
    EXPECT_TRUE(field->isFocused());
    // The backspace removes the second "a" of "Anna", the "i" makes "Anni", and " Lee" brings the
    // text to 8 characters. The rest is dropped.
    input->Type("Anna\bi Lee-Smith");
    Frame();
    EXPECT_EQ(field->text(), "Anni Lee") << "backspace, then cut at the limit";
    // A newline ends the edit rather than entering the text: focus is lost and onEndEdit is raised
    // once with the final text.
    input->Type("\n");
    Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Anni Lee"}));

    // SetText obeys the limit too. The kept part has 8 characters but takes 10 bytes in UTF-8,
    // since two of its letters need two bytes each.
    field->SetText("Zoë Ångström");
    EXPECT_EQ(field->text(), "Zoë Ångs") << "the limit counts characters, not bytes";

    field->SetInteractable(false);
    // Even an explicit request for focus is refused while the field is not interactable.
    field->ActivateInputField();
    EXPECT_FALSE(field->isFocused());
}

TEST_F(WidgetTest, EventTriggerRelaysEntriesOfTheType) {
    auto* go = GameObject::Create("Screen");
    auto* trigger = go->AddComponent<EventTrigger>();
    std::vector<std::string> log;
    EventTrigger::Entry enter;
    enter.eventID = EventTriggerType::PointerEnter;
    enter.callback.AddListener([&](BaseEventData&) { log.push_back("enter 1"); });
    trigger->triggers.push_back(std::move(enter));
    EventTrigger::Entry down;
    down.eventID = EventTriggerType::PointerDown;
    down.callback.AddListener([&](BaseEventData&) { log.push_back("down"); });
    trigger->triggers.push_back(std::move(down));
    // The entry was moved into the list, so a later listener has to be added through the list and
    // not through the local variable. Listeners run in the order they were added.
    trigger->triggers[0].callback.AddListener([&](BaseEventData&) { log.push_back("enter 2"); });

    PointerEventData data(eventSystem);
    ExecuteEvents::Execute(go, data, ExecuteEvents::pointerEnterHandler);
    ExecuteEvents::Execute(go, data, ExecuteEvents::pointerDownHandler);
    // No entry has this type, so Execute reports false and the log keeps its three lines.
    EXPECT_FALSE(trigger->Execute(EventTriggerType::PointerExit, data));
    EXPECT_EQ(log, (std::vector<std::string>{"enter 1", "enter 2", "down"}));
}

// As a teleport target does: acts on pointer-down, then relays.
class DownFirst : public EventTrigger {
public:
    // Must be set before a pointer-down arrives, as the handler uses it without a null check.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData& d) override {
        log->push_back("own");
        // The base handler is what runs the entries. Without this call the subclass would swallow
        // the event and "entry" would never be logged.
        EventTrigger::OnPointerDown(d);
    }
};

TEST_F(WidgetTest, EventTriggerSubclassOverridesAHandler) {
    auto* go = GameObject::Create("Target");
    auto* trigger = go->AddComponent<DownFirst>();
    std::vector<std::string> log;
    trigger->log = &log;
    EventTrigger::Entry down;
    down.eventID = EventTriggerType::PointerDown;
    down.callback.AddListener([&](BaseEventData&) { log.push_back("entry"); });
    trigger->triggers.push_back(std::move(down));
    PointerEventData data(eventSystem);
    // Dispatch goes through the handler interface, so it reaches the override, which logs its own
    // line before the entries run.
    ExecuteEvents::ExecuteHierarchy(go, data, ExecuteEvents::pointerDownHandler);
    EXPECT_EQ(log, (std::vector<std::string>{"own", "entry"}));
}

TEST_F(WidgetTest, OnScreenJoystickReportsDirectionWithDeadZone) {
    auto* hud = ScreenCanvas();
    auto* stick = Child(hud, "LeftJoystick", {0, 0}, {0, 0}, {200, 200});
    // The anchor is the screen's corner, so the stick spans 100..300 both ways and a deflection of
    // 100 pixels counts as full.
    stick->GetComponent<RectTransform>()->SetAnchoredPosition({200, 200}); // centre at (200, 200)
    stick->AddComponent<Image>();
    auto* knob = Child(stick, "Handle", {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 40});
    auto* joystick = stick->AddComponent<Joystick>();
    joystick->handle = knob->GetComponent<RectTransform>();
    joystick->SetDeadZone(0.2f);

    struct Case {
        Vector2 pointer;
        float h, v;
    };
    // Each value is the offset from the centre divided by 100, for example (250 - 200) / 100 =
    // 0.5. It is not rescaled for the dead zone. The point (210, 210) is about 0.14 from the
    // centre, below 0.2, so both axes read 0.
    const Case cases[] = {
        {{250, 200}, 0.5f, 0.0f},  // half right
        {{200, 100}, 0.0f, -1.0f}, // full down
        {{400, 200}, 1.0f, 0.0f},  // beyond the edge: clamped
        {{210, 210}, 0.0f, 0.0f},  // inside the dead zone
    };
    // The press begins at the centre of the stick, which ties the pointer to it. That is why the
    // third case still steers although (400, 200) is outside the rectangle.
    input->SetMouseButton(0, true);
    PointAt({200, 200});
    Frame();
    for (const auto& c : cases) {
        PointAt(c.pointer);
        Frame();
        EXPECT_NEAR(joystick->Horizontal(), c.h, 1e-4f) << c.pointer.ToString();
        EXPECT_NEAR(joystick->Vertical(), c.v, 1e-4f) << c.pointer.ToString();
    }
    PointAt({250, 200});
    Frame();
    // The handle moves in pixels, not in axis units: half deflection is 50.
    EXPECT_EQ(knob->GetComponent<RectTransform>()->anchoredPosition(), Vector2(50, 0));
    input->SetMouseButton(0, false);
    Frame();
    EXPECT_EQ(joystick->Horizontal(), 0.0f) << "letting go re-centres";
    EXPECT_EQ(knob->GetComponent<RectTransform>()->anchoredPosition(), Vector2::zero);
}

TEST_F(WidgetTest, ImageAndText) {
    auto* image = GameObject::Create("Icon")->AddComponent<Image>();
    // Fill amounts are clamped to 0..1, so 1.7 is stored as 1 and -0.5 as 0.
    image->SetFillAmount(1.7f);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    image->SetFillAmount(-0.5f);
    EXPECT_EQ(image->fillAmount(), 0.0f);
    EXPECT_EQ(image->spriteName(), "");
    auto* text = GameObject::Create("Label")->AddComponent<Text>();
    // Just the known tags b, color and size are stripped. The u tag and the lone "<" in "a<b" are
    // ordinary text and must survive.
    text->text = "<b>Hall</b> <color=#FF0000>A</color> <size=12>3</size> <u>x</u> a<b";
    EXPECT_EQ(text->plainText(), "Hall A 3 <u>x</u> a<b");
    text->supportRichText = false;
    EXPECT_EQ(text->plainText(), text->text);
}

// The permission dialog's shape: a modal window with a label and two buttons.
class Dialog : public Behaviour {
public:
    bool open = true;
    // The "No" button and the full-screen "Behind" button both count into no, so a zero there
    // rules out either one having fired.
    int yes = 0, no = 0;
    // The window is issued before the "Behind" button, which covers the same pixels. A modal
    // window must win over controls drawn after it as well as before it.
    void OnGUI() override {
        if (open)
            GUI::ModalWindow(
                0, Rect(490, 310, 300, 100),
                [this](int) {
                    GUI::Label(Rect(10, 20, 280, 50), "Please let me use the microphone.");
                    if (GUI::Button(Rect(10, 70, 100, 20), "No")) ++no;
                    // The flag changes while the window is being drawn, so the window disappears
                    // from the next pass, not from this one.
                    if (GUI::Button(Rect(190, 70, 100, 20), "Yes")) ++yes, open = false;
                },
                "Permissions Request Dialog");
        if (GUI::Button(Rect(0, 0, 1280, 720), "Behind")) ++no;
    }
};

// A full-screen button drawn before the dialog in each pass.
class EarlierButton : public Behaviour {
public:
    int clicks = 0;
    // The button returns true in the pass where it fires, which adds 1; other passes add 0.
    void OnGUI() override { clicks += GUI::Button(Rect(0, 0, 1280, 720), "Earlier"); }
};

TEST_F(WidgetTest, ImmediateModeWindowLabelAndButton) {
    auto* earlier = GameObject::Create("Earlier")->AddComponent<EarlierButton>();
    auto* dialog = GameObject::Create("Dialog")->AddComponent<Dialog>();
    Frame();
    const auto& pass = GUI::lastPass();
    // The six entries in drawing order are the "Earlier" button, the window, its label, "No",
    // "Yes" and "Behind". The label's rectangle is the window's corner plus its own: (490 + 10,
    // 310 + 20).
    ASSERT_EQ(pass.size(), 6u);
    EXPECT_EQ(pass[1].text, "Permissions Request Dialog");
    EXPECT_TRUE(pass[1].modal);
    EXPECT_EQ(pass[2].rect, Rect(500, 330, 280, 50)) << "window-relative";
    EXPECT_EQ(pass[4].text, "Yes");
    // "Yes" spans x 680..780, y 380..400 from the top: y 320..340 from the bottom.
    PointAt({700, 330});
    Frame();
    input->SetMouseButton(0, true);
    Frame();
    EXPECT_EQ(dialog->yes, 0) << "a button fires on release";
    input->SetMouseButton(0, false);
    Frame();
    EXPECT_EQ(dialog->yes, 1);
    EXPECT_EQ(dialog->no, 0) << "the modal window kept the click from the button behind";
    EXPECT_EQ(earlier->clicks, 0) << "nor from one drawn before the window";
    // One more pass is needed for the closed window to drop out of the record, leaving the two
    // full-screen buttons.
    Frame();
    ASSERT_EQ(GUI::lastPass().size(), 2u) << "closed";
    EXPECT_EQ(GUI::lastPass()[1].text, "Behind");
    Click();
    EXPECT_EQ(earlier->clicks, 1) << "clicks reach it once the window is gone";
}

TEST_F(WidgetTest, ReturnSubmitsToTheSelectedButtonOnly) {
    auto* button = GameObject::Create("OK")->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Return goes to the selected object, and none is selected yet, so this tap is lost and not
    // saved for the later Select.
    input->Tap(KeyCode::Return);
    Frame();
    EXPECT_EQ(clicks, 0) << "nothing selected";
    button->Select();
    input->Tap(KeyCode::Return);
    Frame();
    EXPECT_EQ(clicks, 1);
    // A frame without a new tap must not submit again.
    Frame();
    EXPECT_EQ(clicks, 1) << "once per press";
    button->SetInteractable(false);
    input->Tap(KeyCode::Return);
    Frame();
    EXPECT_EQ(clicks, 1) << "not while not interactable";
}

} // namespace
} // namespace engine
