#pragma once
// The sphere: the 1 m sphere primitive sized from "Radius" in feet, with an image over it.
#include <memory>

#include "engine/core/Transform.h"
#include "planning/objects/ShapeObjectLogic.h"
#include "planning/records/ShapeSettingsParameters.h"

class SphereObjectLogic : public ShapeObjectLogic {
    VQ_TYPE(SphereObjectLogic, ShapeObjectLogic)

public:
    enum class ObjectSide { Front = 0, Back = 1, Right = 2, Left = 3 };

    void ApplySettings() override;
    // Hand resizing: the diameter in feet.
    void AdjustScale(float diameter);

    engine::Vector3 Position() const { return transform()->localPosition(); }
    // Components of 0 keep the current ones; the record follows in feet.
    void Position(const engine::Vector3& position);
    bool LockSides() const { return lockSides; }
    // Of the four world points, the one nearest the start camera (the first on equal distances).
    engine::Vector3 GetClosestPoint(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c,
                                    const engine::Vector3& d) const;

    bool ShowDiameter() const { return sphereSettings() && sphereSettings()->ShowDiameter; }
    std::shared_ptr<SphereSettingsParameter> sphereSettings() const;

    ObjectSide diameterSide = ObjectSide::Front;
};
