#pragma once
// The bundled sample site (assets/sample-site/) served in-process on
// 127.0.0.1 as the conference web API when no address is given: booth
// layouts, one booth type, booth pictures (some parts have none), the booth
// clip (made by apps/tools/MakeSampleClip.cpp, one file every booth links to), pamphlet
// pages, the venue settings ("venue-settings.json") and logged 200 answers to
// the booth-visit and swag-bag reports.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class StaticFileServer;
}

class SampleSite {
public:
    static std::filesystem::path Folder();

    SampleSite();
    ~SampleSite();
    // Serves the folder and makes it the web API; false (logged) when it cannot.
    bool Start(const std::filesystem::path& folder = Folder());
    // The reports answered since the last call go to the log.
    void LogReports();
    std::string baseUrl() const;

private:
    std::unique_ptr<engine::StaticFileServer> mServer;
};
