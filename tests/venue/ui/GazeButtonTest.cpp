// Gaze-dwell world buttons: the gaze step's enter and exit calls, frame by
// frame, and mouse clicks through the event system.
#include <gtest/gtest.h>
#include <string>

#include "core/DoNotDestroyData.h"
#include "engine/ui/UiTestSupport.h"
#include "venue/VenueSettings.h"
#include "venue/ui/CHWorldLookAtButton.h"
#include "venue/ui/CHWorldLookAtButton3D.h"
#include "venue/ui/VenueUiLibrary.h"

namespace {

// The message target: it counts Join calls, and registering the method lets buttons reach it by
// name.
class Talk : public engine::Behaviour {
    VQ_TYPE(Talk, engine::Behaviour)
public:
    void Join(engine::GameObject*) { ++joins; }
    int joins = 0;
    static void Register(engine::TypeInfo& type) { type.Method("Join", &Talk::Join); }
};
VQ_DEFINE_TYPE(Talk)

// A pointing module other than the mouse's, as the hand pointers' is.
class HandPointing : public engine::BaseInputModule {
public:
    void Process() override {}
};

// Sets up one button in the middle of a world panel, aimed at Talk's Join. The dwell figures in
// these tests follow from frames of 0.02 s and a fill rate of 1 per second, so a full dwell takes
// about 50 frames.
class GazeButtonTest : public vqtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        VenueUiLibrary::Install();
        talk = engine::GameObject::Create("Talk")->AddComponent<Talk>();
        panel = WorldPanel("Schedule", {0, 0, 0}, 2, 1);
        engine::GameObject* go = Child(panel, "Session", {0.25f, 0.25f}, {0.75f, 0.75f});
        go->AddComponent<engine::Image>();
        // Kept inactive while the fields are filled in, so the button starts up with its target,
        // function and rate already set.
        go->SetActive(false);
        button = go->AddComponent<CHWorldLookAtButton>();
        button->target = talk->gameObject();
        button->functionName = "Join";
        button->fillRate = 1.0f; // a second of steady gaze
        go->SetActive(true);
        Frame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    Talk* talk = nullptr;
    engine::GameObject* panel = nullptr;
    CHWorldLookAtButton* button = nullptr;
};

TEST_F(GazeButtonTest, FillerBoxArrivesAndADwellResumesFromWhatIsLeft) {
    ASSERT_TRUE(button->pressedImage);
    EXPECT_EQ(button->pressedImage->gameObject()->transform()->parent(), button->transform());
    EXPECT_EQ(button->pressedImage->color, button->fillColor);
    button->OnPointerEnter();
    Frames(30);
    // 30 frames of 0.02 s at a rate of 1 per second.
    EXPECT_NEAR(button->fill(), 0.6f, 0.03f);
    button->OnPointerExit();
    Frames(10);
    EXPECT_NEAR(button->fill(), 0.42f, 0.03f); // decays from where it was
    button->OnPointerEnter();
    // About 0.42 + 25 * 0.02 = 0.92, just short of full. A dwell restarted from zero would only be
    // at 0.5 here and would also miss the completion ten frames later.
    Frames(25);
    EXPECT_EQ(talk->joins, 0);
    Frames(10);
    EXPECT_EQ(talk->joins, 1);
    // Full comes around the fourth of these ten frames. The gaze is still on the button for the
    // rest, yet no second fill begins.
    EXPECT_EQ(button->fill(), 0.0f); // reset after acting
}

TEST_F(GazeButtonTest, RepeatingButtonLeftAtCompletionSendsNothing) {
    button->bSendSingleMessage = false;
    button->OnPointerEnter();
    // Stops on the very frame the fill becomes full, before a message goes out. The bound of 80
    // leaves room over the 50 frames needed and keeps a stalled fill from looping forever.
    for (int i = 0; i < 80 && button->fill() < 1.0f; ++i) Frame();
    ASSERT_GE(button->fill(), 1.0f);
    button->OnPointerExit();
    Frames(5);
    EXPECT_EQ(talk->joins, 0);
    // Still gazed when full: a message every frame until the gaze leaves.
    button->OnPointerEnter();
    for (int i = 0; i < 80 && talk->joins == 0; ++i) Frame();
    Frames(3);
    button->OnPointerExit();
    // Taken after the exit, so the next three frames show that the sending has stopped and not
    // merely slowed.
    int sent = talk->joins;
    Frames(3);
    EXPECT_GE(sent, 3);
    EXPECT_EQ(talk->joins, sent);
}

TEST_F(GazeButtonTest, ADisabledButtonOpensToTheExecutiveKeyOnlyForAHost) {
    auto* profile = engine::GameObject::Create("Profile")->AddComponent<DoNotDestroyData>();
    auto attendee = std::make_shared<UserInfo>();
    attendee->UserID = 57;
    // The role number matters only in relation to hostRoles, which the cases below fill with 2 or
    // leave empty.
    attendee->Role = 2;
    profile->SaveUserInfo(attendee);
    button->SetActive(false);
    EXPECT_EQ(button->normalImage->color, button->inactiveColor);
    button->OnPointerEnter();
    // 60 frames are 1.2 s, longer than the full dwell, so the missing message comes from the
    // disabled state and not from too short a gaze.
    Frames(60);
    EXPECT_EQ(talk->joins, 0);
    struct Case {
        bool key;
        bool host;
        int joins;
    };
    // The key alone and the host role alone must each fail; only the two together let the click
    // through.
    for (Case c : {Case{false, true, 0}, {true, false, 0}, {true, true, 1}}) {
        talk->joins = 0;
        VenueSettings::Current().hostRoles = c.host ? std::vector<int>{2} : std::vector<int>{};
        input->SetKey(engine::KeyCode::LeftControl, c.key);
        // One frame lets the new key state take effect before the click.
        Frame();
        button->ClickImmediately();
        EXPECT_EQ(talk->joins, c.joins) << c.key << c.host;
    }
    input->SetKey(engine::KeyCode::LeftControl, false);
    // The settings are reached through a shared Current object, so the roles are cleared to keep
    // them from leaking into later tests.
    VenueSettings::Current().hostRoles.clear();
}

