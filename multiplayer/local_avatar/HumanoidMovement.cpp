/*
 * Turns touch, phone viewer, controller, keyboard and mouse input into move, turn and stop
 * requests on the avatar's HumanoidControl, and runs automated walks to a chosen point. Update
 * serves touch and the viewer with its controller, then places the floor marker; LateUpdate serves
 * keyboard and mouse. Two static flags in Ixo tie the sources together: while isAutomatedWalking
 * is set, the Walk and Turn methods ignore requests, and hasKeyboardInputWalking marks a manual
 * walk, which Keyboard lets end an automated one. AddTo wires the registry; without it the
 * registry is searched for in the scene.
 */
#include "multiplayer/local_avatar/HumanoidMovement.h"

#include <cmath>

#include "avatar/humanoid/HumanoidControl.h"
#include "avatar/targets/HandTarget.h"
#include "avatar/targets/HipsTarget.h"
#include "core/GlobalInputController.h"
#include "core/MathUtil.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/xr/XRSettings.h"
#include "multiplayer/local_avatar/HumanoidCollider.h"
#include "venue/RoomLoader.h"
#include "venue/ui/CHWorldLookAtButton3D.h"

VQ_DEFINE_TYPE(HumanoidMovement)

using engine::Input;
using engine::KeyCode;
using engine::Vector3;
using Ixo = Ixo_OvrInputUtility;

namespace {

constexpr Vector3 kForward{0.0f, 0.0f, 1.0f};
constexpr Vector3 kBack{0.0f, 0.0f, -1.0f};
constexpr Vector3 kLeft{-1.0f, 0.0f, 0.0f};
constexpr Vector3 kRight{1.0f, 0.0f, 0.0f};

bool IsInMeetingRoom() {
    RoomLoader* loader = engine::FindObjectOfType<RoomLoader>();
    return loader && loader->currentRoom == RoomLoader::ROOMS::MEETING_ROOM;
}

// Only the first touch counts.
bool TouchBegan() { return Input::touchCount() > 0 && Input::GetTouch(0).phase == engine::TouchPhase::Began; }

bool TouchHeld() {
    if (Input::touchCount() == 0) return false;
    const engine::TouchPhase phase = Input::GetTouch(0).phase;
    return phase != engine::TouchPhase::Ended && phase != engine::TouchPhase::Canceled;
}

bool HeldAny(KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b); }
bool DownAny(KeyCode a, KeyCode b) { return Input::GetKeyDown(a) || Input::GetKeyDown(b); }
bool UpAny(KeyCode a, KeyCode b) { return Input::GetKeyUp(a) || Input::GetKeyUp(b); }

