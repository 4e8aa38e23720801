/*
 * Drives the view manager inside the started planning scene and checks where the camera, its orbit
 * target, the projection and the spinning rig end up. A case gives a command through views, runs
 * frames with Frame or Settle, and reads the outcome from cam, orbit and switcher, which the
 * fixture took from the one main camera. The moment of reading matters: CamMoving, flags and
 * indices are often checked before a frame runs, because the command itself must set them, while
 * poses reached by a tween are checked after settling. The two tables cover preset steps and
 * stored cab viewpoints.
 */
#include "planning/views/ViewManager.h"

#include <gtest/gtest.h>

#include "core/ExtensionMethods.h"
#include "engine/anim/Tween.h"
#include "engine/core/Debug.h"
#include "engine/io/PlayerPrefs.h"
#include "planning/views/RotateCamAround.h"
#include "planning/views/ViewsFixture.h"

namespace vqtest {
namespace {

// Lets a table row name the method to call; the switch in the test maps each value to one.
enum class Step { NextAngle, PreviousAngle, NextHeight, PreviousHeight };

struct StepCase {
    const char* name;
    float pitch, yaw;
    Step step;
    bool yawStep; // which angle to check
    float expected;
};
// gtest finds this overload through the namespace of its argument, so it has to stay beside
// StepCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class PresetSteps : public ViewsTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(PresetSteps, StepToTheNextPresetInTheDirection) {
    const StepCase& c = GetParam();
    // Face also re-initialises the orbit logic, so the step starts from this pitch and yaw and not
    // from the placement the orbit held before.
    Face(c.pitch, c.yaw);
    switch (c.step) {
    case Step::NextAngle:
        views->NextAngle();
        break;
    case Step::PreviousAngle:
        views->PreviousAngle();
        break;
    case Step::NextHeight:
        views->NextHeight();
        break;
    case Step::PreviousHeight:
        views->PreviousHeight();
        break;
    }
    // No frame has run since the step, so the movement must be flagged by the call itself.
    EXPECT_TRUE(views->CamMoving());
    Settle();
    EXPECT_FALSE(views->CamMoving());
    const engine::Vector3 angles = cam->localEulerAngles();
    // The gap is taken around the circle: a yaw of 359.98 against an expected 0 gives 0.02, not
    // 359.98.
    EXPECT_LT(AngleGap(c.yawStep ? angles.y : angles.x, c.expected), 0.05f)
        << "pitch " << angles.x << ", yaw " << angles.y;
    // The camera ends on the view target at its distance.
    EXPECT_NEAR(engine::Vector3::Distance(cam->position(), views->ViewTarget()->position()), orbit->Distance(), 0.01f);
}

// Yaw steps wrap around (0 goes on to 315), pitch steps do not (90 stays at 90). Pitch 30 lies 15
// from 45 but 30 from 0, so it counts as 45 and the step up ends at 90.
INSTANTIATE_TEST_SUITE_P(Presets, PresetSteps,
                         ::testing::Values(StepCase{"Yaw270Next", 30, 270, Step::NextAngle, true, 225},
                                           StepCase{"Yaw270Previous", 30, 270, Step::PreviousAngle, true, 315},
                                           // Differences are not wrapped: 350 is closest to 315.
                                           StepCase{"Yaw350Next", 30, 350, Step::NextAngle, true, 315},
                                           StepCase{"Yaw350Previous", 30, 350, Step::PreviousAngle, true, 0},
                                           StepCase{"Yaw0NextWrapsToTheFirst", 30, 0, Step::NextAngle, true, 315},
                                           StepCase{"Pitch0Up", 0, 90, Step::NextHeight, false, 45},
                                           StepCase{"Pitch45Up", 45, 90, Step::NextHeight, false, 90},
                                           StepCase{"Pitch90UpStays", 90, 90, Step::NextHeight, false, 90},
                                           StepCase{"Pitch30UpSkips45", 30, 90, Step::NextHeight, false, 90},
                                           StepCase{"Pitch45Down", 45, 90, Step::PreviousHeight, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewsTest, TheGroundViewLooksSlightlyUpFromTwoMetresAfterSteppingDown) {
    views->SetCameraAtViewPosition("Ground");
    EXPECT_TRUE(views->IsGround);
    Settle();
    EXPECT_NEAR(cam->position().y, 2.0f, 1e-3f);
    views->PreviousHeight();
    // The up and down flags are read before settling, since they change with the step and not with
    // the end of the tween.
    EXPECT_TRUE(views->IsDown);
    EXPECT_FALSE(views->IsUp);
    Settle();
    // A downward step leaves a negative pitch, which may be read back as 345.59. AngleGap treats
    // both forms alike: 345.59 + 14.41 is 360, a gap of 0.
    EXPECT_LT(AngleGap(cam->localEulerAngles().x, -14.41f), 0.05f);
    EXPECT_NEAR(cam->position().y, 2.0f, 1e-3f);
    EXPECT_EQ(views->CurrentHeightIndex(), 0);

    // Stepping the yaw keeps the camera at 2 m.
    views->NextAngle();
    Settle();
    EXPECT_NEAR(cam->position().y, 2.0f, 1e-3f);
}

TEST_F(ViewsTest, A2DNameGoesToTheMarkerInOrthographicAndTheNameAloneBack) {
    views->SetCameraAtViewPosition("2D Top");
    // One frame is enough for the requested switch to be taken up; the move to the marker needs
    // the full settling time.
    Frame();
    EXPECT_TRUE(switcher->IsOrtho());
    Settle();
    // Straight down from 73 m above the view target (an empty jobsite).
    EXPECT_NEAR(cam->position().x, 0.0f, 1e-2f);
    // The 4 is the height of the view target with no objects, and 73 is the required distance of
    // an empty jobsite.
    EXPECT_NEAR(cam->position().y, 4.0f + 73.0f, 1e-2f);
    EXPECT_NEAR(cam->forward().y, -1.0f, 1e-4f);
    views->SetCameraAtViewPosition("Top");
    Frame();
    EXPECT_FALSE(switcher->IsOrtho());
    Settle();
    views->SetCameraAtViewPosition("Top"); // already in perspective: no switch asked
    EXPECT_FALSE(switcher->SwitchPending());
}

TEST_F(ViewsTest, TheRequiredDistanceFollowsTheJobsite) {
    // With no objects there is no size to measure, and the distance falls back to 73.
    EXPECT_FLOAT_EQ(views->GetRequiredDistance(), 73.0f);
    Send("AddObject", BoxJson(1, R"(,"Width":32.8084,"Length":10,"Depth":10)")); // 10 m wide
    EXPECT_NEAR(views->GetRequiredDistance(), 25.0f, 0.05f);
}

TEST_F(ViewsTest, OriginResetsTheTargetAndStopsTheSpinWithoutATween) {
    views->SetCameraAtViewPosition("Spin");
    Settle();
    engine::GameObject* spin = engine::GameObject::FindWithTag("RotateCam");
    ASSERT_NE(spin, nullptr);
    EXPECT_TRUE(spin->GetComponent<RotateCamAround>()->enabled());
    // The target is moved away and the camera blocked first, so that the checks below can tell a
    // reset from a state that was already at its default.
    orbit->target->SetPosition({5, 1, 5});
    orbit->BlockCameraMovement(true);
    views->IsGround = true; // flags are left alone
    views->SetCameraAtViewPosition("Origin");
    // From here on no frame is run: the target, the lock, the rig and the view target must all be
    // reset within the call.
    EXPECT_EQ(orbit->target->position(), engine::Vector3::zero);
    EXPECT_FALSE(orbit->isInputLocked);
    EXPECT_FALSE(spin->GetComponent<RotateCamAround>()->enabled());
    EXPECT_LT(engine::Quaternion::Angle(spin->transform()->rotation(), engine::Quaternion::identity), 1e-3f);
    EXPECT_EQ(views->transform()->position(), engine::Vector3(0, 4, 0));
    EXPECT_EQ(views->transform()->localScale(), engine::Vector3(10, 10, 10));
    EXPECT_FALSE(views->CamMoving());
    // Counting the tweens on the camera object catches a movement that CamMoving would not report.
    EXPECT_EQ(engine::Tween::Count(cam->gameObject()), 0);
    EXPECT_TRUE(views->IsGround);
}

TEST_F(ViewsTest, TheSpinRigTurnsInThePhysicsStep) {
    views->SetCameraAtViewPosition("Spin");
    engine::GameObject* spin = engine::GameObject::FindWithTag("RotateCam");
    const float start = spin->transform()->eulerAngles().y;
    engine::Application::RunFrames(50, 0.02f);
    // 50 frames of 0.02 s make one second, so the rig turns by -20 degrees a second. AngleGap
    // covers the wrap when the yaw passes below 0 and reads as 340.
    EXPECT_LT(AngleGap(spin->transform()->eulerAngles().y, start - 20.0f), 0.5f);
    // The camera turns with the rig and keeps its distance to the target.
    EXPECT_NEAR(engine::Vector3::Distance(cam->position(), orbit->target->position()), orbit->Distance(), 0.05f);
    views->SetCameraAtViewPosition("Front");
    // Choosing another view stops the rig and sets it upright at once, without waiting for a
    // frame.
    EXPECT_FALSE(spin->GetComponent<RotateCamAround>()->enabled());
    EXPECT_LT(engine::Quaternion::Angle(spin->transform()->rotation(), engine::Quaternion::identity), 1e-3f);
}

TEST_F(ViewsTest, ALockedCameraKeepsFramingTheSelectionItHad) {
    Send("AddObject", BoxJson(1, R"(,"X":30,"Width":10,"Length":10,"Depth":10)"));
    Send("AddObject", BoxJson(2, R"(,"X":-30,"Width":10,"Length":10,"Depth":10)"));
    views->SelectionChanged(Object(1), false);
    EXPECT_EQ(views->CurrentTargetObject(), Object(1));
    views->SetCameraAtViewPosition("Front");
    EXPECT_EQ(views->Selection(), Object(1));
    EXPECT_FALSE(views->CamMoving()); // the view frames the selection instead of moving to the marker
    Settle();
    // The lock is set only after object 1 is selected and framed, so there is a selection to hold
    // on to.
    orbit->locked = true;
    views->SelectionChanged(Object(2), true); // ignored while locked
    EXPECT_EQ(views->CurrentTargetObject(), Object(1));
    views->SetCameraAtViewPosition("Back");
    EXPECT_EQ(views->Selection(), Object(1));
    // The centre comes from the bounds, so the check does not depend on which point of the box its
    // X value places.
    const float centre = ExtensionMethods::ComputeBounds(Object(1)).center.x;
    // The view target jumps to the selection within the call, whereas the orbit target glides
    // there and is checked after settling.
    EXPECT_NEAR(views->transform()->position().x, centre, 0.01f);
    Settle();
    EXPECT_NEAR(orbit->target->position().x, centre, 0.05f);
}

TEST_F(ViewsTest, StepsAreRefusedWhileTheCameraMoves) {
    Face(30, 270);
    views->NextAngle();
    // Fatal on purpose: if the camera were not moving, the refusals below would prove nothing.
    ASSERT_TRUE(views->CamMoving());
    const int index = views->CurrentCamIndex();
    views->NextAngle();
    views->PreviousHeight();
    EXPECT_EQ(views->CurrentCamIndex(), index);
    // Still -1, so the refused step down has not chosen a height preset either.
    EXPECT_EQ(views->CurrentHeightIndex(), -1);
    Settle();
    // Exactly one step from 270 has been carried out; had the second been queued, the yaw would
    // have gone past 225.
    EXPECT_LT(AngleGap(cam->localEulerAngles().y, 225.0f), 0.05f);
}

TEST_F(ViewsTest, TheCallbackRunsOnceWhenTheTweenEnds) {
    int calls = 0;
    views->SetCameraAtViewPosition("Left", [&] { ++calls; });
    // Ten frames of 0.02 s are 0.2 s, well inside the 0.5 s view tween, so the callback must not
    // have run yet.
    Frame(10);
    EXPECT_EQ(calls, 0);
    Settle();
    EXPECT_EQ(calls, 1);
    // A later movement must not run the callback of the earlier one again.
    views->NextAngle();
    Settle();
    EXPECT_EQ(calls, 1);

    // The cab view of the two-argument form neither keeps nor runs the callback.
    views->SetCameraAtViewPosition("Cab", [&] { ++calls; });
    EXPECT_TRUE(views->IsCabView);
    Settle();
    EXPECT_EQ(calls, 1);
}

TEST_F(ViewsTest, ANameWithoutMarkerLeavesTheCameraAndSaysSo) {
    Settle();
    const engine::Vector3 before = cam->position();
    // Raised beforehand so that its clearing can be seen: the view flags are reset even when the
    // name leads nowhere.
    views->IsCabView = true;
    engine::LogCapture log;
    views->SetCameraAtViewPosition("Crane Hook");
    EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                             "ViewManager: no view marker named \"Crane Hook\"; the camera stays where it was."));
    EXPECT_FALSE(views->IsCabView);
    EXPECT_FALSE(views->CamMoving());
    Settle();
    EXPECT_LT(engine::Vector3::Distance(cam->position(), before), 1e-3f);
}

struct CabCase {
    const char* name;
    const char* stored; // null: no key
    // True when the stored text is usable and the camera must move to it; otherwise the camera
    // stays and a warning containing log is expected.
    bool placed;
    const char* log;
};
void PrintTo(const CabCase& c, std::ostream* os) { *os << c.name; }

class CabViews : public ViewsTest, public ::testing::WithParamInterface<CabCase> {
protected:
    // The stored key is removed after each row, so that it cannot reach a later test.
    void TearDown() override {
        engine::PlayerPrefs::DeleteKey("CabCoordinates");
        ViewsTest::TearDown();
    }
};

TEST_P(CabViews, TheStoredViewpointPlacesTheCameraOrLeavesIt) {
    const CabCase& c = GetParam();
    if (c.stored)
        engine::PlayerPrefs::SetString("CabCoordinates", c.stored);
    else
        engine::PlayerPrefs::DeleteKey("CabCoordinates");
    // Starting in orthographic makes the return to perspective visible for usable and unusable
    // texts alike.
    views->SetCameraAtViewPosition("2D Top");
    Settle();
    ASSERT_TRUE(switcher->IsOrtho());
    const engine::Vector3 before = cam->position();
    engine::LogCapture log;
    views->SetCameraAtViewPosition("Cab");
    EXPECT_TRUE(views->IsCabView);
    EXPECT_FALSE(views->IsGround);
    Frame();
    EXPECT_FALSE(switcher->IsOrtho()); // one switch back to perspective either way
    Frame(5);
    if (c.placed) {
        // Positions are stored in feet and angles in degrees: 32.8084, 6.56168 and -65.6168 ft
        // become 10, 2 and -20 m, while 10 and 20 stay as pitch and yaw.
        EXPECT_LT(engine::Vector3::Distance(cam->position(), {10.0f, 2.0f, -20.0f}), 1e-3f);
        EXPECT_LT(AngleGap(cam->eulerAngles().x, 10.0f), 0.01f);
        EXPECT_LT(AngleGap(cam->eulerAngles().y, 20.0f), 0.01f);
    } else {
        EXPECT_LT(engine::Vector3::Distance(cam->position(), before), 1e-3f);
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, c.log)) << ::testing::PrintToString(log.Texts());
    }
}

