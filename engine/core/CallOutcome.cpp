/*
 * Keeps each thread's open scopes as a linked stack, so the static Refuse finds the innermost one;
 * scopes must therefore close in reverse order of opening.
 */
#include "engine/core/CallOutcome.h"

namespace engine {
namespace {
thread_local CallOutcome* tCurrent = nullptr;
} // namespace

CallOutcome::CallOutcome() : outer_(tCurrent) { tCurrent = this; }

CallOutcome::~CallOutcome() { tCurrent = outer_; }

bool CallOutcome::IsOpen() { return tCurrent != nullptr; }

void CallOutcome::Refuse(std::string_view error) {
    CallOutcome* scope = tCurrent;
    if (!scope || scope->refused_) return;
    scope->refused_ = true;
    scope->error_ = error.empty() ? scope->lastProblem_ : std::string(error);
    // Last fallback, so a refused scope never has an empty error.
    if (scope->error_.empty()) scope->error_ = "refused";
}

void CallOutcome::Noted(std::string_view message) {
    if (tCurrent) tCurrent->lastProblem_ = message;
}

} // namespace engine