float HorizontalDistance(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// The point lies ahead of the hips' forward (heights ignored).
bool IsAhead(engine::Transform* hips, const Vector3& point) {
    // The sign of the flat dot product decides: a point exactly to the side gives 0 and is not
    // ahead.
    Vector3 forward = hips->forward();
    Vector3 to = point - hips->position();
    return forward.x * to.x + forward.z * to.z > 0.0f;
}

void ShowPoint(engine::GameObject* point, bool shown) {
    if (!point) return;
    if (auto* renderer = point->GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(shown);
    if (auto* collider = point->GetComponent<engine::Collider>()) collider->SetEnabled(shown);
}

} // namespace

void HumanoidMovement::Register(engine::TypeInfo& type) {
    type.Field("walkingHUDCardboard", &HumanoidMovement::walkingHUDCardboard_);
    type.Field("walkingTarget", &HumanoidMovement::walkingTarget);
    type.Field("walkingDirectionsContainer", &HumanoidMovement::walkingDirectionsContainer);
    type.Field("walkSpeed", &HumanoidMovement::walkSpeed_);
    type.Field("sidewardSpeed", &HumanoidMovement::sidewardSpeed_);
    type.Field("turnSpeed", &HumanoidMovement::turnSpeed_);
    type.Field("mouseTurnMaxSpeed", &HumanoidMovement::mouseTurnMaxSpeed);
    type.Field("walkTowardPoint", &HumanoidMovement::walkTowardPoint);
    type.Method("WalkForward", &HumanoidMovement::WalkForward);
    type.Method("WalkBackward", &HumanoidMovement::WalkBackward);
    type.Method("WalkLeft", &HumanoidMovement::WalkLeft);
    type.Method("WalkRight", &HumanoidMovement::WalkRight);
    type.Method("TurnLeft", &HumanoidMovement::TurnLeft);
    type.Method("TurnRight", &HumanoidMovement::TurnRight);
    type.Method("Turn", &HumanoidMovement::Turn);
    type.Method("Walk", &HumanoidMovement::Walk);
    type.Method("StopWalking", &HumanoidMovement::StopWalking);
    type.Method("EnableAllWakingDirections", &HumanoidMovement::EnableAllWakingDirections);
    type.Method("DisableAllWakingDirections", &HumanoidMovement::DisableAllWakingDirections);
    type.Method("StartAutomatedWalking", &HumanoidMovement::StartAutomatedWalking);
    // Registered without the ByName suffix, so a lookup by this name reaches the variant that
    // takes a plain engine::Object.
    type.Method("StartAutomatedPathWalking", &HumanoidMovement::StartAutomatedPathWalkingByName);
    type.Method("ToggleWalking", &HumanoidMovement::ToggleWalking);
}

HumanoidMovement* HumanoidMovement::AddTo(engine::GameObject* humanoid, IxoHumanoidManger& registry) {
    if (!humanoid) return nullptr;
    // Reuses what is there, so a repeated call only rewires: component, marker object and probes
    // are each created only when missing.
    auto* movement = humanoid->GetComponent<HumanoidMovement>();
    if (!movement) movement = humanoid->AddComponent<HumanoidMovement>();
    movement->registry_ = &registry;
    registry.humanoidMovement_ = movement;
    if (!movement->walkingTarget) movement->walkingTarget = engine::GameObject::Create("Walking Target");
    if (!humanoid->GetComponentInChildren<HumanoidCollider>(true)) HumanoidCollider::AddProbes(humanoid);
    return movement;
}

// ---- the registry and the body ----

GlobalInputController* HumanoidMovement::InputController() const {
    if (!inputController_)
        const_cast<HumanoidMovement*>(this)->inputController_ = engine::FindObjectOfType<GlobalInputController>();
    return inputController_.get();
}

bool HumanoidMovement::IsCardboardMode() const {
    // Without a controller this is false while IsPcInput is true, so keyboard and mouse still work
    // in such a scene.
    GlobalInputController* input = InputController();
    return input && input->IsCardboardMode();
}

// Keyboard and mouse act outside the phone viewer: at a desktop, and on a
// machine without an XR device, which starts in the landscape mode.
bool HumanoidMovement::IsPcInput() const {
    GlobalInputController* input = InputController();
    return !input || (input->curInputType != GlobalInputController::INPUT_TYPE::MOBILE_VR && !input->IsCardboardMode());
}

IxoHumanoidManger* HumanoidMovement::Registry() const {
    if (!registry_) const_cast<HumanoidMovement*>(this)->registry_ = engine::FindObjectOfType<IxoHumanoidManger>();
    return registry_.get();
}

Kardel::Humanoid::HumanoidControl* HumanoidMovement::Body() const {
    IxoHumanoidManger* registry = Registry();
    if (registry && registry->humanoidControl_) return registry->humanoidControl_.get();
    return gameObject()->GetComponent<Kardel::Humanoid::HumanoidControl>();
}

IHumanoidBehaviours* HumanoidMovement::Behaviours() const {
    IxoHumanoidManger* registry = Registry();
    return registry ? registry->humanoidBehaviours() : nullptr;
}

IHumanoidGestures* HumanoidMovement::Gestures() const {
    IxoHumanoidManger* registry = Registry();
    return registry ? registry->humanoidGestures() : nullptr;
}

// Passes a request on past the automated-walk check in WalkForward and its siblings.
// AutomatedWalking needs that, since its own flag would block it there.
void HumanoidMovement::Move(const Vector3& velocity) {
    if (auto* body = Body()) body->Move(velocity);
}

void HumanoidMovement::Rotate(float factor) {
    if (auto* body = Body()) body->Rotate(factor);
}

bool HumanoidMovement::IsSeated() const {
    IHumanoidBehaviours* behaviours = Behaviours();
    return behaviours && behaviours->isInSeat();
}

// ---- operations ----

void HumanoidMovement::EnableAllWakingDirections() {
    // Keyboard, MouseWalking and AutomatedWalking test these flags; the Walk methods themselves do
    // not.
    canWalkForward_ = canWalkBackward_ = canWalkLeft_ = canWalkRight_ = true;
}

void HumanoidMovement::DisableAllWakingDirections() {
    // Asks for zero speed before the directions close. During an automated walk this call is
    // ignored, and the walk ends itself once it finds canWalkForward_ false.
    WalkForward(0.0f);
    canWalkForward_ = canWalkBackward_ = canWalkLeft_ = canWalkRight_ = false;
}

void HumanoidMovement::WalkForward(float rate) {
    if (!Ixo::isAutomatedWalking) Move(kForward * walkSpeed_ * rate);
}

void HumanoidMovement::WalkBackward(float rate) {
    if (!Ixo::isAutomatedWalking) Move(kBack * walkSpeed_ * rate);
}

void HumanoidMovement::WalkLeft(float rate) {
    if (!Ixo::isAutomatedWalking) Move(kLeft * sidewardSpeed_ * rate);
}

void HumanoidMovement::WalkRight(float rate) {
    if (!Ixo::isAutomatedWalking) Move(kRight * sidewardSpeed_ * rate);
}

void HumanoidMovement::TurnLeft(float rate) {
    if (!Ixo::isAutomatedWalking) Rotate(-turnSpeed_ * rate);
}

void HumanoidMovement::TurnRight(float rate) {
    if (!Ixo::isAutomatedWalking) Rotate(turnSpeed_ * rate);
}

void HumanoidMovement::Turn(float rate) {
    if (!Ixo::isAutomatedWalking) Rotate(turnSpeed_ * rate);
}

void HumanoidMovement::Walk(float value) {
    // Only the sign counts, not the size. Zero falls to the backward branch, so ControllerStick
    // tests for zero before calling.
    if (value > 0.0f)
        WalkForward(1.0f);
    else
        WalkBackward(1.0f);
}

void HumanoidMovement::StopWalking() {
    if (auto* body = Body()) body->Stop();
}

void HumanoidMovement::ToggleWalking() {
    if (Ixo::isAutomatedWalking || !walkingDirectionsContainer) return;
    walkingDirectionsContainer->SetActive(!walkingDirectionsContainer->activeSelf());
}

// ---- start and frame ----

void HumanoidMovement::Start() {
    StartCoroutine(InitPosition());
    if (IsCardboardMode() && walkingHUDCardboard_) walkingHUDCardboard_->SetActive(true);
}

engine::Routine HumanoidMovement::InitPosition() {
    // Asks for a leftward move in three successive frames, then stops. kLeft goes in unscaled by
    // sidewardSpeed_.
    for (int frame = 0; frame < 3; ++frame) {
        Move(kLeft);
        co_yield nullptr;
    }
    if (auto* body = Body()) body->Stop();
}

void HumanoidMovement::Update() {
    if (IsCardboardMode()) {
        CardboardInput();
        ControllerStick();
        ControllerButtons();
    } else if (!IsSeated()) {
        TouchWalking();
    }
    PlaceWalkingTarget();
}

// After every component's per-frame step: the phone HUD's idle walking stick
// stops the avatar each frame, which would swallow the keyboard's request.
void HumanoidMovement::LateUpdate() {
    if (IsPcInput()) PC_Input();
}

void HumanoidMovement::PlaceWalkingTarget() {
    IxoHumanoidManger* registry = Registry();
    engine::Transform* hips = registry ? registry->hipTarget() : nullptr;
    if (!hips) {
        auto* body = Body();
        hips = body && body->hipsTarget ? body->hipsTarget->transform() : nullptr;
    }
    if (!walkingTarget || !hips) return;
    engine::Transform* marker = walkingTarget->transform();
    marker->SetPositionAndRotation(hips->position(), hips->rotation());
    // The offset must come before the next line: forward is still the hips' here, while afterwards
    // the marker is tipped by 90 degrees and its forward no longer points ahead.
    marker->SetPosition(marker->position() + marker->forward() * 2.0f);
    marker->SetLocalEulerAngles({90.0f, marker->localEulerAngles().y + 180.0f, -180.0f});
    Vector3 p = marker->position();
    marker->SetPosition({p.x, -0.1f, p.z});
}

// ---- touch walking ----

void HumanoidMovement::TouchWalking() {
    // Taps step the phase within one coroutine run. A first tap that is held walks forward, a
    // second one that is held walks backward, and a third toggles the wave on release. TouchWalkCo
    // resets the phase if the finger is up when kTapTime ends, so the taps must follow each other
    // inside that time.
    if (TouchBegan()) {
        switch (touchWalkPhase) {
        case TouchWalkPhase::STOPPED:
            touchWalkPhase = TouchWalkPhase::FORWARD;
            engine::Debug::Log("stop->FORWARD");
            break;
        case TouchWalkPhase::FORWARD:
            touchWalkPhase = TouchWalkPhase::BACKWARD;
            engine::Debug::Log("FORWARD->BACKWARD");
            break;
        case TouchWalkPhase::BACKWARD:
            touchWalkPhase = TouchWalkPhase::WAVE;
            engine::Debug::Log("BACKWARD->WAVE");
            break;
        case TouchWalkPhase::WAVE:
            if (IHumanoidGestures* gestures = Gestures()) gestures->Wave();
            return;
        }
        if (!touchWalkCo.isRunning()) touchWalkCo = StartCoroutine(TouchWalkCo());
        return;
    }
    if (TouchHeld()) return;
    if (touchWalkPhase == TouchWalkPhase::WAVE) {
        // Reset before toggling, so the wave flips once for the release and not in every frame
        // without a touch.
        touchWalkPhase = TouchWalkPhase::STOPPED;
        ToggleWave();
    }
}

void HumanoidMovement::ToggleWave() {
    IHumanoidGestures* gestures = Gestures();
    if (!gestures) return;
    // Any gesture other than the rest pose is ended here, so a fist bump goes back to rest instead
    // of turning into a wave.
    if (gestures->activeGesture() != IHumanoidGestures::ActiveGesture::DEFAULT_POSE) {
        SetRightArmAnimator(true);
        gestures->DefaultPose();
    } else {
        SetRightArmAnimator(false);
        gestures->Wave();
    }
}

void HumanoidMovement::SetRightArmAnimator(bool on) {
    IxoHumanoidManger* registry = Registry();
    engine::Transform* target = registry ? registry->rightHandTarget() : nullptr;
    auto* hand = target ? target->gameObject()->GetComponent<Kardel::Humanoid::HandTarget>() : nullptr;
    if (!hand) {
        auto* body = Body();
        hand = body ? body->rightHandTarget.get() : nullptr;
    }
    if (hand && hand->armAnimator) hand->armAnimator->enabled = on;
}

engine::Routine HumanoidMovement::TouchWalkCo() {
    co_yield engine::WaitForSeconds(kTapTime);
    // A finger already up means a tap, not a hold: the phase becomes STOPPED, and the switch below
    // stops the avatar and clears the walking flag.
    if (!TouchHeld()) touchWalkPhase = TouchWalkPhase::STOPPED;
    if (!isInteractingWithObject_) {
        switch (touchWalkPhase) {
        case TouchWalkPhase::BACKWARD:
            WalkBackward(1.0f);
            Ixo::hasKeyboardInputWalking = true;
            break;
        case TouchWalkPhase::FORWARD:
            WalkForward(1.0f);
            Ixo::hasKeyboardInputWalking = true;
            break;
        case TouchWalkPhase::STOPPED:
            StopWalking();
            Ixo::hasKeyboardInputWalking = false;
            break;
        case TouchWalkPhase::WAVE:
            break;
        }
    }
    while (TouchHeld()) co_yield nullptr;
    // With no walk started, the touch was a tap or a hold without movement, and it goes to the
    // interactive object. The flag must be read before it is cleared below.
    if (!Ixo::hasKeyboardInputWalking)
        if (IHumanoidBehaviours* behaviours = Behaviours()) behaviours->ActivateTouchInteractiveObject();
    touchWalkPhase = TouchWalkPhase::STOPPED;
    StopWalking();
    Ixo::hasKeyboardInputWalking = false;
    touchWalkCo = {};
}

void HumanoidMovement::TouchTurn() {
    if (Input::touchCount() == 0) return;
    const engine::Touch touch = Input::GetTouch(0);
    if (touch.phase != engine::TouchPhase::Moved) return;
    if (touch.deltaPosition.x < -2.0f)
        TurnLeft(1.0f);
    else if (touch.deltaPosition.x > 2.0f)
        TurnRight(1.0f);
}

// ---- phone viewer and controller ----

void HumanoidMovement::CardboardInput() {
    if (!IsSeated()) {
        TouchWalking();
        HeadTiltSideStepping();
        return;
    }
    // Seated in the viewer, a new tap is the only touch input: it leaves the seat, or toggles the
    // wave in the meeting room, where the avatar stays seated.
    if (!engine::PhoneViewer::viewEnabled() || !TouchBegan()) return;
    if (!IsInMeetingRoom()) {
        if (IHumanoidBehaviours* behaviours = Behaviours()) behaviours->TeleportOutOfSeat();
    } else {
        ToggleWave();
    }
}

void HumanoidMovement::HeadTiltSideStepping() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // The tests below expect a roll from 0 to 360, where a tilt of 10 degrees the other way reads
    // as 350.
    const float z = MathUtil::GetTrueAngle(camera->transform()->localEulerAngles().z);
    if (z > 10.0f && z < 30.0f) {
        Move(kLeft * ((30.0f - z) / 20.0f) * sidewardSpeed_);
        isCardBoardSideStepping = true;
    } else if (z > 330.0f && z < 350.0f) {
        Move(kRight * ((350.0f - z) / 20.0f) * sidewardSpeed_);
        isCardBoardSideStepping = true;
    } else if ((z < 5.0f || z > 355.0f) && isCardBoardSideStepping) {
        // Between 5 and 10 degrees neither side starts or stops, so a tilt near the limit does not
        // flicker. The flag lets StopWalking run once on the return to upright, not in every
        // upright frame, where it would cancel a touch walk.
        isCardBoardSideStepping = false;
        StopWalking();
    }
}

