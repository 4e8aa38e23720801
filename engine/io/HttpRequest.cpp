/*
 * Sends HTTP requests through libcurl on one worker thread and delivers their results on the frame
 * thread. Send copies what a request needs into a Transfer, enters the request in the driver's
 * running map and queues the Transfer; the worker runs it and puts it in the finished list; Poll,
 * hooked into the pre-frame phase, matches it to its request by id and calls Finish. The queues
 * between the two threads are guarded by the driver's mutex, while the running map belongs to the
 * frame thread alone. An id missing from that map means the request was aborted or its world was
 * reset, and its result is dropped.
 */
#include "engine/io/HttpRequest.h"

#include <algorithm>
#include <cctype>
#include <curl/curl.h>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/io/TextCodec.h"

namespace engine {

namespace {

// One transfer as the worker thread runs it. Made on the frame thread, handed
// to the worker, and handed back once it ends; never touched by both at once.
struct Transfer {
    uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // libcurl does not copy the POST body, so it is kept here for as long as the easy handle.
    std::string requestBody;
    std::string body;
    size_t limit = 0;
    bool tooLarge = false;
    CURLcode code = CURLE_OK;
    long status = 0;
    std::vector<std::string> redirectHosts; // empty: any
    std::string refusedHost;                // of a redirect that was not allowed
    // libcurl writes its message here while the transfer runs. Transfers are passed on by
    // unique_ptr, so this address and the pointers given to the callbacks stay valid.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // The easy handle still refers to the header list, so it goes first.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

// Runs on the worker inside curl_multi_perform. A chunk that just reaches the limit is kept: with
// a limit of 100 and 90 bytes stored, 10 more are accepted and 11 end the transfer. Returning
// fewer bytes than were given makes libcurl stop with a write error, and tooLarge tells Poll the
// real cause.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    // Counted as it arrives, after decompression: a small compressed reply can be a huge one.
    if (transfer->body.size() + bytes > transfer->limit) {
        transfer->tooLarge = true;
        return 0; // ends the transfer
    }
    transfer->body.append(data, bytes);
    return bytes;
}

// Before each request of a transfer is sent, the first and each redirect's:
// a redirect may lead only to the transfer's allowed hosts.
int CheckHop(void* user, char*, char*, int, int) {
    // The comparison is exact against HostOf's result, so list entries must be lower case and
    // carry the port when the address does. With a list set, the request's own first host has to
    // be in it too.
    auto* transfer = static_cast<Transfer*>(user);
    if (transfer->redirectHosts.empty()) return CURL_PREREQFUNC_OK;
    char* url = nullptr;
    curl_easy_getinfo(transfer->easy, CURLINFO_EFFECTIVE_URL, &url);
    const std::string host = HttpRequest::HostOf(url ? url : "");
    if (std::find(transfer->redirectHosts.begin(), transfer->redirectHosts.end(), host) !=
        transfer->redirectHosts.end())
        return CURL_PREREQFUNC_OK;
    // Never left empty here, because Poll recognises a refused hop by this text being set.
    transfer->refusedHost = host.empty() ? "an address without a plain host" : host;
    return CURL_PREREQFUNC_ABORT;
}

} // namespace

// Runs libcurl's multi interface on a thread of its own, so neither the
// transfers nor their decompression hold up frames; completions are handed
// back to the frame thread, which delivers them in its pre-frame poll.
struct HttpDriver {
    // Frame thread only.
    std::map<uint64_t, std::shared_ptr<HttpRequest>> running;
    bool hookInstalled = false; // per world
    // Counted up before use, so the first id is 1 and 0 can mean "no transfer" in a request. It
    // goes on across world resets, so a late cancel or result cannot hit a new request.
    uint64_t lastId = 0;
    HttpReplyLimits limits;

    // Shared with the worker, under `mutex`.
    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> toStart;
    std::vector<uint64_t> toCancel;
    bool cancelAll = false;
    bool stopping = false;
    std::vector<std::unique_ptr<Transfer>> finished;
    // Latest download fraction by transfer id, collected by Poll once per frame.
    std::map<uint64_t, float> progress;

