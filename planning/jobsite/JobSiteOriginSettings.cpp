/*
 * Carries two visibility flags between the settings record and the scene's markers, one for the
 * list of origin pieces and one for the Y piece. ChangeSettings writes them to the markers and
 * FetchSettings reads them back.
 */
#include "planning/jobsite/JobSiteOriginSettings.h"

#include "core/Settings.h"
#include "engine/core/Debug.h"

VQ_DEFINE_TYPE(JobSiteOriginSettings)

void JobSiteOriginSettings::Register(engine::TypeInfo&) {}

void JobSiteOriginSettings::ChangeSettings(const std::shared_ptr<Settings>& aAppSettings) {
    if (!aAppSettings) return;
    for (const auto& piece : originPiece)
        if (piece) piece->SetActive(aAppSettings->ShowJobsiteOrigin);
    if (YOriginPiece) YOriginPiece->SetActive(aAppSettings->ShowJobsiteOriginY);
}

void JobSiteOriginSettings::FetchSettings(Settings& aAppSettings) {
    // Without a first marker the flag in the record keeps the value it came with.
    if (originPiece.empty() || !originPiece.front()) {
        engine::Debug::LogWarning("JobSiteOriginSettings: no origin marker is set; \"ShowJobsiteOrigin\" not read.");
    } else {
        aAppSettings.ShowJobsiteOrigin = originPiece.front()->activeInHierarchy();
    }
    if (YOriginPiece) aAppSettings.ShowJobsiteOriginY = YOriginPiece->activeInHierarchy();
}
