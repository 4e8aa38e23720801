#pragma once
// The upright cylinder: the cylinder primitive sized from "Radius" and "Size"
// in feet, turned by the three record angles, with an image wrapped round its side.
#include <memory>

#include "planning/objects/ShapeObjectLogic.h"
#include "planning/records/ShapeSettingsParameters.h"

class CylinderObjectLogic : public ShapeObjectLogic {
    VQ_TYPE(CylinderObjectLogic, ShapeObjectLogic)

public:
    enum class ObjectSide { Front = 0, Back = 1, Right = 2, Left = 3 };
    static constexpr const char* kDiameter = "diameter";
    static constexpr const char* kSize = "size";

    void ApplySettings() override;
    // Hand resizing: diameter and height in feet, position in metres.
    void AdjustScale(float diameter, float height, const engine::Vector3& position, bool top);

    std::shared_ptr<CylinderSettingsParameter> cylinderSettings() const;

    ObjectSide diameterSide = ObjectSide::Front, sizeSide = ObjectSide::Front;
};