void HumanoidMovement::ControllerStick() {
    const float value = Input::GetAxis("Vertical");
    if (value != 0.0f) {
        Walk(value);
        joystickInputActive = true;
    } else if (joystickInputActive) {
        // The stop is sent once, when the stick returns to zero; sent in every idle frame it would
        // cancel the touch walk handled just before.
        StopWalking();
        joystickInputActive = false;
    }
}

void HumanoidMovement::ControllerButtons() {
    IHumanoidGestures* gestures = Gestures();
    if (!gestures) return;
    // A toggles, so it reacts to the press alone; read as held, it would flip in every frame. B, X
    // and Y only set a state and can repeat. A press on A wins over the others.
    if (Input::GetButtonDown("A")) {
        if (gestures->activeGesture() == IHumanoidGestures::ActiveGesture::WAVE)
            gestures->DefaultPose();
        else
            gestures->Wave();
    } else if (Input::GetButton("B")) {
        gestures->DefaultPose();
    } else if (Input::GetButton("X")) {
        gestures->FistBump();
    } else if (Input::GetButton("Y")) {
        gestures->Point();
    }
}

void HumanoidMovement::JoystickInput() {
    ControllerStick();
    ControllerButtons();
}

// ---- automated walks ----

void HumanoidMovement::StartAutomatedWalking(CHWorldLookAtButton3D* point) {
    // Asks first without starting: a refused request must leave the previous point shown or hidden
    // as it is.
    if (!point || !StartAutomated(nullptr)) return;
    // The previous point is restored before the new one is hidden, so walking to the same point
    // twice still ends with it hidden. Its renderer stays off if its button asks for that, but its
    // collider returns in any case.
    if (engine::GameObject* previous = walkTowardPoint.get()) {
        auto* button = previous->GetComponent<CHWorldLookAtButton3D>();
        if (auto* renderer = previous->GetComponent<engine::MeshRenderer>())
            renderer->SetEnabled(!(button && button->bKeepMeshRenderOff));
        if (auto* collider = previous->GetComponent<engine::Collider>()) collider->SetEnabled(true);
    }
    ShowPoint(point->gameObject(), false);
    StartAutomated(point->gameObject());
}

