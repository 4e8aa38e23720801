/*
 * Drives the engine's event system through scripted mouse and touch input and checks which object
 * receives which event. Most tests build rectangles with the fixture's helpers, place the pointer,
 * run a frame and then compare a shared log or a counter with the expected result. Others call the
 * raycast or dispatch functions directly with their own pointer data, which needs no frame.
 * Pointer positions are in screen pixels with the origin at the bottom left, so expected hits
 * follow from the 1280 by 720 screen set up by the fixture.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/Debug.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

using vqtest::EventLog;
using Strings = std::vector<std::string>;

class EventSystemTest : public vqtest::UiTest {};

// Handles clicks only.
class ClickCounter : public Behaviour, public IPointerClickHandler {
public:
    ClickCounter() : Behaviour(false) {}
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

// The leaf has no click handler, so the walk starts there and climbs. ExecuteHierarchy returns the
// object that handled the event, which is how the test tells middle from root.
TEST_F(EventSystemTest, ClickTravelsUpToTheNearestHandler) {
    auto* root = GameObject::Create("Root");
    auto* middle = GameObject::Create("Middle");
    auto* leaf = GameObject::Create("Leaf");
    middle->transform()->SetParent(root->transform());
    leaf->transform()->SetParent(middle->transform());
    auto* far = root->AddComponent<ClickCounter>();
    auto* near = middle->AddComponent<ClickCounter>();
    PointerEventData data(eventSystem);

    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(leaf, data, ExecuteEvents::pointerClickHandler), middle);
    EXPECT_EQ(near->clicks, 1);
    EXPECT_EQ(far->clicks, 0) << "only the nearest handler";

    // With its handler disabled, middle is passed over as if it had none, and the same click
    // climbs one step further to root.
    near->SetEnabled(false);
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(leaf, data, ExecuteEvents::pointerClickHandler), root)
        << "a disabled handler does not count";
    EXPECT_EQ(far->clicks, 1);
    // Execute tries just the given object and never climbs, so the leaf reports false although
    // root could handle the click.
    EXPECT_FALSE(ExecuteEvents::Execute(leaf, data, ExecuteEvents::pointerClickHandler));
    EXPECT_EQ(ExecuteEvents::ExecuteHierarchy<IPointerClickHandler>(nullptr, data, ExecuteEvents::pointerClickHandler),
              nullptr);
}

TEST_F(EventSystemTest, MouseClickOnAChildImageReachesTheParentButton) {
    auto* hud = ScreenCanvas();
    // Both anchors sit at the middle of the screen, so the 200 by 80 button spans x 540..740 and y
    // 320..400. The point (640, 360) is inside and (10, 10) is not.
    auto* buttonGo = Child(hud, "Button", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 80});
    buttonGo->AddComponent<Image>();
    auto* button = buttonGo->AddComponent<Button>();
    // Anchors from 0 to 1 with no extra size make the icon fill the button. Each has an Image, so
    // one point yields two hits.
    auto* icon = Child(buttonGo, "Icon", {0, 0}, {1, 1});
    icon->AddComponent<Image>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    // PointAt changes the scripted position alone; the frame after it lets the event system
    // process the move before IsPointerOverGameObject is asked.
    PointAt({640, 360});
    Frame();
    std::vector<RaycastResult> hits;
    PointerEventData probe(eventSystem);
    probe.position = {640, 360};
    eventSystem->RaycastAll(probe, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject.get(), icon) << "the child is drawn on top";
    EXPECT_TRUE(eventSystem->IsPointerOverGameObject());

    // The icon is hit first but handles neither click nor selection, so both go up to the button,
    // which becomes the selected object.
    Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), buttonGo);

    PointAt({10, 10});
    Frame();
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject());
    Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), nullptr) << "pressing elsewhere deselects";

    // The button and its icon stay in place under the pointer. The count must remain 1 because of
    // the interactable flag, not because the click misses.
    button->SetInteractable(false);
    PointAt({640, 360});
    Frame();
    Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TouchTapClicksAndLiftingTheFingerExits) {
    auto* hud = ScreenCanvas();
    // The rectangle is centred on the bottom left corner of the screen and spans -50..50 both
    // ways, so (20, 20) lies in its visible quarter.
    auto* a = Child(hud, "A", {0, 0}, {0, 0}, {100, 100});
    a->AddComponent<Image>();
    Strings log;
    a->AddComponent<EventLog>()->out = &log;
    // The finger id is also the pointer id in the queries below: 4 is over A, while 5 was never
    // put down.
    input->BeginTouch(4, {20, 20});
    Frame();
    EXPECT_TRUE(eventSystem->IsPointerOverGameObject(4));
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject(5));
    // The first frame gives enter and down. The release frame gives up, click and exit, in that
    // order, because a lifted finger no longer points at anything.
    input->EndTouch(4);
    Frame();
    EXPECT_EQ(log, (Strings{"A:enter", "A:down", "A:up", "A:click", "A:exit"}));
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject()) << "a lifted finger is over nothing";
}

TEST_F(EventSystemTest, PressAndReleaseOnDifferentObjectsIsNoClick) {
    auto* hud = ScreenCanvas();
    auto* a = Child(hud, "A", {0, 0}, {0, 0}, {100, 100});
    a->AddComponent<Image>();
    // B is centred on the top right corner (1280, 720) and spans x 1230..1330 and y 670..770, so
    // (1275, 715) hits it and misses A.
    auto* b = Child(hud, "B", {1, 1}, {1, 1}, {100, 100});
    b->AddComponent<Image>();
    Strings log;
    a->AddComponent<EventLog>()->out = &log;
    b->AddComponent<EventLog>()->out = &log;
    PointAt({10, 10});
    Frame();
    input->SetMouseButton(0, true);
    Frame();
    // The move is made with the button held. Exit and enter follow the new position first, then
    // the drag begins on A, the object that was pressed.
    PointAt({1275, 715});
    Frame();
    // Up and the end of the drag go to A although the pointer is over B. The release is not over
    // the pressed object, so neither logs a click.
    input->SetMouseButton(0, false);
    Frame();
    // A has a drag handler, so moving while pressed drags it.
    EXPECT_EQ(log, (Strings{"A:enter", "A:down", "A:exit", "B:enter", "A:begindrag", "A:drag", "A:up", "A:enddrag"}));
}

TEST_F(EventSystemTest, EnterAndExitAcrossOverlappingWorldPanels) {
    // Back panel spans x -3..1 at z 2; front panel spans x -1..3 at z 0.
    auto* back = WorldPanel("Back", {-1, 0, 2}, 4, 2);
    auto* front = WorldPanel("Front", {1, 0, 0}, 4, 2);
    Strings log;
    back->AddComponent<EventLog>()->out = &log;
    front->AddComponent<EventLog>()->out = &log;

    // This point is on the back panel, left of the front panel's edge at x -1. ScreenOf projects
    // it, so the test needs no hand-computed pixels.
    PointAt(ScreenOf({-2.5f, 0, 2}));
    Frame();
    EXPECT_EQ(log, (Strings{"Back:enter"}));
    log.clear();

    PointAt(ScreenOf({0, 0, 0})); // both panels here; the front one is nearer
    Frame();
    EXPECT_EQ(log, (Strings{"Back:exit", "Front:enter"}));
    // The module keeps this pointer data between frames, so it can be read after the frame to see
    // the last raycast. The camera is at z -10 and the front panel at z 0, hence the distance of
    // 10.
    auto* data = module->GetPointerData(PointerInputModule::kMouseLeftId);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->pointerCurrentRaycast.gameObject.get(), front);
    EXPECT_NEAR(data->pointerCurrentRaycast.distance, 10.0f, 1e-3f);
    EXPECT_NEAR(data->pointerCurrentRaycast.worldPosition.x, 0.0f, 1e-3f);
    log.clear();

    Frame();
    EXPECT_TRUE(log.empty()) << "staying put sends nothing";

    PointAt(ScreenOf({2.5f, 0, 0}));
    Frame();
    EXPECT_TRUE(log.empty()) << "still on the front panel";

    // x 6 is past the front panel's right edge at 3, and the back panel ends at 1, so an exit is
    // logged with no enter after it.
    PointAt(ScreenOf({6, 0, 0}));
    Frame();
    EXPECT_EQ(log, (Strings{"Front:exit"}));
}

TEST_F(EventSystemTest, PanelSeenFromBehindIsIgnored) {
    auto* panel = WorldPanel("Panel", {0, 0, 0}, 4, 2);
    // The canvas is the panel's parent. It turns half a circle about its own centre, so the panel
    // still covers the origin but shows its back to the camera.
    panel->transform()->parent()->SetRotation(Quaternion::Euler(0, 180, 0));
    PointerEventData probe(eventSystem);
    probe.position = ScreenOf({0, 0, 0});
    std::vector<RaycastResult> hits;
    eventSystem->RaycastAll(probe, hits);
    EXPECT_TRUE(hits.empty());
    // The raycaster sits on the canvas object, not on the panel. With the flag off the same probe
    // finds the panel, which proves that facing was the sole reason for the miss.
    panel->transform()->parent()->GetComponent<GraphicRaycaster>()->ignoreReversedGraphics = false;
    eventSystem->RaycastAll(probe, hits);
    EXPECT_EQ(hits.size(), 1u);
}

// A raycast filter whose answer the test sets through a field.
class HideWhenInactive : public Behaviour, public ICanvasRaycastFilter {
public:
    HideWhenInactive() : Behaviour(false) {}
    bool valid = true;
    bool IsRaycastLocationValid(const Vector2&, Camera*) override { return valid; }
};

TEST_F(EventSystemTest, RaycastFilterOnTheObjectOrAnAncestorVetoesHits) {
    auto* hud = ScreenCanvas();
    auto* group = Child(hud, "Group", {0, 0}, {1, 1});
    // The item fills the group and the group fills the screen. The group has no graphic, so the
    // single hit comes from the item and the filter acts from one level above.
    auto* item = Child(group, "Item", {0, 0}, {1, 1});
    item->AddComponent<Image>();
    auto* filter = group->AddComponent<HideWhenInactive>();
    PointerEventData probe(eventSystem);
    probe.position = {100, 100};
    std::vector<RaycastResult> hits;
    eventSystem->RaycastAll(probe, hits);
    EXPECT_EQ(hits.size(), 1u);
    filter->valid = false;
    // The list still holds the earlier hit, so finding it empty also shows that RaycastAll
    // replaces its contents instead of appending.
    eventSystem->RaycastAll(probe, hits);
    EXPECT_TRUE(hits.empty());
}

TEST_F(EventSystemTest, SelectionSendsDeselectThenSelect) {
    auto* a = GameObject::Create("A")->AddComponent<Selectable>();
    auto* b = GameObject::Create("B")->AddComponent<Selectable>();
    a->Select();
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), a->gameObject());
    EXPECT_EQ(a->currentSelectionState(), SelectionState::Selected);
    // One object is selected at a time: selecting B returns A to Normal without any call on A.
    b->Select();
    EXPECT_EQ(a->currentSelectionState(), SelectionState::Normal);
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Selected);
    EXPECT_EQ(EventSystem::current(), eventSystem);
}

// A subclassed module drives events from its own per-frame step.
class ScriptedModule : public BaseInputModule {
public:
    int processed = 0;
    GameObject* target = nullptr;
    void Process() override {
        ++processed;
        // The data lives for one call, so it remembers no previous target.
        // HandlePointerExitAndEnter therefore sees a new arrival each frame and has nothing to
        // exit.
        PointerEventData data(eventSystem());
        HandlePointerExitAndEnter(data, target);
    }
};

TEST_F(EventSystemTest, SubclassedModuleRunsEachFrame) {
    // The fixture's pointer module must be off for the added one to become current; the event
    // system then calls its Process once in each frame.
    module->SetEnabled(false);
    auto* custom = eventSystem->gameObject()->AddComponent<ScriptedModule>();
    EXPECT_EQ(eventSystem->currentInputModule(), custom);
    Strings log;
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child");
    child->transform()->SetParent(parent->transform());
    parent->AddComponent<EventLog>()->out = &log;
    child->AddComponent<EventLog>()->out = &log;
    custom->target = child;
    Frame();
    Frame();
    EXPECT_EQ(custom->processed, 2);
    EXPECT_EQ(log, (Strings{"Child:enter", "Parent:enter", "Child:enter", "Parent:enter"}))
        << "fresh data each frame: enters again up the chain";
}

} // namespace
} // namespace engine
