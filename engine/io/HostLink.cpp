/*
 * Runs an HTTP server on its own threads and carries messages between a web page and the frame
 * loop. A POST to /call is parsed, queued in calls_ and waited on by its server thread until
 * DispatchPending, run by a pre-frame hook, has invoked the method and stored the outcome. In the
 * other direction Post appends to a bounded event log, which each /events stream reads with its
 * own cursor. mutex_ guards the queue, the log, the allow lists and the stop flag, and changed_
 * wakes the waiters. Stop must wake them before it joins the server thread.
 */
#include "engine/io/HostLink.h"

#include <chrono>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <httplib.h>
#include <random>
#include <sys/file.h>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/CallOutcome.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/io/DataFolders.h"
#include "engine/io/HostLinkConnections.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/Record.h"

namespace engine {
namespace {

// Links alive on the main thread; a new world drops their frame hooks.
std::set<HostLink*>& LiveLinks() {
    static std::set<HostLink*> links;
    return links;
}

std::string RandomToken() {
    std::random_device device; // the OS's random source
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    // Eight 32-bit values of eight hex digits each give 64 characters.
    for (int i = 0; i < 8; ++i) {
        uint32_t v = device();
        for (int k = 0; k < 8; ++k) token += kHex[(v >> (k * 4)) & 15];
    }
    return token;
}

bool SameText(std::string_view given, std::string_view expected) {
    // An empty expected text matches nothing, not even an empty one. Equal sizes are also what
    // lets the loop index both texts by one counter.
    if (expected.empty() || given.size() != expected.size()) return false;
    // Time independent of where the texts differ.
    unsigned char diff = 0;
    for (size_t i = 0; i < expected.size(); ++i) diff |= static_cast<unsigned char>(given[i] ^ expected[i]);
    return diff == 0;
}

void Reply(httplib::Response& res, int status, std::string_view message) {
    res.status = status;
    // Below 300 the body is {"ok":true} and the message is ignored; from 300 on it carries the
    // message as "error".
    std::string body = status < 300 ? "{\"ok\":true" : "{\"ok\":false,\"error\":";
    if (status >= 300) detail::WriteJsonString(message, body);
    body += '}';
    res.set_content(body, "application/json");
}

constexpr std::string_view kTokenFilePrefix = "host-link-token-";

} // namespace

// Shared by the server thread that waits and the frame loop that runs the call; shared ownership
// keeps it alive when the waiter gives up first. The texts are set before queueing and only read
// afterwards, while the flags and the outcome are used under mutex_.
struct HostLink::PendingCall {
    std::string object, method, arg;
    bool taken = false; // the frame loop is running it: the page waits for its outcome
    bool done = false, cancelled = false;
    Outcome outcome{500, ""};
};

HostLink::HostLink() {
    // A static initialiser runs once per process, so one reset hook serves all links however many
    // are made.
    static bool resetHook = [] {
        World::AddResetHook([] {
            // A zero id lets EnsureHook register again in the new world and keeps Stop from
            // removing a hook that is already gone.
            for (HostLink* link : LiveLinks()) link->hookId_ = 0;
        });
        return true;
    }();
    (void)resetHook;
    LiveLinks().insert(this);
}

HostLink::~HostLink() {
    // The server's handlers capture this, so the threads must have ended before the members are
    // destroyed.
    Stop();
    LiveLinks().erase(this);
}

bool HostLink::Start(HostLinkSettings settings) {
    // A link that is already running keeps its present settings; the new ones are ignored.
    if (isRunning()) return true;
    settings_ = std::move(settings);
    bool generated = settings_.token.empty();
    if (generated) settings_.token = RandomToken();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Stop leaves the flag set, and a restarted link would answer its calls with 503 without
        // this.
        stopping_ = false;
    }
    server_ = std::make_unique<httplib::Server>();
    server_->set_payload_max_length(settings_.maxBodyBytes);
    // One request per connection: the read limit then covers a connection's whole request.
    server_->set_keep_alive_max_count(1);
    server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // A request without an Origin header, as command-line tools send, skips this test but
        // still needs the token.
        if (req.has_header("Origin")) {
            std::string origin = req.get_header_value("Origin");
            bool allowed = false;
            for (const auto& o : settings_.allowedOrigins) allowed = allowed || o == origin;
            if (!allowed) {
                Reply(res, 403, "origin not allowed");
                return httplib::Server::HandlerResponse::Handled;
            }
            res.set_header("Access-Control-Allow-Origin", origin);
            res.set_header("Vary", "Origin");
            // Answered before the token check because a browser sends its preflight request
            // without the custom header it is asking about.
            if (req.method == "OPTIONS") {
                res.set_header("Access-Control-Allow-Methods", "GET, POST");
                res.set_header("Access-Control-Allow-Headers", "Content-Type, X-Host-Token");
                res.set_header("Access-Control-Max-Age", "600");
                res.status = 204;
                return httplib::Server::HandlerResponse::Handled;
            }
        }
        if (!Authorized(req)) {
            Reply(res, 401, "missing or wrong token");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (HostLinkConnections* queue = connectionQueue_) queue->TokenShown(req.remote_addr, req.remote_port);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // The body is read here, not by the server, so every content type (curl -d
    // sends a form type) gets the same size limit.
    server_->Post(
        "/call", [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
            std::string body;
            bool fits = reader([&](const char* data, size_t size) {
                // Returning false ends the reading. The limit itself is allowed: with a limit of
                // 100 and 60 bytes read, a piece of 40 fits and one of 41 does not.
                if (body.size() + size > settings_.maxBodyBytes) return false;
                body.append(data, size);
                return true;
            });
            if (HostLinkConnections* queue = connectionQueue_) queue->RequestRead(req.remote_addr, req.remote_port);
            if (!fits) {
                Debug::LogWarning("Host link: refused a call of more than " + std::to_string(settings_.maxBodyBytes) +
                                  " bytes (or one that was cut off).");
                return Reply(res, 413, "the call is too large or incomplete");
            }
            HandleCall(req, res, body);
        });
    server_->Get("/events", [this](const httplib::Request& req, httplib::Response& res) { HandleEvents(req, res); });

    // A positive port is bound as given; zero or less asks the system for a free one. Both ways
    // yield -1 on failure, so one test covers them.
    port_ = settings_.port > 0 ? (server_->bind_to_port(settings_.bindAddress, settings_.port) ? settings_.port : -1)
                               : server_->bind_to_any_port(settings_.bindAddress);
    if (port_ <= 0) {
        Debug::LogError("Host link could not listen on " + settings_.bindAddress + ":" +
                        std::to_string(settings_.port));
        server_.reset();
        port_ = 0;
        return false;
    }
    const int boundPort = port_;
    const HostLinkLimits limits = settings_.connections;
    // Set after binding because the queue needs the real port. The server calls this when it
    // starts to listen and owns the result, so connectionQueue_ is a borrowed pointer that Stop
    // clears.
    server_->new_task_queue = [this, boundPort, limits] {
        auto* queue = new HostLinkConnections(boundPort, limits);
        connectionQueue_ = queue;
        return queue;
    };
    // The socket is bound already, so a port in use has been reported to the caller and is not
    // lost in this thread.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Waits up to about a second, in steps of 1 ms, so that isRunning() is normally true when
    // Start returns.
    for (int i = 0; i < 1000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EnsureHook();
    if (generated) {
        // The token is a secret: it goes to an owner-only file, not into the log.
        std::filesystem::path file = settings_.tokenFile;
        // Old files are cleared only for the default place. For port 8080 the name is
        // "host-link-token-8080", so links on different ports do not share one.
        if (file.empty()) {
            RemoveStaleTokenFiles(DataFolders::persistentDataPath());
            file = DataFolders::persistentDataPath() / (std::string(kTokenFilePrefix) + std::to_string(port_));
        }
        if (WriteTokenFile(file)) Debug::Log("Host link on " + url() + "; its token is in " + file.string());
    } else {
        Debug::Log("Host link on " + url());
    }
    return true;
}

void HostLink::Stop() {
    // Makes a repeated call harmless, as when the destructor follows an explicit Stop.
    if (!server_) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock and before the wake-up, so that waiting calls and event streams see
        // it and return; otherwise the join below would last until their waits ran out.
        stopping_ = true;
        for (auto& call : calls_) call->cancelled = true;
        calls_.clear();
    }
    changed_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
    // The queue belonged to the server just destroyed.
    connectionQueue_ = nullptr;
    if (!tokenFile_.empty()) {
        std::error_code ignored;
        // Removed while its lock is still held, so another run does not take it for an abandoned
        // file.
        std::filesystem::remove(tokenFile_, ignored);
        tokenFile_.clear();
    }
    if (tokenFd_ >= 0) ::close(tokenFd_);
    tokenFd_ = -1;
    if (hookId_) Application::RemoveHook(hookId_);
    hookId_ = 0;
    port_ = 0;
}

bool HostLink::isRunning() const { return server_ && server_->is_running(); }

std::string HostLink::url() const { return "http://" + settings_.bindAddress + ":" + std::to_string(port_) + "/"; }

// Opens every method of the object that Dispatch can call, whereas AllowMethod opens a single pair
// of object and method.
void HostLink::AllowObject(std::string objectName) {
    std::lock_guard<std::mutex> lock(mutex_);
    allowedObjects_.insert(std::move(objectName));
}

void HostLink::AllowMethod(std::string objectName, std::string methodName) {
    std::lock_guard<std::mutex> lock(mutex_);
    allowedMethods_.emplace(std::move(objectName), std::move(methodName));
}

void HostLink::EnsureHook() {
    // Calling this repeatedly adds one hook at most. After a world reset has cleared the id, the
    // next Post brings the hook back.
    if (hookId_ || !server_) return;
    hookId_ = Application::AddHook(FramePhase::PreFrame, [this] { DispatchPending(); });
}

bool HostLink::Authorized(const httplib::Request& req) const {
    // The query form only where a page cannot set headers: a token in a call's
    // address would end up in histories and logs.
    std::string given = req.has_header("X-Host-Token") ? req.get_header_value("X-Host-Token")
                        : req.path == "/events"        ? req.get_param_value("token")
                                                       : std::string();
    return SameText(given, settings_.token);
}

bool HostLink::WriteTokenFile(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    // Written in place, never through a link, and held locked while the link
    // runs: a lock nobody holds marks the file of a run that was killed.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    // The mode given to open applies only to a new file, so fchmod also closes one that already
    // existed. The lock attempt does not wait: a file held by another link is an error.
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fchmod(fd, 0600) != 0) {
        Debug::LogError("Host link: cannot write its token file " + file.string() + ": " + std::strerror(errno));
        if (fd >= 0) ::close(fd);
        return false;
    }
    const std::string text = settings_.token + "\n";
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (!ok) {
        Debug::LogError("Host link: cannot write its token file " + file.string());
        ::close(fd);
        std::filesystem::remove(file, ignored);
        return false;
    }
    // Kept open because closing the descriptor would drop the lock; Stop closes it.
    tokenFd_ = fd;
    tokenFile_ = file;
    return true;
}

