#pragma once
// The dwell of a gaze button: it fills while the gaze rests on the button and
// decays while it does not, ending once empty; when full it sends the button's
// message once, or every frame for as long as the gaze stays. The buttons show
// the fill their own way (a fill image, the object's scale) and keep their own
// pace: a step a frame or a step every few seconds, each step before or after
// its wait.
#include <functional>

#include "engine/core/Routine.h"

struct GazeDwell {
    // Whether a step of filling (or decaying) comes before or after its wait.
    enum class Order { WaitThenStep, StepThenWait };
    // The wait between full and the message.
    enum class AfterFull { None, Frame, Step };

    std::function<bool()> gazed;
    std::function<bool()> full;
    std::function<bool()> empty; // asked before each decay step
    std::function<void()> fill, decay;
    std::function<void()> emptied;   // the dwell ends empty
    std::function<void()> completed; // full, before the message
    std::function<bool()> singleMessage;
    std::function<void()> send;
    std::function<void()> finished; // after the message (or the last of them)

    Order fillOrder = Order::WaitThenStep;
    Order decayOrder = Order::WaitThenStep;
    AfterFull afterFull = AfterFull::Frame;
    // Seconds a step waits, read at each step; none: a frame.
    const float* stepSeconds = nullptr;

    // The routine a button starts on gaze entry.
    static engine::Routine Run(GazeDwell dwell);
};
