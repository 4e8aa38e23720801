// Walking the local avatar: scripted touches, head tilt, keyboard and mouse,
// automated walks and the direction probes, on the real avatar body over a
// Bullet floor. Seats and gestures are doubles reached through the registry.
#include "multiplayer/local_avatar/HumanoidMovement.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "../support/LocalAvatarRig.h"
#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "core/GlobalInputController.h"
#include "engine/anim/TestAvatar.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/xr/XRSettings.h"
#include "multiplayer/local_avatar/HumanoidCollider.h"
#include "multiplayer/local_avatar/IxoHumanoidManger.h"
#include "multiplayer/local_avatar/PedalInputUtility.h"
#include "venue/RoomLoader.h"
#include "venue/ui/CHWorldLookAtButton3D.h"

namespace {

using engine::Application;
using engine::GameObject;
using engine::KeyCode;
using engine::Vector2;
using engine::Vector3;
using Kardel::Humanoid::HumanoidControl;
using Ixo = Ixo_OvrInputUtility;
using Phase = HumanoidMovement::TouchWalkPhase;
using mptest::SeatStandIn;

// Each simulated frame lasts this long, so times below turn into whole frames: 0.1 s is 6 frames
// and 0.7 s is 42.
constexpr float kFrame = 1.0f / 60.0f;

// Stands in for the gestures without moving a hand. It notes the name of each call in order and
// remembers the last gesture as the active one, which the code under test reads to decide between
// starting a wave and going back to rest.
class GesturesDouble : public engine::Behaviour, public IHumanoidGestures {
    VQ_TYPE(GesturesDouble, engine::Behaviour)

public:
    GesturesDouble() : Behaviour(false) {}
    void DefaultPose() override { Play("DefaultPose", ActiveGesture::DEFAULT_POSE); }
    void Wave() override { Play("Wave", ActiveGesture::WAVE); }
    void HandShake() override { Play("HandShake", ActiveGesture::HAND_SHAKE); }
    void Point() override { Play("Point", ActiveGesture::POINTING); }
    void FistBump() override { Play("FistBump", ActiveGesture::FIST_BUMP); }
    HandState currentHandState() const override { return HandState::NONE; }
    ActiveGesture activeGesture() const override { return active; }
    void Play(const char* name, ActiveGesture gesture) {
        played.emplace_back(name);
        // Must follow each call, or a second press of the same button would find the rest pose
        // still active and wave again.
        active = gesture;
    }
    std::vector<std::string> played;
    ActiveGesture active = ActiveGesture::DEFAULT_POSE;
};
VQ_DEFINE_TYPE(GesturesDouble)

// The phone HUD's walking stick left alone: it stops the avatar every frame.
class IdleStickDouble : public engine::Behaviour {
    VQ_TYPE(IdleStickDouble, engine::Behaviour)

public:
    IdleStickDouble() = default;
    // Does nothing until a test has assigned the body.
    void Update() override {
        if (body) body->Stop();
    }
    HumanoidControl* body = nullptr;
};

VQ_DEFINE_TYPE(IdleStickDouble)

class WalkingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The world outlives a single test, so it is emptied before building and again in
        // TearDown.
        engine::World::Reset();
        input = &engine::ScriptedInput::Install();
        GameObject* floor = GameObject::Create("Floor");
        // The box is 1 m thick and centred half a metre down, which puts its top at height 0. Its
        // 40 m sides leave room for the longest walks here.
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});

        GameObject* root = GameObject::Create("Humanoid");
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(root->transform(), false);
        engine::BuildTestAvatar(*model, {});
        body = root->AddComponent<HumanoidControl>();
        // Physics and colliders let walls really hold the body back, which the stalled walk
        // depends on.
        body->physics = true;
        body->AddCharacterColliders();

        GameObject* camera = GameObject::Create("First Person Camera");
        camera->tag = engine::Camera::kMainCameraTag;
        // As a child of the root the camera turns along with the body, so its local angles hold
        // head tilt and mouse pitch alone.
        camera->transform()->SetParent(root->transform(), false);
        camera->transform()->SetLocalPosition({0, 1.6f, 0});
        camera->AddComponent<engine::Camera>();

        registry = GameObject::Create("IxoHumanoidManger")->AddComponent<IxoHumanoidManger>();
        // The registry is filled by hand before the movement component is added, since that
        // component reaches the body, hips, camera, seats and gestures through it.
        registry->humanoidControl_ = body;
        registry->hipTarget_ = body->hipsTarget->transform();
        registry->rightHandTarget_ = body->rightHandTarget->transform();
        registry->firstPersonCamera_ = camera->transform();
        seats = GameObject::Create("Behaviours")->AddComponent<SeatStandIn>();
        gestures = GameObject::Create("Gestures")->AddComponent<GesturesDouble>();
        registry->humanoidBehaviours_ = seats;
        registry->humanoidGestures_ = gestures;

        movement = HumanoidMovement::AddTo(root, *registry);
        // With the speeds at 1, an expected velocity is just a direction, and metres walked equal
        // seconds walked.
        movement->walkSpeed_ = 1.0f;
        movement->sidewardSpeed_ = 1.0f;
        movement->turnSpeed_ = 1.0f;
        movement->mouseTurnMaxSpeed = 1.0f;
        // Past the start routine, standing on the floor.
        Application::RunFrames(10, kFrame);
        // Drops what the start-up logged, so Logged() finds only messages the test itself caused.
        logs.Clear();
    }
    void TearDown() override { engine::World::Reset(); }

    // Rounds to the nearest frame. Cutting off instead could lose one when the division lands just
    // below a whole number.
    void Frames(float seconds) { Application::RunFrames(static_cast<int>(std::lround(seconds / kFrame)), kFrame); }
    // The velocity asked of the body, not the one it reaches: against a wall it can stay at 1
    // while Position() no longer changes.
    Vector3 Velocity() const { return body->targetVelocity; }
    Vector3 Position() const { return body->transform()->position(); }
    float Yaw() const { return body->transform()->localEulerAngles().y; }
    engine::Transform* Camera() const { return registry->firstPersonCamera(); }
    // A point object ahead of the hips (metres along their forward and right).
    GameObject* Point(float ahead, float right = 0.0f, const char* name = "Point") {
        // Measured from the hips, as the walking distances in these tests are. Only x and z of the
        // result are kept and the point is set at height 0, so distances to it have to be taken
        // flat.
        engine::Transform* hips = body->hipsTarget->transform();
        GameObject* point = GameObject::Create(name);
        Vector3 at = hips->position() + hips->forward() * ahead + hips->right() * right;
        point->transform()->SetPosition({at.x, 0.0f, at.z});
        return point;
    }
    // Holds one finger for the given time and then runs one more frame in which the release is
    // seen. A tap of 0.05 s thus takes 3 + 1 frames, or about 0.07 s.
    void Tap(float held) {
        input->BeginTouch(0, {100, 100});
        Frames(held);
        input->EndTouch(0);
        Application::RunFrame(kFrame);
    }
    // Compares whole messages, so a changed word in the log text fails the tests that look for it.
    bool Logged(const std::string& text) const {
        for (const auto& l : logs.Texts())
            if (l == text) return true;
        return false;
    }

    engine::ScriptedInput* input = nullptr;
    HumanoidControl* body = nullptr;
    IxoHumanoidManger* registry = nullptr;
    SeatStandIn* seats = nullptr;
    GesturesDouble* gestures = nullptr;
    HumanoidMovement* movement = nullptr;
    engine::LogCapture logs;
};