void HumanoidMovement::StartAutomatedPathWalkingByName(engine::Object* point) {
    auto* go = dynamic_cast<engine::GameObject*>(point);
    if (auto* component = go ? nullptr : dynamic_cast<engine::Component*>(point)) go = component->gameObject();
    StartAutomatedPathWalking(go);
}

void HumanoidMovement::StartAutomatedPathWalking(engine::GameObject* point) {
    if (point && StartAutomated(nullptr)) StartAutomated(point);
}

// With no point only tells whether a walk may start.
bool HumanoidMovement::StartAutomated(engine::GameObject* point) {
    GlobalInputController* input = InputController();
    if ((input && input->IsJoystickInputActive()) || Ixo::isAutomatedWalking) return false;
    if (!point) return true;
    walkTowardPoint = point;
    // Set before the coroutine starts, because its loops stop when they find the flag cleared.
    Ixo::isAutomatedWalking = true;
    StartCoroutine(AutomatedWalking());
    return true;
}

engine::Routine HumanoidMovement::AutomatedWalking() {
    IxoHumanoidManger* registry = Registry();
    if (engine::Transform* camera = registry ? registry->firstPersonCamera() : nullptr) {
        Vector3 e = camera->localEulerAngles();
        camera->SetLocalEulerAngles({0.0f, e.y, e.z});
    }
    co_yield nullptr;

    auto hipsOf = [this]() -> engine::Transform* {
        IxoHumanoidManger* r = Registry();
        if (engine::Transform* hips = r ? r->hipTarget() : nullptr) return hips;
        auto* body = Body();
        return body && body->hipsTarget ? body->hipsTarget->transform() : nullptr;
    };
    auto end = [this] {
        Ixo::isAutomatedWalking = false;
        Move(Vector3::zero);
    };

    // Turn towards the point; one that is still not ahead is turned to again.
    while (Ixo::isAutomatedWalking) {
        engine::Transform* hips = hipsOf();
        if (!hips || !walkTowardPoint) break;
        const Vector3 point = walkTowardPoint->transform()->position();
        if (HorizontalDistance(point, hips->position()) < 1.5f) break;
        // d tells the side: positive when the point lies left of the hips, 0 straight ahead or
        // straight behind. A point level with the hips and 30 degrees to the left gives 0.5, so
        // Rotate(-0.5) turns left, and more slowly as d shrinks.
        const float d = Vector3::Dot((-hips->right()).normalized(), (point - hips->position()).normalized());
        const bool ahead = IsAhead(hips, point);
        // The turn ends about 0.6 degrees off the line, but only with the point ahead, because a
        // point straight behind gives d near 0 too.
        if (d > -0.01f && d < 0.01f && ahead) break;
        // Behind, the side factor is near zero: turn at full rate towards its side.
        Rotate(ahead ? -d : (d >= 0.0f ? -1.0f : 1.0f));
        co_yield nullptr;
    }

    // Walk until within 1 m, passed, stuck for a second, or out of time.
    const float started = engine::Time::time();
    // -1 marks best as not yet measured and limit as absent. With a speed of 2 and a point 6 away,
    // limit becomes 3 seconds plus kWalkSlack; with no speed there is no limit, and kStuckTime
    // ends the walk.
    float best = -1.0f, lastShrink = started, limit = -1.0f;
    while (true) {
        engine::Transform* hips = hipsOf();
        if (!hips || !walkTowardPoint) break;
        const Vector3 point = walkTowardPoint->transform()->position();
        const float distance = HorizontalDistance(point, hips->position());
        const float now = engine::Time::time();
        if (best < 0.0f) {
            best = distance;
            if (walkSpeed_ > 0.0f) limit = distance / walkSpeed_ + kWalkSlack;
        } else if (distance < best - 1e-3f) {
            // A gain must exceed 1e-3 to count as progress, so jitter against an obstacle does not
            // keep resetting the stuck timer.
            best = distance;
            lastShrink = now;
        }
        if (distance <= 1.0f || !IsAhead(hips, point) || now - lastShrink >= kStuckTime ||
            (limit >= 0.0f && now - started > limit))
            break;
        Move(kForward * walkSpeed_);
        // Tested after the move, so a walk cancelled during the turn can still ask for one step;
        // end() then replaces it with zero speed.
        if (!Ixo::isAutomatedWalking || !canWalkForward_) break;
        co_yield nullptr;
    }
    end();
}

