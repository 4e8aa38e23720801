#pragma once
// What the core, planning and venue code ask of the multiplayer, voice and
// local-avatar library: network rooms, presence, voice, the local avatar's
// registry, walking, seats, gestures, and the application-wide input flags.
// The multiplayer library's managers implement these interfaces; callers find
// them among the scene's components (see NeighbourServices).
#include <cstdint>
#include <string>

#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
} // namespace engine

struct IHumanoidControl;
class CHWorldLookAtButton3D; // the venue's walk-here point

// Application-wide input flags (static, false at start).
struct Ixo_OvrInputUtility {
    // True while an automated walk runs.
    static inline bool isAutomatedWalking = false;
    // Set by the phone sticks while one is in use.
    static inline bool hasKeyboardInputWalking = false;
    // While set the finger-touch buttons neither act nor click.
    static inline bool isHandButtonUIOnCooldown = false;
    // While set the finger-touch buttons that do not override the lock neither act nor enter.
    static inline bool isHandButtonUILocked = false;
    // Toggled by the hands' joystick switches.
    static inline bool isLeftHandJoystickActive = false;
    static inline bool isRightHandJoystickActive = false;
    // Set by the room loader once the avatar stands on its arrival point.
    static inline bool isChangingRoom = false;

    // Back to the start values (world reset).
    static void Reset();
};

struct ILogInOnPC {
    virtual ~ILogInOnPC() = default;
    // Leaves the current network room and joins the one of RoomLoader's current room.
    virtual void ChangeRoom() = 0;
};

// The presence-object manager on the session driver's object: after each
// room join it makes the local presence object when there is none.
struct IRelayPlayerManager {
    virtual ~IRelayPlayerManager() = default;
    virtual void Init() = 0;
};

// An attendee's networked presence object ("IxoPlayer (Local)" / "IxoPlayer (Remote)"),
// with a child "IxoPlayerCenterCollider".
struct IRelayPlayer {
    static constexpr const char* kLocalName = "IxoPlayer (Local)";
    static constexpr const char* kRemoteName = "IxoPlayer (Remote)";
    static constexpr const char* kCenterColliderName = "IxoPlayerCenterCollider";

    virtual ~IRelayPlayer() = default;
    virtual bool isPositionLoaded() const = 0;
    virtual engine::GameObject* presenceObject() = 0;
    // True puts the networked hand collider on the right hand target, false parks it.
    virtual void EnableHandCollider(bool enabled) { (void)enabled; }
};

struct IInterestGroupTrigger {
    virtual ~IInterestGroupTrigger() = default;
    virtual void Init(uint8_t group, bool isBooth) = 0;
};

// The voice chat's microphone recorder.
struct IVoiceRecorder {
    virtual ~IVoiceRecorder() = default;
    virtual bool transmitEnabled() const = 0; // push-to-talk
    virtual void SetTransmitEnabled(bool on) = 0;
    virtual bool voiceDetected() const = 0;
};

struct IVoiceManager {
    virtual ~IVoiceManager() = default;
    virtual IVoiceRecorder* recorder() = 0;
};

// The local avatar's walking component.
struct IHumanoidMovement {
    virtual ~IHumanoidMovement() = default;
    virtual float walkSpeed() const = 0;
    virtual float turnSpeed() const = 0;
    virtual float sidewardSpeed() const = 0;
    virtual bool CanWalkForward() const = 0;
    virtual bool CanWalkBackward() const = 0;
    virtual bool CanWalkLeft() const = 0;
    virtual bool CanWalkRight() const = 0;
    virtual bool isInteractingWithObject() const = 0;
    virtual void SetInteractingWithObject(bool on) = 0;
    virtual engine::GameObject* walkingHUDCardboard() = 0;

