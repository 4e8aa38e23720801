#pragma once
// Work that finishes in a later frame (scene loads, HTTP requests, downloads).
// Routines can wait on it with `co_yield operation;`.
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    // A scene load stops at 0.9 until this is true.
    bool allowSceneActivation = true;
    int priority = 0;

    // Runs when the operation completes (at once if it already has).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

    // For the provider of the operation.
    void SetProgress(float value) { progress_ = value; }
    void Complete();

private:
    bool done_ = false;
    float progress_ = 0.0f;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

} // namespace engine