// ---- start and marker ----

TEST(WalkingStartTest, TheStartRoutineStepsLeftForThreeFramesThenStops) {
    // Built without the WalkingTest fixture, whose SetUp already runs ten frames and would hide
    // the start routine.
    engine::World::Reset();
    GameObject* root = GameObject::Create("Humanoid");
    GameObject* model = GameObject::Create("Model");
    model->transform()->SetParent(root->transform(), false);
    engine::BuildTestAvatar(*model, {});
    auto* body = root->AddComponent<HumanoidControl>();
    auto* registry = GameObject::Create("IxoHumanoidManger")->AddComponent<IxoHumanoidManger>();
    registry->humanoidControl_ = body;
    registry->hipTarget_ = body->hipsTarget->transform();
    HumanoidMovement* movement = HumanoidMovement::AddTo(root, *registry);
    EXPECT_EQ(registry->humanoidMovement(), movement);
    std::vector<Vector3> seen;
    // One frame at a time, noting the velocity after each, because the claim is about single
    // frames.
    for (int i = 0; i < 5; ++i) {
        Application::RunFrame(kFrame);
        seen.push_back(body->targetVelocity);
    }
    EXPECT_EQ(seen, (std::vector<Vector3>{{-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0}, {0, 0, 0}, {0, 0, 0}}));

    // The floor marker lies 2 m ahead of the hips, flat, just below the floor.
    engine::Transform* hips = body->hipsTarget->transform();
    engine::Transform* marker = movement->walkingTarget->transform();
    // Worked out from the hips after the routine has run, using the same 2 m ahead that the marker
    // must lie at.
    Vector3 ahead = hips->position() + hips->forward() * 2.0f;
    EXPECT_NEAR(marker->position().x, ahead.x, 1e-3f);
    EXPECT_NEAR(marker->position().z, ahead.z, 1e-3f);
    // A height in the world, not one relative to the hips.
    EXPECT_FLOAT_EQ(marker->position().y, -0.1f);
    EXPECT_NEAR(marker->localEulerAngles().x, 90.0f, 0.1f);
    // There is no fixture here to tidy up, so the test empties the world itself.
    engine::World::Reset();
}

// ---- touch walking ----

TEST_F(WalkingTest, AShortTapStopsAndTakesTheGazedSeat) {
    // Something has to be moving, or the stop expected later would prove nothing.
    body->Move({0, 0, 0.5f});
    Tap(0.1f);
    EXPECT_TRUE(Logged("stop->FORWARD"));
    // The phase outlives the release: the routine is still waiting for the tap time, and a further
    // touch in that time moves on from here.
    EXPECT_EQ(movement->touchWalkPhase, Phase::FORWARD);
    EXPECT_EQ(seats->seatTries, 0) << "nothing before the tap time";
    // With the tap's 7 frames this makes 49, a little over 0.8 s since the touch began, which is
    // past the tap time.
    Frames(0.7f);
    EXPECT_EQ(Velocity(), Vector3::zero);
    EXPECT_EQ(seats->seatTries, 1);
    EXPECT_EQ(movement->touchWalkPhase, Phase::STOPPED);
    // The finished routine has to let go of its handle as well as reset the phase.
    EXPECT_FALSE(movement->touchWalkCo);
}

TEST_F(WalkingTest, AHeldTouchWalksForwardFromTheTapTimeUntilReleased) {
    const Vector3 start = Position();
    input->BeginTouch(0, {100, 100});
    // The tap time lies between this wait and the next one: nothing moves after 0.7 s, and the
    // walk is on after 0.8 s.
    Frames(0.7f);
    EXPECT_EQ(Velocity(), Vector3::zero);
    Frames(0.1f);
    EXPECT_EQ(Velocity(), Vector3(0, 0, 1));
    EXPECT_TRUE(Ixo::hasKeyboardInputWalking);
    Frames(0.2f);
    input->EndTouch(0);
    Frames(0.05f);
    EXPECT_EQ(Velocity(), Vector3::zero);
    EXPECT_FALSE(Ixo::hasKeyboardInputWalking);
    // A release counts as a try for a seat only when no walk came of the touch.
    EXPECT_EQ(seats->seatTries, 0) << "a walk happened";
    // Walking began somewhere between 0.7 and 0.8 s and ended at 1 s, so at 1 m/s some 0.2 to 0.3
    // m are covered.
    EXPECT_GT(Vector3::Distance(Position(), start), 0.15f);
}

TEST_F(WalkingTest, ASecondTouchHeldWalksBackward) {
    // The first tap leaves the phase at FORWARD with its routine still waiting. The second touch
    // comes within that time and so advances it to BACKWARD, and holding it past the tap time
    // walks that way.
    Tap(0.1f);
    input->BeginTouch(0, {100, 100});
    Frames(0.8f);
    EXPECT_TRUE(Logged("FORWARD->BACKWARD"));
    EXPECT_EQ(Velocity(), Vector3(0, 0, -1));
    input->EndTouch(0);
    Frames(0.05f);
    EXPECT_EQ(Velocity(), Vector3::zero);
}

