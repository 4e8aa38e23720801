#pragma once
// The grab socket of an avatar's hand. It keeps the plain socket's attach and
// release decisions but acts on the hand: joints and mass go to the hand's
// body, moving the socket moves the hand bone (sliding along rails), and a
// held handle's controller events are lent to the avatar's controller input.
#include <memory>
#include <utility>
#include <vector>

#include "avatar/events/ControllerEventHandler.h"
#include "interaction/LentEvents.h"
#include "interaction/Socket.h"

namespace Kardel {

namespace Humanoid {
class HandTarget;
}

class HandSocket : public Socket {
    VQ_TYPE(HandSocket, Socket)

public:
    engine::Ref<Humanoid::HandTarget> handTarget;

    // Where the socket will be once the hand bone has reached its target.
    engine::Vector3 worldPosition() const override;
    virtual engine::Quaternion worldRotation() const;

    bool Attach(Handle* handle, bool rangeCheck) override;
    void Release(bool releaseSticky) override;

protected:
    using Socket::MoveHandleToSocket;
    using Socket::MoveSocketToHandle;
    using Socket::ReleaseSocketParenting;
    void MoveHandleToSocket(engine::Transform* socketTransform, Handle* handle) override;
    void MoveSocketToHandle(engine::Transform* socketTransform, Handle* handle) override;
    bool HoldsAsKinematic(engine::Rigidbody* objectRigidbody) const override;
    void AttachRigidbodyJoint(engine::Rigidbody* objectRigidbody, Handle* handle) override;
    void MassRedistribution(engine::Rigidbody* socketRigidbody, engine::Rigidbody* objectRigidbody) override;
    void AttachStaticJoint(engine::Transform* objectTransform) override;
    void ReleaseRigidbodyJoint() override;
    void ReleaseSocketParenting(engine::Rigidbody* objectRigidbody, engine::Transform* socketTransform) override;
    void MassRestoration(engine::Rigidbody* socketRigidbody, engine::Rigidbody* objectRigidbody) override;
    void ReleaseStaticObject() override;
    void ReleaseStaticJoint() override;

    engine::Rigidbody* SocketRigidbody() const override;

private:
    engine::Rigidbody* HandRigidbody() const;
    engine::Transform* HandBone() const;
    LentEvents lent_;
    // The hand bone's parent before an attach, for a hand parked on a static object.
    engine::Ref<engine::Transform> handBoneParent_;
};

} // namespace Kardel
