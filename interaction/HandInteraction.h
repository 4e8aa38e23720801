#pragma once
// Grabbing, pinching and letting go with an avatar's hands. All state of a
// hold lives in the hand target; this class only decides and acts. A local
// grab or let-go is announced through the avatar's networking first and then
// done; a grab that the rules would refuse is refused before the
// announcement, and one that still fails is announced as let go again.
#include <string>

#include "avatar/neighbours/HandInteraction.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Rigidbody;
class Transform;
} // namespace engine

namespace Kardel {

namespace Humanoid {
class HandTarget;
}
class Handle;
class HandSocket;
class Socket;

// Told about hand grabs and let-gos of the object carrying it (not pinches).
class IHandGrabEvents {
public:
    virtual ~IHandGrabEvents() = default;
    virtual void OnHandGrabbed(Humanoid::HandTarget* handTarget) = 0;
    virtual void OnHandLetGo(Humanoid::HandTarget* handTarget) = 0;
};

// Told when a hand starts and stops touching the object carrying it.
class IHandTouchEvents {
public:
    virtual ~IHandTouchEvents() = default;
    virtual void OnHandTouchStart(Humanoid::HandTarget* handTarget) = 0;
    virtual void OnHandTouchEnd(Humanoid::HandTarget* handTarget) = 0;
};

class HandInteraction {
public:
    using HandTarget = Humanoid::HandTarget;
    using GrabType = Humanoid::HandInteraction::GrabType;

    static constexpr float kinematicMass = 1.0f;
    static constexpr float maxGrabbingMass = 10.0f;
    // Curl thresholds on HandTarget::HandCurl.
    static constexpr float grabCurl = 2.0f;
    static constexpr float keepCurl = 1.5f;
    static constexpr float pulledLooseDistance = 0.15f;
    static constexpr float letGoCollisionPause = 0.2f;

    // Shared by every hand of the world: a nested check of the same kind does nothing.
    struct Checks {
        bool grabChecking = false;
        bool letGoChecking = false;
    };
    static Checks& checks();

    // Installs this class as the hand targets' interaction service.
    static void Install();

    // ---- set-up ----
    static void StartInteraction(HandTarget* hand);
    static HandSocket* CreateGrabSocket(HandTarget* hand);
    static Socket* CreatePinchSocket(HandTarget* hand);
    static void DeterminePalmPosition(HandTarget* hand);
    static void MoveToPalm(HandTarget* hand, engine::Transform* transform);
    static void UpdateInteraction() {}

    // ---- touches ----
    static void OnTouchStart(HandTarget* hand, engine::GameObject* obj);
    static void OnTouchEnd(HandTarget* hand, engine::GameObject* obj);
    static void GrabCheck(HandTarget* hand, engine::GameObject* obj);
    static bool CanBeGrabbed(HandTarget* hand, engine::GameObject* obj);

    // ---- grab ----
    static void NetworkedGrab(HandTarget* hand, engine::GameObject* obj, bool rangeCheck);
    static void NetworkedPinch(HandTarget* hand, engine::GameObject* obj, bool rangeCheck);
    // The local grab; false when refused or failed (the hand then holds nothing).
    static bool Grab(HandTarget* hand, engine::GameObject* obj, bool rangeCheck);
    static void GrabOrLetGo(HandTarget* hand, engine::GameObject* obj, bool rangeCheck);
    static bool LocalPinch(HandTarget* hand, engine::GameObject* obj, bool rangeCheck);
    // Whether a grab or pinch of obj would be refused; logs the reason where there is one.
    static bool GrabRefused(HandTarget* hand, engine::GameObject* obj, bool rangeCheck);
    static bool PinchRefused(HandTarget* hand, engine::GameObject* obj);
    static bool BareGrabRefused(engine::Rigidbody* rigidbody);

    static bool AlreadyGrabbedWithOtherHand(HandTarget* hand, engine::GameObject* obj);
    static bool Grab2(HandTarget* hand, engine::GameObject* obj);
    static bool GrabHandle(HandTarget* hand, engine::Rigidbody* rigidbody, Handle* handle, bool rangeCheck);
    static bool GrabRigidbodyWithoutHandle(HandTarget* hand, engine::Rigidbody* rigidbody);
    // A body by its first handle for this hand (else bare); no grab path calls it.
    static bool GrabRigidbody(HandTarget* hand, engine::Rigidbody* rigidbody, bool rangeCheck);
    // The handle into the grab socket; false, holding nothing, when the socket refuses.
    static bool GrabRigidbodyHandle(HandTarget* hand, engine::Rigidbody* rigidbody, Handle* handle, bool rangeCheck);
    static void GrabRigidbodyJoint(HandTarget* hand, engine::Rigidbody* rigidbody);
    static bool GrabRigidbodyParenting(HandTarget* hand, engine::Rigidbody* rigidbody);
    static bool PinchWithSocket(HandTarget* hand, engine::GameObject* obj);

    // ---- let go ----
    static void CheckLetGo(HandTarget* hand);
    static bool PulledLoose(HandTarget* hand);
    static void NetworkedLetGo(HandTarget* hand);
    static void NetworkedLetGoPinch(HandTarget* hand);
    static void LetGo(HandTarget* hand);
    static void LetGoPinch(HandTarget* hand);
    static void LetGoWithoutHandle(HandTarget* hand);
    static void LetGoRigidbody(HandTarget* hand, engine::Rigidbody* rigidbody);
    static void LetGoRigidbodyJoint(HandTarget* hand);
    static void LetGoHandle(HandTarget* hand, Handle* handle);

    // ---- placing a hand on a handle (for scene bindings) ----
    static void GetGrabPosition(HandTarget* hand, const engine::Vector3& targetPosition,
                                const engine::Quaternion& targetRotation, engine::Vector3& handPosition,
                                engine::Quaternion& handRotation);
    static void GetGrabPosition(HandTarget* hand, Handle* handle, engine::Vector3& handPosition,
                                engine::Quaternion& handRotation);
    static void MoveHandBoneToHandle(HandTarget* hand, Handle* handle);
    static void MoveHandTargetToHandle(HandTarget* hand, Handle* handle);
    static void MoveAndGrabHandle(HandTarget* hand, Handle* handle);
    static void GrabHandle(HandTarget* hand, Handle* handle);

private:
    static void SetPhysicsMode(HandTarget* hand);
    static void ClearGrab(HandTarget* hand);
};

} // namespace Kardel