// ---- keyboard and mouse ----

void HumanoidMovement::PC_Input() {
    IHumanoidBehaviours* behaviours = Behaviours();
    // In a meeting room seat the keyboard is not read and the turn is held to about 15 degrees
    // either side.
    if (behaviours && behaviours->isInMeetingRoomSeat()) {
        Mouselooking();
        MouseTurning(15.0f);
    } else {
        Keyboard();
        Mouselooking();
        MouseTurning(0.0f);
        if (Input::GetMouseButton(0) && Input::GetMouseButton(1)) {
            MouseWalking();
        } else if (Input::GetMouseButtonUp(0) || Input::GetMouseButtonUp(1)) {
            Ixo::hasKeyboardInputWalking = false;
            StopWalking();
        }
    }
    const bool onlyRight = Input::GetMouseButton(1) && !Input::GetMouseButton(0);
    // Wanting to walk gets the avatar out of its seat. TeleportOutOfSeat is called in each frame
    // of a walk, seated or not, so it has to cope with an avatar that already stands. The right
    // button alone only turns the avatar and keeps the seat.
    if ((Ixo::isAutomatedWalking || Ixo::hasKeyboardInputWalking) && !onlyRight && behaviours)
        behaviours->TeleportOutOfSeat();
}

void HumanoidMovement::Keyboard() {
    // Three separate key groups, so walking, turning and sidestepping can be held together.
    // Releasing one group calls StopWalking for the whole body and clears the flag, and a key
    // still held in another group asks again in this frame or the next.
    if (HeldAny(KeyCode::W, KeyCode::UpArrow) && canWalkForward_) {
        Ixo::hasKeyboardInputWalking = true;
        WalkForward(1.0f);
    } else if (HeldAny(KeyCode::S, KeyCode::DownArrow) && canWalkBackward_) {
        Ixo::hasKeyboardInputWalking = true;
        WalkBackward(1.0f);
    } else if (UpAny(KeyCode::W, KeyCode::UpArrow) || UpAny(KeyCode::S, KeyCode::DownArrow)) {
        Ixo::hasKeyboardInputWalking = false;
        StopWalking();
    }

    if (HeldAny(KeyCode::A, KeyCode::LeftArrow)) {
        Ixo::hasKeyboardInputWalking = true;
        TurnLeft(1.0f);
    } else if (HeldAny(KeyCode::D, KeyCode::RightArrow)) {
        Ixo::hasKeyboardInputWalking = true;
        TurnRight(1.0f);
    } else if (UpAny(KeyCode::A, KeyCode::LeftArrow) || UpAny(KeyCode::D, KeyCode::RightArrow)) {
        Ixo::hasKeyboardInputWalking = false;
        StopWalking();
    }

    if (Input::GetKey(KeyCode::Q) && canWalkLeft_) {
        Ixo::hasKeyboardInputWalking = true;
        WalkLeft(1.0f);
    } else if (Input::GetKey(KeyCode::E) && canWalkRight_) {
        Ixo::hasKeyboardInputWalking = true;
        WalkRight(1.0f);
    } else if (Input::GetKeyUp(KeyCode::Q) || Input::GetKeyUp(KeyCode::E)) {
        Ixo::hasKeyboardInputWalking = false;
        StopWalking();
    }

    if (DownAny(KeyCode::S, KeyCode::DownArrow) && !turn180Checking) StartCoroutine(DoublePressWatcher(0, -180.0f));
    if (DownAny(KeyCode::A, KeyCode::LeftArrow) && !turn90LChecking) StartCoroutine(DoublePressWatcher(1, -90.0f));
    if (DownAny(KeyCode::D, KeyCode::RightArrow) && !turn90RChecking) StartCoroutine(DoublePressWatcher(2, 90.0f));

    // The walk call above was still ignored because isAutomatedWalking was set; clearing it here
    // lets the key act from the next frame, and AutomatedWalking ends when it resumes.
    if (Ixo::hasKeyboardInputWalking) Ixo::isAutomatedWalking = false;
}

