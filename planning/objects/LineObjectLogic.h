#pragma once
// The line object: a thin bar marking a distance, the box in every step except
// that its cross-section keeps a fixed scale and, directly under the jobsite
// root, it is tagged "Line". No record type maps to it: it exists only where a
// scene carries it on a box-shaped mesh.
#include "planning/objects/BoxObjectLogic.h"
#include "planning/records/GroundSettingsParameter.h"

class LineObjectLogic : public BoxObjectLogic {
    VQ_TYPE(LineObjectLogic, BoxObjectLogic)

public:
    void ObjectDestroyed() override;
    void AdjustRotation(const engine::Vector3& angles) override;

protected:
    engine::Vector3 SizeScale(const BoxSettingsParameter& s) const override;
    void FinishApply(const BoxSettingsParameter& s) override;
};
