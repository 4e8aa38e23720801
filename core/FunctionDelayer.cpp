#include "core/FunctionDelayer.h"

#include "engine/core/World.h"

VQ_DEFINE_TYPE(FunctionDelayer)

namespace {
engine::Ref<FunctionDelayer>& Slot() {
    static engine::Ref<FunctionDelayer> instance;
    static const bool hooked = [] {
        engine::World::AddResetHook([] { instance.reset(); });
        return true;
    }();
    (void)hooked;
    return instance;
}
} // namespace

FunctionDelayer* FunctionDelayer::Instance() { return Slot().get(); }

void FunctionDelayer::Awake() { Slot() = this; }

void FunctionDelayer::DelayFunction(std::function<void()> aFunctionToDelay, float aTime) {
    StartCoroutine(DoDelay(std::move(aFunctionToDelay), aTime));
}

void FunctionDelayer::DelayFunctionUntil(std::function<void()> aFunctionToDelay, std::function<bool()> aShouldWait) {
    StartCoroutine(DoDelayUntil(std::move(aFunctionToDelay), std::move(aShouldWait)));
}

engine::Routine FunctionDelayer::DoDelay(std::function<void()> aFunctionToDelay, float aTime) {
    if (aTime > 0.0f)
        co_yield engine::WaitForSeconds(aTime);
    else
        co_yield nullptr;
    if (aFunctionToDelay) aFunctionToDelay();
}

engine::Routine FunctionDelayer::DoDelayUntil(std::function<void()> aFunctionToDelay,
                                              std::function<bool()> aShouldWait) {
    while (aShouldWait && aShouldWait()) co_yield nullptr;
    if (aFunctionToDelay) aFunctionToDelay();
}