    CURLM* multi = nullptr; // the worker's; woken from the frame thread, replaced under `mutex`
    std::thread worker;

    // Made on first use; its constructor initialises libcurl before any handle is created.
    static HttpDriver& Instance() {
        static HttpDriver driver;
        return driver;
    }

    HttpDriver() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
        // A new world starts with no transfers: the old world's routines and callbacks are gone.
        World::AddResetHook([] {
            HttpDriver& d = Instance();
            // Lets the next Send add the poll hook again for the new world; the worker thread
            // itself keeps running.
            d.hookInstalled = false;
            d.limits = HttpReplyLimits{};
            // The old requests are let go without Finish, so none of them completes. They are
            // destroyed at the end of this hook, when the map is already empty and the mutex is
            // free.
            auto requests = std::move(d.running);
            d.running.clear();
            {
                std::lock_guard<std::mutex> lock(d.mutex);
                // The worker drops its active transfers when it sees this. One that ends before
                // then may still reach the finished list, where Poll ignores its unknown id.
                d.cancelAll = true;
                d.toStart.clear();
                d.finished.clear();
                d.progress.clear();
            }
            d.Wake();
        });
    }

    ~HttpDriver() {
        if (worker.joinable()) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                stopping = true;
            }
            Wake();
            // The worker uses the multi handle until it returns, so the join has to come before
            // the cleanup.
            worker.join();
        }
        curl_multi_cleanup(multi);
    }

    // Under the lock: the worker replaces the multi handle on a world reset.
    void Wake() {
        // The mutex is not recursive, so callers must have released it; that is why Start and
        // Cancel close their locked block first.
        std::lock_guard<std::mutex> lock(mutex);
        // A wakeup sent while the worker is not waiting makes its next curl_multi_poll return at
        // once, so a queued start is not left waiting.
        curl_multi_wakeup(multi);
    }

    void EnsureHook() {
        // The thread starts with the first request sent and serves the later ones as well.
        if (!worker.joinable()) worker = std::thread([this] { Run(); });
        if (hookInstalled) return;
        hookInstalled = true;
        Application::AddHook(FramePhase::PreFrame, [] { HttpRequest::Poll(); });
    }

    void Start(std::unique_ptr<Transfer> transfer) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            toStart.push_back(std::move(transfer));
        }
        Wake();
    }

    void Cancel(uint64_t id) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            toCancel.push_back(id);
        }
        Wake();
    }

    // ---- worker thread ----
    void Run() {
        std::map<uint64_t, std::unique_ptr<Transfer>> active;
        // libcurl reports an ended transfer by its easy handle; this leads back to the id. Entries
        // are added and removed together with those of active.
        std::map<CURL*, uint64_t> byHandle;
        // Takes the handle out of the multi handle before erasing the Transfer, whose destructor
        // cleans it up. An id that is not active, such as one that has already ended, is ignored.
        auto drop = [&](uint64_t id) {
            auto found = active.find(id);
            if (found == active.end()) return;
            curl_multi_remove_handle(multi, found->second->easy);
            byHandle.erase(found->second->easy);
            active.erase(found);
        };
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> starts;
            std::vector<uint64_t> cancels;
            bool all = false;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stopping) break;
                // Swapping empties the queues in a short lock, so the frame thread does not wait
                // for network work.
                starts.swap(toStart);
                cancels.swap(toCancel);
                all = std::exchange(cancelAll, false);
            }
            // Handled before the new starts, so requests that the new world has already queued
            // survive the reset.
            if (all) {
                while (!active.empty()) drop(active.begin()->first);
                // Also drops the cached connections of the old world.
                std::lock_guard<std::mutex> lock(mutex);
                // Locked because Wake uses this pointer from the frame thread. The easy handles
                // were all removed just above.
                curl_multi_cleanup(multi);
                multi = curl_multi_init();
            }
            for (uint64_t id : cancels) drop(id);
            std::vector<std::unique_ptr<Transfer>> done;
            for (auto& transfer : starts) {
                if (curl_multi_add_handle(multi, transfer->easy) != CURLM_OK) {
                    // Takes the same way back as an ended transfer, so the request still
                    // completes, with a connection error.
                    transfer->code = CURLE_FAILED_INIT;
                    done.push_back(std::move(transfer));
                    continue;
                }
                byHandle[transfer->easy] = transfer->id;
                // Read before the move, which leaves transfer null.
                uint64_t id = transfer->id;
                active[id] = std::move(transfer);
            }
            int stillRunning = 0;
            // Does not block. WriteBody and CheckHop are called from in here, on this thread.
            curl_multi_perform(multi, &stillRunning);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                auto handle = byHandle.find(message->easy_handle);
                if (handle == byHandle.end()) continue;
                auto found = active.find(handle->second);
                std::unique_ptr<Transfer> transfer = std::move(found->second);
                active.erase(found);
                byHandle.erase(handle);
                // The result is copied out before the handle is removed, since the message does
                // not outlive the removal.
                transfer->code = message->data.result;
                curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &transfer->status);
                curl_multi_remove_handle(multi, transfer->easy);
                done.push_back(std::move(transfer));
            }
            std::map<uint64_t, float> fractions;
            for (auto& [id, transfer] : active) {
                // A reply of unknown length has no positive total and reports no fraction. The cap
                // leaves 1.0 to Finish: 50 of 200 bytes give 0.25, and 200 of 200 give 0.99.
                curl_off_t now = 0, total = 0;
                curl_easy_getinfo(transfer->easy, CURLINFO_SIZE_DOWNLOAD_T, &now);
                curl_easy_getinfo(transfer->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
                if (total > 0) fractions[id] = std::min(0.99f, static_cast<float>(now) / static_cast<float>(total));
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                for (auto& transfer : done) finished.push_back(std::move(transfer));
                for (auto& [id, fraction] : fractions) progress[id] = fraction;
            }
            // Sleeps until a socket is ready, a libcurl timer is due, Wake is called or one second
            // has passed.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        while (!active.empty()) drop(active.begin()->first);
    }

    // ---- frame thread ----
    void Poll() {
        std::vector<std::unique_ptr<Transfer>> done;
        std::map<uint64_t, float> fractions;
        {
            // The results are swapped out so that the lock is free again when callbacks run: a
            // callback that sends or aborts a request takes the same mutex.
            std::lock_guard<std::mutex> lock(mutex);
            done.swap(finished);
            fractions.swap(progress);
        }
        for (auto& [id, fraction] : fractions)
            if (auto found = running.find(id); found != running.end()) found->second->SetProgress(fraction);
        // Completion callbacks may start new requests; they see a consistent driver.
        std::vector<std::pair<std::shared_ptr<HttpRequest>, std::unique_ptr<Transfer>>> ready;
        for (auto& transfer : done) {
            auto found = running.find(transfer->id);
            if (found == running.end()) continue; // aborted meanwhile
            ready.emplace_back(std::move(found->second), std::move(transfer));
            running.erase(found);
        }
        for (auto& [request, transfer] : ready) {
            if (request->isDone()) continue; // aborted by an earlier completion of this poll
            // Cleared before Finish, so an Abort from a callback has no transfer left to cancel.
            request->transfer_ = 0;
            // Both refusals also end with a curl error code, so they are tested before the general
            // error branch, which would report them with libcurl's own message.
            if (transfer->tooLarge) {
                Debug::LogError("Refused the reply to " + request->Described() + ": reply too large (over " +
                                std::to_string(transfer->limit) + " bytes)");
                request->Finish(HttpResult::ConnectionError, 0, "reply too large");
            } else if (!transfer->refusedHost.empty()) {
                Debug::LogError("Refused the redirect of " + request->Described() + " to " +
                                Debug::Printable(transfer->refusedHost) + ": not an allowed host");
                request->Finish(HttpResult::ConnectionError, 0, "redirected to a host that is not allowed");
            } else if (transfer->code != CURLE_OK) {
                request->Finish(HttpResult::ConnectionError, 0,
                                transfer->errorBuffer[0] ? std::string(transfer->errorBuffer)
                                                         : curl_easy_strerror(transfer->code));
            } else {
                // Moved in before Finish, so callbacks can read it. A reply with status 400 or
                // above keeps its body too: 404 gives ProtocolError with the text "404 Not Found".
                request->body_ = std::move(transfer->body);
                long status = transfer->status;
                if (status >= 400)
                    request->Finish(HttpResult::ProtocolError, status,
                                    std::to_string(status) + " " + HttpRequest::ReasonPhrase(status));
                else
                    request->Finish(HttpResult::Success, status, "");
            }
        }
    }
};