// Which gesture is active beforehand, which call the third release must make, and how the right
// arm animator must be left.
struct WaveCase {
    const char* name;
    IHumanoidGestures::ActiveGesture before;
    const char* played;
    bool armAnimatorAfter;
};
class ThreeTapsTest : public WalkingTest, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(ThreeTapsTest, TheThirdReleaseTogglesTheWaveThenThePendingRoutineStopsAndTriesTheSeat) {
    gestures->active = GetParam().before;
    auto& arm = body->rightHandTarget->armAnimator;
    ASSERT_TRUE(arm);
    // Starts from the opposite of the expected state, so the check cannot pass unless the release
    // really switches it.
    arm->enabled = !GetParam().armAnimatorAfter;
    body->Move({0, 0, 0.5f});
    // The two taps take 8 frames together, about 0.13 s, so the third touch still falls within the
    // time the first one opened.
    Tap(0.05f);
    Tap(0.05f);
    input->BeginTouch(0, {100, 100});
    Application::RunFrame(kFrame);
    EXPECT_TRUE(Logged("BACKWARD->WAVE"));
    EXPECT_TRUE(gestures->played.empty()) << "the wave waits for the release";
    input->EndTouch(0);
    Application::RunFrame(kFrame);
    // Exactly one call: neither of the first two releases may play anything.
    EXPECT_EQ(gestures->played, std::vector<std::string>{GetParam().played});
    EXPECT_EQ(arm->enabled, GetParam().armAnimatorAfter);
    EXPECT_EQ(movement->touchWalkPhase, Phase::STOPPED);
    // The release has already set the phase back to STOPPED, but the routine of these touches is
    // still waiting. This gives it time to run out, and it then stops the body and tries the seat
    // once.
    Frames(0.75f);
    EXPECT_EQ(Velocity(), Vector3::zero);
    EXPECT_EQ(seats->seatTries, 1);
}

