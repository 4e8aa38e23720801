/*
 * Turns each request into a routine on this object. The routines take their callables by value, so
 * they stay alive across the waits after the caller has returned.
 */
#include "core/FunctionDelayer.h"

#include "core/LastCreated.h"

VQ_DEFINE_TYPE(FunctionDelayer)

FunctionDelayer* FunctionDelayer::Instance() { return LastCreated<FunctionDelayer>::Get(); }

void FunctionDelayer::Awake() { LastCreated<FunctionDelayer>::Set(this); }

void FunctionDelayer::DelayFunction(std::function<void()> aFunctionToDelay, float aTime) {
    StartCoroutine(DoDelay(std::move(aFunctionToDelay), aTime));
}

void FunctionDelayer::DelayFunctionUntil(std::function<void()> aFunctionToDelay, std::function<bool()> aShouldWait) {
    StartCoroutine(DoDelayUntil(std::move(aFunctionToDelay), std::move(aShouldWait)));
}

engine::Routine FunctionDelayer::DoDelay(std::function<void()> aFunctionToDelay, float aTime) {
    // Zero or negative times still yield once, so the action does not run inside the DelayFunction
    // call.
    if (aTime > 0.0f)
        co_yield engine::WaitForSeconds(aTime);
    else
        co_yield nullptr;
    if (aFunctionToDelay) aFunctionToDelay();
}

// An empty condition counts as false. If the first test is false, nothing is yielded and the
// action runs at once.
engine::Routine FunctionDelayer::DoDelayUntil(std::function<void()> aFunctionToDelay,
                                              std::function<bool()> aShouldWait) {
    while (aShouldWait && aShouldWait()) co_yield nullptr;
    if (aFunctionToDelay) aFunctionToDelay();
}