engine::Routine HumanoidMovement::DoublePressWatcher(int kind, float degrees) {
    // Bound by reference so the flag can be set now and cleared after the waits; this component
    // has to outlive the coroutine.
    bool& running = kind == 0 ? turn180Checking : kind == 1 ? turn90LChecking : turn90RChecking;
    const KeyCode a = kind == 0 ? KeyCode::S : kind == 1 ? KeyCode::A : KeyCode::D;
    const KeyCode b = kind == 0 ? KeyCode::DownArrow : kind == 1 ? KeyCode::LeftArrow : KeyCode::RightArrow;
    running = true;
    float sum = engine::Time::deltaTime();
    // Leaves the frame of the first press, which would otherwise be counted as the second.
    co_yield nullptr;
    while (sum < kDoublePressTime) {
        if (DownAny(a, b)) {
            Vector3 e = transform()->localEulerAngles();
            transform()->SetLocalEulerAngles({e.x, e.y + degrees, e.z});
        }
        sum += engine::Time::deltaTime();
        co_yield nullptr;
    }
    running = false;
}

void HumanoidMovement::Mouselooking() {
    if (!Input::GetMouseButton(0) || Input::GetMouseButton(1)) return;
    if (Input::GetKey(KeyCode::LeftControl)) return; // the executive key
    IxoHumanoidManger* registry = Registry();
    engine::Transform* camera = registry ? registry->firstPersonCamera() : nullptr;
    if (!camera) return;
    const float y = Input::mousePosition().y;
    // Changes of up to 1 are ignored and the stored height is left alone, so slow movement adds up
    // until it passes the limit.
    if (y > mouseYVertPos + 1.0f) {
        camera->Rotate(Vector3{-0.5f, 0.0f, 0.0f});
        mouseYVertPos = y;
        Vector3 e = camera->localEulerAngles();
        // Looking up lowers the angle past 0 to 359 and on down, so the allowed ranges are 0 to 70
        // and 290 to 360. A step from 290 to 289.5 lands in the gap and is set back to 290.
        if (e.x > 70.0f && e.x < 290.0f) camera->SetLocalEulerAngles({290.0f, e.y, e.z});
    } else if (y < mouseYVertPos - 1.0f) {
        camera->Rotate(Vector3{0.5f, 0.0f, 0.0f});
        mouseYVertPos = y;
        Vector3 e = camera->localEulerAngles();
        if (e.x > 70.0f && e.x < 290.0f) camera->SetLocalEulerAngles({70.0f, e.y, e.z});
    }
}

void HumanoidMovement::MouseTurning(float limit) {
    if (!Input::GetMouseButton(1)) return;
    const float x = Input::mousePosition().x;
    const float w = static_cast<float>(engine::Screen::width());
    if (w <= 0.0f) return;
    const float yaw = transform()->localEulerAngles().y;
    if (x < w / 2.0f) {
        // A limit of 0 means free turning. With 15, turning left is allowed below 25 or above 345
        // and turning right below 15 or above 335; the 10 degrees of overlap let the avatar turn
        // back after overshooting a limit.
        if (limit == 0.0f || yaw < limit + 10.0f || yaw > 360.0f - limit)
            Rotate(-(1.0f - 2.0f * x / w) * mouseTurnMaxSpeed);
    } else {
        if (limit == 0.0f || yaw < limit || yaw > 350.0f - limit) Rotate((x - w / 2.0f) / w * mouseTurnMaxSpeed);
    }
}

void HumanoidMovement::MouseWalking() {
    if (!canWalkForward_) return;
    Ixo::hasKeyboardInputWalking = true;
    // Goes to Move directly, so it acts even while isAutomatedWalking is set; the flag above makes
    // Keyboard end that walk in the next frame.
    Move(kForward * walkSpeed_);
}