INSTANTIATE_TEST_SUITE_P(Gestures, ThreeTapsTest,
                         ::testing::Values(WaveCase{"RestPoseWaves", IHumanoidGestures::ActiveGesture::DEFAULT_POSE,
                                                    "Wave", false},
                                           WaveCase{"AGestureGoesBackToRest",
                                                    IHumanoidGestures::ActiveGesture::POINTING, "DefaultPose", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalkingTest, WhileTheGazeRestsOnAMagnifierAHeldTouchDoesNotWalk) {
    // Set before the touch, and it holds back only the walking. The release still counts as a tap,
    // which is why the seat is tried once below.
    movement->SetInteractingWithObject(true);
    input->BeginTouch(0, {100, 100});
    Frames(1.0f);
    EXPECT_EQ(Velocity(), Vector3::zero);
    EXPECT_FALSE(Ixo::hasKeyboardInputWalking);
    input->EndTouch(0);
    Frames(0.05f);
    EXPECT_EQ(seats->seatTries, 1) << "no walk happened";
}

TEST_F(WalkingTest, ASeatedAttendeeDoesNotTouchWalkOnThePhone) {
    seats->inSeat = true;
    input->BeginTouch(0, {100, 100});
    Frames(1.0f);
    // The touch must not even begin a phase, so holding on for longer cannot bring a walk.
    EXPECT_EQ(movement->touchWalkPhase, Phase::STOPPED);
    EXPECT_EQ(Velocity(), Vector3::zero);
}

// ---- phone viewer ----

class CardboardTest : public WalkingTest {
protected:
    void SetUp() override {
        WalkingTest::SetUp();
        // The viewer is on before the controller exists, and three frames then let the controller
        // settle on its mode. Should it not reach the cardboard mode, the fatal check in SetUp
        // keeps the test body from running.
        engine::PhoneViewer::SetViewEnabled(true);
        controller = GameObject::Create("GlobalInputController")->AddComponent<GlobalInputController>();
        Application::RunFrames(3, kFrame);
        ASSERT_TRUE(controller->IsCardboardMode());
    }
    // Tilts the head and runs the one frame in which the movement reads it. Pitch and yaw of the
    // camera are set to 0 at the same time.
    void Roll(float z) {
        Camera()->SetLocalEulerAngles({0, 0, z});
        Application::RunFrame(kFrame);
    }
    GlobalInputController* controller = nullptr;
};

struct RollCase {
    const char* name;
    float before; // a roll first, or -1
    float roll;
    // Negative is left, positive is right.
    float sideways; // expected x velocity over sidewardSpeed
};
class RollTest : public CardboardTest, public ::testing::WithParamInterface<RollCase> {};

TEST_P(RollTest, HeadRollSideSteps) {
    // A speed other than 1 shows that the share is multiplied by it: for a roll of 12 degrees,
    // -0.9 times 2 gives -1.8.
    movement->sidewardSpeed_ = 2.0f;
    // The earlier roll sets a side step going, so the second one can be seen to keep or end it.
    if (GetParam().before >= 0) Roll(GetParam().before);
    Roll(GetParam().roll);
    EXPECT_NEAR(Velocity().x, GetParam().sideways * 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Velocity().z, 0.0f);
}

// Between rolling and level lies a band that changes nothing: 7 and 352 degrees leave the earlier
// step running, while 3 degrees is level enough to stop it.
INSTANTIATE_TEST_SUITE_P(Rolls, RollTest,
                         ::testing::Values(RollCase{"Left12", -1, 12, -0.9f}, RollCase{"Left28", -1, 28, -0.1f},
                                           RollCase{"Right332", -1, 332, 0.9f}, RollCase{"Right348", -1, 348, 0.1f},
                                           RollCase{"Seven_Keeps", 12, 7, -0.9f},
                                           RollCase{"ThreeFiftyTwo_Keeps", 332, 352, 0.9f},
                                           RollCase{"ThreeAfterStepping_Stops", 12, 3, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CardboardTest, TheStickWalksByItsSignAndTheButtonsPlayGestures) {
    // The first stick value is small and the second large, and both give full speed: only the sign
    // matters.
    input->SetAxis("Vertical", 0.2f);
    Application::RunFrame(kFrame);
    EXPECT_EQ(Velocity(), Vector3(0, 0, 1)) << "the magnitude is not used";
    input->SetAxis("Vertical", -0.9f);
    Application::RunFrame(kFrame);
    EXPECT_EQ(Velocity(), Vector3(0, 0, -1));
    input->SetAxis("Vertical", 0.0f);
    Application::RunFrame(kFrame);
    EXPECT_EQ(Velocity(), Vector3::zero);

    // A, A again, X, Y, B: buttons 0, 0, 2, 3, 1 of joystick 1.
    for (int button : {0, 0, 2, 3, 1}) {
        // Each button is down for one frame and up for the next, so pressing the same one twice in
        // a row makes two separate presses.
        input->SetKey(engine::JoystickButton(1, button), true);
        Application::RunFrame(kFrame);
        input->SetKey(engine::JoystickButton(1, button), false);
        Application::RunFrame(kFrame);
    }
    // The second A finds the wave active and goes back to rest instead. B asks for the rest pose
    // itself, here after Y's pointing.
    EXPECT_EQ(gestures->played, (std::vector<std::string>{"Wave", "DefaultPose", "FistBump", "Point", "DefaultPose"}));
}

// The room alone decides what a seated tap means, so each row gives the room, how often the seat
// is left and which gestures are played.
struct SeatedTapCase {
    const char* name;
    RoomLoader::ROOMS room;
    int outOfSeat;
    std::vector<std::string> played;
};
class SeatedTapTest : public CardboardTest, public ::testing::WithParamInterface<SeatedTapCase> {};

TEST_P(SeatedTapTest, ASeatedTapLeavesTheSeatOutsideTheMeetingRoomAndWavesInIt) {
    // Created before the tap, because the room is looked at when the tap is handled.
    GameObject::Create("RoomLoader")->AddComponent<RoomLoader>()->currentRoom = GetParam().room;
    seats->inSeat = true;
    Tap(0.05f);
    EXPECT_EQ(seats->outOfSeat, GetParam().outOfSeat);
    EXPECT_EQ(gestures->played, GetParam().played);
    EXPECT_EQ(movement->touchWalkPhase, Phase::STOPPED) << "no touch walking while seated";
}

INSTANTIATE_TEST_SUITE_P(Rooms, SeatedTapTest,
                         ::testing::Values(SeatedTapCase{"Lobby", RoomLoader::ROOMS::LOBBY, 1, {}},
                                           SeatedTapCase{"MeetingRoom", RoomLoader::ROOMS::MEETING_ROOM, 0, {"Wave"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- automated walks ----

TEST_F(WalkingTest, APointCloseAheadIsWalkedToWithoutTurning) {
    const float yaw = Yaw();
    GameObject* point = Point(1.2f);
    // Sent by name with the point wrapped as an object value, so both the method name and the
    // unwrapping of its argument are covered.
    body->gameObject()->SendMessage("StartAutomatedPathWalking", engine::Value(engine::Ref<engine::Object>(point)));
    EXPECT_TRUE(Ixo::isAutomatedWalking);
    EXPECT_EQ(movement->walkTowardPoint.get(), point);
    Frames(0.1f);
    EXPECT_EQ(Velocity(), Vector3(0, 0, 1));
    // The point starts 1.2 m away and the walk ends once the flat distance is at most 1 m, so 0.2
    // m, or 0.2 s of walking, is enough.
    Frames(1.0f);
    EXPECT_FALSE(Ixo::isAutomatedWalking);
    EXPECT_EQ(Velocity(), Vector3::zero);
    EXPECT_NEAR(Yaw(), yaw, 1e-3f);
    engine::Transform* hips = body->hipsTarget->transform();
    const Vector3 d = point->transform()->position() - hips->position();
    // Height is left out: the hips are well above the point, and counting that would keep the
    // distance too large.
    const float distance = std::sqrt(d.x * d.x + d.z * d.z);
    EXPECT_LE(distance, 1.0f);
    // Ending much closer would mean that the walk had run on after reaching its range.
    EXPECT_GT(distance, 0.9f);
}

TEST_F(WalkingTest, DuringAnAutomatedWalkManualWalkingAndTurningAreIgnoredButTiltAndMouseWalkingAct) {
    movement->StartAutomatedPathWalking(Point(6.0f));
    Frames(0.1f);
    const float yaw = Yaw();
    // Clears the velocity the automated walk has set, so a value other than zero after the calls
    // below could only come from one of them.
    movement->StopWalking();
    for (auto call : {&HumanoidMovement::WalkForward, &HumanoidMovement::WalkBackward, &HumanoidMovement::WalkLeft,
                      &HumanoidMovement::TurnLeft, &HumanoidMovement::TurnRight, &HumanoidMovement::Turn})
        (movement->*call)(1.0f);
    movement->Walk(1.0f);
    EXPECT_EQ(Velocity(), Vector3::zero);
    // A turn that had been accepted would show in the yaw after a frame. The point is straight
    // ahead, so the walk itself does not turn.
    Application::RunFrame(kFrame);
    EXPECT_NEAR(Yaw(), yaw, 1e-3f);

    movement->StopWalking();
    // Unlike the calls above, this one acts during an automated walk and marks manual walking in
    // the shared flag.
    movement->MouseWalking();
    EXPECT_EQ(Velocity(), Vector3(0, 0, 1));
    EXPECT_TRUE(Ixo::hasKeyboardInputWalking);
    // The flag is static, and no mouse button is held that could be let go to clear it, so the
    // test does so before running more frames.
    Ixo::hasKeyboardInputWalking = false;

    engine::PhoneViewer::SetViewEnabled(true);
    auto* controller = GameObject::Create("GlobalInputController")->AddComponent<GlobalInputController>();
    Camera()->SetLocalEulerAngles({0, 0, 12});
    Application::RunFrames(3, kFrame);
    ASSERT_TRUE(controller->IsCardboardMode());
    ASSERT_TRUE(Ixo::isAutomatedWalking);
    movement->StopWalking();
    Camera()->SetLocalEulerAngles({0, 0, 12});
    // Called directly instead of running a frame, so the step of the automated walk cannot
    // overwrite the velocity before it is checked. The roll of 12 degrees then gives the same -0.9
    // as in the phone viewer's table.
    movement->Update();
    EXPECT_NEAR(Velocity().x, -0.9f, 1e-4f);
}

TEST_F(WalkingTest, ASecondWalkAndAWalkWhileTheScreenStickIsUsedAreRefused) {
    GameObject* first = Point(5.0f, 0.0f, "First");
    movement->StartAutomatedPathWalking(first);
    // The running walk wins: the later request is dropped, not queued, and the target stays the
    // first point.
    movement->StartAutomatedPathWalking(Point(3.0f, 0.0f, "Second"));
    EXPECT_EQ(movement->walkTowardPoint.get(), first);
    // Lowering the shared flag is enough to end the first walk, and the next frame lets its
    // routine notice. The third request is thus refused for the stick, not for a walk still under
    // way.
    Ixo::isAutomatedWalking = false;
    Application::RunFrame(kFrame);
    auto* controller = GameObject::Create("GlobalInputController")->AddComponent<GlobalInputController>();
    controller->SetIsJoystickInputActive(true);
    movement->StartAutomatedPathWalking(Point(3.0f, 0.0f, "Third"));
    EXPECT_FALSE(Ixo::isAutomatedWalking);
    // The target keeps its last value after a walk has ended, so it shows that the refused request
    // never reached it.
    EXPECT_EQ(movement->walkTowardPoint.get(), first);
}

TEST_F(WalkingTest, AGazePointIsHiddenWhileWalkedToAndThePreviousOneShownAgain) {
    // A point like those in the venue: a renderer and a trigger collider that can be switched off,
    // and the button that is gazed at.
    auto gazePoint = [this](float ahead, const char* name) {
        GameObject* point = Point(ahead, 0.0f, name);
        point->AddComponent<engine::MeshRenderer>();
        point->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        return point->AddComponent<CHWorldLookAtButton3D>();
    };
    CHWorldLookAtButton3D* first = gazePoint(1.2f, "First");
    // Makes the two halves of showing a point again differ: the collider has to come back while
    // the mesh stays hidden.
    first->bKeepMeshRenderOff = true;
    CHWorldLookAtButton3D* second = gazePoint(1.2f, "Second");
    movement->StartAutomatedWalking(first);
    EXPECT_FALSE(first->GetComponent<engine::MeshRenderer>()->enabled());
    EXPECT_FALSE(first->GetComponent<engine::Collider>()->enabled());
    // More than enough for the 0.2 m to the edge of the range. The walk must be over, since a
    // second one would otherwise be refused.
    Frames(1.0f);
    ASSERT_FALSE(Ixo::isAutomatedWalking);
    // The gaze button sends itself.
    body->gameObject()->SendMessage("StartAutomatedWalking", engine::Value(engine::Ref<engine::Object>(second)));
    EXPECT_FALSE(first->GetComponent<engine::MeshRenderer>()->enabled()) << "its button keeps it off";
    EXPECT_TRUE(first->GetComponent<engine::Collider>()->enabled());
    EXPECT_FALSE(second->GetComponent<engine::MeshRenderer>()->enabled());
    EXPECT_EQ(movement->walkTowardPoint.get(), second->gameObject());
}

// Where the point lies seen from the hips. Negative values mean behind and to the left.
struct EndCase {
    const char* name;
    float ahead, right; // metres from the hips
};
class WalkEndTest : public WalkingTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(WalkEndTest, APointBehindOrBesideWithinTurningRangeEndsTheWalkAtOnce) {
    const Vector3 start = Position();
    // The points lie between 1.1 and 1.4 m away: outside the 1 m that counts as arrived, yet too
    // near to turn towards. BehindRight, for example, is the root of 1 + 0.25, about 1.12 m.
    movement->StartAutomatedPathWalking(Point(GetParam().ahead, GetParam().right));
    Application::RunFrames(3, kFrame);
    EXPECT_FALSE(Ixo::isAutomatedWalking);
    EXPECT_EQ(Velocity(), Vector3::zero);
    // Allows for a frame or two of movement but not for a walk.
    EXPECT_LT(Vector3::Distance(Position(), start), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Points, WalkEndTest,
                         ::testing::Values(EndCase{"Behind", -1.2f, 0.0f}, EndCase{"Left", 0.0f, -1.3f},
                                           EndCase{"Right", 0.0f, 1.4f}, EndCase{"BehindRight", -1.0f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

class FarPointTest : public WalkingTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(FarPointTest, AFarPointIsTurnedToAndReached) {
    GameObject* point = Point(GetParam().ahead, GetParam().right);
    movement->StartAutomatedPathWalking(point);
    // Ample for the farthest point, about 4.2 m away, including the turn on the spot.
    Frames(12.0f);
    EXPECT_FALSE(Ixo::isAutomatedWalking);
    engine::Transform* hips = body->hipsTarget->transform();
    const Vector3 d = point->transform()->position() - hips->position();
    // The end alone would not do, since a stalled or timed-out walk ends too. Being within 1 m
    // shows that the point was reached.
    EXPECT_LE(std::sqrt(d.x * d.x + d.z * d.z), 1.0f);
}

// Straight behind the turn's side factor is zero: the turn is redone.
INSTANTIATE_TEST_SUITE_P(Points, FarPointTest,
                         ::testing::Values(EndCase{"StraightBehind", -4.0f, 0.0f},
                                           EndCase{"NearlyBehind", -4.0f, 0.05f}, EndCase{"Left", 0.0f, -3.0f},
                                           EndCase{"Right", 0.0f, 3.0f}, EndCase{"AheadRight", 3.0f, 3.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalkingTest, AWalkThatStopsGettingCloserEndsAfterASecond) {
    GameObject* wall = GameObject::Create("Wall"); // untagged: the probes ignore it, the body does not
    engine::Transform* hips = body->hipsTarget->transform();
    // The wall's centre is 1 m ahead and its near face 0.9 m. The point lies 4 m off, so it can
    // never come into range from this side.
    Vector3 at = hips->position() + hips->forward() * 1.0f;
    wall->transform()->SetPosition({at.x, 1.0f, at.z});
    wall->transform()->SetRotation(hips->rotation());
    wall->AddComponent<engine::BoxCollider>()->SetSize({3, 2, 0.2f});
    wall->isStatic = true;
    movement->StartAutomatedPathWalking(Point(4.0f));
    // Walk up to the wall: the hips stop getting closer.
    Vector3 last = hips->position();
    for (int i = 0; i < 60; ++i) {
        Frames(0.1f);
        // A free walk covers 0.1 m in each of these steps, so less than a millimetre means the
        // body is held. The loop has an upper bound in case that never happens.
        if ((hips->position() - last).magnitude() < 1e-3f) break;
        last = hips->position();
    }
    // The last step already held about 0.1 s without progress, so this brings it to 0.8 s or
    // slightly more, still within the second. The next 0.5 s goes past it.
    Frames(0.7f);
    ASSERT_TRUE(Ixo::isAutomatedWalking) << "still pressing on at the wall within the second";
    Frames(0.5f);
    EXPECT_FALSE(Ixo::isAutomatedWalking);
    EXPECT_EQ(Velocity(), Vector3::zero);
}

TEST_F(WalkingTest, AWalkThatGetsCloserTooSlowlyEndsAfterItsTimeLimit) {
    GameObject* point = Point(4.0f); // 4 m at 1 m/s: 6 s with the slack
    movement->StartAutomatedPathWalking(point);
    engine::Transform* hips = body->hipsTarget->transform();
    const Vector3 away = hips->forward();
    const float started = engine::Time::time();
    // The 10 s bound keeps a walk that never ends from hanging the test; the checks after the loop
    // then fail instead.
    while (Ixo::isAutomatedWalking && engine::Time::time() - started < 10.0f) {
        // The point moves away at 0.8 m/s while the avatar follows at 1 m/s, so the gap closes by
        // 0.2 m each second. That is progress enough not to count as stalled, but getting from 4 m
        // to 1 m would take 15 s, so the 6 s limit comes first.
        point->transform()->SetPosition(point->transform()->position() + away * (0.8f * kFrame));
        Application::RunFrame(kFrame);
    }
    EXPECT_FALSE(Ixo::isAutomatedWalking);
    EXPECT_NEAR(engine::Time::time() - started, 6.0f, 0.3f);
}

TEST_F(WalkingTest, ClosingTheGatesEndsTheWalkAtItsNextStep) {
    movement->StartAutomatedPathWalking(Point(6.0f));
    Frames(0.2f);
    // Closing the gates also asks for a zero walk, which an automated walk ignores like other
    // manual walking. The body therefore keeps its speed until the walk's own next step finds the
    // forward gate closed.
    movement->DisableAllWakingDirections();
    EXPECT_EQ(Velocity(), Vector3(0, 0, 1)) << "the zero walk is ignored during the walk";
    EXPECT_FALSE(movement->CanWalkForward());
    EXPECT_FALSE(movement->CanWalkLeft());
    Application::RunFrame(kFrame);
    EXPECT_FALSE(Ixo::isAutomatedWalking);
    EXPECT_EQ(Velocity(), Vector3::zero);
    movement->EnableAllWakingDirections();
    EXPECT_TRUE(movement->CanWalkForward() && movement->CanWalkBackward() && movement->CanWalkLeft() &&
                movement->CanWalkRight());
}

// ---- direction probes ----

TEST_F(WalkingTest, TheFrontProbeStopsAtOnceAndEndsTheWalkThenTouchWalkingStillWorks) {
    GameObject* box = GameObject::Create("Obstacle");
    // The tag is what makes the probe react; the untagged wall in the stalled walk only blocks the
    // body.
    box->tag = HumanoidCollider::kObstacleTag;
    engine::Transform* hips = body->hipsTarget->transform();
    Vector3 at = hips->position() + hips->forward() * 2.0f;
    box->transform()->SetPosition({at.x, 1.0f, at.z});
    box->AddComponent<engine::BoxCollider>()->SetSize({1, 2, 0.2f});
    box->isStatic = true;
    movement->StartAutomatedPathWalking(Point(6.0f));
    // A limit of 300 frames, or 5 s, for a walk of under 2 m, so that a probe that never reports
    // ends in the check below.
    int frames = 0;
    while (movement->CanWalkForward() && frames++ < 300) Application::RunFrame(kFrame);
    ASSERT_FALSE(movement->CanWalkForward());
    EXPECT_EQ(Velocity(), Vector3::zero) << "stopped in the frame of the contact";
    // The contact stops the body at once, but the routine itself ends only when it next runs, one
    // frame later.
    Application::RunFrame(kFrame);
    EXPECT_FALSE(Ixo::isAutomatedWalking);
    EXPECT_TRUE(movement->CanWalkBackward());

    input->BeginTouch(0, {100, 100});
    // The box is still in front and the forward gate still closed, yet a held touch walks after
    // the usual tap time.
    Frames(0.8f);
    EXPECT_EQ(Velocity(), Vector3(0, 0, 1)) << "touch walking ignores the gates";
    input->EndTouch(0);
}

TEST_F(WalkingTest, AProbeGateReopensOnlyWhenTheLastObstacleHasLeft) {
    // The probe is looked up by the name of its object under the avatar's root, so that name is
    // part of what this test relies on.
    engine::Transform* probe = body->transform()->Find("LEFT Probe");
    ASSERT_TRUE(probe);
    auto obstacle = [&](const char* name, const char* tag) {
        GameObject* box = GameObject::Create(name);
        box->tag = tag;
        box->transform()->SetPosition(probe->position());
        box->AddComponent<engine::BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
        auto* rb = box->AddComponent<engine::Rigidbody>();
        // Kinematic and without gravity, the boxes stay hanging at the probe until the test moves
        // them.
        rb->SetIsKinematic(true);
        rb->SetUseGravity(false);
        return box;
    };
    GameObject* a = obstacle("A", HumanoidCollider::kObstacleTag);
    GameObject* b = obstacle("B", HumanoidCollider::kObstacleTag);
    GameObject* other = obstacle("Untagged", "Untagged");
    // Contacts are reported by the physics step, so each change is given two frames before the
    // gates are read.
    Application::RunFrames(2, kFrame);
    EXPECT_FALSE(movement->CanWalkLeft());
    EXPECT_TRUE(movement->CanWalkRight());
    // Two out of three boxes: the untagged one is inside the probe as well but must not be
    // counted.
    EXPECT_EQ(probe->gameObject()->GetComponent<HumanoidCollider>()->obstacleCount(), 2);

    // Five metres up is well out of the probe. The count falls from two to one and the gate stays
    // shut.
    a->transform()->SetPosition(probe->position() + Vector3{0, 5, 0});
    Application::RunFrames(2, kFrame);
    EXPECT_FALSE(movement->CanWalkLeft()) << "B is still inside";
    // An obstacle that is destroyed while inside must be counted out just like one that leaves, or
    // the gate would stay shut for good.
    engine::Object::DestroyImmediate(b);
    Application::RunFrames(2, kFrame);
    EXPECT_TRUE(movement->CanWalkLeft());
    (void)other;
}

// ---- keyboard ----

TEST_F(WalkingTest, TheKeyboardWalksInTheLandscapeModeOfAMachineWithoutXrButNotInThePhoneViewer) {
    auto* controller = GameObject::Create("GlobalInputController")->AddComponent<GlobalInputController>();
    Application::RunFrames(2, kFrame);
    ASSERT_EQ(controller->curInputType, GlobalInputController::INPUT_TYPE::MOBILE_LANDSCAPE);
    input->SetKey(KeyCode::D, true);
    const float yaw = Yaw();
    Application::RunFrame(kFrame);
    // One frame with D held turns by the rotation speed times the frame time. The remainder keeps
    // the expected yaw below 360 if it wraps.
    EXPECT_NEAR(Yaw(), std::fmod(yaw + body->rotationSpeed * kFrame, 360.0f), 1e-3f);
    input->SetKey(KeyCode::D, false);
    Application::RunFrame(kFrame);

    engine::PhoneViewer::SetViewEnabled(true);
    Frames(0.3f); // past the double-press window of the first D
    ASSERT_TRUE(controller->IsCardboardMode());
    input->SetKey(KeyCode::D, true);
    // The yaw just before the key acts, as the reference for "has not turned"; nobody is seated in
    // this test.
    const float seated = Yaw();
    Application::RunFrames(2, kFrame);
    EXPECT_NEAR(Yaw(), seated, 1e-3f);
}

TEST_F(WalkingTest, WithWAndQHeldTheSidewaysWalkWins) {
    input->SetKey(KeyCode::W, true);
    input->SetKey(KeyCode::Q, true);
    Application::RunFrame(kFrame);
    // The two keys do not add up to a diagonal: only the sideways part remains.
    EXPECT_EQ(Velocity(), Vector3(-1, 0, 0));
    EXPECT_TRUE(Ixo::hasKeyboardInputWalking);
    input->SetKey(KeyCode::Q, false);
    Application::RunFrame(kFrame);
    // Letting a key go stops the body for that frame, even with W still down. W takes effect again
    // in the frame after.
    EXPECT_EQ(Velocity(), Vector3::zero) << "Q let go stops";
    Application::RunFrame(kFrame);
    EXPECT_EQ(Velocity(), Vector3(0, 0, 1));
    input->SetKey(KeyCode::W, false);
    Application::RunFrame(kFrame);
    EXPECT_EQ(Velocity(), Vector3::zero);
    EXPECT_FALSE(Ixo::hasKeyboardInputWalking);
}

TEST_F(WalkingTest, TheKeyboardWalksBesideAnIdleStickThatStopsTheAvatarEveryFrame) {
    // Its Update calls Stop in the same frames in which the keyboard asks for a walk, so the
    // keyboard's request has to survive whatever the order of the two.
    GameObject::Create("MobileHUD")->AddComponent<IdleStickDouble>()->body = body;
    const Vector3 start = Position();
    input->SetKey(KeyCode::W, true);
    Frames(1.0f);
    EXPECT_EQ(Velocity(), Vector3(0, 0, 1));
    // The velocity is read only between frames, so the distance is what shows that it also held
    // while the physics moved the body: over 0.8 m out of a possible 1 m.
    EXPECT_GT(Vector3::Distance(start, Position()), 0.8f);
    input->SetKey(KeyCode::W, false);
    Application::RunFrame(kFrame);
    EXPECT_EQ(Velocity(), Vector3::zero);
}

TEST_F(WalkingTest, AClosedGateHoldsTheKeyboardBackAndKeyboardWalkingEndsAnAutomatedWalk) {
    // Only the forward gate is closed, the one W needs.
    movement->SetCanWalkForward(false);
    input->SetKey(KeyCode::W, true);
    Application::RunFrame(kFrame);
    EXPECT_EQ(Velocity(), Vector3::zero);
    // The key is let go before the gate opens, and a frame runs in between, so the walk below
    // starts with no key down.
    input->SetKey(KeyCode::W, false);
    movement->SetCanWalkForward(true);
    Application::RunFrame(kFrame);

    movement->StartAutomatedPathWalking(Point(6.0f));
    Frames(0.1f);
    // The seat is marked as taken in the middle of the walk, so one key press has to do both: end
    // the walk and leave the seat.
    seats->inSeat = true;
    input->SetKey(KeyCode::E, true);
    Application::RunFrame(kFrame);
    EXPECT_FALSE(Ixo::isAutomatedWalking);
    EXPECT_EQ(seats->outOfSeat, 1) << "walking leaves any seat";
    // The frame of the press ends the automated walk; the side step is only expected from the next
    // one.
    Application::RunFrame(kFrame);
    EXPECT_EQ(Velocity(), Vector3(1, 0, 0));
}

struct DoublePressCase {
    const char* name;
    KeyCode key;
    // Rows with 0.15 s still turn and rows with 0.25 s do not, so the window for a double press
    // ends somewhere between the two.
    float gap; // seconds between the presses
    float turn;
};
class DoublePressTest : public WalkingTest, public ::testing::WithParamInterface<DoublePressCase> {};

TEST_P(DoublePressTest, ASecondPressWithinTheWindowTurnsTheRoot) {
    const float yaw = Yaw();
    input->Tap(GetParam().key);
    Frames(GetParam().gap);
    input->Tap(GetParam().key);
    Application::RunFrame(kFrame);
    // Lets the turn finish before it is measured, or the window run out in the rows that come too
    // late.
    Frames(0.3f);
    // Brings the difference into -180 to 180 degrees. From yaw 0 to 270, for example: 270 + 540 =
    // 810, which leaves 90, and less 180 that is -90, a quarter turn to the left.
    float turned = std::fmod(Yaw() - yaw + 540.0f, 360.0f) - 180.0f;
    // A half turn may come out close to either +180 or -180 after rounding, so its sign is
    // dropped.
    if (GetParam().turn == 180.0f || GetParam().turn == -180.0f) turned = std::fabs(turned);
    EXPECT_NEAR(turned, GetParam().turn, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Keys, DoublePressTest,
                         ::testing::Values(DoublePressCase{"S", KeyCode::S, 0.1f, 180.0f},
                                           DoublePressCase{"Down", KeyCode::DownArrow, 0.1f, 180.0f},
                                           DoublePressCase{"A", KeyCode::A, 0.1f, -90.0f},
                                           DoublePressCase{"Left", KeyCode::LeftArrow, 0.15f, -90.0f},
                                           DoublePressCase{"D", KeyCode::D, 0.1f, 90.0f},
                                           DoublePressCase{"DTooLate", KeyCode::D, 0.25f, 0.0f},
                                           DoublePressCase{"STooLate", KeyCode::S, 0.25f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- mouse ----

struct PitchCase {
    const char* name;
    // Negative moves the pointer down, which raises the camera's pitch.
    float step; // pixels per frame
    bool executiveKey;
    float pitch; // local Euler x afterwards
};
class MouseLookTest : public WalkingTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(MouseLookTest, ThePitchStaysWithinSeventyDegrees) {
    input->SetKey(KeyCode::LeftControl, GetParam().executiveKey);
    input->SetMouseButton(0, true);
    float y = 500.0f;
    // Two hundred frames are enough to run into the limit. At 2 pixels a frame and half a degree a
    // step that would be 100 degrees, held at 70 going down and at 290, which is -70, going up.
    // One pixel a frame steps only every other frame: 100 steps make 50 degrees, read as 310.
    for (int i = 0; i < 200; ++i) {
        y += GetParam().step;
        input->SetMousePosition({400, y});
        Application::RunFrame(kFrame);
    }
    EXPECT_NEAR(Camera()->localEulerAngles().x, GetParam().pitch, 0.01f);
    input->SetMouseButton(0, false);
}

INSTANTIATE_TEST_SUITE_P(Pointer, MouseLookTest,
                         ::testing::Values(PitchCase{"Down", -2.0f, false, 70.0f}, PitchCase{"Up", 2.0f, false, 290.0f},
                                           PitchCase{"OnePixelAFrameStepsEveryOtherFrame", 1.0f, false, 310.0f},
                                           PitchCase{"ExecutiveKeyHeld", -2.0f, true, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalkingTest, MouseLookStepsHalfADegreePerMove) {
    input->SetMouseButton(0, true);
    input->SetMousePosition({400, 0});
    // The first frame with the button down only gives the position that the next one is compared
    // with.
    Application::RunFrame(kFrame);
    input->SetMousePosition({400, -10});
    Application::RunFrame(kFrame);
    // Ten pixels in one frame still make a single step of half a degree: the size of the move does
    // not scale the turn.
    EXPECT_NEAR(Camera()->localEulerAngles().x, 0.5f, 1e-3f);
}

// A pointer place and a starting yaw with the turn rate they must give. A rate of -1 is the body's
// full rotation speed to the left, and 0.5 is half of it to the right.
struct TurnCase {
    const char* name;
    // The test only looks at whether this is zero, to decide between standing and a meeting-room
    // seat.
    float limitSeat; // 0 standing, else seated in a meeting-room seat
    float startYaw;
    float x;            // pointer, as a share of the screen width
    float yawPerSecond; // expected turn rate, degrees per second over the body's rotation speed
};
class MouseTurnTest : public WalkingTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(MouseTurnTest, TheRightButtonTurnsByThePointerWithinTheSeatLimits) {
    seats->inMeetingSeat = GetParam().limitSeat != 0.0f;
    body->transform()->SetLocalEulerAngles({0, GetParam().startYaw, 0});
    input->SetMouseButton(1, true);
    input->SetMousePosition({GetParam().x * engine::Screen::width(), 300});
    // The first frame takes in the button and the new pointer place; the turn is measured over the
    // second one alone.
    Application::RunFrame(kFrame);
    const float before = Yaw();
    Application::RunFrame(kFrame);
    // Wrapped into -180 to 180 degrees, so a turn across yaw 0 does not read as almost a full
    // circle.
    const float turned = std::fmod(Yaw() - before + 540.0f, 360.0f) - 180.0f;
    EXPECT_NEAR(turned, GetParam().yawPerSecond * body->rotationSpeed * kFrame, 1e-3f);
}

// In the seat, 10 degrees to either side may still be turned further and 20 may not. Turning back
// towards the middle stays possible from beyond the limit, so nobody gets stuck there.
INSTANTIATE_TEST_SUITE_P(Pointer, MouseTurnTest,
                         ::testing::Values(TurnCase{"LeftEdgeFullSpeed", 0, 0, 0.0f, -1.0f},
                                           TurnCase{"RightEdgeHalfSpeed", 0, 0, 1.0f, 0.5f},
                                           TurnCase{"Middle", 0, 0, 0.5f, 0.0f},
                                           TurnCase{"SeatedLeftWithinLimit", 15, 350, 0.0f, -1.0f},
                                           TurnCase{"SeatedLeftBeyondLimit", 15, 340, 0.0f, 0.0f},
                                           TurnCase{"SeatedRightWithinLimit", 15, 10, 1.0f, 0.5f},
                                           TurnCase{"SeatedRightBeyondLimit", 15, 20, 1.0f, 0.0f},
                                           TurnCase{"SeatedBackFromTwentyLeft", 15, 20, 0.0f, -1.0f},
                                           TurnCase{"SeatedBackFromTwentyRight", 15, 340, 1.0f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalkingTest, BothMouseButtonsWalkAndLettingOneGoStops) {
    input->SetMouseButton(0, true);
    input->SetMouseButton(1, true);
    // The right button also turns by the pointer, and the middle of the screen is where that turn
    // is zero, so the walk is seen alone.
    input->SetMousePosition({engine::Screen::width() * 0.5f, 300});
    Application::RunFrame(kFrame);
    EXPECT_EQ(Velocity(), Vector3(0, 0, 1));
    EXPECT_TRUE(Ixo::hasKeyboardInputWalking);
    // The left button stays down: the walk needs both, and losing one has to stop it and clear the
    // flag.
    input->SetMouseButton(1, false);
    Application::RunFrame(kFrame);
    EXPECT_EQ(Velocity(), Vector3::zero);
    EXPECT_FALSE(Ixo::hasKeyboardInputWalking);
}

// ---- a scripted session ----

TEST_F(WalkingTest, TheShippedWalkScriptWalksTurnsAndTaps) {
    std::string error;
    // Read from the resources that are shipped, so a broken or missing script fails here with the
    // loader's own message.
    auto script = engine::InputScript::Load(engine::Resources::root() / "dev" / "walk.json", error);
    ASSERT_TRUE(script) << error;
    engine::InputScript::Play(std::move(*script));
    const Vector3 start = Position();
    const float yaw = Yaw();
    // Long enough for the whole script, closing tap included.
    Frames(9.0f);
    EXPECT_TRUE(Logged("stop->FORWARD"));
    EXPECT_GT(Vector3::Distance(Position(), start), 2.0f) << "a held touch and W held for 2 s";
    // Wrapped into 0 to 360 degrees, because the script turns to the right and may pass yaw 0.
    const float turned = std::fmod(Yaw() - yaw + 360.0f, 360.0f);
    EXPECT_GT(turned, 60.0f) << "D for a second, then the pointer on the right";
    // The held touch earlier in the script ends in a walk and so must not try a seat.
    EXPECT_EQ(seats->seatTries, 1) << "the closing tap";
    EXPECT_EQ(Velocity(), Vector3::zero);
}

// ---- pedals ----

struct PedalCase {
    // The axis value put on both pedals, with what the press and release questions must answer for
    // it.
    float value;
    bool pressed, up;
};
class PedalTest : public ::testing::TestWithParam<PedalCase> {};

TEST_P(PedalTest, PedalsAreLevelTestsOnTheAxes) {
    engine::World::Reset();
    auto& input = engine::ScriptedInput::Install();
    // Both axes get the same value, so each row covers the two pedals at once.
    input.SetAxis("Horizontal", GetParam().value);
    input.SetAxis("Vertical", GetParam().value);
    Application::RunFrame(kFrame);
    EXPECT_EQ(PedalInputUtility::LeftPedalPressDown(), GetParam().pressed);
    // Pressed and held have to agree after a single frame, since both look at the present value
    // and not at a change between frames.
    EXPECT_EQ(PedalInputUtility::LeftPedalHeldDown(), GetParam().pressed);
    EXPECT_EQ(PedalInputUtility::LeftPedalPressUp(), GetParam().up);
    EXPECT_FLOAT_EQ(PedalInputUtility::LeftPedalValue(), GetParam().value);
    EXPECT_EQ(PedalInputUtility::RightPedalPressDown(), GetParam().pressed);
    EXPECT_EQ(PedalInputUtility::RightPedalHeldDown(), GetParam().pressed);
    EXPECT_EQ(PedalInputUtility::RightPedalPressUp(), GetParam().up);
    EXPECT_FLOAT_EQ(PedalInputUtility::RightPedalValue(), GetParam().value);
    engine::World::Reset();
}

// The sign decides: -0.5 counts as pressed, exactly 0 as up, and 0.4 as neither, while the raw
// value is passed on unchanged in each case.
INSTANTIATE_TEST_SUITE_P(Values, PedalTest,
                         ::testing::Values(PedalCase{-0.5f, true, false}, PedalCase{0.0f, false, true},
                                           PedalCase{0.4f, false, false}));

} // namespace
