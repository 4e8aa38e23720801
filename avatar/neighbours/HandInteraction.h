#pragma once
// What the hand targets need of the interaction library: let-go checks,
// grabbing, the grab and pinch sockets, the palm object and finger-touch
// input. The library installs its service once at start (Install); until
// then a hand has no sockets, no palm object and no input module, and grab,
// let-go and the let-go check do nothing.
//
// Contract for the installer (every call on the main thread, inside the
// caller's frame or physics step):
//  - CheckLetGo releases a held object when the hand opened or was pulled loose;
//  - Grab writes the hand target's grab state; LetGo clears it and starts
//    HandTarget::TmpDisableCollisions(hand, 0.2);
//  - CreateGrabSocket and CreatePinchSocket return the socket component made
//    (or found) under the hand bone, none without a hand bone;
//  - DeterminePalmPosition finds or makes "Hand Palm" under the hand bone and
//    stores it in the hand target's handPalm;
//  - StartInteraction stores the input module in the hand target's inputModule;
//  - OnTouchStart, OnTouchEnd and GrabCheck take the touches the hand physics
//    reports (the object touched, or none); they do nothing by default;
//  - ReceivedGrab and ReceivedLetGo take what another attendee's avatar was
//    told to do: a grab refused as a local one would be; by default a hand
//    grab is Grab, a pinch nothing, a let-go LetGo.
#include <memory>

namespace engine {
class Component;
class GameObject;
} // namespace engine

namespace Kardel::Humanoid {

class HandTarget;

class IHandInteraction;

class HandInteraction {
public:
    // Sent with every networked grab.
    enum class GrabType { HandGrab = 0, Pinch = 1 };

    // Replaces the installed service; null uninstalls it.
    static void Install(std::shared_ptr<IHandInteraction> service);
    static IHandInteraction* installed();

    static void CheckLetGo(HandTarget* handTarget);
    static void Grab(HandTarget* handTarget, engine::GameObject* obj, bool rangeCheck);
    static void LetGo(HandTarget* handTarget);
    static engine::Component* CreateGrabSocket(HandTarget* handTarget);
    static engine::Component* CreatePinchSocket(HandTarget* handTarget);
    static void DeterminePalmPosition(HandTarget* handTarget);
    static void StartInteraction(HandTarget* handTarget);
    static void OnTouchStart(HandTarget* handTarget, engine::GameObject* obj);
    static void OnTouchEnd(HandTarget* handTarget, engine::GameObject* obj);
    static void GrabCheck(HandTarget* handTarget, engine::GameObject* obj);
    static void ReceivedGrab(HandTarget* handTarget, engine::GameObject* obj, bool rangeCheck, GrabType grabType);
    static void ReceivedLetGo(HandTarget* handTarget);
};

class IHandInteraction {
public:
    // The mass above which a hand is driven non-kinematically.
    static constexpr float kinematicMass = 1.0f;

    virtual ~IHandInteraction() = default;
    virtual void CheckLetGo(HandTarget* handTarget) = 0;
    virtual void Grab(HandTarget* handTarget, engine::GameObject* obj, bool rangeCheck) = 0;
    virtual void LetGo(HandTarget* handTarget) = 0;
    virtual engine::Component* CreateGrabSocket(HandTarget* handTarget) = 0;
    virtual engine::Component* CreatePinchSocket(HandTarget* handTarget) = 0;
    virtual void DeterminePalmPosition(HandTarget* handTarget) = 0;
    virtual void StartInteraction(HandTarget* handTarget) = 0;
    virtual void OnTouchStart(HandTarget* handTarget, engine::GameObject* obj) { (void)handTarget, (void)obj; }
    virtual void OnTouchEnd(HandTarget* handTarget, engine::GameObject* obj) { (void)handTarget, (void)obj; }
    virtual void GrabCheck(HandTarget* handTarget, engine::GameObject* obj) { (void)handTarget, (void)obj; }
    virtual void ReceivedGrab(HandTarget* handTarget, engine::GameObject* obj, bool rangeCheck,
                              HandInteraction::GrabType grabType) {
        if (grabType == HandInteraction::GrabType::HandGrab) Grab(handTarget, obj, rangeCheck);
    }
    virtual void ReceivedLetGo(HandTarget* handTarget) { LetGo(handTarget); }
};

} // namespace Kardel::Humanoid
