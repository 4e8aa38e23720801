#pragma once
// The lying cylinder: the cylinder primitive turned 90° about x by the factory;
// the record gives its size and its turn about the vertical axis.
#include <memory>

#include "engine/core/Transform.h"
#include "planning/objects/ShapeObjectLogic.h"
#include "planning/records/ShapeSettingsParameters.h"

class ZCylinderObjectLogic : public ShapeObjectLogic {
    VQ_TYPE(ZCylinderObjectLogic, ShapeObjectLogic)

public:
    enum class ObjectSide { Front = 0, Back = 1, Left = 2, Right = 3 };

    void ApplySettings() override;
    // Measured turned to the lying rotation, not to identity.
    void RecomputeBounds() override;
    void AdjustRotation(const engine::Vector3& angles) override;
    // Hand resizing: diameter and length in feet, position in metres.
    void AdjustScale(float diameter, float height, const engine::Vector3& position, bool leftOrRight);
    // Mirrors a label: its local y scale is negated.
    static void FlipText(engine::Transform* text);

    bool ShowDiameter() const { return zCylSettings() && zCylSettings()->ShowDiameter; }
    bool ShowSize() const { return zCylSettings() && zCylSettings()->ShowSize; }
    std::shared_ptr<ZCylinderSettingsParameter> zCylSettings() const;

    ObjectSide diameterSide = ObjectSide::Front, sizeSide = ObjectSide::Front;
    engine::Quaternion mZCylRotation = engine::Quaternion::Euler(90, 0, 0);
};
