#pragma once
// Finishes a group (MergeChilds). Undo puts a plain group back unmerged in its
// unrotated frame; a "GroundObject" group, whose children the merge destroyed,
// cannot be put back (logged).
#include <memory>

#include "core/commands/AbstractCommand.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "planning/records/ObjectCommandParameters.h"

namespace engine {
class GameObject;
}

class CompleteComplexObjectCommand : public AbstractCommand {
public:
    explicit CompleteComplexObjectCommand(std::shared_ptr<AbstractParameter> aParams);

    bool Execute() override;
    void Undo() override;
    std::string_view CommandClass() const override { return "CompleteComplexObjectCommand"; }

private:
    std::shared_ptr<CompleteComplexObjectParameter> mParams;
    engine::Ref<engine::GameObject> mObject;
    bool mMergedHere = false;
    engine::Quaternion mRotationBefore = engine::Quaternion::identity;
};