void HostLink::RemoveStaleTokenFiles(const std::filesystem::path& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 tests only the start of the name, so this means "begins with the
        // prefix".
        if (name.rfind(kTokenFilePrefix, 0) != 0 || !entry.is_regular_file(error)) continue;
        int fd = ::open(entry.path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        // The system drops the lock when its holder's process ends, so getting it shows that no
        // link is using the file. Links within one process exclude each other too, since each
        // opens the file separately.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            std::filesystem::remove(entry.path(), error);
            Debug::Log("Host link: removed the token file of a run that ended without stopping: " +
                       entry.path().string());
        }
        ::close(fd);
    }
}

std::optional<HostLinkCall> HostLink::ReadCall(std::string_view body, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<HostLinkCall> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::string parseError;
    std::optional<Json> json = JsonRecord::Parse(body, &parseError);
    if (!json || !json->is_object()) return fail(json ? "expected a JSON object" : parseError);
    // A missing key and a null are treated alike: accepted for "arg", which then stays empty, and
    // refused for the other two. A value that is not text is refused even for "arg".
    auto text = [&](const char* key, bool required, std::string& out) {
        auto found = json->find(key);
        if (found == json->end() || found->is_null()) return !required;
        if (!found->is_string()) return false;
        out = found->get<std::string>();
        return true;
    };
    HostLinkCall call;
    if (!text("object", true, call.object) || !text("method", true, call.method) || !text("arg", false, call.arg))
        return fail("expected {\"object\": text, \"method\": text, \"arg\": text}");
    // Extra keys are refused so that a misspelling such as "args" is reported instead of running
    // the method with an empty argument.
    for (const auto& [key, value] : json->items())
        if (key != "object" && key != "method" && key != "arg")
            return fail("unknown key \"" + Debug::Printable(key) + "\"");
    return call;
}

