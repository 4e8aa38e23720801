/*
 * Switches the gizmo object on or off from the settings record; a null record or an unset object
 * changes nothing.
 */
#include "planning/gizmos/WorldGizmoSettingsHandler.h"

#include "core/Settings.h"

VQ_DEFINE_TYPE(WorldGizmoSettingsHandler)

void WorldGizmoSettingsHandler::Register(engine::TypeInfo& type) {
    type.Field("worldGizmo", &WorldGizmoSettingsHandler::worldGizmo);
}

void WorldGizmoSettingsHandler::ChangeSettings(const std::shared_ptr<Settings>& aAppSettings) {
    if (aAppSettings && worldGizmo) worldGizmo->SetActive(aAppSettings->ShowAxes);
}
