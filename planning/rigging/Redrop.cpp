/*
 * Stores the pose at Start and checks the height each frame; below the threshold the rigid body is
 * moved back, and without a body nothing happens.
 */
#include "planning/rigging/Redrop.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

VQ_DEFINE_TYPE(Redrop)

void Redrop::Register(engine::TypeInfo&) {}

void Redrop::Start() {
    mStartPosition = transform()->position();
    mStartRotation = transform()->rotation();
}

void Redrop::Update() {
    if (transform()->position().y >= 0.2f) return;
    auto* body = GetComponent<engine::Rigidbody>();
    if (!body) return;
    mBody = body;
    // Only x and z come from the start position; the height is 2 whatever the start height was.
    const engine::Vector3 back(mStartPosition.x, 2.0f, mStartPosition.z);
    body->SetPosition(back);
    body->SetRotation(mStartRotation);
    // Otherwise the body would keep its falling speed and spin after the move.
    body->SetVelocity(engine::Vector3::zero);
    body->SetAngularVelocity(engine::Vector3::zero);
}
