// The phone sticks walking and turning a stand-in avatar, frame by frame.
#include "venue/ui/MobileJoystick.h"

#include <gtest/gtest.h>
#include <vector>

#include "core/GlobalInputController.h"
#include "core/services/MultiplayerServices.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiTestSupport.h"
#include "venue/support/VenueDoubles.h"

namespace {

// Keeps each walking vector in order and only counts the stops, so a test can tell a frame that
// moved the avatar from one that halted it.
struct RecordingControl : vqtest::VenueControl {
    void Move(const engine::Vector3& v) override { moves.push_back(v); }
    void Stop() override { ++stops; }
    std::vector<engine::Vector3> moves;
    int stops = 0;
};

// The speeds are fixed, so expected moves can be worked out by hand: a stick at 0.5 with walkSpeed
// 2 gives 1.0. The two flags are the walking gates and start open.
struct GatedMovement : vqtest::VenueMovement {
    float walkSpeed() const override { return 2.0f; }
    float turnSpeed() const override { return 10.0f; }
    bool CanWalkForward() const override { return forward; }
    bool CanWalkBackward() const override { return backward; }
    bool forward = true, backward = true;
};

struct SeatBehaviours : vqtest::VenueBehaviours {
    // Clearing inSeat here matters as much as the count: the driver sees a standing avatar on the
    // following frame and can walk. Were it left set, SeatsAndLoading would not get its first
    // move.
    void TeleportOutOfSeat() override {
        ++leftSeat;
        inSeat = false;
    }
    int leftSeat = 0;
};

// Being a Behaviour as well as the manager interface lets it sit on a scene object. The doubles
// are held by value and handed out as pointers, so those pointers are good only while the avatar
// lives.
class StickAvatar : public engine::Behaviour, public IIxoHumanoidManger {
    VQ_TYPE(StickAvatar, engine::Behaviour)
public:
    IHumanoidControl* humanoidControl() override { return &control; }
    IHumanoidMovement* humanoidMovement() override { return &movement; }
    IHumanoidBehaviours* humanoidBehaviours() override { return &behaviours; }
    IHumanoidGestures* humanoidGestures() override { return &gestures; }
    engine::Transform* rightHandTarget() override { return nullptr; }
    engine::Transform* firstPersonCamera() override { return camera ? camera->transform() : nullptr; }
    void SetFpcNotification(const std::string&) override {}
    bool bManualRightHandControl() const override { return false; }
    void SetManualRightHandControl(bool) override {}
    IRelayPlayer* relayPlayer() override { return nullptr; }
    engine::GameObject* GetHumanoid() override { return humanoid.get(); }
    engine::GameObject* GetLocalPlayer() override { return nullptr; }
    RecordingControl control;
    GatedMovement movement;
    SeatBehaviours behaviours;
    vqtest::VenueGestures gestures;
    engine::Ref<engine::GameObject> humanoid, camera;
};
VQ_DEFINE_TYPE(StickAvatar)

class MobileJoystickTest : public vqtest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        avatar = engine::GameObject::Create("Avatar")->AddComponent<StickAvatar>();
        avatar->humanoid = engine::GameObject::Create("Humanoid");
        avatar->camera = engine::GameObject::Create("FirstPersonCamera");
        auto* hud = ScreenCanvas();
        // The left stick must be made before the right one, because Push picks its centre by
        // creation order.
        left = Stick(hud, "LeftJoystick", {200, 200});
        right = Stick(hud, "RightJoystick", {1000, 200});
        driver = hud->AddComponent<MobileJoystick>();
        driver->LeftStick = left;
        driver->RightStick = right;
        // Runs one frame with both sticks at rest. SeatsAndLoading counts moves from zero, so this
        // frame must not record one.
        Frame();
    }
    engine::Joystick* Stick(engine::GameObject* hud, const char* name, engine::Vector2 centre) {
        auto* go = Child(hud, name, {0, 0}, {0, 0}, {200, 200});
        go->GetComponent<engine::RectTransform>()->SetAnchoredPosition(centre);
        auto* stick = go->AddComponent<engine::Joystick>();
        stick->SetDeadZone(0.1f);
        centres.push_back(centre);
        return stick;
    }
    // The sticks are 200 units wide, so 100 units from the centre is full deflection: h = -0.5 on
    // the left stick drags to x = 200 - 50 = 150. The stick stays held there across frames until
    // it is pushed again or recentred.
    void Push(engine::Joystick* stick, float h, float v) {
        engine::PointerEventData data;
        data.position = centres[stick == left ? 0 : 1] + engine::Vector2(h * 100, v * 100);
        stick->OnDrag(data);
    }
    engine::Vector3 LastMove() const {
        // With no move recorded this gives -1 on each axis. No walking case expects z = -1, so a
        // frame that failed to move cannot pass unnoticed.
        return avatar->control.moves.empty() ? engine::Vector3(-1, -1, -1) : avatar->control.moves.back();
    }
    StickAvatar* avatar = nullptr;
    engine::Joystick *left = nullptr, *right = nullptr;
    MobileJoystick* driver = nullptr;
    std::vector<engine::Vector2> centres;
};

