/*
 * Steps a fill up or down until it is full or empty, then sends. The settings are taken by value,
 * so the callbacks stay alive across the waits, but stepSeconds is a pointer whose target must
 * outlive the routine.
 */
#include "venue/ui/GazeDwell.h"

namespace {

void Call(const std::function<void()>& f) {
    if (f) f();
}

} // namespace

engine::Routine GazeDwell::Run(GazeDwell d) {
    for (;;) {
        // Full is tested before the gaze, so a gaze that leaves just after the last step does not
        // stop the completion.
        if (d.full()) break;
        const bool filling = d.gazed();
        if (!filling && d.empty()) {
            Call(d.emptied);
            co_return;
        }
        const Order order = filling ? d.fillOrder : d.decayOrder;
        // The direction is chosen before the wait and kept through it, even if the gaze changes
        // meanwhile.
        const std::function<void()>& step = filling ? d.fill : d.decay;
        if (order == Order::StepThenWait) step();
        if (d.stepSeconds)
            co_yield engine::WaitForSeconds(*d.stepSeconds);
        else
            co_yield nullptr;
        if (order == Order::WaitThenStep) step();
    }
    if (d.afterFull == AfterFull::Frame)
        co_yield nullptr;
    else if (d.afterFull == AfterFull::Step)
        co_yield engine::WaitForSeconds(d.stepSeconds ? *d.stepSeconds : 0.0f);
    Call(d.completed);
    if (!d.singleMessage || d.singleMessage()) {
        d.send();
    } else {
        while (d.gazed()) {
            d.send();
            co_yield nullptr;
        }
    }
    Call(d.finished);
}
