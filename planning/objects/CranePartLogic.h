#pragma once
// One crane level: a frame placed in its parent's frame. A rigging level (16)
// moves under the jobsite root while cranes are hidden, remembering its parent,
// so the loads it carries stay visible.
#include <memory>

#include "core/CraneMarkers.h"
#include "engine/core/Transform.h"
#include "planning/objects/AbstractObjectLogic.h"
#include "planning/records/CraneParameters.h"

class CranePartLogic : public AbstractObjectLogic, public ICranePartLogic {
    VQ_TYPE(CranePartLogic, AbstractObjectLogic)

public:
    void Start() override;
    // Registers again only once the level has a record.
    void OnEnable() override;

    const std::shared_ptr<CraneLevelParameters>& Parameter() const { return mParameter; }
    // Keeps the record and places the level: in its parent's frame, or, while
    // detached, where it would be under the remembered parent.
    void SetParameter(std::shared_ptr<CraneLevelParameters> aParameter);

    int GetLevelNumber() const override { return mParameter ? mParameter->Level : 0; }
    void HandleLoadVisibility(bool showCranes) override;
    engine::Transform* RememberedParent() const { return mRememberedParent.get(); }

private:
    std::shared_ptr<CraneLevelParameters> mParameter;
    engine::Ref<engine::Transform> mRememberedParent;
};
