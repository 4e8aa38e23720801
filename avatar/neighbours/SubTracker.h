#pragma once
// An extra tracked device of a humanoid tracker (such as an external
// tracking camera), as a scene component.
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace Kardel::Humanoid {

class HumanoidTracker;

class SubTracker : public engine::Behaviour {
    VQ_TYPE(SubTracker, engine::Behaviour)

public:
    HumanoidTracker* tracker = nullptr;
    int32_t subTrackerId = -1;

    virtual bool IsPresent() = 0;
    virtual void UpdateTracker(bool showRealObjects) = 0;
};

} // namespace Kardel::Humanoid
