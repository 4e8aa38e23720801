// Sub-menu groups, collapsible sections, the sliding panel and tooltips.
#include <gtest/gtest.h>

#include "core/EventTriggerUtil.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "support/WorldTest.h"
#include "venue/ui/ConnectFloatingMenu.h"
#include "venue/ui/FloatingMenuManager.h"
#include "venue/ui/PanelSlider.h"
#include "venue/ui/SubMenuManager.h"
#include "venue/ui/ToggleMenu.h"
#include "venue/ui/ToggleSection.h"
#include "venue/ui/ToolTip.h"
#include "venue/ui/VenueUiLibrary.h"

namespace {

// Drives the menu widgets in a live world and checks what ends up active, moved or resized. Each
// test builds its own small scene on top of the installed venue UI library, then feeds input as
// button presses or as pointer events sent through EventTriggerUtil. Delayed effects need frames
// to pass, so the tests turn waits into counts of fixed-length frames. Where a widget reads its
// references on waking, its object is kept inactive until they are assigned.
class MenusTest : public vqtest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        VenueUiLibrary::Install();
    }
    // Advances the world by n frames; at the default step Frames(5) is 0.1 s and Frames(10) is 0.2
    // s.
    static void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine::Application::RunFrame(dt);
    }
};

TEST_F(MenusTest, OneMenuOfAGroupIsOpen) {
    auto* group = engine::GameObject::Create("Group")->AddComponent<SubMenuManager>();
    engine::GameObject* a = engine::GameObject::Create("A");
    engine::GameObject* b = engine::GameObject::Create("B");
    // The position in this list is the menu's index, so opening B must report 1.
    group->menus = {a, b};
    engine::GameObject* go = engine::GameObject::Create("OpenB");
    auto* button = go->AddComponent<engine::Button>();
    auto* toggle = go->AddComponent<ToggleMenu>();
    toggle->menuParent = group;
    toggle->menu = b;
    // B starts closed and A open, so one press has to change both.
    b->SetActive(false);
    Frames(1);
    button->Press();
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(group->activeMenuIndex, 1);
    button->Press(); // flips it closed
    EXPECT_FALSE(b->activeSelf());
    // Both menus are closed by now; A is opened by hand so that the next call has something to
    // close.
    a->SetActive(true);
    // An object outside the group closes every member. It has no index of its own, so
    // activeMenuIndex keeps the 1 from B.
    group->ActivateSelectedMenu(engine::GameObject::Create("Stranger"), true);
    EXPECT_FALSE(a->activeSelf() || b->activeSelf());
    EXPECT_EQ(group->activeMenuIndex, 1);
}

TEST_F(MenusTest, SectionCollapsesToItsSizeAndFlipsItsArrow) {
    auto* go = engine::GameObject::Create("Section");
    auto* layout = go->AddComponent<engine::LayoutElement>();
    // The section has to remember this height itself: collapsing overwrites it with 30, and
    // expanding must bring 120 back.
    layout->minHeight = 120;
    auto* section = go->AddComponent<ToggleSection>();
    section->parentLayout = layout;
    section->objectsToToggle = {engine::GameObject::Create("Row")};
    section->arrowGO = engine::GameObject::Create("Arrow");
    section->collapseSize = 30;
    Frames(1);
    section->ToggleDisplayState();
    EXPECT_EQ(layout->minHeight, 30);
    EXPECT_FALSE(section->objectsToToggle[0]->activeSelf());
    // The arrow is turned over by mirroring its y scale, not by rotating it.
    EXPECT_EQ(section->arrowGO->transform()->localScale(), engine::Vector3(1, -1, 1));
    section->ToggleDisplayState();
    EXPECT_EQ(layout->minHeight, 120);
    EXPECT_TRUE(section->objectsToToggle[0]->activeSelf());
}

TEST_F(MenusTest, SlidingPanelReversesOnASecondClick) {
    engine::GameObject* go = engine::GameObject::Create("Panel");
    // Inactive while the button is assigned, so the slider wakes with its reference in place.
    go->SetActive(false);
    auto* button = go->AddComponent<engine::Button>();
    auto* slider = go->AddComponent<PanelSlider>();
    slider->button = button;
    go->SetActive(true);
    button->Press();
    Frames(11); // the first frame only waits; then one step each 0.01 s or frame
    float out = go->transform()->position().x;
    // Eleven frames less the waiting one leave ten steps of about one unit to the left; the
    // tolerance allows one step either way.
    EXPECT_NEAR(out, -10.0f, 1.0f);
    button->Press();
    // The direction flips in the press itself, before another frame runs.
    EXPECT_FALSE(slider->bSlideOut);
    Frames(6);
    EXPECT_GT(go->transform()->position().x, out);
}

