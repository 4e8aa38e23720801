#pragma once
// A static-file server on loopback for a folder of data files (the sample
// site that stands in for the conference web API). GET serves files below the
// folder only: a path that would leave it (".." parts, absolute parts,
// backslashes, control characters) or a symbolic link out of it is answered
// 404 like a missing file. POSTs to the report paths given are logged and
// answered 200; nothing is written. Every other request is answered 404/405.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace engine {

class StaticFileServer {
public:
    explicit StaticFileServer(std::filesystem::path folder);
    ~StaticFileServer();
    StaticFileServer(const StaticFileServer&) = delete;
    StaticFileServer& operator=(const StaticFileServer&) = delete;

    // Posts whose path starts with one of these ("/api/boothvisit/") are reports.
    void AllowReportPrefix(std::string prefix);
    // Binds 127.0.0.1 on a free port (or `port`); false (logged) when the folder is missing or binding fails.
    bool Start(int port = 0);
    void Stop();

    // Logs the reports answered since the last call (on the main thread).
    void LogReports();

    int port() const { return port_; }
    // "http://127.0.0.1:<port>/"
    std::string baseUrl() const;

    // The file a request path names inside the folder, or empty when it would leave it or is missing.
    static std::filesystem::path Resolve(const std::filesystem::path& folder, const std::string& requestPath);

private:
    std::filesystem::path folder_;
    std::vector<std::string> reportPrefixes_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<std::string> reports_;
};

} // namespace engine
