#pragma once
// The grab socket of a pawn hand: it moves by moving its hand, joints go on
// the hand's object, and while it holds a handle the handle's controller
// events are lent to the hand's side of the pawn's controller input.
#include <memory>
#include <utility>
#include <vector>

#include "avatar/events/ControllerEventHandler.h"
#include "interaction/LentEvents.h"
#include "interaction/Socket.h"

namespace Kardel::Pawn {

class PawnHand;

class ControllerSocket : public Socket {
    VQ_TYPE(ControllerSocket, Socket)

public:
    engine::Ref<PawnHand> controllerTarget;

    engine::Vector3 worldPosition() const override;
    bool Attach(Handle* handle, bool rangeCheck) override;
    void Release(bool releaseSticky) override;

protected:
    using Socket::MoveSocketToHandle;
    void MoveSocketToHandle(engine::Transform* socketTransform, Handle* handle) override;
    void AttachRigidbodyJoint(engine::Rigidbody* objectRigidbody, Handle* handle) override;
    void AttachStaticJoint(engine::Transform* objectTransform) override;
    void ReleaseStaticObject() override;
    void ReleaseStaticJoint() override;

private:
    LentEvents lent_;
};

} // namespace Kardel::Pawn
