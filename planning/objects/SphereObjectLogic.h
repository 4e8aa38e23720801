#pragma once
// The sphere: the 1 m sphere primitive sized from "Radius" in feet, with an image over it.
#include <memory>

#include "planning/objects/ShapeObjectLogic.h"
#include "planning/records/ShapeSettingsParameters.h"

class SphereObjectLogic : public ShapeObjectLogic {
    VQ_TYPE(SphereObjectLogic, ShapeObjectLogic)

public:
    enum class ObjectSide { Front = 0, Back = 1, Right = 2, Left = 3 };

    void ApplySettings() override;
    // Hand resizing: the diameter in feet.
    void AdjustScale(float diameter);

    bool ShowDiameter() const { return sphereSettings() && sphereSettings()->ShowDiameter; }
    std::shared_ptr<SphereSettingsParameter> sphereSettings() const;

    ObjectSide diameterSide = ObjectSide::Front;
};