TEST_F(MobileJoystickTest, WalkingGatesDropOnlyTheBlockedPart) {
    struct Case {
        float h, v;
        bool forward, backward;
        engine::Vector3 expected;
    };
    // In the first case forward is blocked, so the 0.5 push ahead is dropped while the sideways
    // part remains: -0.5 × 2 = -1. The second mirrors it with backward blocked, and the third has
    // both gates open.
    for (Case c : {Case{-0.5f, 0.5f, false, true, {-1.0f, 0, 0}},
                   {0.5f, -0.5f, true, false, {1.0f, 0, 0}},
                   {0.0f, 0.5f, true, true, {0, 0, 1.0f}}}) {
        avatar->movement.forward = c.forward;
        avatar->movement.backward = c.backward;
        Push(left, c.h, c.v);
        Frame();
        EXPECT_NEAR(LastMove().x, c.expected.x, 1e-4f) << c.h << "," << c.v;
        EXPECT_NEAR(LastMove().z, c.expected.z, 1e-4f) << c.h << "," << c.v;
        EXPECT_TRUE(GlobalInputController::Instance()->IsJoystickInputActive());
        EXPECT_TRUE(Ixo_OvrInputUtility::hasKeyboardInputWalking);
    }
    left->Recenter();
    // The count is taken after the cases, and the check asks only for an increase, so it does not
    // fix how many stops one released frame may cause.
    int stops = avatar->control.stops;
    Frame();
    EXPECT_GT(avatar->control.stops, stops);
    EXPECT_FALSE(Ixo_OvrInputUtility::hasKeyboardInputWalking);
}

TEST_F(MobileJoystickTest, SeatsAndLoading) {
    avatar->behaviours.inSeat = true;
    // The stick is pushed once and stays held for the whole test, so what changes between the
    // frames is the seat and loading state alone.
    Push(left, 0, 1);
    Frame();
    EXPECT_EQ(avatar->behaviours.leftSeat, 1);
    EXPECT_TRUE(avatar->control.moves.empty());
    Frame();
    EXPECT_EQ(avatar->control.moves.size(), 1u); // walks from the next frame
    // A meeting seat holds the avatar: the same push neither walks nor, as the last check shows,
    // leaves the seat a second time.
    avatar->behaviours.inSeat = avatar->behaviours.inMeetingSeat = true;
    Frame();
    EXPECT_EQ(avatar->control.moves.size(), 1u);
    GlobalInputController::Instance()->SetIsLoading(true);
    int stops = avatar->control.stops;
    Frame();
    Frame();
    // Loading stops the avatar on each frame rather than once on entry, so two frames add two
    // stops.
    EXPECT_EQ(avatar->control.stops, stops + 2);
    EXPECT_EQ(avatar->behaviours.leftSeat, 1);
}

TEST_F(MobileJoystickTest, LookPitchStopsAtItsLimit) {
    struct Case {
        bool meetingSeat;
        float limit;
    };
    for (Case c : {Case{false, 26.0f}, {true, 35.0f}}) {
        avatar->behaviours.inSeat = avatar->behaviours.inMeetingSeat = c.meetingSeat;
        // Pitch builds up over frames, so it is cleared to keep the first case's 26 degrees out of
        // the second.
        driver->rotX = 0;
        Push(right, 0, -1); // held down: looks down (pitch grows)
        for (int i = 0; i < 20; ++i) Frame();
        EXPECT_FLOAT_EQ(driver->rotX, c.limit);
        float pitch = avatar->camera->transform()->localEulerAngles().x;
        // The angle is read back from the camera's transform, so it gets a looser tolerance than
        // the stored rotX.
        EXPECT_NEAR(pitch, c.limit, 1e-3f);
        right->Recenter();
    }
    // Eight degrees per frame at full right, whatever the frame's length.
    avatar->behaviours.inSeat = avatar->behaviours.inMeetingSeat = false;
    driver->rotY = 0;
    Push(right, 1, 0);
    // The frame length is given outright here. A turn scaled by elapsed time would vary with it,
    // while the expected 8 degrees does not.
    engine::Application::RunFrame(0.1f);
    EXPECT_FLOAT_EQ(driver->rotY, 8.0f);
}

} // namespace
