#pragma once
// Runs an action later: after a number of seconds, or in the first frame in
// which a wait condition returns false. Each delay is a routine of the
// delayer's object and stops with it. Never made on demand.
#include <functional>

#include "engine/core/Behaviour.h"

class FunctionDelayer : public engine::Behaviour {
    VQ_TYPE(FunctionDelayer, engine::Behaviour)

public:
    // The delayer created last, or null.
    static FunctionDelayer* Instance();

    void Awake() override;

    // Waits aTime seconds of game time (at least until the next frame), then runs the action once.
    void DelayFunction(std::function<void()> aFunctionToDelay, float aTime);
    // The first test runs inside this call.
    void DelayFunctionUntil(std::function<void()> aFunctionToDelay, std::function<bool()> aShouldWait);

    engine::Routine DoDelay(std::function<void()> aFunctionToDelay, float aTime);
    engine::Routine DoDelayUntil(std::function<void()> aFunctionToDelay, std::function<bool()> aShouldWait);
};
