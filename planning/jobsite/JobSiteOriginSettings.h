#pragma once
// Shows or hides the jobsite's origin markers by the settings record.
#include <memory>
#include <vector>

#include "core/ISettingHolder.h"
#include "engine/core/Behaviour.h"

class JobSiteOriginSettings : public engine::Behaviour, public ISettingHolder {
    VQ_TYPE(JobSiteOriginSettings, engine::Behaviour)

public:
    // "ShowJobsiteOrigin" switches every origin marker, "ShowJobsiteOriginY" the vertical one.
    void ChangeSettings(const std::shared_ptr<Settings>& aAppSettings) override;
    // Whether the first origin marker and the vertical marker are active in the scene.
    void FetchSettings(Settings& aAppSettings) override;

    std::vector<engine::Ref<engine::GameObject>> originPiece; // set in the scene; FetchSettings reads the first
    engine::Ref<engine::GameObject> YOriginPiece;

    static void Register(engine::TypeInfo& type);
};
