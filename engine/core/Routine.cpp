/*
 * Turns each co_yield into a Wait record on the routine's promise and suspends the routine. The
 * overloads reset the record first, then fill in what their kind of wait needs. The rest settles
 * ownership of coroutine frames: a Routine destroys the frame it holds unless it was released or
 * moved away, and a CoroutineState destroys the one in its handle.
 */
#include "engine/core/Routine.h"

namespace engine {

namespace {
std::suspend_always Set(Wait& wait, WaitKind kind) {
    // A full reset also releases the previous wait's predicate, child and operation, so none of
    // them lingers into this wait.
    wait = Wait{};
    wait.kind = kind;
    return {};
}
} // namespace

// The scheduler fills in the times and starts children after the suspension.
std::suspend_always Routine::promise_type::yield_value(std::nullptr_t) { return Set(wait, WaitKind::NextFrame); }

std::suspend_always Routine::promise_type::yield_value(WaitForSeconds w) {
    Set(wait, WaitKind::Seconds);
    wait.until = w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::yield_value(WaitForSecondsRealtime w) {
    Set(wait, WaitKind::RealSeconds);
    wait.until = w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::yield_value(WaitForEndOfFrame) { return Set(wait, WaitKind::EndOfFrame); }

std::suspend_always Routine::promise_type::yield_value(WaitForFixedUpdate) { return Set(wait, WaitKind::FixedUpdate); }

std::suspend_always Routine::promise_type::yield_value(WaitUntil w) {
    Set(wait, WaitKind::Until);
    wait.predicate = std::move(w.predicate);
    return {};
}

std::suspend_always Routine::promise_type::yield_value(WaitWhile w) {
    Set(wait, WaitKind::While);
    wait.predicate = std::move(w.predicate);
    return {};
}

std::suspend_always Routine::promise_type::yield_value(Routine&& child) {
    Set(wait, WaitKind::Child);
    // A child still held here has no other owner, so it is destroyed before its handle is
    // overwritten.
    if (pendingChild) pendingChild.destroy();
    // Releasing empties the yielded Routine, so its destructor leaves the frame alone.
    pendingChild = child.release();
    return {};
}

std::suspend_always Routine::promise_type::yield_value(const Coroutine& running) {
    Set(wait, WaitKind::Child);
    // Shares the state of a routine already started, so no frame changes owner; an empty Coroutine
    // leaves child null.
    wait.child = running.state();
    return {};
}

std::suspend_always Routine::promise_type::yield_value(std::shared_ptr<AsyncOperation> operation) {
    Set(wait, WaitKind::Async);
    wait.operation = std::move(operation);
    return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    // On self-assignment the frame would be destroyed and its dangling handle kept.
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// An empty Coroutine counts as not running.
bool Coroutine::isRunning() const { return state_ && !state_->done; }

CoroutineState::~CoroutineState() {
    if (handle) handle.destroy();
}

} // namespace engine
