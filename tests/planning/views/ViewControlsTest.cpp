/*
 * Operates the view controls the way a user does, with a scripted mouse, and checks camera,
 * settings record, sprites and page messages afterwards. The toolbar tests find a control below
 * the toolbar, click its centre over several frames and, where the camera glides, let it settle
 * before measuring. Further suites run a free camera and the facing ranges in a bare world, with
 * tables of cases that mark the borders of the dead zones and angle ranges.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "core/GlobalSettings.h"
#include "core/SettingsManager.h"
#include "core/web/HostPage.h"
#include "engine/render/Light.h"
#include "engine/render/Primitives.h"
#include "engine/render/Skybox.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "planning/environment/SkyboxHandler.h"
#include "planning/views/CameraDirection.h"
#include "planning/views/CameraMovement.h"
#include "planning/views/IxoViewMode.h"
#include "planning/views/MouseCoordinateTracker.h"
#include "planning/views/PlanningViews.h"
#include "planning/views/ViewsFixture.h"

namespace vqtest {
namespace {

// Keeps the arguments along with the function name, because the shadow test compares the exact
// JSON sent to the page.
struct PageCalls : IHostPage {
    std::vector<std::pair<std::string, std::vector<std::string>>> calls;
    void CallPageFunction(std::string_view function, const std::vector<std::string>& args) override {
        calls.emplace_back(std::string(function), args);
    }
    void EvaluateScript(std::string_view) override {}
};

// Adds the page and the current settings record to the views fixture, which supplies the input,
// the camera and the view components.
class ToolbarTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        HostPage::Connect(&page);
        // The pointer shares the live record: tests change its fields directly, and changes made
        // by the toolbar can be read from it.
        settings = SettingsManager::Instance()->CurrentSettings();
        ASSERT_NE(settings, nullptr);
    }
    void TearDown() override {
        // Disconnects first, since the page object is a member here and must not be called while
        // the base class takes the world down.
        HostPage::Disconnect();
        ViewsTest::TearDown();
    }
    engine::GameObject* Control(const char* name) const {
        // Searches below the toolbar, so an object of the same name elsewhere in the scene is not
        // picked up. A missing toolbar or control gives null.
        engine::GameObject* bar = engine::GameObject::Find(PlanningViews::kToolbar);
        engine::Transform* control = bar ? bar->transform()->Find(name) : nullptr;
        return control ? control->gameObject() : nullptr;
    }
    // Moves the mouse onto the control and clicks it with the left button.
    void Click(const char* name) {
        engine::GameObject* control = Control(name);
        ASSERT_NE(control, nullptr) << name;
        engine::Vector3 corners[4];
        control->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
        input->SetMousePosition({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
        // Pointer move, press and release each get a frame of their own; set within one frame, the
        // input would not be seen as a click.
        Frame();
        input->SetMouseButton(0, true);
        Frame();
        input->SetMouseButton(0, false);
        Frame();
    }
    // Needs an existing control with an Image, as the result of Control is used directly.
    std::string Sprite(const char* name) const { return Control(name)->GetComponent<engine::Image>()->spriteName(); }
    // Reads the material on the camera itself, so tests see the sky that is shown and not just the
    // number in the settings.
    std::shared_ptr<engine::Material> ShownSky() const {
        return camera->gameObject()->GetComponent<engine::Skybox>()->material;
    }

    PageCalls page;
    std::shared_ptr<Settings> settings;
};

TEST_F(ToolbarTest, TheLockButtonFlipsTheCameraLock) {
    EXPECT_EQ(Sprite("LockCamera"), "Unlocked");
    Click("LockCamera");
    EXPECT_TRUE(orbit->locked);
    EXPECT_EQ(Sprite("LockCamera"), "Locked");
    Click("LockCamera");
    EXPECT_FALSE(orbit->locked);
    EXPECT_EQ(Sprite("LockCamera"), "Unlocked");
}

// Light, sprite and global flag follow each click, but the page is told only if the settings
// record really changed.
TEST_F(ToolbarTest, TheShadowsButtonTellsThePageOnlyWhenTheRecordChanges) {
    auto* sun = engine::GameObject::Find("Sun_LightObject")->GetComponent<engine::Light>();
    ASSERT_FALSE(GlobalSettings::showShadows);
    Click("ToggleShadows");
    EXPECT_TRUE(GlobalSettings::showShadows);
    EXPECT_TRUE(settings->Shadows);
    EXPECT_EQ(sun->shadows, engine::LightShadows::Hard);
    EXPECT_EQ(Sprite("ToggleShadows"), "ShadowsOn");
    ASSERT_EQ(page.calls.size(), 1u);
    EXPECT_EQ(page.calls[0].first, "SettingEdited");
    // Just the changed field is sent, with its boolean written as the text True.
    EXPECT_EQ(page.calls[0].second, std::vector<std::string>{R"({"Shadows":"True"})"});

    // The record already holds the new value: light and sprite change, the page hears nothing.
    settings->Shadows = false;
    Click("ToggleShadows");
    EXPECT_FALSE(GlobalSettings::showShadows);
    EXPECT_EQ(sun->shadows, engine::LightShadows::None);
    EXPECT_EQ(Sprite("ToggleShadows"), "ShadowsOff");
    EXPECT_EQ(page.calls.size(), 1u);
}

TEST_F(ToolbarTest, The2DButtonSetsTheSkyToNoneAndRestoresItOnTheWayBack) {
    SkyboxHandler* sky = SkyboxHandler::Instance();
    settings->Sky = 7;
    // Passes the edited record through the manager so that sky 7 is really shown before the first
    // click; this is the value that has to come back later.
    SettingsManager::Instance()->ChangeSettings(settings);
    ASSERT_EQ(ShownSky(), sky->skyboxMaterials[7]);

    Click("ViewMode");
    Frame();
    EXPECT_TRUE(switcher->IsOrtho());
    EXPECT_EQ(settings->Sky, 0);
    EXPECT_EQ(ShownSky(), sky->skyboxMaterials[4]); // sky 0 shows the default sky
    // The sprite names the mode that the next click leads to, not the current one: in 2D it offers
    // 3D. The lock and shadow buttons show their present state instead.
    EXPECT_EQ(Sprite("ViewMode"), "Mode3D");

    Click("ViewMode");
    Frame();
    EXPECT_FALSE(switcher->IsOrtho());
    EXPECT_EQ(settings->Sky, 7);
    EXPECT_EQ(ShownSky(), sky->skyboxMaterials[7]);
    EXPECT_EQ(Sprite("ViewMode"), "Mode2D");
}

TEST_F(ToolbarTest, TheDropdownGoesToTheChosenView) {
    auto* dropdown = Control("ViewDropdown")->GetComponent<engine::Dropdown>();
    Click("ViewDropdown");
    ASSERT_TRUE(dropdown->isExpanded());
    // Looks options up by their text, so the test does not depend on their order in the list.
    auto index = [&](const std::string& view) {
        for (size_t i = 0; i < dropdown->options.size(); ++i)
            if (dropdown->options[i].text == view) return static_cast<int>(i);
        return -1;
    };
    dropdown->Choose(index("2D Top"));
    Settle();
    EXPECT_TRUE(switcher->IsOrtho());
    // A forward vector with y = -1 points straight down, as a view from the top must.
    EXPECT_NEAR(cam->forward().y, -1.0f, 1e-4f);

    Click("ViewDropdown");
    // The previous choice was a 2D view, so this one also has to bring the perspective back.
    dropdown->Choose(index("Ground"));
    Settle();
    EXPECT_FALSE(switcher->IsOrtho());
    EXPECT_TRUE(views->IsGround);
    EXPECT_NEAR(cam->position().y, 2.0f, 1e-3f);
}

TEST_F(ToolbarTest, TheZoomButtonsZoomByTwentyFive) {
    Settle();
    // Compares the distance the camera is heading for, not the one it has reached, so no settling
    // is needed after the clicks.
    const float desired = orbit->DesiredDistance();
    Click("ZoomOut");
    EXPECT_NEAR(orbit->DesiredDistance(), desired + 25.0f, 1e-3f);
    Click("ZoomIn");
    EXPECT_NEAR(orbit->DesiredDistance(), desired, 1e-3f);
}

TEST_F(ToolbarTest, TheAngleAndHeightButtonsStepThePresets) {
    // Starts at pitch 30 and yaw 270. The next angle is 45 degrees lower, at 225, and the previous
    // one leads back to 270; the height button raises the pitch to 90, straight down.
    Face(30, 270);
    Click("NextAngle");
    Settle();
    EXPECT_LT(AngleGap(cam->localEulerAngles().y, 225.0f), 0.05f);
    Click("PreviousAngle");
    Settle();
    EXPECT_LT(AngleGap(cam->localEulerAngles().y, 270.0f), 0.05f);
    Click("NextHeight");
    Settle();
    EXPECT_LT(AngleGap(cam->localEulerAngles().x, 90.0f), 0.05f);
}

TEST_F(ToolbarTest, TheReadOutShowsTheTerrainPointBehindOtherHits) {
    settings->Units = static_cast<int>(EWorldUnit::Meter);
    Settle();
    const engine::Vector3 ground(2.0f, 0.0f, 3.26f);
    // A box half way between camera and ground point is hit first.
    engine::GameObject* blocker = engine::CreatePrimitive(engine::PrimitiveType::Cube);
    // The box sits on the line of sight to the ground point. If the read-out took the first hit,
    // it would show a point on the box instead.
    blocker->transform()->SetPosition((cam->position() + ground) * 0.5f);
    blocker->transform()->SetLocalScale({3, 3, 3});
    const engine::Vector3 screen = camera->WorldToScreenPoint(ground);
    input->SetMousePosition({screen.x, screen.y});
    Frame(2);
    auto* label = Control("Coordinates")->GetComponent<engine::Text>();
    // The read-out negates z and rounds to one decimal, dropping a trailing zero: 2.0 shows as 2
    // and 3.26 as -3.3.
    EXPECT_EQ(label->text, "X: 2\nZ: -3.3");

    settings->Units = static_cast<int>(EWorldUnit::Foot);
    Frame();
    // In feet, 2 x 3.28084 = 6.56 shows as 6.6 and 3.26 x 3.28084 = 10.70 as -10.7. The mouse has
    // not moved, so the text must follow the units by itself.
    EXPECT_EQ(label->text, "X: 6.6\nZ: -10.7");

    input->SetMousePosition({640, 719}); // the sky
    Frame();
    // Without a terrain hit the label shows 999 for both values, and the sign change of z applies
    // here too.
    EXPECT_EQ(label->text, "X: 999\nZ: -999");
}

TEST_F(ToolbarTest, EveryViewOfTheDropdownHasItsMarkerOrIsBuiltIn) {
    auto* dropdown = Control("ViewDropdown")->GetComponent<engine::Dropdown>();
    std::vector<std::string> markers;
    for (ViewPosition* marker : engine::FindObjectsOfType<ViewPosition>())
        markers.push_back(marker->associatedViewName);
    ASSERT_FALSE(dropdown->options.empty());
    for (const auto& option : dropdown->options) {
        std::string name = option.text;
        // Drops the three characters of the 2D prefix with its space, so 2D Top looks for the
        // marker Top and shares it with the 3D view.
        if (name.find("2D") != std::string::npos) name = name.substr(3);
        // These two views are built in and have no marker of their own.
        if (name == "Cab" || name == "Origin") continue;
        EXPECT_NE(std::find(markers.begin(), markers.end(), name), markers.end()) << option.text;
    }
    for (const char* tag : {"RotateCam", "CabView", "GroundTarget", "MainCamera"})
        EXPECT_NE(engine::GameObject::FindWithTag(tag), nullptr) << tag;
    EXPECT_NE(views->ViewTarget(), nullptr);
    EXPECT_EQ(views->ViewTarget()->parent(), views->transform());
}

// One mouse drag with the button held and the movement it must cause; mouseY is the axis value,
// set apart from the pointer position.
struct DragCase {
    const char* name;
    int button;
    engine::Vector2 to; // from (100, 100)
    float mouseY;
    engine::Vector3 moved; // world, for a camera with no rotation
    float turned;          // degrees about the world up axis
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class FreeCamera : public WorldTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(FreeCamera, DragsMoveAndTurnTheCamera) {
    const DragCase& c = GetParam();
    engine::ScriptedInput& input = engine::ScriptedInput::Install();
    engine::GameObject* toggleObject = engine::GameObject::Create("FreeCameraToggle");
    auto* toggle = toggleObject->AddComponent<engine::Toggle>();
    engine::GameObject* object = engine::GameObject::Create("FreeCamera");
    object->transform()->SetPosition({0, 0, -10});
    auto* free = object->AddComponent<CameraMovement>();
    free->camereMode = toggle;
    // Runs one frame before any input, so the new components are up before the drag begins.
    engine::Application::RunFrame(0.02f);

    input.SetMousePosition({100, 100});
    // Sets the point from which the drag is measured to the place of the press, so the distances
    // in the table count from (100, 100).
    free->mousePos = {100, 100, 0};
    input.SetMouseButton(c.button, true);
    engine::Application::RunFrame(0.02f);
    input.SetMousePosition(c.to);
    input.SetAxis("Mouse Y", c.mouseY);
    // Read after the frame of the press, so the comparison covers just the frame in which the
    // mouse moved.
    const engine::Vector3 before = object->transform()->position();
    engine::Application::RunFrame(0.02f);
    // A turn swings the camera around the world origin, not on the spot: 2 degrees at a distance
    // of 10 shift it about 0.35 sideways. The plain movement is added after that.
    const engine::Vector3 turnedBefore = engine::Quaternion::AngleAxis(c.turned, engine::Vector3::up) * before;
    EXPECT_LT(engine::Vector3::Distance(object->transform()->position(), turnedBefore + c.moved), 1e-3f)
        << object->transform()->position().ToString();
    // Euler angles are read from 0 to 360, so a turn of -2 is expected as 358.
    EXPECT_NEAR(object->transform()->eulerAngles().y, c.turned < 0 ? 360 + c.turned : c.turned, 1e-3f);

    // Switched off, nothing moves.
    toggle->SetIsOn(false);
    const engine::Vector3 still = object->transform()->position();
    // The button is still held and the pointer moves far, so the toggle alone is what keeps the
    // camera still.
    input.SetMousePosition({300, 300});
    engine::Application::RunFrame(0.02f);
    EXPECT_EQ(object->transform()->position(), still);
}

// The right button ignores 15 pixels and reacts at 30; the left one still ignores 30 and reacts at
// 50. Right drags move the camera against the pointer sideways but with it vertically. Left drags
// take their lift from the axis, where 0.5 gives -50, and turn by 2 degrees to either side.
INSTANTIATE_TEST_SUITE_P(Drags, FreeCamera,
                         ::testing::Values(DragCase{"RightUp", 1, {100, 130}, 0, {0, 0.04f, 0}, 0},
                                           DragCase{"RightDown", 1, {100, 70}, 0, {0, -0.04f, 0}, 0},
                                           DragCase{"RightToTheRightMovesLeft", 1, {130, 100}, 0, {-0.04f, 0, 0}, 0},
                                           DragCase{"RightToTheLeftMovesRight", 1, {70, 100}, 0, {0.04f, 0, 0}, 0},
                                           DragCase{"RightWithinTheBuffer", 1, {115, 115}, 0, {0, 0, 0}, 0},
                                           DragCase{"LeftUpLifts", 0, {100, 150}, 0.5f, {0, -50, 0}, 0},
                                           DragCase{"LeftToTheRightTurns", 0, {150, 100}, 0, {0, 0, 0}, 2.0f},
                                           DragCase{"LeftToTheLeftTurnsBack", 0, {50, 100}, 0, {0, 0, 0}, -2.0f},
                                           DragCase{"LeftWithinTheLargerBuffer", 0, {130, 130}, 0.5f, {0, 0, 0}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A pitch and yaw with the horizontal facing and the up or down facing they must give.
struct FacingCase {
    const char* name;
    float pitch, yaw;
    CameraDirection::Direction facing, upDown;
};
void PrintTo(const FacingCase& c, std::ostream* os) { *os << c.name; }

class Facings : public WorldTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(Facings, TheFacingFollowsTheRanges) {
    const FacingCase& c = GetParam();
    auto* direction = engine::GameObject::Create("Facing")->AddComponent<CameraDirection>();
    // The ranges are applied to the local angles, which equal the world angles here because the
    // object has no parent.
    direction->transform()->SetLocalEulerAngles({c.pitch, c.yaw, 0});
    EXPECT_EQ(direction->GetFacing(), c.facing);
    EXPECT_EQ(direction->GetUpDownFacing(), c.upDown);
}

using D = CameraDirection::Direction;
// The right-hand range runs through 0: yaw 345, 0 and 35 all belong to it, with 35 still inside.
// Yaw 150 falls in a gap between front at 100 and left at 180, so it has no facing.
INSTANTIATE_TEST_SUITE_P(Ranges, Facings,
                         ::testing::Values(FacingCase{"Yaw150Between", 10, 150, D::FACE_NUETRAL, D::FACE_BOTTOM_UP},
                                           FacingCase{"Yaw35Exactly", 10, 35, D::FACE_RIGHT, D::FACE_BOTTOM_UP},
                                           FacingCase{"Yaw100", 10, 100, D::FACE_FRONT, D::FACE_BOTTOM_UP},
                                           FacingCase{"Yaw250", 10, 250, D::FACE_BACK, D::FACE_BOTTOM_UP},
                                           FacingCase{"Yaw180", 10, 180, D::FACE_LEFT, D::FACE_BOTTOM_UP},
                                           FacingCase{"Yaw345TopDown", 85, 345, D::FACE_RIGHT, D::FACE_TOP_DOWN},
                                           // Pitches are read from 0 to 360, so looking up counts as top-down.
                                           FacingCase{"PitchUpReadsAsTopDown", -30, 0, D::FACE_RIGHT, D::FACE_TOP_DOWN},
                                           FacingCase{"Level", 0, 0, D::FACE_RIGHT, D::FACE_BOTTOM_UP}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraDirectionTest, TheTrueAngleMapsNegativeAnglesIntoTheCircle) {
    // A negative angle gets a full turn added, -90 + 360 = 270, while 45 is already in the circle
    // and passes unchanged.
    EXPECT_FLOAT_EQ(CameraDirection::GetTrueAngle(-90.0f), 270.0f);
    EXPECT_FLOAT_EQ(CameraDirection::GetTrueAngle(-180.0f), -180.0f);
    EXPECT_FLOAT_EQ(CameraDirection::GetTrueAngle(45.0f), 45.0f);
}

} // namespace
} // namespace vqtest
