/*
 * Feeds scripted keys, buttons and axes to the orbit camera and checks its distance, angles,
 * target and projection frame by frame. Input and Zoom change desired values at once, and the
 * current values and the camera's placement follow during later frames, so many cases note a
 * value, run one frame and compare with a formula based on the 0.02 s step. Held keys, buttons and
 * axes stay in force until the case releases them, which is why gestures are undone before the
 * next one starts. The last case tests the matrix blender alone, in a world of its own.
 */
#include "planning/views/VoskCamera.h"

#include <gtest/gtest.h>

#include "core/GlobalSettings.h"
#include "core/UserModeHandler.h"
#include "engine/core/Time.h"
#include "planning/views/MatrixBlender.h"
#include "planning/views/ViewsFixture.h"

namespace vqtest {
namespace {

TEST_F(ViewsTest, HoldingUpShrinksTheDesiredDistanceByASixthAFrameDownToTheMinimum) {
    const float desired = orbit->DesiredDistance();
    const float current = orbit->CurrentDistance();
    // Starts far enough out that the first step is a plain proportional one and not cut off by the
    // minimum.
    ASSERT_GT(desired, 10.0f);
    input->SetKey(engine::KeyCode::UpArrow, true);
    Frame();
    // 0.1 × 0.02 s × 100 of itself; the current distance follows by 0.02 s × 10.
    EXPECT_NEAR(orbit->DesiredDistance(), desired * 0.8f, 1e-3f);
    // With both distances at 20, one frame would bring the desired one to 16 and the current one
    // to 20 - 4 × 0.2 = 19.2.
    EXPECT_NEAR(orbit->CurrentDistance(), current + (desired * 0.8f - current) * 0.2f, 1e-3f);
    Frame(200);
    // Exact, because the value is clamped: shrinking by a factor alone would pass below the
    // minimum and creep towards zero.
    EXPECT_FLOAT_EQ(orbit->DesiredDistance(), orbit->minDistance);
    input->SetKey(engine::KeyCode::UpArrow, false);
    // The camera follows the current distance from its target.
    EXPECT_NEAR(engine::Vector3::Distance(cam->position(), orbit->target->position()), orbit->CurrentDistance(), 1e-3f);
}

struct PitchCase {
    const char* name;
    float mouseY;
    float limit;
};
void PrintTo(const PitchCase& c, std::ostream* os) { *os << c.name; }

class PitchLimits : public ViewsTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(PitchLimits, OrbitingStopsAtTheVertical) {
    const PitchCase& c = GetParam();
    input->SetAxis("Mouse X", 0.0f);
    input->SetAxis("Mouse Y", c.mouseY);
    input->SetMouseButton(0, true);
    // Long enough to reach the limit and go on pushing against it, so the pitch has to hold there
    // while the input lasts.
    Frame(150);
    EXPECT_FLOAT_EQ(orbit->yDeg, c.limit);
    // Straight down at +90, straight up at -90.
    EXPECT_NEAR(cam->forward().y, c.limit > 0 ? -1.0f : 1.0f, 1e-3f);
    input->SetMouseButton(0, false);
}

// The pitch runs against the mouse axis: a negative Mouse Y drives it up to +90, a positive one
// down to -90.
INSTANTIATE_TEST_SUITE_P(Orbit, PitchLimits,
                         ::testing::Values(PitchCase{"Up", -5.0f, 90.0f}, PitchCase{"Down", 5.0f, -90.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NudgeCase {
    const char* name;
    bool ground, cab;
    float value;
    // The expected shift of the camera in world space; it is compared only for ground and cab
    // views.
    engine::Vector3 moved;
    float left; // what stays in zoomAtValue
};
void PrintTo(const NudgeCase& c, std::ostream* os) { *os << c.name; }

class ZoomNudges : public ViewsTest, public ::testing::WithParamInterface<NudgeCase> {};

TEST_P(ZoomNudges, AZoomPressAddsToTheDistanceAndNudgesGroundAndCabViews) {
    const NudgeCase& c = GetParam();
    Settle();
    views->IsGround = c.ground;
    views->IsUp = c.ground; // so the ground view does not put the camera back at 2 m
    views->IsCabView = c.cab;
    Frame();
    const engine::Vector3 before = cam->position();
    const float desired = orbit->DesiredDistance();
    orbit->Zoom(c.value);
    // The desired distance changes within the call, in every kind of view; the nudge waits for the
    // next frame.
    EXPECT_FLOAT_EQ(orbit->DesiredDistance(), desired + c.value);
    Frame();
    // Applying a nudge uses the value up and leaves 0. A value that causes no nudge stays as it
    // was.
    EXPECT_FLOAT_EQ(orbit->zoomAtValue, c.left);
    // In a normal view the camera moves with its changing distance, so there is no fixed shift to
    // compare.
    if (c.ground || c.cab) {
        EXPECT_LT(engine::Vector3::Distance(cam->position(), before + c.moved), 1e-3f);
        Frame();
        EXPECT_LT(engine::Vector3::Distance(cam->position(), before + c.moved), 1e-3f); // once
    }
}

// Only presses of 25 either way nudge. Ground views rise by 2 whether zooming in or out, and cab
// views keep their height. A press of 10 in a ground view changes the distance but moves nothing,
// so 10 remains.
INSTANTIATE_TEST_SUITE_P(Views, ZoomNudges,
                         ::testing::Values(NudgeCase{"GroundIn", true, false, -25.0f, {2, 2, 2}, 0.0f},
                                           NudgeCase{"GroundOut", true, false, 25.0f, {-2, 2, -2}, 0.0f},
                                           NudgeCase{"CabIn", false, true, -25.0f, {5, 0, 5}, 0.0f},
                                           NudgeCase{"CabOut", false, true, 25.0f, {-5, 0, -5}, 0.0f},
                                           NudgeCase{"GroundOtherValueNoNudge", true, false, 10.0f, {0, 0, 0}, 10.0f},
                                           NudgeCase{"NormalViewKeepsTheValue", false, false, 25.0f, {0, 0, 0}, 25.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewsTest, AZoomPressIn2DChangesTheOrthographicSizeByAFifth) {
    views->SetCameraAtViewPosition("2D Top");
    Settle();
    ASSERT_TRUE(switcher->IsOrtho());
    const float size = orbit->DesiredOrthoDistance();
    orbit->Zoom(25.0f);
    // A press of 25 counts for 25 / 5 = 5 units of size, cut off at the largest size allowed.
    EXPECT_FLOAT_EQ(orbit->DesiredOrthoDistance(), std::min(size + 5.0f, orbit->maxOrthoSize));
    orbit->Zoom(-25.0f);
    orbit->Zoom(-25.0f);
    Frame(100);
    // The shown size eases towards the desired one, so it is compared only after 100 frames.
    EXPECT_NEAR(switcher->orthographicSize, orbit->DesiredOrthoDistance(), 1e-2f);
    EXPECT_EQ(camera->projectionMatrix(), switcher->ortho);
}

TEST_F(ViewsTest, FramingACraneEndsAtHalfTheDistance) {
    Send("AddObject", BoxJson(1, R"(,"Width":10,"Length":10,"Depth":10)")); // 3.048 m
    orbit->FocusOnObject(Object(1));
    // Movement is blocked as soon as the focus starts and freed when its tween has ended.
    EXPECT_FALSE(orbit->CanMove());
    Settle();
    EXPECT_TRUE(orbit->CanMove());
    const float plain = orbit->DesiredDistance();
    EXPECT_NEAR(plain, 3.1f * 3.048f, 0.01f);
    // Only the tag changes between the two focus calls, so the halving from about 9.45 m to 4.72 m
    // can come from nothing else.
    Object(1)->tag = "Crane";
    orbit->FocusOnObject(Object(1));
    Settle();
    EXPECT_NEAR(orbit->DesiredDistance(), plain / 2.0f, 0.01f);
    EXPECT_LT(engine::Vector3::Distance(orbit->target->position(), Object(1)->transform()->position()), 2.0f);
}

TEST_F(ViewsTest, WithOnlyTheRightButtonAScrollTakesNoInputButTheCameraStillFollows) {
    Settle();
    const float desired = orbit->DesiredDistance();
    input->SetMouseButton(1, true);
    input->SetAxis("Mouse ScrollWheel", 1.0f);
    input->SetAxis("Mouse X", 2.0f);
    // The target is shifted by hand to give the camera something to follow while input is ignored.
    const engine::Vector3 target = orbit->target->position() + engine::Vector3(1, 0, 0);
    orbit->target->SetPosition(target);
    // Taken before the frame: the comparison below then also shows that Mouse X has not turned the
    // camera.
    const engine::Vector3 offset = cam->forward() * orbit->CurrentDistance();
    Frame();
    EXPECT_FLOAT_EQ(orbit->DesiredDistance(), desired); // no zoom
    EXPECT_EQ(orbit->target->position(), target);       // no pan
    EXPECT_LT(engine::Vector3::Distance(cam->position(), target - offset), 1e-3f);

    input->SetMouseButton(1, false);
    Frame();
    EXPECT_LT(orbit->DesiredDistance(), desired); // the wheel zooms in again
    input->ClearAxis("Mouse ScrollWheel");
    input->ClearAxis("Mouse X");
}

TEST_F(ViewsTest, TheRightButtonPansTheTargetAndShiftDragZooms) {
    Settle();
    const engine::Vector3 start = orbit->target->position();
    const engine::Vector3 right = cam->right();
    input->SetAxis("Mouse X", 1.0f);
    input->SetMouseButton(1, true);
    Frame();
    // One unit of Mouse X moves the target by panSpeed against the camera's right, so the scene
    // seems to follow the pointer.
    EXPECT_LT(engine::Vector3::Distance(orbit->target->position(), start - right * orbit->panSpeed), 1e-3f);
    input->SetMouseButton(1, false);
    input->ClearAxis("Mouse X");
    // A frame with nothing held separates the pan from the drag that follows.
    Frame();

    const float desired = orbit->DesiredDistance();
    input->SetKey(engine::KeyCode::LeftShift, true);
    input->SetAxis("Mouse Y", 1.0f);
    input->SetMouseButton(0, true);
    Frame();
    // 0.02 × 100 × 0.125 is 0.25, so one frame of dragging takes a quarter off: 20 would become
    // 15.
    EXPECT_NEAR(orbit->DesiredDistance(), desired - desired * 0.02f * 100.0f * 0.125f, 1e-3f);
    input->SetMouseButton(0, false);
    input->SetKey(engine::KeyCode::LeftShift, false);
    input->ClearAxis("Mouse Y");
}

TEST_F(ViewsTest, TheCameraIsOnlyForUserModesBelowSix) {
    // The user-mode handler found the camera when it started.
    UserModeHandler::Instance()->ChangeMode(static_cast<EUserModes>(6));
    // 6 is the first mode past the allowed range, and 5 or less brings the camera back.
    EXPECT_FALSE(orbit->enabled());
    UserModeHandler::Instance()->ChangeMode(EUserModes::SearchSetup);
    EXPECT_TRUE(orbit->enabled());
    // Written directly, past the handler, so that only the camera's own check on being enabled can
    // switch it off.
    GlobalSettings::currentUserMode = static_cast<EUserModes>(7);
    // Switched off first, so that the next call is a real change from disabled to enabled.
    orbit->SetEnabled(false);
    orbit->SetEnabled(true); // enabling in a mode outside 0 to 5 switches it off again
    EXPECT_FALSE(orbit->enabled());
}

TEST_F(ViewsTest, TwoSwitchRequestsBeforeAFrameAreOneSwitch) {
    ASSERT_FALSE(switcher->IsOrtho());
    switcher->StartSwitch();
    // If each request counted, the second would undo the first and the camera would end in
    // perspective.
    switcher->StartSwitch();
    Frame();
    EXPECT_TRUE(switcher->IsOrtho());
    // Gives the blend time to finish and would reveal a second switch that came late.
    Frame(20);
    EXPECT_TRUE(switcher->IsOrtho());
    EXPECT_EQ(camera->projectionMatrix(), switcher->ortho);
}

TEST(MatrixBlenderTest, ABlendRestartedMidwayStartsFromTheCurrentMatrix) {
    // This case has no fixture, so it clears the world itself, before and after.
    engine::World::Reset();
    engine::GameObject* object = engine::GameObject::Create("BlendCamera");
    auto* camera = object->AddComponent<engine::Camera>();
    auto* blender = object->AddComponent<MatrixBlender>();
    const engine::Matrix4x4 perspective = engine::Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000);
    const engine::Matrix4x4 ortho = engine::Matrix4x4::Ortho(-80, 80, -45, 45, 0.3f, 1000);
    camera->SetProjectionMatrix(perspective);

    blender->BlendToMatrix(ortho, 0.2f);
    engine::Application::RunFrames(5, 0.02f);
    const engine::Matrix4x4 midway = camera->projectionMatrix();
    // 5 × 0.02 s is half of the 0.2 s blend, hence the factor 0.5.
    EXPECT_EQ(midway, engine::Matrix4x4::Lerp(perspective, ortho, 0.5f));

    blender->BlendToMatrix(perspective, 0.2f);
    engine::Application::RunFrames(5, 0.02f);
    // Halfway back again, but measured from midway. Starting from the full orthographic matrix
    // would make the picture jump at the restart.
    EXPECT_EQ(camera->projectionMatrix(), engine::Matrix4x4::Lerp(midway, perspective, 0.5f));
    engine::Application::RunFrames(10, 0.02f);
    // 15 frames are 0.3 s, past the end of the blend, which must finish on the target matrix
    // itself.
    EXPECT_EQ(camera->projectionMatrix(), perspective);
    engine::World::Reset();
}

} // namespace
} // namespace vqtest
