#include "engine/core/AsyncOperation.h"

#include <exception>

#include "engine/core/Debug.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!callback) return;
    if (done_) {
        callback(*this);
        return;
    }
    completed_.push_back(std::move(callback));
}

void AsyncOperation::Complete() {
    if (done_) return;
    done_ = true;
    progress_ = 1.0f;
    auto callbacks = std::move(completed_);
    completed_.clear();
    // Completions run inside the frame loop: one that throws is logged and the others still run.
    for (auto& cb : callbacks) {
        try {
            cb(*this);
        } catch (const std::exception& e) {
            Debug::LogException("Operation completed callback", e.what());
        } catch (...) {
            Debug::LogException("Operation completed callback", "unknown error");
        }
    }
}

} // namespace engine