// The text must be exactly six numbers parted by bare commas. Five numbers, a letter in place of a
// number, or a blank after a comma make the whole text unusable, and no part of it is applied.
INSTANTIATE_TEST_SUITE_P(
    Cab, CabViews,
    ::testing::Values(CabCase{"Stored", "32.8084,6.56168,-65.6168,10,20,0", true, ""},
                      CabCase{"NoneStored", nullptr, false, "no cab viewpoint is stored (\"CabCoordinates\")"},
                      CabCase{"FiveNumbers", "1,2,3,4,5", false, "\"1,2,3,4,5\" is not six numbers"},
                      CabCase{"Garbled", "1,2,x,4,5,6", false, "is not six numbers"},
                      CabCase{"Blanks", "1, 2,3,4,5,6", false, "is not six numbers"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewsTest, TheDimensionModeSetsHowTheOverlayClears) {
    engine::GameObject* overlayObject = engine::GameObject::Find("OverlayCamera");
    ASSERT_NE(overlayObject, nullptr);
    auto* overlay = overlayObject->GetComponent<engine::Camera>();
    views->ChangeDimensionCamera(EDimensionModes::Obscurable);
    // With nothing cleared the overlay keeps the depth already drawn, so scene objects can hide
    // the dimensions; clearing the depth, as below, puts them on top.
    EXPECT_EQ(overlay->clearFlags, engine::CameraClearFlags::Nothing);
    views->ChangeDimensionCamera(EDimensionModes::None);
    EXPECT_EQ(overlay->clearFlags, engine::CameraClearFlags::Depth);
}

} // namespace
} // namespace vqtest
