#pragma once
// Holds one handle, and with it the handle's object. Attaching chooses how
// to hold from the bodies on both sides: the object parented to the socket
// (its body parked), the socket parented to the object, a locked joint, or a
// joint pinning the object to the world. Releasing undoes what it finds and
// marks the released object as releasing for one second.
#include <array>
#include <string>
#include <string_view>

#include "avatar/events/EventHandlers.h"
#include "avatar/neighbours/InteractionParts.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Rigidbody;
class SceneLinks;
class Transform;
} // namespace engine

namespace Kardel {

class Handle;
class Socket;

// The avatar's view of a socket, kept as a base so the socket's own fields
// (which share the view's names) hide it only inside the socket.
class SocketView : public ISocket {
public:
    engine::Component* component() override;
    bool Attach(engine::Transform* transform, bool rangeCheck) override;
    bool Attach(IHandle* handle, bool rangeCheck) override;
    void Release(bool releaseSticky) override;
    IHandle* attachedHandle() const override;
    engine::Transform* attachedTransform() const override;

private:
    Socket* self();
    const Socket* self() const;
};

class Socket : public engine::Behaviour, public SocketView {
    VQ_TYPE(Socket, engine::Behaviour)

public:
    static void Register(engine::TypeInfo& type);
    Socket();
    Socket(const Socket& other);

    // Scene settings: "socketTag" and "attachEvent" (the "Hold Event" list).
    bool ReadAttachEvent(std::string_view json, engine::SceneLinks& links);

    static bool debug;
    engine::Ref<engine::Transform> attachedTransform;
    engine::Ref<engine::Transform> releasingTransform;
    engine::Ref<Handle> attachedHandle;
    engine::Ref<engine::Transform> attachedTransformParent;
    std::string socketTag;
    float originalMass = 1.0f;
    bool originalUseGravity = false;
    static const std::array<std::string, 7> attachEventTypeLabels;
    GameObjectEventHandlers attachEvent;

    // The face the avatar's hands see.
    ISocket* asInterface() { return this; }

    bool isOccupied() const { return attachedTransform.get() != nullptr; }
    virtual engine::Vector3 worldPosition() const;

    // Why an attach would be refused; the one set of rules every caller asks
    // before anything moves or is announced. A grab that takes the handle out
    // of its socket first asks with `takenOutFirst`.
    enum class Refusal { None, NoHandle, Held, Tag, Range, OwnObject, CannotPark, StaticOnStatic };
    Refusal CheckAttach(Handle* handle, bool rangeCheck, bool takenOutFirst = false) const;
    // The refusal's log line, where it has one (out of range is silent).
    void LogRefusal(Refusal refusal, Handle* handle) const;

    virtual bool Attach(Handle* handle, bool rangeCheck);
    bool Attach(engine::Transform* transform, bool rangeCheck);
    bool Attach(engine::GameObject* obj, bool rangeCheck);
    void Attach(engine::GameObject* obj) { (void)Attach(obj, false); }
    virtual void Release(bool releaseSticky);
    void ReleaseNonSticky() { Release(false); }

    void Update() override;
    // Lets go of what it holds, as a release does, so no handle is left held
    // by a socket that is gone.
    void OnDestroy() override;

protected:
    virtual void MoveHandleToSocket(engine::Transform* socketTransform, engine::Rigidbody* handleRigidbody,
                                    Handle* handle);
    virtual void MoveHandleToSocket(engine::Transform* socketTransform, Handle* handle);
    virtual void MoveSocketToHandle(engine::Transform* socketTransform, Handle* handle);
    virtual void MoveSocketToHandle(engine::Transform* socketTransform, engine::Rigidbody* socketRigidbody,
                                    Handle* handle);
    virtual bool AttachRigidbody(engine::Rigidbody* objectRigidbody, Handle* handle, bool rangeCheck);
    // Whether a held body goes the kinematic way (parenting) rather than by joint.
    virtual bool HoldsAsKinematic(engine::Rigidbody* objectRigidbody) const { return objectRigidbody->isKinematic(); }
    virtual void AttachRigidbodyJoint(engine::Rigidbody* objectRigidbody, Handle* handle);
    virtual void AttachRigidbodyReverseJoint(engine::Rigidbody* objectRigidbody, Handle* handle);
    virtual bool AttachSocketParenting(engine::Rigidbody* objectRigidbody, Handle* handle,
                                       engine::Rigidbody* socketRigidbody);
    virtual void MassRedistribution(engine::Rigidbody* socketRigidbody, engine::Rigidbody* objectRigidbody);
    virtual bool AttachStaticObject(engine::Transform* objectTransform, Handle* handle);
    virtual bool AttachSocketParenting(engine::Transform* objectTransform, Handle* handle,
                                       engine::Rigidbody* socketRigidbody);
    virtual void AttachStaticJoint(engine::Transform* objectTransform);
    virtual void ReleaseRigidbodyParenting(engine::Rigidbody* objectRigidbody);
    virtual void ReleaseRigidbodyJoint();
    virtual void ReleaseSocketParenting(engine::Rigidbody* objectRigidbody, engine::Transform* socketTransform);
    virtual void MassRestoration(engine::Rigidbody* socketRigidbody, engine::Rigidbody* objectRigidbody);
    virtual void ReleaseStaticObject();
    virtual void ReleaseStaticJoint();
    bool AttachRigidbodyParenting(engine::Rigidbody* objectRigidbody, Handle* handle);
    void AttachTransformParenting(engine::Transform* objectTransform, Handle* handle);
    void ReleaseRigidbodyReverseJoint();
    void ReleaseSocketParenting(engine::Transform* objectTransform);
    void ReleaseTransformParenting();
    engine::Routine ClearReleasingTransform(engine::Ref<engine::Transform> released);

    // Whether the holder is a local avatar (for the network-sync switch).
    virtual bool HolderIsLocal() const;
    // The body that holds: the socket's own (or its parents'), a hand's for hand sockets.
    virtual engine::Rigidbody* SocketRigidbody() const;
    // The body the chosen way of holding would park (none when it parks nothing).
    engine::Rigidbody* BodyToPark(engine::Rigidbody* objectRigidbody) const;
    void SetHeld(Handle* handle);

private:
    bool destroying_ = false;
};

} // namespace Kardel