HttpRequest::HttpRequest(Key, std::string method, std::string url) : method_(std::move(method)), url_(std::move(url)) {}

HttpRequest::~HttpRequest() = default;

// A set logName stands in for the method and address in log messages.
std::string HttpRequest::Described() const { return logName.empty() ? method_ + " " + url_ : logName; }

std::string HttpRequest::HostOf(std::string_view url) {
    std::string lower(url);
    // tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    size_t scheme = lower.find("://");
    if (scheme == std::string::npos) return {};
    std::string_view name = std::string_view(lower).substr(0, scheme);
    if (name != "http" && name != "https") return {};
    size_t start = scheme + 3;
    size_t end = lower.find_first_of("/?#", start);
    std::string host = lower.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (host.find('@') != std::string::npos) return {}; // no credentials in page-given addresses
    return host;
}

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url) {
    return std::make_shared<HttpRequest>(Key{}, "GET", std::move(url));
}

// Only prepares the request, as Get and PostForm do; nothing goes out until Send.
std::shared_ptr<HttpRequest> HttpRequest::PostText(std::string url, std::string_view text) {
    auto request = std::make_shared<HttpRequest>(Key{}, "POST", std::move(url));
    request->requestBody_ = TextCodec::FormEncode(text);
    request->SetRequestHeader("Content-Type", "application/x-www-form-urlencoded");
    return request;
}

