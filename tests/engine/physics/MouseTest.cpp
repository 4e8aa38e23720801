/*
 * Feeds a scripted pointer to Physics and checks the mouse callbacks it causes. Frame stores the
 * pointer's x and the button state, then runs one frame, during which the source installed by
 * SetUp turns them into a ray and a held flag. The Clicks behaviour on each box records what it
 * hears, and the tests compare those lists after a few frames.
 */
#include "PhysicsTest.h"
#include "engine/core/Debug.h"

namespace vqtest {
namespace {

using namespace engine;

class Clicks : public Behaviour {
public:
    std::vector<std::string> events;
    void OnMouseEnter() override { events.push_back("Enter"); }
    void OnMouseExit() override { events.push_back("Exit"); }
    void OnMouseDown() override { events.push_back("Down"); }
    void OnMouseDrag() override { events.push_back("Drag"); }
    void OnMouseUp() override { events.push_back("Up"); }
    void OnMouseUpAsButton() override { events.push_back("UpAsButton"); }
};

// Two buttons at x -2 and x 2, seen by a pointer looking down +z from z -10.
class MouseTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        left = Box("Left", {-2, 0, 0})->AddComponent<Clicks>();
        right = Box("Right", {2, 0, 0})->AddComponent<Clicks>();
        // The lambda captures the fixture and reads its fields at each call, so TearDown must
        // remove it before the fixture goes away.
        Physics::SetMouseSource([this]() -> std::optional<Physics::MouseSample> {
            // No sample at all means there is no pointer, which differs from a pointer over empty
            // space.
            if (!pointerPresent) return std::nullopt;
            Physics::MouseSample s;
            s.ray = Ray({pointerX, 0, -10}, {0, 0, 1});
            s.buttonHeld = held;
            return s;
        });
    }
    void TearDown() override {
        Physics::SetMouseSource(nullptr);
        PhysicsTest::TearDown();
    }
    void Frame(float x, bool button) {
        pointerX = x;
        held = button;
        Application::RunFrame(0.02f);
    }

    Clicks* left = nullptr;
    Clicks* right = nullptr;
    float pointerX = 0;
    bool held = false;
    bool pointerPresent = true;
};

TEST_F(MouseTest, ClickOnTheSameCollider) {
    // One frame each for hover, press, hold and release; the release gives both Up and UpAsButton.
    Frame(-2, false);
    Frame(-2, true);
    Frame(-2, true);
    Frame(-2, false);
    EXPECT_EQ(left->events, (std::vector<std::string>{"Enter", "Down", "Drag", "Up", "UpAsButton"}));
    EXPECT_TRUE(right->events.empty());
}

TEST_F(MouseTest, ReleaseOverAnotherColliderIsNoButtonClick) {
    Frame(-2, true);
    // x 0 lies between the boxes, whose inner sides are at -1.5 and 1.5. The left box gets its
    // exit but keeps the drag, as the press began there.
    Frame(0, true);
    // Up still goes to the left box, without UpAsButton; the right box hears only that the pointer
    // entered.
    Frame(2, false);
    EXPECT_EQ(left->events, (std::vector<std::string>{"Enter", "Down", "Exit", "Drag", "Up"}));
    EXPECT_EQ(right->events, (std::vector<std::string>{"Enter"}));
}

TEST_F(MouseTest, DisabledBehavioursAndVanishingPointer) {
    right->SetEnabled(false);
    Frame(2, true);
    Frame(2, false);
    EXPECT_TRUE(right->events.empty());
    Frame(-2, false);
    pointerPresent = false;
    // The position is unchanged, so the exit comes from the missing pointer alone.
    Frame(-2, false);
    EXPECT_EQ(left->events, (std::vector<std::string>{"Enter", "Exit"}));
}

class Throws : public Behaviour {
public:
    void OnMouseDown() override { throw 42; } // not a std::exception
};

TEST_F(MouseTest, AThrowingHandlerIsLoggedAndTheFrameGoesOn) {
    // Sits beside Clicks on the same object, so both get the press; Clicks must still record its
    // Down and the later events.
    left->gameObject()->AddComponent<Throws>();
    LogCapture log;
    Frame(-2, true);
    Frame(-2, false);
    EXPECT_TRUE(log.Contains(LogType::Exception, "OnMouseDown: unknown error"));
    EXPECT_EQ(left->events, (std::vector<std::string>{"Enter", "Down", "Up", "UpAsButton"}));
}

} // namespace
} // namespace vqtest
