#pragma once
// The sun-position, sky-box and camera-target commands. Undo puts the light or
// the sky back as it was; redo applies again.
#include <memory>
#include <optional>

#include "core/commands/AbstractCommand.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "planning/commands/ObjectWait.h"
#include "planning/environment/SkyboxHandler.h"
#include "planning/records/EnvironmentParameters.h"
#include "planning/records/ObjectCommandParameters.h"

namespace engine {
class Light;
}

class SetSunPositionCommand : public AbstractCommand {
public:
    static constexpr const char* kLightObject = "Sun_LightObject";

    explicit SetSunPositionCommand(std::shared_ptr<AbstractParameter> aParams);
    bool Execute() override;
    void Undo() override;
    std::string_view CommandClass() const override { return "SetSunPositionCommand"; }

private:
    std::shared_ptr<SunPositionParameter> mParams;
    engine::Ref<engine::Light> mLight; // null when built before the scene had the sun
    struct Placement {
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    std::optional<Placement> mBefore;
};

class AddSkyboxCommand : public AbstractCommand {
public:
    explicit AddSkyboxCommand(std::shared_ptr<AbstractParameter> aParams);
    bool Execute() override;
    void Undo() override;
    std::string_view CommandClass() const override { return "AddSkyboxCommand"; }

private:
    std::shared_ptr<SkyboxParameter> mParams;
    std::optional<SkyboxHandler::Shown> mBefore;
};

// Only waits for the object with the record's ID; dropped with a warning after
// the object commands' limit. Undo cancels the wait.
class SetCameraSelectionCommand : public AbstractCommand {
public:
    explicit SetCameraSelectionCommand(std::shared_ptr<AbstractParameter> aParams);
    bool Execute() override;
    void Undo() override { mWait.Cancel(); }
    void Release() override {
        mWait.Cancel();
        AbstractCommand::Release();
    }
    std::string_view CommandClass() const override { return "SetCameraSelectionCommand"; }

    bool IsWaiting() const { return mWait.IsWaiting(); }
    engine::GameObject* NewSelection() const { return mNewSelection.get(); }

private:
    std::shared_ptr<SelectObjectParameter> mSettings;
    engine::Ref<engine::GameObject> mNewSelection;
    ObjectWait mWait;
};