std::shared_ptr<HttpRequest> HttpRequest::PostForm(std::string url, const HttpForm& fields) {
    auto request = std::make_shared<HttpRequest>(Key{}, "POST", std::move(url));
    request->requestBody_ = TextCodec::FormEncode(fields);
    request->SetRequestHeader("Content-Type", "application/x-www-form-urlencoded");
    return request;
}

// A refused header is logged and left out, and the request can still be sent. Headers set after
// Send have no effect, because Send has already copied the list.
void HttpRequest::SetRequestHeader(std::string name, std::string value) {
    // A line break would start a header of the caller's choosing.
    auto clean = [](const std::string& s) { return s.find_first_of("\r\n") == std::string::npos; };
    if (name.empty() || !clean(name) || !clean(value) || name.find(':') != std::string::npos) {
        Debug::LogError("Refused HTTP header \"" + name + "\"");
        return;
    }
    headers_.push_back(name + ": " + value);
}

// Changes reach requests sent afterwards, since Send copies the limit into its Transfer. A world
// reset brings the defaults back.
HttpReplyLimits& HttpRequest::ReplyLimits() { return HttpDriver::Instance().limits; }

size_t HttpReplyLimits::For(HttpReplyKind kind) const {
    switch (kind) {
    case HttpReplyKind::Bundle:
        return bundleBytes;
    case HttpReplyKind::Image:
        return imageBytes;
    case HttpReplyKind::Text:
        break;
    }
    return textBytes;
}