TEST_F(GazeButtonTest, MouseClicksThroughTheEventSystem) {
    engine::Vector2 at = ScreenOf(button->transform()->position());
    PointAt(at);
    Click();
    EXPECT_EQ(talk->joins, 1);
    // On release: only when the mouse stayed within 5 pixels.
    button->bClickOnMouseUp = true;
    struct Case {
        float moved;
        int joins;
    };
    // The count carries over from the click above: a 10 pixel drag leaves it at 1, and a 3 pixel
    // one raises it to 2. The order of the cases therefore matters.
    for (Case c : {Case{10.0f, 1}, {3.0f, 2}}) {
        PointAt(at);
        input->SetMouseButton(0, true);
        Frame();
        PointAt(at + engine::Vector2(c.moved, 0));
        Frame();
        input->SetMouseButton(0, false);
        Frame();
        EXPECT_EQ(talk->joins, c.joins) << c.moved;
    }
}

TEST_F(GazeButtonTest, APointersEnterAndExitFillItButTheMousesHoverDoesNot) {
    auto* pointing = engine::GameObject::Create("Pointing")->AddComponent<HandPointing>();
    engine::PointerEventData data(eventSystem);
    // The event names the module that raised it, and this is what sets a hand pointer's enter
    // apart from the mouse's hover.
    data.SetCurrentInputModule(pointing);
    engine::ExecuteEvents::ExecuteHierarchy(button->gameObject(), data, engine::ExecuteEvents::pointerEnterHandler);
    Frames(25);
    EXPECT_NEAR(button->fill(), 0.5f, 0.03f);
    engine::ExecuteEvents::ExecuteHierarchy(button->gameObject(), data, engine::ExecuteEvents::pointerExitHandler);
    EXPECT_FALSE(button->isPressed);
    // The half fill drains at roughly 0.018 a frame, so it is empty after some 28 frames, well
    // within these 60.
    Frames(60);
    EXPECT_EQ(talk->joins, 0);
    EXPECT_EQ(button->fill(), 0.0f);
    PointAt(ScreenOf(button->transform()->position())); // the mouse resting on it
    // Longer than a full dwell, so a hover that filled the button even slowly would show up here.
    Frames(60);
    EXPECT_EQ(button->fill(), 0.0f);
    EXPECT_EQ(talk->joins, 0);

    engine::GameObject* go = engine::GameObject::Create("WalkHere");
    auto* point = go->AddComponent<CHWorldLookAtButton3D>();
    point->bSoundEnabled = false;
    // The highlight is a copy made from this template when the pointer enters, so it has to be set
    // beforehand.
    point->highlightObjPrefab = engine::GameObject::CreateTemplate("Glow");
    engine::ExecuteEvents::ExecuteHierarchy(go, data, engine::ExecuteEvents::pointerEnterHandler);
    EXPECT_TRUE(point->isPressed);
    EXPECT_TRUE(point->StoredHighlightObj);
    engine::ExecuteEvents::ExecuteHierarchy(go, data, engine::ExecuteEvents::pointerExitHandler);
    EXPECT_FALSE(point->isPressed);
}

TEST_F(GazeButtonTest, ToggleActiveFlipsByTheFaceColour) {
    // Starts from a known state, so that the first toggle must switch the button off.
    button->SetActive(true);
    button->ToggleActive();
    EXPECT_FALSE(button->bEnabled);
    EXPECT_EQ(button->normalImage->color, button->inactiveColor);
    // The second toggle goes by name, which shows that the method is registered for messages as
    // well as callable directly.
    ASSERT_TRUE(button->gameObject()->SendMessage("ToggleActive"));
    EXPECT_TRUE(button->bEnabled);
}

TEST_F(GazeButtonTest, WalkHerePointGrowsThenSendsAtItsStartSize) {
    engine::GameObject* go = engine::GameObject::Create("WalkHere");
    go->SetActive(false);
    auto* point = go->AddComponent<CHWorldLookAtButton3D>();
    point->target = talk->gameObject();
    point->functionName = "Join";
    point->fillRate = 1.0f;
    // The dwell shows as growth: the point swells from 1 towards 1.2 and acts when it gets there.
    point->growSize = 1.2f;
    point->bSoundEnabled = false;
    point->highlightObjPrefab = engine::GameObject::CreateTemplate("Glow");
    go->SetActive(true);
    point->OnPointerEnter();
    EXPECT_TRUE(point->StoredHighlightObj);
    Frames(5);
    EXPECT_GT(go->transform()->localScale().x, 1.05f);
    point->OnPointerExit();
    Frames(20); // shrinks back and stops at the start size
    // An exact comparison: the shrinking has to land on the start size and not overshoot or stop
    // near it.
    EXPECT_EQ(go->transform()->localScale(), engine::Vector3(1, 1, 1));
    point->OnPointerEnter();
    // Growing by 0.2 at 1 per second takes about 10 frames, so 12 are enough for exactly one
    // message.
    Frames(12);
    EXPECT_EQ(talk->joins, 1);
    EXPECT_EQ(go->transform()->localScale(), engine::Vector3(1, 1, 1));
    // Acting also removes the highlight, although the gaze has not left the point.
    EXPECT_FALSE(point->StoredHighlightObj);
}

} // namespace
