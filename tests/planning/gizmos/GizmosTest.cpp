/*
 * Exercises the planning gizmos in a running scene: the world axes, the sized local gizmo and the
 * drag handles. Settings and objects arrive through the fixture's Send commands, while handles are
 * bare game objects given a DragPointBase. Handles that need a place are put along the main
 * camera's forward direction, so the expected values do not depend on where the camera stands. A
 * frame is run where a result is only read after an update. The screen size and the active cameras
 * are shared state that a test may change.
 */
#include <gtest/gtest.h>

#include "core/Settings.h"
#include "core/SettingsManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "engine/render/Screen.h"
#include "planning/gizmos/DragPointBase.h"
#include "planning/gizmos/LocalGizmo.h"
#include "planning/gizmos/WorldGizmo.h"
#include "planning/gizmos/WorldGizmoSettingsHandler.h"
#include "planning/support/PlanningFixture.h"
#include "planning/tools/PlanningTools.h"
#include "planning/views/ViewManager.h"
#include "planning/views/VoskCamera.h"

namespace vqtest {
namespace {

class GizmosTest : public PlanningTest {
protected:
    // The resolution is static and outlives a test; TheScreenMultipliersDivideTheWidth leaves it
    // at 2560 x 1440. Without this reset, later tests would work with that size.
    void TearDown() override {
        engine::Screen::SetResolution(1280, 720);
        PlanningTest::TearDown();
    }
    // Reaches the axes through the handler's own reference rather than by a search, so they are
    // returned while switched off too. The handler must exist in the scene, as the found pointer
    // is used without a check.
    engine::GameObject* WorldAxes() const {
        return engine::FindObjectOfType<WorldGizmoSettingsHandler>()->worldGizmo.get();
    }
};

TEST_F(GizmosTest, ShowAxesSwitchesTheWorldGizmoAndFetchLeavesTheRecord) {
    ASSERT_NE(WorldAxes(), nullptr);
    EXPECT_FALSE(WorldAxes()->activeSelf());
    Send("EditSettings", R"({"ShowAxes":true})");
    EXPECT_TRUE(WorldAxes()->activeSelf());
    Send("EditSettings", R"({"ShowAxes":false})");
    EXPECT_FALSE(WorldAxes()->activeSelf());
    Settings record;
    // The axes are hidden at this point. Had FetchSettings written the current state, the flag
    // would come back false.
    record.ShowAxes = true;
    engine::FindObjectOfType<WorldGizmoSettingsHandler>()->FetchSettings(record);
    EXPECT_TRUE(record.ShowAxes);
}

TEST_F(GizmosTest, TheWorldGizmoTurnsAgainstTheViewsStartCameraAndItsLabelsHaveNoRoll) {
    Send("EditSettings", R"({"ShowAxes":true})");
    // The views switched to a camera other than the main one, which turns elsewhere.
    auto* other = engine::GameObject::Create("OtherCamera")->AddComponent<engine::Camera>();
    ViewManager::Instance()->SetCurrentCamera(other);
    other->transform()->SetRotation(engine::Quaternion::Euler(30, 45, 10));
    // The main camera gets a clearly different rotation, so a gizmo that followed it instead of
    // the view's camera would miss the angle check.
    engine::Camera::main()->transform()->SetRotation(engine::Quaternion::Euler(-20, 100, 0));
    Frame();
    auto* gizmo = WorldAxes()->GetComponent<WorldGizmo>();
    EXPECT_NEAR(engine::Quaternion::Angle(gizmo->transform()->localRotation(),
                                          engine::Quaternion::Inverse(other->transform()->rotation())),
                0, 0.01f);
    ASSERT_EQ(gizmo->texts.size(), 3u);
    for (const auto& label : gizmo->texts) {
        // Euler angles wrap at 360, so a tiny negative roll reads as nearly 360. Both ends of the
        // range count as no roll.
        const float roll = label->eulerAngles().z;
        EXPECT_TRUE(roll < 0.01f || roll > 359.99f) << roll;
    }
}

TEST_F(GizmosTest, PressingAHandleLocksThePlanningCameraUntilASelectionChange) {
    auto* orbit = engine::GameObject::Find("MainCamera")->GetComponent<VoskCamera>();
    ASSERT_NE(orbit, nullptr);
    auto* handle = engine::GameObject::Create("Handle")->AddComponent<DragPointBase>();
    EXPECT_EQ(handle->mainCamera.get(), orbit);
    EXPECT_EQ(handle->cam.get(), engine::Camera::main());
    // The handle sits in front of the camera and drags along its own z towards it.
    engine::Transform* camera = orbit->transform();
    handle->transform()->SetPosition(camera->position() + camera->forward() * 10);
    handle->transform()->SetRotation(engine::Quaternion::LookRotation(-camera->forward()));
    handle->SetDataOnPointerDown({0, 0, 2}, nullptr);
    EXPECT_TRUE(orbit->isInputLocked);
    EXPECT_TRUE(handle->isDragging);
    // A handle that faces the camera head on gives 1 here, not 0 degrees.
    EXPECT_NEAR(handle->horizontalAngleToCamera, 1.0f, 1e-4f);
    handle->SetDataPointerUp();
    EXPECT_TRUE(orbit->isInputLocked) << "letting go keeps the lock";
    Send("AddObject", BoxJson(1));
    // The lock set by the press outlives SetDataPointerUp; the change of selection is what gives
    // the camera its input back.
    ViewManager::Instance()->SelectionChanged(Object(1), false);
    EXPECT_FALSE(orbit->isInputLocked);
}

TEST_F(GizmosTest, TheLocalGizmoIsSizedAfterItsTargetAndStaysHidden) {
    LocalGizmo* gizmo = LocalGizmo::Instance();
    ASSERT_NE(gizmo, nullptr);
    EXPECT_FALSE(gizmo->gameObject()->activeSelf());
    // 2 m high, 1 m wide and deep (sizes in feet).
    Send("AddObject", BoxJson(1, R"(,"Width":3.28084,"Length":3.28084,"Depth":6.56168,"X":10)"));
    Frame();
    gizmo->target(Object(1)->transform());
    EXPECT_FALSE(gizmo->gameObject()->activeSelf());
    EXPECT_NEAR(gizmo->transform()->localScale().x, 0.2f, 1e-3f);
    EXPECT_NEAR(gizmo->transform()->localScale().z, 0.2f, 1e-3f);
    EXPECT_EQ(gizmo->Logic(), Object(1)->GetComponent<AbstractObjectLogic>());
    const engine::Vector3 where = gizmo->transform()->position();
    // Clearing the target keeps the last one: Logic() still answers with the box and the gizmo
    // does not move. A non-null Logic() is therefore no sign that a target is set.
    gizmo->target(nullptr);
    EXPECT_EQ(gizmo->Logic(), Object(1)->GetComponent<AbstractObjectLogic>());
    EXPECT_EQ(gizmo->transform()->position(), where);
    EXPECT_FALSE(gizmo->gameObject()->activeSelf());
}

TEST_F(GizmosTest, SwitchingTheDragAxisTakesTheSwitchBuffer) {
    auto* handle = engine::GameObject::Create("Handle")->AddComponent<DragPointBase>();
    EXPECT_FLOAT_EQ(handle->mouseDragBuffer, 4);
    EXPECT_FLOAT_EQ(handle->changeVertHorizontalDirectionBuffer, 30);
    EXPECT_NE(handle->trigger.get(), nullptr);
    // Starting a drag and changing its axis have separate thresholds. The first 10 to the right
    // passes the buffer of 4 and starts a left-right drag. After that, 20 upwards is refused
    // although it exceeds 4, because a change of axis needs 30; 35 is enough. The handle keeps
    // this state between calls, so their order matters.
    EXPECT_TRUE(handle->IsDragRight({10, 0, 0}));
    EXPECT_TRUE(handle->isDraggingLeftRight);
    EXPECT_FALSE(handle->IsDragUp({10, 20, 0}));
    EXPECT_TRUE(handle->IsDragUp({10, 35, 0}));
    EXPECT_TRUE(handle->isDraggingUpDown);
    EXPECT_FALSE(handle->isDraggingLeftRight);
    // The step counted as a move once; a second ask without a move says no.
    EXPECT_TRUE(handle->WasMouseMoved({10, 35, 0}));
    EXPECT_FALSE(handle->WasMouseMoved({10, 35, 0}));
    handle->SetDataPointerUp();
    EXPECT_FALSE(handle->isDraggingUpDown);
}

struct ResizeCase {
    const char* name;
    float distance; // metres from the camera
    float scale;
};
// GoogleTest finds this overload by argument lookup and prints the name for a failed case;
// otherwise it would print the struct's raw bytes.
void PrintTo(const ResizeCase& c, std::ostream* os) { *os << c.name; }
// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one GizmosTest already has.
class HandleResize : public GizmosTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(HandleResize, ScalesWithTheCameraDistanceWithinItsLimits) {
    auto* handle = engine::GameObject::Create("Handle")->AddComponent<DragPointBase>();
    engine::Transform* camera = engine::Camera::main()->transform();
    handle->transform()->SetPosition(camera->position() + camera->forward() * GetParam().distance);
    handle->Resize();
    EXPECT_NEAR(handle->transform()->localScale().x, GetParam().scale, 1e-4f);
}

// The three scales fit distance / 65 held between 0.3 and 1: 39 / 65 = 0.6 lies inside, 13 / 65 =
// 0.2 is raised to 0.3, and 130 / 65 = 2 is cut to 1.
INSTANTIATE_TEST_SUITE_P(Distances, HandleResize,
                         ::testing::Values(ResizeCase{"Near", 13, 0.3f}, ResizeCase{"Middle", 39, 0.6f},
                                           ResizeCase{"Far", 130, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GizmosTest, TheScreenMultipliersDivideTheWidth) {
    engine::Screen::SetResolution(2560, 1440);
    EXPECT_FLOAT_EQ(DragUtil::ScreenHeightMultiplier(), 2.0f);
    EXPECT_FLOAT_EQ(DragUtil::ScreenWidthMultiplier(), 2560.0f / 1920.0f);
    // The mouse position comes back as a fraction of the screen: 1280 / 2560 = 0.5 and 360 / 1440
    // = 0.25.
    const engine::Vector3 p = DragUtil::GetTrueMousePosition({1280, 360, 0});
    EXPECT_FLOAT_EQ(p.x, 0.5f);
    EXPECT_FLOAT_EQ(p.y, 0.25f);
}

TEST_F(GizmosTest, AHandleFindsItsFaceUnlessAnotherFaceIsHitFirst) {
    auto* handle = engine::GameObject::Create("Handle")->AddComponent<DragPointBase>();
    engine::GameObject* face = engine::CreatePrimitive(engine::PrimitiveType::Cube);
    face->name = "HandleFace";
    // Passing false keeps the cube's local placement, so it sits at the handle's centre and moves
    // with it.
    face->transform()->SetParent(handle->transform(), false);
    engine::Transform* camera = engine::Camera::main()->transform();
    handle->transform()->SetPosition(camera->position() + camera->forward() * 20);
    Frame();
    // The screen's centre looks along the camera's forward direction, the line on which both cubes
    // are placed.
    const engine::Vector3 centre(engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f, 0);
    EXPECT_TRUE(handle->IsChildSelected(centre));
    engine::GameObject* other = engine::CreatePrimitive(engine::PrimitiveType::Cube);
    other->name = "OtherFace";
    // At 10 this cube stands between the camera and the handle at 20, so it is met first.
    other->transform()->SetPosition(camera->position() + camera->forward() * 10);
    Frame();
    EXPECT_FALSE(handle->IsChildSelected(centre));
}

} // namespace
} // namespace vqtest
