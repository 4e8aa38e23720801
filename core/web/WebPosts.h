#pragma once
// The routines of the entry object that talk HTTP: posting call texts, and
// fetching the booth layouts of the web API.
#include <string>

#include "engine/core/Routine.h"

class CommLineIn;

struct WebPosts {
    // Posts the text form-encoded to `url`; nothing when the address is empty.
    // Failures are logged with the transport's text and not retried.
    static engine::Routine Upload(std::string cmdData, std::string url);

    // Retries of requests the web side may refuse for a while: one request in
    // flight, waits doubling from kFirstRetryDelay up to kMaxRetryDelay, at most
    // kMaxAttempts requests.
    static constexpr float kFirstRetryDelay = 0.5f; // seconds
    static constexpr float kMaxRetryDelay = 8.0f;   // seconds
    static constexpr int kMaxAttempts = 8;
    static float RetryDelay(int failedAttempts);

    // Fetches the booth layouts until they are loaded (see CommLineIn::LoadBoothLayout).
    static engine::Routine GetLoadBoothLayout(CommLineIn& entry, std::string url);
};
