#pragma once
// Routines: C++20 coroutines that span frames, started on a behaviour.
//
//   engine::Routine Door::Open() {
//       co_yield engine::WaitForSeconds(0.5f);   // game time
//       co_yield nullptr;                         // the next frame
//       co_yield Fade();                          // a nested routine, to its end
//   }
//
// The first step runs inside StartCoroutine.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Object.h"

namespace engine {

class Behaviour;
class Routine;
struct CoroutineState;

struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
};
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
// The compiler (g++ 12) destroys a lambda written inside a co_yield expression
// twice: a predicate written there may capture only what needs no destructor
// (pointers, numbers, references). One that owns something (a shared_ptr) is
// named before the co_yield.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

// A running routine. Copies refer to the same routine; an empty one is none.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<CoroutineState> state) : state_(std::move(state)) {}
    bool isRunning() const;
    explicit operator bool() const { return state_ != nullptr; }
    const std::shared_ptr<CoroutineState>& state() const { return state_; }
    bool operator==(const Coroutine& other) const { return state_ == other.state_; }

private:
    std::shared_ptr<CoroutineState> state_;
};

enum class WaitKind { NextFrame, Seconds, RealSeconds, EndOfFrame, FixedUpdate, Until, While, Child, Async };

struct Wait {
    WaitKind kind = WaitKind::NextFrame;
    double until = 0.0; // seconds when yielded; then the game or real time at which the wait ends
    int frame = 0;      // frame in which it was yielded
    std::function<bool()> predicate;
    std::shared_ptr<CoroutineState> child;
    std::shared_ptr<AsyncOperation> operation;
};

class Routine {
public:
    struct promise_type {
        Wait wait;
        std::coroutine_handle<promise_type> pendingChild; // a nested routine to start
        promise_type() = default;
        promise_type(const promise_type&) = delete;
        ~promise_type() {
            if (pendingChild) pendingChild.destroy();
        }
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always yield_value(std::nullptr_t);
        std::suspend_always yield_value(WaitForSeconds w);
        std::suspend_always yield_value(WaitForSecondsRealtime w);
        std::suspend_always yield_value(WaitForEndOfFrame);
        std::suspend_always yield_value(WaitForFixedUpdate);
        std::suspend_always yield_value(WaitUntil w);
        std::suspend_always yield_value(WaitWhile w);
        std::suspend_always yield_value(Routine&& child);
        std::suspend_always yield_value(const Coroutine& running);
        std::suspend_always yield_value(std::shared_ptr<AsyncOperation> operation);
        template <class Op>
        requires std::is_base_of_v<AsyncOperation, Op> std::suspend_always
        yield_value(const std::shared_ptr<Op>& operation) {
            return yield_value(std::static_pointer_cast<AsyncOperation>(operation));
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

// Scheduler state of one running routine; owned by the world's routine list.
struct CoroutineState {
    Routine::Handle handle;
    Ref<Behaviour> owner;
    std::vector<std::weak_ptr<CoroutineState>> waiters; // routines waiting for this one to end
    bool done = false;
    bool running = false; // inside its step: resumed, or waiting there for a nested routine it started
    bool stopRequested = false;
    ~CoroutineState();
};

} // namespace engine
