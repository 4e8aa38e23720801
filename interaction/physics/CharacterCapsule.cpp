/*
 * Finds the controller once at start and copies its size and centre to the local transform each
 * frame, so a resized controller is followed.
 */
#include "interaction/physics/CharacterCapsule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"

namespace Kardel::Humanoid {

VQ_DEFINE_TYPE(CharacterCapsule)

void CharacterCapsule::Start() {
    characterController = gameObject()->GetComponentInParent<engine::CharacterController>();
}

void CharacterCapsule::Update() {
    engine::CharacterController* cc = characterController.get();
    if (!cc) return;
    const float r = cc->radius();
    // Radius 0.3 and height 1.8 give scale (0.6, 0.9, 0.6).
    transform()->SetLocalScale({2 * r, cc->height() / 2, 2 * r});
    transform()->SetLocalPosition(cc->center());
}

} // namespace Kardel::Humanoid
