#include "apps/session/SampleSite.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "core/web/WebCallsUtil.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/io/StaticFileServer.h"
#include "engine/media/VideoPlayer.h"
#include "venue/VenueSettings.h"

std::filesystem::path SampleSite::Folder() { return engine::Resources::root() / "sample-site"; }

SampleSite::SampleSite() = default;
SampleSite::~SampleSite() = default;

bool SampleSite::Start(const std::filesystem::path& folder) {
    mServer = std::make_unique<engine::StaticFileServer>(folder);
    mServer->AllowReportPrefix("/api/boothvisit/");
    mServer->AllowReportPrefix("/api/swagbag/");
    if (!mServer->Start()) {
        mServer.reset();
        return false;
    }
    WebCallsUtil::SetWebApiBase(mServer->baseUrl());
    VenueSettings::LoadFile(folder / "venue-settings.json");
    const int clips = RegisterClips(folder, mServer->baseUrl());
    engine::Debug::Log("Sample site " + folder.string() + " serves the web API on " + mServer->baseUrl() + " (" +
                       std::to_string(clips) + " clips)");
    return true;
}

void SampleSite::LogReports() {
    if (mServer) mServer->LogReports();
}

std::string SampleSite::baseUrl() const { return mServer ? mServer->baseUrl() : std::string(); }

int SampleSite::RegisterClips(const std::filesystem::path& folder, const std::string& base) {
    std::ifstream in(folder / "videos.json", std::ios::binary);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!in || j.is_discarded() || !j.is_object()) {
        engine::Debug::LogWarning("Sample site: no clip list (videos.json)");
        return 0;
    }
    engine::VideoCatalog* catalog = engine::VideoPlayer::catalog();
    if (!catalog) return 0;
    int count = 0;
    for (const auto& [path, seconds] : j.items()) {
        if (!seconds.is_number() || seconds.get<double>() <= 0) continue;
        engine::VideoInfo info;
        info.length = seconds.get<double>();
        catalog->Register(base + path, info);
        ++count;
    }
    return count;
}
