#pragma once
// The sky of the main camera, chosen by the settings record's "Sky" and by the
// sky-box command. The material list is indexed by sky number. A sky made
// current outside a settings change (game start, the command, its undo) is
// written into the current settings record, so a stored scene and the 2D/3D
// switch bring back the sky that was shown.
#include <memory>
#include <vector>

#include "core/ISettingHolder.h"
#include "core/IxoSingleton.h"
#include "core/services/PlanningVenueServices.h"
#include "engine/render/Material.h"
#include "planning/records/EnvironmentParameters.h"

namespace engine {
class Camera;
class Skybox;
} // namespace engine

class SkyboxHandler : public IxoSingleton<SkyboxHandler>, public ISettingHolder, public ISkyboxHandler {
    VQ_TYPE(SkyboxHandler, IxoSingleton<SkyboxHandler>)

public:
    enum Skyboxes {
        NONE = 0,
        SUNSET = 2,
        MORNING = 3,
        BLUE = 4,
        CLOUDY = 4,
        HILLS = 5,
        GREEN_HILLS = 6,
        MOUNTAINS1 = 7,
        MOUNTAINS2 = 8,
        GREEN_MOUNTAINS = 9,
        DESERT_MOUNTAIN = 10,
        OVERCAST = 11,
        SKYBOX02 = 12,
    };

    void Start() override;

    // Shows the asked sky when the list has a material for it; otherwise (0, or
    // no material) the default entry: 4 with five or more materials, else 0,
    // stored as BLUE.
    void SetSkyBox(int sky, bool makeCurrent) override;
    void ToggleSkyBox(bool on);
    void LoadSkybox(const std::shared_ptr<SkyboxParameter>& record);
    void ChangeSettings(const std::shared_ptr<Settings>& aAppSettings) override;
    void FetchSettings(Settings& aAppSettings) override;

    // What undo needs to put the sky back.
    struct Shown {
        int current = SKYBOX02;
        std::shared_ptr<engine::Material> material;
    };
    Shown Current() const;
    void Restore(const Shown& shown);

    std::shared_ptr<SkyboxParameter> mParam;
    int currentSkybox = SKYBOX02;
    engine::Camera* cam = nullptr;
    engine::Skybox* cameraSkybox = nullptr;
    std::vector<std::shared_ptr<engine::Material>> skyboxMaterials; // set in the scene
    bool isSkyBoxOn = true;

private:
    void FindCamera();
    void Show(int sky, bool makeCurrent);
    void HoldInSettings() const;
};