TEST_F(MenusTest, TooltipAppearsOnlyAfterTwoTenthsOfHovering) {
    auto* go = engine::GameObject::Create("Help");
    auto* tip = go->AddComponent<ToolTip>();
    tip->message = "Turn the screen";
    Frames(1);
    // The test adds no EventTrigger, so the one found here comes from the tooltip.
    auto* trigger = go->GetComponent<engine::EventTrigger>();
    engine::PointerEventData data;
    EventTriggerUtil::InvokeEvent(*trigger, engine::EventTriggerType::PointerEnter, data);
    Frames(5); // 0.1 s
    EventTriggerUtil::InvokeEvent(*trigger, engine::EventTriggerType::PointerExit, data);
    // Together with the 0.1 s before the exit this makes 0.3 s, past the threshold. A wait that
    // was merely left running would have produced a child by now.
    Frames(10);
    EXPECT_EQ(go->transform()->childCount(), 0);
    EventTriggerUtil::InvokeEvent(*trigger, engine::EventTriggerType::PointerEnter, data);
    // 12 frames are 0.24 s, two frames more than the 0.2 s needed.
    Frames(12);
    ASSERT_EQ(go->transform()->childCount(), 1);
    // The text sits on the second child of the created tooltip object, so this lookup depends on
    // the order of its children.
    auto* label = go->transform()->GetChild(0)->GetChild(1)->gameObject()->GetComponent<engine::Text>();
    EXPECT_EQ(label->GetText(), "Turn the screen");
    EventTriggerUtil::InvokeEvent(*trigger, engine::EventTriggerType::PointerExit, data);
    Frames(2);
    EXPECT_EQ(go->transform()->childCount(), 1); // stays until the next enter
}

TEST_F(MenusTest, FloatingMenuTurnsAndResizesThePointedScreen) {
    auto* manager = engine::GameObject::Create("FloatingMenuManager")->AddComponent<FloatingMenuManager>();
    engine::GameObject* screen = engine::GameObject::Create("Screen");
    // The z scale differs from x and y to show how zooming treats it.
    screen->transform()->SetLocalScale({1, 1, 2});
    engine::GameObject* anchor = engine::GameObject::Create("Anchor");
    anchor->transform()->SetParent(screen->transform(), false);
    // Off the screen's centre, so a turn about the centre would shift the anchor and fail the
    // position check below.
    anchor->transform()->SetLocalPosition({1.5f, 0, 0});
    auto* connect = screen->AddComponent<ConnectFloatingMenu>();
    connect->floatingMenuAnchorPoint = anchor->transform();
    connect->floatingMenuLauncher = engine::GameObject::Create("Launcher");
    engine::PointerEventData data;
    EventTriggerUtil::InvokeEvent(*connect->trigger, engine::EventTriggerType::PointerEnter, data);
    // The connect component was given no manager; it has to find it and register the screen when
    // the pointer enters.
    ASSERT_EQ(manager->targetScreen.get(), screen->transform());
    engine::Vector3 anchorAt = anchor->transform()->position();
    manager->RotateScreenLeft();
    // Half a degree to the left of 0 wraps round to 359.5.
    EXPECT_NEAR(screen->transform()->localEulerAngles().y, 359.5f, 1e-3f);
    EXPECT_NEAR((anchor->transform()->position() - anchorAt).magnitude(), 0.0f, 1e-5f);
    manager->ZoomOut();
    manager->ZoomOut();
    engine::Vector3 s = screen->transform()->localScale();
    // Each step subtracts 0.01: 1 - 0.01 - 0.01 = 0.98. Multiplying by 0.99 twice would give
    // 0.9801, outside the tolerance.
    EXPECT_NEAR(s.x, 0.98f, 1e-5f);
    EXPECT_NEAR(s.y, 0.98f, 1e-5f);
    // Zooming sets z to 1 and does not scale the 2 it started from.
    EXPECT_EQ(s.z, 1.0f);
    EventTriggerUtil::InvokeEvent(*connect->trigger, engine::EventTriggerType::PointerExit, data);
    Frames(1); // settled after the frame's pointers have moved
    EXPECT_FALSE(connect->floatingMenuLauncher->activeSelf());
}

// The launcher hangs before the screen: a pointer moving onto it leaves the
// screen in the same frame, and the launcher must stay for its button's fill.
TEST_F(MenusTest, TheFloatingMenuLauncherStaysWhilePointedAtAndGoesWhenLeft) {
    engine::GameObject::Create("FloatingMenuManager")->AddComponent<FloatingMenuManager>();
    engine::GameObject* launcher = engine::GameObject::Create("Launcher");
    engine::GameObject* button = engine::GameObject::Create("LaunchFloatingMenu");
    button->transform()->SetParent(launcher->transform(), false);
    button->AddComponent<engine::BoxCollider>();
    launcher->SetActive(false);
    engine::GameObject* screen = engine::GameObject::Create("Screen");
    // The launcher must be assigned before the component wakes, because the trigger on the
    // launcher's button is expected right after activation.
    screen->SetActive(false);
    auto* connect = screen->AddComponent<ConnectFloatingMenu>();
    connect->floatingMenuLauncher = launcher;
    screen->SetActive(true);
    auto* onButton = button->GetComponent<engine::EventTrigger>();
    ASSERT_NE(onButton, nullptr);
    engine::PointerEventData data;
    EventTriggerUtil::InvokeEvent(*connect->trigger, engine::EventTriggerType::PointerEnter, data);
    Frames(1);
    EXPECT_TRUE(launcher->activeSelf());
    // From the screen onto the launcher in one frame.
    EventTriggerUtil::InvokeEvent(*connect->trigger, engine::EventTriggerType::PointerExit, data);
    EventTriggerUtil::InvokeEvent(*onButton, engine::EventTriggerType::PointerEnter, data);
    // Three frames, so that the launcher is seen to outlast the frame in which the screen's exit
    // is settled.
    Frames(3);
    EXPECT_TRUE(launcher->activeSelf());
    // Off the launcher to nothing.
    EventTriggerUtil::InvokeEvent(*onButton, engine::EventTriggerType::PointerExit, data);
    Frames(1);
    EXPECT_FALSE(launcher->activeSelf());
}

} // namespace