    virtual void EnableAllWakingDirections() = 0;
    virtual void DisableAllWakingDirections() = 0;
    // rate in -1..1; speeds in metres per second.
    virtual void WalkForward(float rate) = 0;
    virtual void WalkBackward(float rate) = 0;
    virtual void WalkLeft(float rate) = 0;
    virtual void WalkRight(float rate) = 0;
    virtual void StopWalking() = 0;
    virtual void Turn(float rate) = 0;
    virtual void Walk(float value) = 0;
    virtual void StartAutomatedPathWalking(engine::GameObject* point) = 0;
    // Walks to a walk-here point reached by gaze; refused like StartAutomatedPathWalking.
    virtual void StartAutomatedWalking(CHWorldLookAtButton3D* point) = 0;
};

// The local avatar's behaviours: seats, views, map.
struct IHumanoidBehaviours {
    virtual ~IHumanoidBehaviours() = default;
    virtual bool isInSeat() const = 0;
    virtual void SetInSeat(bool on) = 0;
    virtual bool isInMeetingRoomSeat() const = 0;
    virtual void SetInMeetingRoomSeat(bool on) = 0;
    virtual bool teleportHome() const = 0;
    virtual void SetTeleportHome(bool on) = 0;
    virtual engine::Camera* thirdPersonCamera() = 0;
    virtual void TeleportToSeat(engine::GameObject* seat) = 0;
    virtual void TeleportToPodium(engine::GameObject* podium) = 0;
    virtual void TeleportOutOfSeat() = 0;
    virtual void ToggleFirstAndThirdPersonView(bool on) = 0;
    virtual void ToggleCrosshair() = 0;
    virtual void SetMapActive(bool on) = 0;
};

struct IHumanoidGestures {
    enum class HandState { NONE = 0, HAND_CLOSED = 1, POINTING = 2, HANDGUN = 3, THUMBSUP = 4, HAND_OPEN = 5 };

    virtual ~IHumanoidGestures() = default;
    virtual void DefaultPose() = 0;
    virtual void Wave() = 0;
    virtual void HandShake() = 0;
    virtual void Point() = 0;
    virtual void FistBump() = 0;
    virtual HandState currentHandState() const = 0;
};

// The registry of the local attendee's avatar (IxoHumanoidManger).
struct IIxoHumanoidManger {
    virtual ~IIxoHumanoidManger() = default;
    virtual IHumanoidControl* humanoidControl() = 0;
    virtual IHumanoidMovement* humanoidMovement() = 0;
    virtual IHumanoidBehaviours* humanoidBehaviours() = 0;
    virtual IHumanoidGestures* humanoidGestures() = 0;
    virtual engine::Transform* rightHandTarget() = 0;
    virtual engine::Transform* firstPersonCamera() = 0;
    // The notice line of the first-person view; empty text clears it.
    virtual void SetFpcNotification(const std::string& text) = 0;
    virtual bool bManualRightHandControl() const = 0;
    virtual void SetManualRightHandControl(bool on) = 0;
    virtual IRelayPlayer* relayPlayer() = 0;
    // The object that carries the local avatar's root component.
    virtual engine::GameObject* GetHumanoid() = 0;
    // relayPlayer's object, else the object "IxoPlayer (Local)", else null.
    virtual engine::GameObject* GetLocalPlayer() = 0;

    virtual engine::Transform* headTarget() { return nullptr; }
    virtual engine::Transform* leftHandTarget() { return nullptr; }
    virtual engine::Transform* hipTarget() { return nullptr; }
    // Where the humanoid belongs while it is not seated.
    virtual engine::Transform* humanoidContainer() { return nullptr; }
    // The avatar model the humanoid wears now.
    virtual engine::Transform* avatar() { return nullptr; }
    virtual void SetAvatar(engine::Transform* model) { (void)model; }
    // Called by the local presence object when it is made.
    virtual void SetRelayPlayer(IRelayPlayer* player) { (void)player; }
    // Forwards to the presence object; nothing before there is one.
    virtual void EnableHandCollider(bool enabled) { (void)enabled; }
    // The humanoid back under humanoidContainer, its world pose kept.
    virtual void ResetHumanoidParent() {}
};
