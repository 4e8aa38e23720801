/*
 * Serves GET requests from one folder over loopback HTTP and collects POSTs to known report paths
 * for later logging. Start binds the port and then listens on a thread of its own, so the handlers
 * run off the main thread; each GET passes through Resolve, which turns the request path into a
 * file or an empty path. Report paths cross to the main thread in a list under a mutex, which
 * LogReports empties. Prefixes must be added before Start, because the handlers read them without
 * the lock.
 */
#include "engine/io/StaticFileServer.h"

#include <chrono>
#include <fstream>
#include <httplib.h>
#include <sstream>

#include "engine/core/Debug.h"

namespace engine {

namespace {

bool SafePart(const std::string& part) {
    if (part.empty() || part == "." || part == "..") return false;
    for (unsigned char c : part)
        if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') return false;
    return true;
}

// The match is case-sensitive: "a.PNG" is sent as application/octet-stream.
std::string ContentType(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".json") return "application/json";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".mp4") return "video/mp4";
    if (ext == ".html") return "text/html";
    return "application/octet-stream";
}

} // namespace

StaticFileServer::StaticFileServer(std::filesystem::path folder) : folder_(std::move(folder)) {}

// Stopping here is required: destroying a std::thread that is still joinable ends the program.
StaticFileServer::~StaticFileServer() { Stop(); }

void StaticFileServer::AllowReportPrefix(std::string prefix) { reportPrefixes_.push_back(std::move(prefix)); }

std::filesystem::path StaticFileServer::Resolve(const std::filesystem::path& folder, const std::string& requestPath) {
    std::filesystem::path file = folder;
    std::stringstream parts(requestPath);
    std::string part;
    bool any = false;
    while (std::getline(parts, part, '/')) {
        if (part.empty()) continue; // leading or doubled slashes
        if (!SafePart(part)) return {};
        file /= part;
        any = true;
    }
    // A path without parts, such as "/" or "", names no file; there is no index page.
    if (!any) return {};
    std::error_code ec;
    // Symbolic links may not lead out of the folder.
    auto real = std::filesystem::weakly_canonical(file, ec);
    auto root = std::filesystem::weakly_canonical(folder, ec);
    if (ec) return {};
    // With root /srv/site, a link resolving to /srv/other/x gives "../other/x", whose first part
    // shows that it lies outside.
    auto rel = real.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") return {};
    if (!std::filesystem::is_regular_file(real, ec)) return {};
    return real;
}

bool StaticFileServer::Start(int port) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder_, ec)) {
        Debug::LogError("Static files: no folder " + folder_.string());
        return false;
    }
    server_ = std::make_unique<httplib::Server>();
    server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        std::filesystem::path file = Resolve(folder_, req.path);
        std::ifstream in(file, std::ios::binary);
        if (file.empty() || !in) {
            res.status = 404;
            res.set_content("404 Not Found", "text/plain");
            return;
        }
        std::ostringstream bytes;
        bytes << in.rdbuf();
        res.set_content(bytes.str(), ContentType(file));
    });
    server_->Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
        for (const std::string& prefix : reportPrefixes_)
            if (req.path.rfind(prefix, 0) == 0) {
                {
                    // The log is the main thread's: the path waits for LogReports.
                    std::lock_guard<std::mutex> lock(mutex_);
                    reports_.push_back(req.path);
                }
                res.set_content("{}", "application/json");
                return;
            }
        res.status = 405;
    });
    // bind_to_port only reports success, so its result is mapped to the port or -1, the same form
    // bind_to_any_port returns.
    port_ = port > 0 ? (server_->bind_to_port("127.0.0.1", port) ? port : -1) : server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        Debug::LogError("Static files: cannot bind 127.0.0.1");
        server_.reset();
        port_ = 0;
        return false;
    }
    // Stopping joins every worker: none may sit in the keep-alive wait after
    // its answer, so one request per connection; a connection that never
    // sends its request holds the stop for at most a second.
    server_->set_keep_alive_max_count(1);
    server_->set_keep_alive_timeout(1);
    // Binding came first, so port_ is already known here and a failed bind is reported by Start
    // itself; this call blocks its thread until Stop.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Waits up to a second (500 times 2 ms) so that a caller can connect as soon as Start returns
    // true.
    for (int i = 0; i < 500 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return server_->is_running();
}

void StaticFileServer::Stop() {
    // The thread uses server_, so it must be joined before the server is destroyed. A second Stop
    // finds nothing to join.
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
    server_.reset();
}

void StaticFileServer::LogReports() {
    std::vector<std::string> reports;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapping keeps the lock short: a handler never waits for the logging below.
        reports.swap(reports_);
    }
    for (const std::string& path : reports) Debug::Log("Sample site: report " + path + " answered 200");
}

std::string StaticFileServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

} // namespace engine
