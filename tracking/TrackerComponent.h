#pragma once
// A scene component on a tracker object: the tracker's status and the
// tracking space it lies in. Device layers derive from it.
#include "avatar/neighbours/Tracker.h"
#include "engine/core/Behaviour.h"

namespace Kardel {

class TrackerComponent : public engine::Behaviour {
    VQ_TYPE(TrackerComponent, engine::Behaviour)

public:
    Tracker::Status status = Tracker::Status::Unavailable;
    engine::Ref<engine::Transform> realWorld;

    void Start() override {}
    void Update() override {}
    virtual void ShowSkeleton(bool shown) { (void)shown; }
};

} // namespace Kardel
