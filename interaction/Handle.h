#pragma once
// The place where an object is held. A socket brings the handle onto itself
// (or itself onto the handle); hands pick the closest handle that fits their
// side. It also carries what holding means: the hand pose, stickiness, the
// attach range, the events the holding hand's controller drives, and the
// grab event pushed every frame with the holding socket's object.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "avatar/events/ControllerEventHandlers.h"
#include "avatar/events/EventHandlers.h"
#include "avatar/neighbours/InteractionParts.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace Kardel {

namespace Humanoid {
class HandTarget;
class Pose;
} // namespace Humanoid
namespace Pawn {
class PawnHand;
}

class Handle;
class Socket;

// The avatar's view of a handle, kept as a base so the handle's own fields
// (which share the view's names) hide it only inside the handle.
class HandleView : public IHandle {
public:
    engine::Component* component() override;
    bool sticky() const override;
    std::array<ControllerEventHandlers, 10>& inputEvents() override;
    ISocket* socket() const override;
    Humanoid::Pose* pose() const override;

private:
    Handle* self();
    const Handle* self() const;
};

class Handle : public engine::Behaviour, public HandleView {
    VQ_TYPE(Handle, engine::Behaviour)

public:
    enum class GrabType { DefaultGrab = 0, BarGrab = 1, BallGrab = 2, RailGrab = 3, AnyGrab = 4, NoGrab = 5 };
    enum class Hand { Both = 0, Left = 1, Right = 2 };

    static void Register(engine::TypeInfo& type);
    Handle();
    Handle(const Handle& other);

    // Scene settings: "inputEvents" (up to ten lists by id) and "grabbedEvent".
    bool ReadInputEvents(std::string_view json, engine::SceneLinks& links);
    bool ReadGrabbedEvent(std::string_view json, engine::SceneLinks& links);

    GrabType grabType = GrabType::DefaultGrab;
    bool sticky = false;
    // Largest socket distance of a range-checked attach; 0 or less: any.
    float range = 0.2f;
    std::array<ControllerEventHandlers, 10> inputEvents;
    // The socket holding it, set and cleared by that socket (the hold's one
    // owner); reads none once the socket is gone.
    engine::Ref<Socket> socket;
    Hand hand = Hand::Both;
    std::shared_ptr<Humanoid::Pose> pose;
    engine::Ref<Humanoid::HandTarget> handTarget;
    bool isHeld = false;
    GameObjectEventHandlers grabbedEvent;

    // The face the avatar's hands and sockets see.
    IHandle* asInterface() { return this; }
    static Handle* From(IHandle* handle);

    engine::Vector3 worldPosition() const;
    engine::Quaternion worldRotation() const;
    engine::Vector3 TranslationTo(const engine::Vector3& position) const;
    engine::Quaternion RotationTo(const engine::Quaternion& orientation) const;

    static Handle* GetClosestHandle(engine::Transform* transform, const engine::Vector3& position);
    static Handle* GetClosestHandle(engine::Transform* transform, const engine::Vector3& position, Hand hand);
    static Handle* GetClosestHandle(const std::vector<Handle*>& handles, const engine::Vector3& position, Hand hand);
    static bool CheckHand(const Handle* handle, Hand hand);

    void ReleaseFromSocket();
    bool rigidbodyIsKinematic() const;
    void SetRigidbodyIsKinematic(bool value);

    // A bar handle where the hand (its palm) holds the object now.
    static Handle* Create(engine::GameObject* obj, Humanoid::HandTarget* handTarget);
    static Handle* Create(engine::GameObject* obj, Pawn::PawnHand* hand);
    // Both forms: a child "Handle" at the hand's pose, in the object's space.
    static Handle* Create(engine::GameObject* obj, const engine::Vector3& handPosition,
                          const engine::Quaternion& handRotation);

    void Update() override { UpdateGrabbed(); }
    virtual void UpdateGrabbed();
};

class NoGrab : public Handle {
    VQ_TYPE(NoGrab, Handle)
};
class BallHandle : public Handle {
    VQ_TYPE(BallHandle, Handle)
};
class BarHandle : public Handle {
    VQ_TYPE(BarHandle, Handle)
};

} // namespace Kardel
