#pragma once
// The avatar stage's physics corner: a humanoid with physics, built on the
// stage's "Stage Physics Avatar", walks into the wall ahead of it (its contact
// normal logged once) and stops, then presses its right hand onto the table
// put beside it; last the pillar is pushed through its head and the view fades.
#include "engine/core/Behaviour.h"

namespace Kardel::Dev {

class PhysicsCornerStage : public engine::Behaviour {
    VQ_TYPE(PhysicsCornerStage, engine::Behaviour)

public:
    // The stage object the humanoid is built on.
    engine::Ref<engine::GameObject> avatar;
    // Put beside the stopped humanoid: `tableAt` across and ahead of it (x, z),
    // its top `tableTop` above its feet.
    engine::Ref<engine::GameObject> table;
    engine::Vector3 tableAt{0.4f, 0.0f, -0.25f};
    float tableTop = 1.0f;
    // Put through the humanoid's head at the end.
    engine::Ref<engine::GameObject> pillar;

    static void Register(engine::TypeInfo& type);

    // Builds the humanoid, its physics flag set before it wakes.
    void Awake() override;
    void Begin();

private:
    engine::Routine PhysicsCorner();
};

} // namespace Kardel::Dev
