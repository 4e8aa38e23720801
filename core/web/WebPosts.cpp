/*
 * Runs two coroutines over HTTP: one posts a text once and logs the outcome, the other polls for
 * booth layouts until some are present or its attempts run out. The polling loop hands each
 * successful body to the entry object's parser and takes its pause from the backoff function.
 */
#include "core/web/WebPosts.h"

#include <algorithm>

#include "core/commands/CommLineIn.h"
#include "core/services/PlanningVenueServices.h"
#include "engine/core/Debug.h"
#include "engine/io/HttpRequest.h"

// The strings are taken by value because the coroutine frame must own them across the suspension.
engine::Routine WebPosts::Upload(std::string cmdData, std::string url) {
    if (url.empty()) co_return;
    std::shared_ptr<engine::HttpRequest> request = engine::HttpRequest::PostText(url, cmdData);
    request->Send();
    co_yield request;
    if (request->result() != engine::HttpResult::Success)
        engine::Debug::LogError(request->error());
    else
        engine::Debug::Log("Web Post: " + cmdData);
}

// Doubles once per failure after the first: failures 1 to 5 give 0.5, 1, 2, 4 and 8 seconds, and
// later ones stay at 8.
float WebPosts::RetryDelay(int failedAttempts) {
    float delay = kFirstRetryDelay;
    for (int i = 1; i < failedAttempts && delay < kMaxRetryDelay; ++i) delay *= 2;
    return std::min(delay, kMaxRetryDelay);
}

engine::Routine WebPosts::GetLoadBoothLayout(CommLineIn& entry, std::string url) {
    // The entry object may be destroyed while this routine is suspended, so it is held as a Ref
    // and tested again after waits.
    engine::Ref<CommLineIn> self = &entry;
    while (self && !self->commander()) co_yield nullptr;
    const std::string lastPart = url.substr(url.rfind('/') == std::string::npos ? 0 : url.rfind('/') + 1);
    int failed = 0;
    while (self && !self->boothsLoaded) {
        if (!BoothLayouts::boothConfigs().empty()) co_return;
        std::shared_ptr<engine::HttpRequest> request = engine::HttpRequest::Get(url);
        request->Send();
        co_yield request;
        // Layouts may have arrived by another path during the request; parsing this answer too
        // would then be redundant.
        if (!self || !BoothLayouts::boothConfigs().empty()) co_return;
        engine::Debug::Log("Loading Booth File");
        if (request->result() != engine::HttpResult::Success) {
            engine::Debug::LogError(lastPart + ": Error: " + request->error());
        } else if (!request->text().empty() && request->text() != "\r\n") {
            if (self->ParseBoothData(request->text())) {
                self->boothsLoaded = true;
                engine::Debug::Log("Loading Booth Contents");
                co_return;
            }
        }
        // Empty, refused and unparsable answers count alike. Eight failures mean seven waits, 31.5
        // seconds in total, before giving up.
        if (++failed >= kMaxAttempts) {
            engine::Debug::LogError("Loading Booth File: no layouts after " + std::to_string(failed) +
                                    " attempts; giving up.");
            co_return;
        }
        co_yield engine::WaitForSeconds(RetryDelay(failed));
    }
}
