#pragma once
// How an operation reached by name (a call from the host page) tells its caller
// that it refused what it was given. Operations return nothing, so the caller
// opens a CallOutcome around the call and the operation, or anything it runs,
// calls Refuse. The first refusal counts; its text is the one given, or the
// last warning or error logged on this thread while the scope was open.
#include <string>
#include <string_view>

namespace engine {

class CallOutcome {
public:
    CallOutcome();
    ~CallOutcome();
    CallOutcome(const CallOutcome&) = delete;
    CallOutcome& operator=(const CallOutcome&) = delete;

    // No effect when no scope is open on this thread.
    static void Refuse(std::string_view error = {});
    static bool IsOpen();

    bool refused() const { return refused_; }
    const std::string& error() const { return error_; }

private:
    friend class Debug;
    static void Noted(std::string_view message); // a warning or error written on this thread

    CallOutcome* outer_;
    bool refused_ = false;
    std::string error_;
    std::string lastProblem_;
};

} // namespace engine
