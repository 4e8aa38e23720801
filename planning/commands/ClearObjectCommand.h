#pragma once
// Empties a group: its children go, last first and keeping their world pose,
// under a new inactive holder "Cleared<n>" below "MasterCleared"; the group's
// scale and rotation are reset and it counts as unfinished again. Undo moves
// the children back in their order and restores the group's scale, rotation
// and merged flag.
#include <memory>
#include <vector>

#include "core/commands/AbstractCommand.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "planning/records/BaseObjectSettingsParameter.h"

namespace engine {
class GameObject;
}

class ClearObjectCommand : public AbstractCommand {
public:
    explicit ClearObjectCommand(std::shared_ptr<AbstractParameter> aParams);

    bool Execute() override;
    void Undo() override;
    std::string_view CommandClass() const override { return "ClearObjectCommand"; }

    // Made once per world (active).
    static engine::GameObject* MasterCleared();
    // Executions so far in this world; the next holder's number.
    static int ClearedCount();

    engine::GameObject* Holder() const { return mHolder.get(); }

private:
    std::shared_ptr<BaseObjectSettingsParameter> mParams;
    engine::Ref<engine::GameObject> mObject;
    engine::Ref<engine::GameObject> mHolder;
    // For undo: the children in their order, and the group's state before.
    std::vector<engine::Ref<engine::GameObject>> mChildren;
    bool mWasGroup = false;
    engine::Vector3 mScale = engine::Vector3::one;
    engine::Quaternion mRotation = engine::Quaternion::identity;
    bool mWasMerged = false;
};
