#pragma once
// The ground slab: a box turned about a pivot of its own. The record's parent
// holds the pivot holder (an empty, unregistered object placed at the record's
// origin in scene feet) and the pivot holder holds the slab. The pivot holder
// goes with its slab: a removal takes both out, and destroying the slab
// destroys the pivot holder.
#include "engine/core/Transform.h"
#include "planning/objects/BoxObjectLogic.h"
#include "planning/records/GroundSettingsParameter.h"

class GroundObjectLogic : public BoxObjectLogic {
    VQ_TYPE(GroundObjectLogic, BoxObjectLogic)

public:
    void ApplySettings() override;
    // Puts the pivot holder under the object named by "Parent", keeping its scene position.
    void SetToParent() override;
    void OnDestroy() override;
    engine::GameObject* RemovalRoot() override;

    // Moves the record's position into the pivot; −1 applies the record again.
    void ResetOrigin(int duplicateID);
    void AdjustScale(const engine::Vector3& size, const engine::Vector3& position) override;
    void AdjustRotation(const engine::Vector3& angles) override;

    std::shared_ptr<GroundSettingsParameter> GroundSettings() const;
    engine::Transform* PivotHolder() const { return origin.get(); }

    engine::Ref<engine::Transform> origin; // the pivot holder; none until the first apply
};
