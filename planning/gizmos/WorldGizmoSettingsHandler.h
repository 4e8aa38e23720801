#pragma once
// Shows the world-axes gizmo exactly while "ShowAxes" is set.
#include "core/ISettingHolder.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class WorldGizmoSettingsHandler : public engine::Behaviour, public ISettingHolder {
    VQ_TYPE(WorldGizmoSettingsHandler, engine::Behaviour)

public:
    void ChangeSettings(const std::shared_ptr<Settings>& aAppSettings) override;
    // Writes nothing back.
    void FetchSettings(Settings&) override {}

    engine::Ref<engine::GameObject> worldGizmo;

    static void Register(engine::TypeInfo& type);
};