void HostLink::HandleCall(const httplib::Request&, httplib::Response& res, std::string_view body) {
    std::string error;
    std::optional<HostLinkCall> envelope = ReadCall(body, &error);
    if (!envelope) return Reply(res, 400, error);
    auto call = std::make_shared<PendingCall>();
    call->object = std::move(envelope->object);
    call->method = std::move(envelope->method);
    call->arg = std::move(envelope->arg);

    std::unique_lock<std::mutex> lock(mutex_);
    // Tested under the lock that Stop holds while it empties the queue, so no call can slip in
    // after that and wait for nobody.
    if (stopping_) return Reply(res, 503, "the application is stopping");
    calls_.push_back(call);
    // The time limit covers only the wait for the frame loop to take the call. Once it is taken
    // the method may already have had its effect, so the second wait has no limit and the page
    // learns the real outcome.
    changed_.wait_for(lock, std::chrono::milliseconds(settings_.callTimeoutMs),
                      [&] { return call->done || call->taken || stopping_; });
    if (call->taken) changed_.wait(lock, [&] { return call->done || stopping_; });
    if (!call->done) {
        // DispatchPending may have moved the call to its own list already, so a flag on the call
        // is used rather than removal from calls_.
        call->cancelled = true; // never dispatched later
        return Reply(res, 503, "the application did not take the call in time");
    }
    Reply(res, call->outcome.status, call->outcome.message);
}

