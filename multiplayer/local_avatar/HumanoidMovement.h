#pragma once
// Walking and turning of the local attendee's avatar: taps on the phone
// screen, head tilt in the phone viewer, the controller stick and face
// buttons, keyboard and mouse, the venue's walk buttons, and automated walks
// to a point. It sits on the avatar root and moves the avatar only through
// the body's locomotion (Move, Stop, Rotate).
#include "core/services/MultiplayerServices.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "multiplayer/local_avatar/IxoHumanoidManger.h"

class GlobalInputController;

namespace Kardel::Humanoid {
class HumanoidControl;
}

class HumanoidMovement : public engine::Behaviour, public IHumanoidMovement {
    VQ_TYPE(HumanoidMovement, engine::Behaviour)

public:
    enum class TouchWalkPhase { STOPPED = 0, FORWARD = 1, BACKWARD = 2, WAVE = 3 };

    // A tap that ends before this many seconds sits down on the gazed seat.
    static constexpr float kTapTime = 0.75f;
    // Window of a double press of S, A or D.
    static constexpr float kDoublePressTime = 0.2f;
    // An automated walk gives up when its distance has not shrunk for this long,
    // or after distance / walkSpeed plus this slack.
    static constexpr float kStuckTime = 1.0f;
    static constexpr float kWalkSlack = 2.0f;

    HumanoidMovement() = default;
    HumanoidMovement(const HumanoidMovement& other) = default;

    // Scene data. Speeds in metres per second; the turn factors scale the
    // body's rotation speed.
    engine::Ref<engine::GameObject> walkingHUDCardboard_;
    engine::Ref<engine::GameObject> walkingTarget;
    engine::Ref<engine::GameObject> walkingDirectionsContainer;
    float walkSpeed_ = 1.5f;
    float sidewardSpeed_ = 1.0f;
    float turnSpeed_ = 1.0f;
    float mouseTurnMaxSpeed = 1.5f;
    engine::Ref<engine::GameObject> walkTowardPoint;
    float mouseYVertPos = 0.0f; // pixels
    bool turn180Checking = false;
    bool turn90LChecking = false;
    bool turn90RChecking = false;
    bool joystickInputActive = false;
    engine::Coroutine touchWalkCo;
    bool isCardBoardSideStepping = false;
    bool isInteractingWithObject_ = false;
    TouchWalkPhase touchWalkPhase = TouchWalkPhase::STOPPED;

    // Puts the walking component, its floor marker and the four direction
    // probes on the avatar root, and wires it into the registry.
    static HumanoidMovement* AddTo(engine::GameObject* humanoid, IxoHumanoidManger& registry);

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // ---- IHumanoidMovement ----
    float walkSpeed() const override { return walkSpeed_; }
    float turnSpeed() const override { return turnSpeed_; }
    float sidewardSpeed() const override { return sidewardSpeed_; }
    bool CanWalkForward() const override { return canWalkForward_; }
    bool CanWalkBackward() const override { return canWalkBackward_; }
    bool CanWalkLeft() const override { return canWalkLeft_; }
    bool CanWalkRight() const override { return canWalkRight_; }
    void SetCanWalkForward(bool on) { canWalkForward_ = on; }
    void SetCanWalkBackward(bool on) { canWalkBackward_ = on; }
    void SetCanWalkLeft(bool on) { canWalkLeft_ = on; }
    void SetCanWalkRight(bool on) { canWalkRight_ = on; }
    bool isInteractingWithObject() const override { return isInteractingWithObject_; }
    void SetInteractingWithObject(bool on) override { isInteractingWithObject_ = on; }
    engine::GameObject* walkingHUDCardboard() override { return walkingHUDCardboard_.get(); }

    void EnableAllWakingDirections() override;
    void DisableAllWakingDirections() override;
    // Ignored while an automated walk runs; rate scales the speed.
    void WalkForward(float rate) override;
    void WalkBackward(float rate) override;
    void WalkLeft(float rate) override;
    void WalkRight(float rate) override;
    void TurnLeft(float rate);
    void TurnRight(float rate);
    void Turn(float rate) override;
    // Only the sign of the value counts.
    void Walk(float value) override;
    // Also during an automated walk.
    void StopWalking() override;
    void StartAutomatedPathWalking(engine::GameObject* point) override;
    // By name: to a node object, or to the object of a component that sends
    // itself (a gaze walk target reports its own component when selected).
    void StartAutomatedPathWalkingByName(engine::Object* point);
    void StartAutomatedWalking(CHWorldLookAtButton3D* point) override;
    void ToggleWalking();

    // Keyboard and mouse; run every frame after the per-frame step on the desktop.
    void PC_Input();
    void Mouselooking();
    void MouseTurning(float limit);
    void MouseWalking();
    // A horizontal swipe of the first touch turns.
    void TouchTurn();
    // The controller stick and buttons.
    void JoystickInput();

    static void Register(engine::TypeInfo& type);

private:
    IxoHumanoidManger* Registry() const;
    Kardel::Humanoid::HumanoidControl* Body() const;
    IHumanoidBehaviours* Behaviours() const;
    IHumanoidGestures* Gestures() const;
    void Move(const engine::Vector3& velocity);
    void Rotate(float factor);
    bool IsSeated() const;
    GlobalInputController* InputController() const;
    bool IsCardboardMode() const;
    bool IsPcInput() const;

    void TouchWalking();
    void ToggleWave();
    void SetRightArmAnimator(bool on);
    void CardboardInput();
    void HeadTiltSideStepping();
    void ControllerStick();
    void ControllerButtons();
    void Keyboard();
    void PlaceWalkingTarget();
    bool StartAutomated(engine::GameObject* point);

    engine::Routine InitPosition();
    engine::Routine TouchWalkCo();
    engine::Routine AutomatedWalking();
    // Sums frame times; a press of the keys within the window turns the root by degrees.
    engine::Routine DoublePressWatcher(int kind, float degrees);

    engine::Ref<IxoHumanoidManger> registry_;
    engine::Ref<GlobalInputController> inputController_;
    bool canWalkForward_ = true;
    bool canWalkBackward_ = true;
    bool canWalkLeft_ = true;
    bool canWalkRight_ = true;
};
