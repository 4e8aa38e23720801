/*
 * Serves a folder through an in-process file server and points the shared web API base at it.
 * Start must succeed before the other calls have any effect: without a server LogReports does
 * nothing and baseUrl is empty.
 */
#include "apps/session/SampleSite.h"

#include "core/web/WebCallsUtil.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/io/StaticFileServer.h"
#include "venue/VenueSettings.h"

std::filesystem::path SampleSite::Folder() { return engine::Resources::root() / "sample-site"; }

SampleSite::SampleSite() = default;
SampleSite::~SampleSite() = default;

bool SampleSite::Start(const std::filesystem::path& folder) {
    mServer = std::make_unique<engine::StaticFileServer>(folder);
    mServer->AllowReportPrefix("/api/boothvisit/");
    mServer->AllowReportPrefix("/api/swagbag/");
    if (!mServer->Start()) {
        // Dropping the server keeps one rule for the other methods: a non-null mServer has
        // started.
        mServer.reset();
        return false;
    }
    WebCallsUtil::SetWebApiBase(mServer->baseUrl());
    VenueSettings::LoadFile(folder / "venue-settings.json");
    engine::Debug::Log("Sample site " + folder.string() + " serves the web API on " + mServer->baseUrl());
    return true;
}

void SampleSite::LogReports() {
    if (mServer) mServer->LogReports();
}

std::string SampleSite::baseUrl() const { return mServer ? mServer->baseUrl() : std::string(); }