void HostLink::HandleEvents(const httplib::Request& req, httplib::Response& res) {
    if (HostLinkConnections* queue = connectionQueue_) queue->RequestRead(req.remote_addr, req.remote_port);
    size_t cursor;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (connections_ >= settings_.maxEventStreams) {
            Debug::LogWarning("Host link: refused an event stream from " + req.remote_addr + ": " +
                              std::to_string(connections_) + " are open (at most " +
                              std::to_string(settings_.maxEventStreams) + ").");
            return Reply(res, 503, "too many event streams");
        }
        // Positions count events since the log began: firstEvent_ is how many were dropped from
        // the front, and end is where the next one will go.
        size_t end = firstEvent_ + events_.size();
        // With events 0 to 4 in the log and a backlog from 2, this stream begins at 2; without a
        // backlog it begins at 5 and sees new events only. max skips backlog events that were
        // dropped meanwhile.
        cursor = backlogStart_ != SIZE_MAX ? std::max(backlogStart_, firstEvent_) : end;
        // The first stream to arrive takes the backlog, and later ones start at the end.
        backlogStart_ = SIZE_MAX;
        ++connections_;
    }
    res.set_header("Cache-Control", "no-cache");
    res.set_chunked_content_provider(
        "text/event-stream",
        [this, cursor](size_t, httplib::DataSink& sink) mutable {
            std::unique_lock<std::mutex> lock(mutex_);
            bool ready = changed_.wait_for(lock, std::chrono::seconds(15),
                                           [&] { return stopping_ || cursor < firstEvent_ + events_.size(); });
            if (stopping_) return false;
            if (!ready) {
                lock.unlock();
                // A line starting with a colon is a comment in an event stream, which the page
                // ignores. Writing it after 15 quiet seconds lets a closed connection show itself
                // as a failed write.
                return sink.write(": keep-alive\n\n", 14);
            }
            // A slow reader may have fallen behind the dropped events: a cursor of 3 with
            // firstEvent_ at 10 moves to 10. Without this the subtraction below would wrap around.
            cursor = std::max(cursor, firstEvent_);
            std::string out;
            for (; cursor < firstEvent_ + events_.size(); ++cursor) out += events_[cursor - firstEvent_];
            // The text is copied out first, so a slow page does not hold the lock against Post and
            // the frame loop.
            lock.unlock();
            return sink.write(out.data(), out.size());
        },
        [this](bool) {
            // Runs when the response ends, whether it succeeded or not, and gives back the place
            // counted when the stream was opened.
            std::lock_guard<std::mutex> lock(mutex_);
            --connections_;
        });
}

int HostLink::openConnections() const {
    HostLinkConnections* queue = connectionQueue_;
    return queue ? queue->open() : 0;
}

