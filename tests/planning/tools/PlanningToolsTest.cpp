/*
 * Drives planning tools inside the world that PlanningTest sets up and compares the scene objects
 * they leave behind. The load and menu fixtures look up their component after the base SetUp,
 * because the objects exist from then on, and the tests then call its methods directly or send it
 * the same JSON messages the page would. State is read from public fields and active flags, so a
 * test can pass through several steps and check the scene after each. The last suite builds its
 * own cubes and lets the physics contacts of real frames decide which material an aid wears.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "planning/support/PlanningFixture.h"
#include "planning/tools/CHMenuManager.h"
#include "planning/tools/LoadDistanceManager.h"
#include "planning/tools/QuickActivateMenus.h"
#include "planning/tools/SwapMaterialOnCollisions.h"

namespace vqtest {
namespace {

// Keeps a raw pointer to the scene's LoadDistanceManager. The scene owns the object; the fixture
// neither creates nor frees it.
class LoadTargetTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        guide = engine::FindObjectOfType<LoadDistanceManager>();
        ASSERT_NE(guide, nullptr);
    }
    LoadDistanceManager* guide = nullptr;
};

// Boxes 1 and 2 both carry target images and box 3 does not. One of the first two must give way to
// the model, while the crate has to stay visible.
TEST_F(LoadTargetTest, OnlyTheFirstTargetBoxBecomesTheTargetModel) {
    Send("AddObject", BoxJson(1, R"(,"X":3.28084,"ImageURL":"http://127.0.0.1/images/target.png")"));
    Send("AddObject", BoxJson(2, R"(,"X":-3.28084,"ImageURL":"http://127.0.0.1/images/target2.png")"));
    Send("AddObject", BoxJson(3, R"(,"ImageURL":"http://127.0.0.1/images/crate.png")"));
    Frame();
    guide->CreateLoadTarget();
    ASSERT_NE(guide->loadTarget.get(), nullptr);
    // rfind with start position 0 can match only at the very front, so this is a starts-with test
    // that allows any suffix after the prefix.
    EXPECT_EQ(guide->loadTarget->name.rfind("VRLoadTarget", 0), 0u);
    // Each negated flag counts as 0 or 1, so the sum is the number of hidden target boxes. The
    // test does not care which of the two was picked.
    const int hidden = !Object(1)->activeSelf() + !Object(2)->activeSelf();
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(Object(3)->activeSelf());
    // The hidden box is the one that was replaced, and the model has to stand exactly where that
    // box stands.
    engine::GameObject* replaced = Object(1)->activeSelf() ? Object(2) : Object(1);
    EXPECT_EQ(guide->loadTarget->transform()->position(), replaced->transform()->position());
    engine::GameObject* target = guide->loadTarget.get();
    // A second call must be harmless: it keeps the same target object and does not go on to hide
    // the remaining target box.
    guide->CreateLoadTarget();
    EXPECT_EQ(guide->loadTarget.get(), target);
    EXPECT_EQ(!Object(1)->activeSelf() + !Object(2)->activeSelf(), 1);
}

TEST_F(LoadTargetTest, TheGuideLinesRunUpFromTheTargetThenAcrossToTheLoad) {
    EXPECT_FALSE(guide->loadLineHeight->activeSelf());
    Send("AddObject", BoxJson(1, R"(,"X":3.28084,"ImageURL":"target.png")"));
    engine::GameObject* load = engine::GameObject::Create("Load");
    // The load differs from the target in height and sideways, so both guide lines have a length.
    // With the load at height 6 the corner between them is (t.x, 6, t.z).
    load->transform()->SetPosition({4, 6, -2});
    guide->activeLoad = load;
    // Init is enough to get both target and lines: the test never calls CreateLoadTarget or
    // DrawLinesToLoad itself.
    guide->Init();
    ASSERT_NE(guide->loadTarget.get(), nullptr);
    const engine::Vector3 t = guide->loadTarget->transform()->position();
    auto* height = guide->loadLineHeight->GetComponent<engine::LineRenderer>();
    auto* across = guide->loadLineDistanceFromMid->GetComponent<engine::LineRenderer>();
    EXPECT_TRUE(guide->loadLineHeight->activeSelf());
    EXPECT_TRUE(guide->loadLineDistanceFromMid->activeSelf());
    ASSERT_EQ(height->positionCount(), 2);
    EXPECT_EQ(height->GetPosition(0), t);
    // The upright line ends straight above the target at the load's height. The second line starts
    // at that same point, so the two join without a gap.
    EXPECT_EQ(height->GetPosition(1), engine::Vector3(t.x, 6, t.z));
    EXPECT_EQ(across->GetPosition(0), engine::Vector3(t.x, 6, t.z));
    EXPECT_EQ(across->GetPosition(1), engine::Vector3(4, 6, -2));
    // Switching the guide off has to hide the target model as well as the line, not just stop
    // redrawing them.
    guide->SetActive(false);
    EXPECT_FALSE(guide->loadTarget->activeSelf());
    EXPECT_FALSE(guide->loadLineHeight->activeSelf());
}

TEST_F(LoadTargetTest, WithoutATargetBoxNoLinesAreDrawn) {
    // A load alone is not enough. Without a target there is no start point, so the call must
    // return with the line still hidden and no target created.
    guide->activeLoad = engine::GameObject::Create("Load");
    guide->DrawLinesToLoad();
    EXPECT_EQ(guide->loadTarget.get(), nullptr);
    EXPECT_FALSE(guide->loadLineHeight->activeSelf());
}

// Works on the one QuickActivateMenus instance of the scene.
class MenusTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        menus = QuickActivateMenus::Instance();
        ASSERT_NE(menus, nullptr);
        // The expected vectors below have five entries, one per submenu. A changed number of
        // submenus stops here instead of failing in each comparison.
        ASSERT_EQ(menus->submenus.size(), 5u);
    }
    // Returns the active flags in submenu order, so that a single comparison proves both that the
    // chosen menu is on and that the others are off.
    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (const auto& menu : menus->submenus) shown.push_back(menu->activeSelf());
        return shown;
    }
    QuickActivateMenus* menus = nullptr;
};

TEST_F(MenusTest, ExactlyTheChosenSubMenuIsShownAndTheDropdownFollows) {
    menus->ActivateMenu(QuickActivateMenus::Menus::SEARCH_SETUP);
    EXPECT_TRUE(menus->mainMenu->activeSelf());
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(menus->dropdownMenu->value(), 1);
    // MAX matches no submenu, so all five go dark, yet the dropdown keeps its last value, 1,
    // instead of moving to an entry that does not exist.
    menus->ActivateMenu(QuickActivateMenus::Menus::MAX);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false, false}));
    EXPECT_EQ(menus->dropdownMenu->value(), 1);
    menus->ActivateEditJobsiteMenu();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, false, false}));
}

TEST_F(MenusTest, ClosingTheMainMenuLeavesEditGridChosen) {
    // Closing also selects the last submenu, index 4, and moves the dropdown with it. Its own flag
    // reads true even though the main menu is off.
    menus->CloseMainMenu();
    EXPECT_FALSE(menus->mainMenu->activeSelf());
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(menus->dropdownMenu->value(), 4);
    menus->ToggleMainMenu(true);
    EXPECT_TRUE(menus->mainMenu->activeSelf());
    EXPECT_TRUE(menus->toggleMainMenu->activeSelf());
}

TEST_F(MenusTest, TheHeadsetLayoutHidesTheMenusAndPanels) {
    menus->SetupVRMenus();
    EXPECT_FALSE(menus->mainMenu->activeSelf());
    EXPECT_FALSE(menus->toggleMainMenu->activeSelf());
    EXPECT_FALSE(menus->controlPanel->activeSelf());
    EXPECT_FALSE(menus->controlPanelButton->activeSelf());
    EXPECT_FALSE(menus->mousePanel->activeSelf());
}

TEST_F(MenusTest, TheFieldOperatorMenusFlipAndGoOff) {
    auto* manager = engine::FindObjectOfType<CHMenuManager>();
    ASSERT_NE(manager, nullptr);
    // The starting state is read, not assumed, so the test holds whether the container begins
    // shown or hidden.
    const bool shown = manager->menusContainer->activeSelf();
    manager->SetMenusActive();
    EXPECT_EQ(manager->menusContainer->activeSelf(), !shown);
    manager->SetMenusActive();
    EXPECT_EQ(manager->menusContainer->activeSelf(), shown);
    // Unlike SetMenusActive this is no flip: the result has to be hidden.
    manager->ToggleMenusOff();
    EXPECT_FALSE(manager->menusContainer->activeSelf());
}

// A placement aid touching one of: the terrain collider, another aid, the
// active object's child or grandchild, or something unrelated.
enum class Touched { Terrain, OtherAid, Child, Grandchild, Unrelated };
// One contact and its expected outcome; transparent tells which of the two materials the aid must
// wear afterwards.
struct TouchCase {
    const char* name;
    Touched touched;
    bool transparent;
};
// GoogleTest finds this overload by argument type and prints the case name on failure instead of
// the raw bytes of the struct.
void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }
class PlacementAid : public PlanningTest, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(PlacementAid, TurnsTransparentOnlyForWhatItMayNotTouch) {
    // Both materials use the same shader, so only their identity tells them apart. The final check
    // compares shared pointers, not colours.
    auto standard = std::make_shared<engine::Material>(engine::Shader::Find("Standard"));
    auto transparent = std::make_shared<engine::Material>(engine::Shader::Find("Standard"));
    auto cube = [](const char* name, const engine::Vector3& at) {
        engine::GameObject* o = engine::CreatePrimitive(engine::PrimitiveType::Cube);
        o->name = name;
        o->transform()->SetPosition(at);
        return o;
    };
    // The candidates stand 10 apart along z, high above the origin, so that the aid meets the one
    // it is placed at and none of the others.
    const engine::Vector3 where{0, 20, 0};
    engine::GameObject* terrain = cube("Terrain", where + engine::Vector3(0, 0, 50));
    // The active object has no shape of its own, so contacts with it come from its child and
    // grandchild.
    engine::GameObject* active = engine::GameObject::Create("Active");
    engine::GameObject* child = cube("Child", where + engine::Vector3(0, 0, 60));
    child->transform()->SetParent(active->transform(), true);
    engine::GameObject* grandchild = cube("Grandchild", where + engine::Vector3(0, 0, 70));
    grandchild->transform()->SetParent(child->transform(), true);
    engine::GameObject* unrelated = cube("Unrelated", where + engine::Vector3(0, 0, 80));
    engine::GameObject* other = cube("OtherAid", where + engine::Vector3(0, 0, 90));
    // This component is what makes the cube another aid; in other respects it is built like the
    // unrelated one.
    other->AddComponent<SwapMaterialOnCollisions>();

    engine::GameObject* touched = nullptr;
    switch (GetParam().touched) {
    case Touched::Terrain:
        touched = terrain;
        break;
    case Touched::OtherAid:
        touched = other;
        break;
    case Touched::Child:
        touched = child;
        break;
    case Touched::Grandchild:
        touched = grandchild;
        break;
    case Touched::Unrelated:
        touched = unrelated;
        break;
    }
    // The position is read after parenting, and half a unit of offset makes the cubes overlap
    // without coinciding.
    engine::GameObject* aid = cube("Aid", touched->transform()->position() + engine::Vector3(0.5f, 0, 0));
    // Without gravity the aid stays where it was put while the frames run, so the contact lasts.
    aid->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    auto* swap = aid->AddComponent<SwapMaterialOnCollisions>();
    swap->standardMat = standard;
    swap->transparentMat = transparent;
    swap->baseTerrainCol = terrain->GetComponent<engine::Collider>();
    swap->activeObject = active;
    // The fields are set first, then the aid is put into its starting material before the first
    // contact can change it.
    swap->ResetMaterial();
    Frame();
    Frame();
    EXPECT_EQ(aid->GetComponent<engine::MeshRenderer>()->sharedMaterial(),
              GetParam().transparent ? transparent : standard);
}

// Terrain, other aids and direct children of the active object are tolerated. A grandchild is not,
// so the exemption reaches one level down and no further.
INSTANTIATE_TEST_SUITE_P(Contacts, PlacementAid,
                         ::testing::Values(TouchCase{"Terrain", Touched::Terrain, false},
                                           TouchCase{"OtherAid", Touched::OtherAid, false},
                                           TouchCase{"ChildOfActive", Touched::Child, false},
                                           TouchCase{"GrandchildOfActive", Touched::Grandchild, true},
                                           TouchCase{"Unrelated", Touched::Unrelated, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vqtest