// Frame thread only, as it changes the running map without a lock. A second call returns the same
// request and sends nothing, also after it has completed. The request must be owned by a
// shared_ptr, as those from Get, PostText and PostForm are.
std::shared_ptr<HttpRequest> HttpRequest::Send() {
    auto self = shared_from_this();
    if (sent_) return self;
    sent_ = true;
    // Fetched before curl_easy_init, because the driver's constructor runs curl_global_init.
    HttpDriver& driver = HttpDriver::Instance();
    auto transfer = std::make_unique<Transfer>();
    CURL* easy = curl_easy_init();
    if (!easy) {
        // Completes the request inside Send, before the caller gets it back.
        Finish(HttpResult::ConnectionError, 0, "Could not start the request");
        return self;
    }
    transfer->easy = easy;
    transfer->id = ++driver.lastId;
    // A nonzero replyLimit on the request overrides the limit of its kind.
    transfer->limit = replyLimit ? replyLimit : driver.limits.For(replyKind);
    transfer->requestBody = requestBody_;
    transfer->redirectHosts = redirectHosts;
    curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &CheckHop);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, transfer.get());
    // Only web addresses: no file://, no other protocols, also after redirects.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    // Following an eleventh redirect fails the transfer with a curl error.
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    // Keeps libcurl from using signals for timeouts, which does not work well with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // Whole seconds for the entire transfer: 30 becomes 30000 ms. With 0 or less there is no
    // overall time limit.
    if (timeout > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout) * 1000L);
    if (method_ == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // Points into the Transfer's own copy, which must be filled before this and not changed
        // afterwards. The size is given separately, so the body may contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->requestBody.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->requestBody.size()));
    }
    for (const auto& header : headers_) transfer->headers = curl_slist_append(transfer->headers, header.c_str());
    if (transfer->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    transfer_ = transfer->id;
    // The map's shared_ptr keeps the request alive until it ends, even when the caller drops its
    // own. The entry is made before the Transfer is handed over, so Poll can find it.
    driver.running.emplace(transfer_, self);
    driver.EnsureHook();
    driver.Start(std::move(transfer));
    return self;
}

// Does nothing before Send or after completion. Otherwise the request completes at once, inside
// this call, while the worker drops the transfer later.
void HttpRequest::Abort() {
    if (isDone() || !sent_) return;
    HttpDriver& driver = HttpDriver::Instance();
    // Erasing the map entry may release the last other reference, and Finish still needs the
    // object.
    auto self = shared_from_this();
    if (transfer_) {
        driver.running.erase(transfer_);
        driver.Cancel(std::exchange(transfer_, 0));
    }
    Finish(HttpResult::ConnectionError, 0, "Request aborted");
}

// Stores the outcome before SetProgress and Complete, so code they call reads final values.
// Progress reaches 1.0 on failure as well, and a connection error discards a partly received body.
void HttpRequest::Finish(HttpResult result, long code, std::string error) {
    result_ = result;
    responseCode_ = code;
    error_ = std::move(error);
    if (result == HttpResult::ConnectionError) body_.clear();
    SetProgress(1.0f);
    Complete();
}

// Counts requests sent and neither delivered nor aborted, including those that have ended on the
// worker but still wait for Poll.
int HttpRequest::runningCount() { return static_cast<int>(HttpDriver::Instance().running.size()); }

void HttpRequest::Poll() { HttpDriver::Instance().Poll(); }

// Supplies the text for Poll's error messages, as an HTTP/2 reply carries no phrase of its own. A
// code outside the table, such as 418, reads "418 Unknown" there.
std::string HttpRequest::ReasonPhrase(long code) {
    switch (code) {
    case 100:
        return "Continue";
    case 101:
        return "Switching Protocols";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 304:
        return "Not Modified";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 402:
        return "Payment Required";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 406:
        return "Not Acceptable";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 410:
        return "Gone";
    case 411:
        return "Length Required";
    case 412:
        return "Precondition Failed";
    case 413:
        return "Payload Too Large";
    case 414:
        return "URI Too Long";
    case 415:
        return "Unsupported Media Type";
    case 416:
        return "Range Not Satisfiable";
    case 417:
        return "Expectation Failed";
    case 422:
        return "Unprocessable Entity";
    case 426:
        return "Upgrade Required";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Unknown";
    }
}

} // namespace engine
