/*
 * Awake records the body and its starting point, and each physics step computes the target afresh
 * from that point and the clock, so errors do not add up. Without a rigidbody nothing moves.
 */
#include "multiplayer/local_avatar/KinematicMovements.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

VQ_DEFINE_TYPE(KinematicMovements)

void KinematicMovements::Register(engine::TypeInfo& type) {
    type.Field("translationX", &KinematicMovements::translationX)
        .Field("translationY", &KinematicMovements::translationY)
        .Field("translationZ", &KinematicMovements::translationZ)
        .Field("range", &KinematicMovements::range)
        .Field("speed", &KinematicMovements::speed);
}

void KinematicMovements::Awake() {
    rb = gameObject()->GetComponent<engine::Rigidbody>();
    startPosition = transform()->position();
}

void KinematicMovements::FixedUpdate() {
    if (!rb) return;
    // With range 1 and speed 2, the offset peaks at 1 m when time is about 0.79 s, and a full
    // swing takes about 3.14 s.
    const float a = std::sin(engine::Time::time() * speed) * range;
    // With several axes set the last one wins.
    engine::Vector3 target = transform()->position();
    // With no axis set, the target remains the current position.
    if (translationX) target = startPosition + engine::Vector3{a, 0.0f, 0.0f};
    if (translationY) target = startPosition + engine::Vector3{0.0f, a, 0.0f};
    if (translationZ) target = startPosition + engine::Vector3{0.0f, 0.0f, a};
    rb->MovePosition(target);
}

void KinematicMovements::RemapReferences(const engine::ObjectRemap& remap) { remap(rb); }
