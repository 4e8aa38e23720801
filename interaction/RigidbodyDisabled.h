#pragma once
// Keeps the settings of a rigid body removed while its object hangs on a
// holder (its colliders then belong to the holder's body), and re-creates the
// body at release.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "interaction/RigidbodyData.h"

namespace Kardel {

class RigidbodyDisabled : public engine::Component, public RigidbodySettings {
    VQ_TYPE(RigidbodyDisabled, engine::Component)

public:
    static void Register(engine::TypeInfo& type);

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
