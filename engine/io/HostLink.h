#pragma once
// The link with the hosting web page: a small HTTP server inside the
// application. The page calls operations of allowed scene objects by name, each
// with one text; the system calls page functions and evaluates script in the
// page through server-sent events.
//
//   POST /call    {"object":"CommLineIn","method":"AddObject","arg":"{...}"}
//                 queued, dispatched on the main thread in the pre-frame phase
//                 through the TypeRegistry; the reply tells the outcome.
//   GET  /events  text/event-stream: "call" events {"function":..,"args":[..]}
//                 and "eval" events {"script":..}, in the order they were made.
//
// Every request carries the per-run token (header X-Host-Token; on /events
// also the query parameter "token", as EventSource cannot set headers).
// Requests from a browser origin are answered only for configured origins. The
// server binds to 127.0.0.1 unless told otherwise.
//
// A call answers {"ok":true} when the operation ran; 422 {"ok":false,"error":..}
// when the operation refused its argument (CallOutcome), with its logged error.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/io/HostLinkLimits.h"

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace engine {

class HostLinkConnections;

struct HostLinkSettings {
    std::string bindAddress = "127.0.0.1";
    int port = 0;      // 0: a free port chosen by the system
    std::string token; // empty: a fresh random token for this run
    // Written (owner-only) when the token is generated, for the page launcher,
    // and removed when the link stops; empty: "host-link-token-<port>" in the
    // persistent data folder, so instances side by side keep their own.
    std::filesystem::path tokenFile;
    std::vector<std::string> allowedOrigins; // exact, e.g. "http://127.0.0.1:8080"
    int callTimeoutMs = 10000;               // how long a call waits for the frame loop
    size_t maxBodyBytes = 16 * 1024 * 1024;  // of a call, whatever its content type
    int maxEventStreams = 8;                 // pages connected at once
    HostLinkLimits connections;              // read limit and connections per client
};

// The envelope of one call from the page.
struct HostLinkCall {
    std::string object, method, arg;
};

class HostLink {
public:
    HostLink();
    ~HostLink();
    HostLink(const HostLink&) = delete;
    HostLink& operator=(const HostLink&) = delete;

    // Main thread. False (logged) when the server cannot listen.
    bool Start(HostLinkSettings settings = {});
    void Stop();
    bool isRunning() const;
    int port() const { return port_; }
    const std::string& token() const { return settings_.token; }
    std::string url() const;

    // Only objects named here can be called from the page.
    void AllowObject(std::string objectName);

    // System → page, in order.
    void CallPageFunction(std::string_view function, const std::vector<std::string>& args = {});
    void EvaluateScript(std::string_view script);
    int connectedPages() const;
    // Connections the server has accepted and not closed yet.
    int openConnections() const;
    const std::filesystem::path& tokenFile() const { return tokenFile_; }

    // Token files in `folder` left by runs that were killed (no live link holds them).
    static void RemoveStaleTokenFiles(const std::filesystem::path& folder);

    // Runs the queued calls; the pre-frame hook calls it.
    void DispatchPending();

    // A call's body: {"object": text, "method": text, "arg": text (may be absent or null)},
    // no other keys; none with the reason for anything else.
    static std::optional<HostLinkCall> ReadCall(std::string_view body, std::string* error = nullptr);

private:
    struct PendingCall;
    struct Outcome {
        int status;
        std::string message;
    };

    void EnsureHook();
    void Post(std::string event, std::string data);
    Outcome Dispatch(const PendingCall& call);
    bool Authorized(const httplib::Request& req) const;
    void HandleCall(const httplib::Request& req, httplib::Response& res, std::string_view body);
    bool WriteTokenFile(const std::filesystem::path& file);
    void HandleEvents(const httplib::Request& req, httplib::Response& res);

    HostLinkSettings settings_;
    std::unique_ptr<httplib::Server> server_;
    std::atomic<HostLinkConnections*> connectionQueue_{nullptr}; // owned by the server while it listens
    std::filesystem::path tokenFile_;                            // written by this link
    int tokenFd_ = -1;                                           // held locked while the link runs
    std::thread thread_;
    int port_ = 0;
    int hookId_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    std::set<std::string, std::less<>> allowedObjects_;
    std::deque<std::shared_ptr<PendingCall>> calls_;
    // Event texts; index 0 of `events_` is event number `firstEvent_`.
    std::deque<std::string> events_;
    size_t firstEvent_ = 0;
    size_t backlogStart_ = SIZE_MAX; // first event made while no page was connected
    int connections_ = 0;
};

} // namespace engine
