#pragma once
// A rigid body's settings as a plain record, with parking operations of its
// own: the record is all that is kept of a removed body (nothing is left on
// the object), and the holder's mass may carry the child's while parked.
#include <optional>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace Kardel {

// The eight settings of a body and the parent of its object, kept while the body is parked.
struct RigidbodySettings {
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    engine::RigidbodyInterpolation interpolation = engine::RigidbodyInterpolation::None;
    engine::CollisionDetectionMode collisionDetectionMode = engine::CollisionDetectionMode::Discrete;
    int constraints = engine::kConstraintsNone;
    engine::Ref<engine::Transform> parent;

    void CopySettingsFrom(engine::Rigidbody* body);
    // The settings onto the body, and the body's object back under `parent`.
    void CopySettingsTo(engine::Rigidbody* body) const;
};

struct RigidbodyData : RigidbodySettings {
    RigidbodyData() = default;
    explicit RigidbodyData(engine::Rigidbody* body);

    // The settings onto the body, and the body's object back under `parent`.
    void CopyToRigidbody(engine::Rigidbody* body) const;

    // The child's record; its object goes under the parent and its body is
    // removed. None, with "Rigidbody can't be destroyed" logged and nothing
    // changed, when another component needs the body.
    static std::optional<RigidbodyData> ParentRigidbody(engine::Transform* parent, engine::Rigidbody* child);
    // As above; the parent body carries the child's mass while it is parked.
    static std::optional<RigidbodyData> ParentRigidbody(engine::Rigidbody* parent, engine::Rigidbody* child);
    // A body made from the record (the child's own when it has one), moved to
    // the scene root; none for a static child without a body, nothing moved.
    engine::Rigidbody* UnparentRigidbody(engine::Transform* parent, engine::Transform* child) const;
    // As above without the move to the root; the parent body gives back the child's mass.
    engine::Rigidbody* UnparentRigidbody(engine::Rigidbody* parent, engine::Transform* child) const;
};

} // namespace Kardel
