#pragma once
// What the pawn's hands need of the interaction layer: the grab socket,
// handles, the rigid-body parenting helper and hybrid physics. The
// interaction library implements these on its components and installs the
// factories once at start (Install); until then no socket or physics is
// made, no handle is found and no rigid body is parented.
//
// Contract for the installer:
//  - addControllerSocket adds the hand's grab socket (a socket component
//    that also implements ISocket) to the object and returns it;
//  - addControllerPhysics adds the hand's physics component (also an
//    IHybridPhysics) to the hand's object, its creation step run;
//  - getClosestHandle gives the handle nearest to the point among those on
//    the transform's object and its active children (the first of equally
//    near ones), or none;
//  - parentRigidbody stores the child's rigid-body settings, removes its
//    body and parents it under the parent's object: false when refused;
//  - enableRigidbody restores a stored body (and parent) and returns it.
#include <array>
#include <functional>
#include <string>

#include "avatar/events/ControllerEventHandlers.h"
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
class Transform;
} // namespace engine

namespace Kardel {

namespace Pawn {
class PawnHand;
}
namespace Humanoid {
class Pose;
}

class ISocket;

// A grab point.
class IHandle {
public:
    virtual ~IHandle() = default;
    virtual engine::Component* component() = 0;
    virtual bool sticky() const = 0;
    // One list per controller input, in the controller layout.
    virtual std::array<ControllerEventHandlers, 10>& inputEvents() = 0;
    // The socket it sits in, or none.
    virtual ISocket* socket() const = 0;
    // The hand pose it gives the hand that holds it, or none.
    virtual Humanoid::Pose* pose() const { return nullptr; }
    engine::Vector3 worldPosition();
    engine::Quaternion worldRotation();
};

// The attach mechanism.
class ISocket {
public:
    virtual ~ISocket() = default;
    virtual engine::Component* component() = 0;
    // Attaches the first handle under the transform's nearest rigid body (or under the transform).
    virtual bool Attach(engine::Transform* transform, bool rangeCheck) = 0;
    virtual bool Attach(IHandle* handle, bool rangeCheck) = 0;
    virtual void Release(bool releaseSticky) = 0;
    virtual IHandle* attachedHandle() const = 0;
    virtual engine::Transform* attachedTransform() const = 0;
};

// A rigid body that follows a target.
class IHybridPhysics {
public:
    virtual ~IHybridPhysics() = default;
    virtual void SetNonKinematic() = 0;
    virtual void SetHybridKinematic() = 0;
    virtual void SetCollidersToTrigger() = 0;
    virtual void UnsetCollidersToTrigger() = 0;
};

struct InteractionParts {
    std::function<ISocket*(engine::GameObject* socketObject, Pawn::PawnHand* hand)> addControllerSocket;
    std::function<IHybridPhysics*(Pawn::PawnHand* hand)> addControllerPhysics;
    std::function<IHandle*(engine::Transform* transform, const engine::Vector3& point)> getClosestHandle;
    std::function<bool(engine::Rigidbody* parent, engine::Rigidbody* child)> parentRigidbody;
    std::function<engine::Rigidbody*(engine::Transform* transform)> enableRigidbody;

    static void Install(InteractionParts parts);
    static const InteractionParts& installed();

    static ISocket* AddControllerSocket(engine::GameObject* socketObject, Pawn::PawnHand* hand);
    static IHybridPhysics* AddControllerPhysics(Pawn::PawnHand* hand);
    static IHandle* GetClosestHandle(engine::Transform* transform, const engine::Vector3& point);
    static bool ParentRigidbody(engine::Rigidbody* parent, engine::Rigidbody* child);
    static engine::Rigidbody* EnableRigidbody(engine::Transform* transform);
    // The physics component on the object (one implementing IHybridPhysics), or none.
    static IHybridPhysics* FindHybridPhysics(engine::GameObject* obj);
};

} // namespace Kardel