int HostLink::connectedPages() const {
    // Counts open event streams; requests to /call are not included.
    std::lock_guard<std::mutex> lock(mutex_);
    return connections_;
}

// One way only: the event is queued and no result from the page is awaited.
void HostLink::CallPageFunction(std::string_view function, const std::vector<std::string>& args) {
    std::string data = "{\"function\":";
    detail::WriteJsonString(function, data);
    data += ",\"args\":";
    data += JsonRecord::WriteList(args);
    data += '}';
    Post("call", std::move(data));
}

void HostLink::EvaluateScript(std::string_view script) {
    std::string data = "{\"script\":";
    detail::WriteJsonString(script, data);
    data += '}';
    Post("eval", std::move(data));
}

void HostLink::Post(std::string event, std::string data) {
    EnsureHook();
    // One line of JSON: the writer escapes line breaks, so "data:" needs no splitting.
    std::string text = "event: " + event + "\ndata: " + data + "\n\n";
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // With no stream open, the first event marks where the backlog starts and later ones leave
        // the mark alone, so the next page receives them from there.
        if (connections_ == 0 && backlogStart_ == SIZE_MAX) backlogStart_ = firstEvent_ + events_.size();
        events_.push_back(std::move(text));
        // Bounded memory: a page that never connects does not grow the log forever.
        while (events_.size() > 10000) {
            events_.pop_front();
            // Moves with each drop so that stored positions keep their meaning: after 10003 events
            // the log holds positions 3 to 10002.
            ++firstEvent_;
        }
    }
    changed_.notify_all();
}

void HostLink::DispatchPending() {
    std::deque<std::shared_ptr<PendingCall>> calls;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taking the whole queue at once keeps the lock short. Calls that arrive during the
        // dispatch wait for the next frame.
        calls.swap(calls_);
    }
    for (auto& call : calls) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Testing cancelled and setting taken under one lock settles the race with a timeout:
            // either the call is skipped, or its waiter sees taken and stays for the outcome.
            if (call->cancelled) continue;
            call->taken = true;
        }
        // Run without the lock, because Dispatch locks mutex_ itself and the invoked method may
        // call Post, which does too; std::mutex cannot be locked twice by one thread.
        Outcome outcome = Dispatch(*call);
        // A refusal by the operation itself (422) was logged by it.
        if (outcome.status >= 300 && outcome.status != 422)
            Debug::LogWarning("Host page call refused: " + outcome.message);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            call->outcome = std::move(outcome);
            call->done = true;
        }
        // All are woken because calls and event streams wait on the same condition, and waking one
        // could pick the wrong waiter.
        changed_.notify_all();
    }
}

HostLink::Outcome HostLink::Dispatch(const PendingCall& call) {
    // Names come from outside: escaped and cut before they reach a reply or the log.
    const std::string object = Debug::Printable(call.object), method = Debug::Printable(call.method);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A name that is not allowed gets the same answer as an object that does not exist, so the
        // reply does not tell the two apart.
        if (!allowedObjects_.count(call.object) && !allowedMethods_.count({call.object, call.method}))
            return {404, "unknown object \"" + object + "\""};
    }
    GameObject* go = GameObject::Find(call.object);
    if (!go) return {404, "unknown object \"" + object + "\""};
    for (const auto& component : go->components()) {
        if (!component) continue;
        const MethodInfo* found = component->GetType().FindMethod(call.method);
        if (!found) continue;
        // Only methods taking text or nothing can be called from a page. Another kind is passed
        // over and the search goes on, so a later component may still supply the method.
        if (found->argKind != ValueKind::String && found->argKind != ValueKind::None) continue;
        CallOutcome outcome;
        try {
            if (!found->invoke(*component, Value(call.arg)))
                return {400, "the argument does not fit " + object + "." + method};
        } catch (const std::exception& e) {
            // An exception stops here instead of leaving the frame loop. Its text goes to the log,
            // and the page learns only that the method failed.
            Debug::LogException(object + "." + method, e.what());
            return {500, object + "." + method + " failed"};
        }
        if (outcome.refused()) return {422, outcome.error()};
        return {200, ""};
    }
    return {404, "unknown method \"" + method + "\" on \"" + object + "\""};
}

} // namespace engine
