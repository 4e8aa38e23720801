#include "engine/io/HttpRequest.h"

#include <algorithm>
#include <curl/curl.h>
#include <map>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/io/TextCodec.h"

namespace engine {

// Owns the multi handle and the running requests. Main thread only.
struct HttpDriver {
    CURLM* multi = nullptr;
    std::map<CURL*, std::shared_ptr<HttpRequest>> running;
    bool hookInstalled = false; // per world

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
            d.hookInstalled = false;
            auto requests = std::move(d.running);
            d.running.clear();
            for (auto& [easy, request] : requests) d.Detach(*request);
            // Also drops the cached connections of the old world.
            curl_multi_cleanup(d.multi);
            d.multi = curl_multi_init();
        });
    }

    void EnsureHook() {
        if (hookInstalled) return;
        hookInstalled = true;
        Application::AddHook(FramePhase::PreFrame, [] { HttpRequest::Poll(); });
    }

    void Detach(HttpRequest& request) {
        if (request.handle_) {
            auto* easy = static_cast<CURL*>(request.handle_);
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            request.handle_ = nullptr;
        }
        if (request.headerList_) {
            curl_slist_free_all(static_cast<curl_slist*>(request.headerList_));
            request.headerList_ = nullptr;
        }
    }

    void Poll() {
        if (running.empty()) return;
        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int left = 0;
        std::vector<std::pair<std::shared_ptr<HttpRequest>, CURLcode>> done;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto found = running.find(message->easy_handle);
            if (found == running.end()) continue;
            done.emplace_back(found->second, message->data.result);
            running.erase(found);
        }
        for (auto& [easy, request] : running) {
            curl_off_t now = 0, total = 0;
            curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &now);
            curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
            if (total > 0) request->SetProgress(std::min(0.99f, static_cast<float>(now) / static_cast<float>(total)));
        }
        (void)stillRunning;
        // Completion callbacks may start new requests; they see a consistent driver.
        for (auto& [request, code] : done) {
            if (request->isDone()) continue; // aborted by an earlier completion of this poll
            long status = 0;
            curl_easy_getinfo(static_cast<CURL*>(request->handle_), CURLINFO_RESPONSE_CODE, &status);
            std::string transportError =
                request->errorBuffer_[0] ? std::string(request->errorBuffer_) : curl_easy_strerror(code);
            Detach(*request);
            if (code != CURLE_OK)
                request->Finish(HttpResult::ConnectionError, 0, transportError);
            else if (status >= 400)
                request->Finish(HttpResult::ProtocolError, status,
                                std::to_string(status) + " " + HttpRequest::ReasonPhrase(status));
            else
                request->Finish(HttpResult::Success, status, "");
        }
    }
};

namespace {

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

} // namespace

HttpRequest::HttpRequest(Key, std::string method, std::string url) : method_(std::move(method)), url_(std::move(url)) {}

HttpRequest::~HttpRequest() {
    if (handle_ || headerList_) HttpDriver::Instance().Detach(*this);
}

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url) {
    return std::make_shared<HttpRequest>(Key{}, "GET", std::move(url));
}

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

void HttpRequest::SetRequestHeader(std::string name, std::string value) {
    // A line break would start a header of the caller's choosing.
    auto clean = [](const std::string& s) { return s.find_first_of("\r\n") == std::string::npos; };
    if (name.empty() || !clean(name) || !clean(value) || name.find(':') != std::string::npos) {
        Debug::LogError("Refused HTTP header \"" + name + "\"");
        return;
    }
    headers_.push_back(name + ": " + value);
}

std::shared_ptr<HttpRequest> HttpRequest::Send() {
    auto self = shared_from_this();
    if (sent_) return self;
    sent_ = true;
    HttpDriver& driver = HttpDriver::Instance();
    CURL* easy = curl_easy_init();
    if (!easy) {
        Finish(HttpResult::ConnectionError, 0, "Could not start the request");
        return self;
    }
    handle_ = easy;
    curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
    // Only web addresses: no file://, no other protocols, also after redirects.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body_);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    if (timeout > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout) * 1000L);
    if (method_ == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, requestBody_.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody_.size()));
    }
    curl_slist* list = nullptr;
    for (const auto& header : headers_) list = curl_slist_append(list, header.c_str());
    headerList_ = list;
    if (list) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    if (curl_multi_add_handle(driver.multi, easy) != CURLM_OK) {
        driver.Detach(*this);
        Finish(HttpResult::ConnectionError, 0, "Could not start the request");
        return self;
    }
    driver.running.emplace(easy, self);
    driver.EnsureHook();
    return self;
}

void HttpRequest::Abort() {
    if (isDone() || !sent_) return;
    HttpDriver& driver = HttpDriver::Instance();
    auto self = shared_from_this();
    if (handle_) driver.running.erase(static_cast<CURL*>(handle_));
    driver.Detach(*this);
    Finish(HttpResult::ConnectionError, 0, "Request aborted");
}

void HttpRequest::Finish(HttpResult result, long code, std::string error) {
    result_ = result;
    responseCode_ = code;
    error_ = std::move(error);
    if (result == HttpResult::ConnectionError) body_.clear();
    SetProgress(1.0f);
    Complete();
}

int HttpRequest::runningCount() { return static_cast<int>(HttpDriver::Instance().running.size()); }

void HttpRequest::Poll() { HttpDriver::Instance().Poll(); }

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
