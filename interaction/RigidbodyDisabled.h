#pragma once
// Keeps the settings of a rigid body removed while its object hangs on a
// holder (its colliders then belong to the holder's body), and re-creates the
// body at release.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"

namespace Kardel {

class RigidbodyDisabled : public engine::Component {
    VQ_TYPE(RigidbodyDisabled, engine::Component)

public:
    static void Register(engine::TypeInfo& type);

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    engine::RigidbodyInterpolation interpolation = engine::RigidbodyInterpolation::None;
    engine::CollisionDetectionMode collisionDetectionMode = engine::CollisionDetectionMode::Discrete;
    int constraints = engine::kConstraintsNone;
    engine::Ref<engine::Transform> parent;

    void CopyFromRigidbody(engine::Rigidbody* body);
    void CopyToRigidbody(engine::Rigidbody* body);

    // Parks the body: none, with "Rigidbody can't be destroyed" logged and
    // nothing added, when another component needs it.
    static RigidbodyDisabled* DisableRigidbody(engine::Rigidbody* body);
    // The re-created body (or the one already there); none for a static object.
    static engine::Rigidbody* EnableRigidbody(engine::Transform* transform);
    static bool ParentRigidbody(engine::Transform* parent, engine::Rigidbody* child);
    static bool ParentRigidbody(engine::Rigidbody* parent, engine::Rigidbody* child);
    static engine::Rigidbody* UnparentRigidbody(engine::Transform* parent, engine::Transform* child);
    static engine::Rigidbody* UnparentRigidbody(engine::Rigidbody* parent, engine::Transform* child);
};

} // namespace Kardel
