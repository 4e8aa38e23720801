#pragma once
// HTTP requests: libcurl runs the transfers (and their decompression) on a
// thread of its own; completions are delivered in the pre-frame phase of the
// frame loop, on the main thread. A request is an AsyncOperation, so a routine
// waits for it with `co_yield request;`. Replies are capped by kind
// (ReplyLimits), counted after decompression; a longer one fails the request
// with "reply too large", logged.
//
//   auto request = engine::HttpRequest::Get(url);
//   request->Send();
//   co_yield request;
//   if (request->result() != engine::HttpResult::Success) Debug::LogError(request->error());
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/AsyncOperation.h"

namespace engine {

enum class HttpResult {
    InProgress,
    Success,
    ConnectionError, // nothing usable came back: refused, unreachable, timed out, aborted
    ProtocolError,   // the server answered with a status of 400 or above
};

using HttpForm = std::vector<std::pair<std::string, std::string>>;

// What a reply is for decides how long it may be.
enum class HttpReplyKind { Text, Image, Bundle };

struct HttpReplyLimits {
    size_t bundleBytes = 256u << 20;
    size_t imageBytes = 64u << 20;
    size_t textBytes = 16u << 20; // JSON and text
    size_t For(HttpReplyKind kind) const;
};

class HttpRequest : public AsyncOperation, public std::enable_shared_from_this<HttpRequest> {
    struct Key {};

public:
    static std::shared_ptr<HttpRequest> Get(std::string url);
    // The text is sent form-encoded, as application/x-www-form-urlencoded, with no field name.
    static std::shared_ptr<HttpRequest> PostText(std::string url, std::string_view text);
    // Named fields, form-encoded ("a=1&b=2").
    static std::shared_ptr<HttpRequest> PostForm(std::string url, const HttpForm& fields);

    // Seconds for the whole request; 0 means no limit.
    static constexpr int kDefaultTimeout = 30;
    int timeout = kDefaultTimeout;
    HttpReplyKind replyKind = HttpReplyKind::Text;
    // This request's own cap on its reply, in bytes; 0 keeps the cap of its kind.
    size_t replyLimit = 0;
    // The caps on reply sizes for requests sent from now on (back to the defaults with each new world).
    static HttpReplyLimits& ReplyLimits();
    void SetRequestHeader(std::string name, std::string value);
    // Named in the log instead of the address, for a request whose address
    // carries a credential or personal data ("api/attendeeinfo").
    std::string logName;
    // Hosts ("host" or "host:port" as written, see HostOf) that redirects may
    // lead to, each hop checked before anything is sent to it; a redirect
    // elsewhere fails the request, logged. Empty: any host.
    std::vector<std::string> redirectHosts;
    // "http://Host:80/x" → "host:80"; empty for other schemes and for
    // addresses with credentials.
    static std::string HostOf(std::string_view url);

    // Starts the request (once); returns this request for chaining or waiting.
    std::shared_ptr<HttpRequest> Send();
    // Ends a running request as a connection error "Request aborted".
    void Abort();

    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }
    HttpResult result() const { return result_; }
    bool isNetworkError() const { return result_ == HttpResult::ConnectionError; }
    bool isHttpError() const { return result_ == HttpResult::ProtocolError; }
    // Status code; 0 when no response came.
    long responseCode() const { return responseCode_; }
    // "<code> <reason>" for HTTP errors ("404 Not Found"); the transport's
    // message for connection errors; empty on success.
    const std::string& error() const { return error_; }
    // Response body (also for HTTP errors); empty after a connection error.
    const std::string& text() const { return body_; }
    std::vector<uint8_t> bytes() const { return {body_.begin(), body_.end()}; }
    float downloadProgress() const { return progress(); }

    // How many requests are running (for tests and loading screens).
    static int runningCount();
    // One poll of the transfers; the frame hook calls it.
    static void Poll();
    // Standard reason phrase of a status code ("Not Found"), "Unknown" otherwise.
    static std::string ReasonPhrase(long code);

    // Use the factories; requests live in shared pointers.
    HttpRequest(Key, std::string method, std::string url);
    ~HttpRequest() override;

private:
    friend struct HttpDriver;
    // The request as the log shows it: its method and address, or its log name.
    std::string Described() const;
    void Finish(HttpResult result, long code, std::string error);

    std::string method_;
    std::string url_;
    std::string requestBody_;
    std::vector<std::string> headers_;
    std::string body_;
    HttpResult result_ = HttpResult::InProgress;
    long responseCode_ = 0;
    std::string error_;
    bool sent_ = false;
    uint64_t transfer_ = 0; // the running transfer's number; 0 when none
};

} // namespace engine
