#pragma once
// The tracker component of a whole tracked body: one scene object per
// tracked bone, drawn as lines from each bone to its parent.
#include <memory>
#include <vector>

#include "avatar/neighbours/TrackedBone.h"
#include "tracking/TrackerComponent.h"

namespace Kardel {

class BodySkeleton : public TrackerComponent {
    VQ_TYPE(BodySkeleton, TrackerComponent)

public:
    static void Register(engine::TypeInfo& type);

    bool show = false;
    std::vector<std::shared_ptr<TrackedBone>> bones;
    bool rendered = false;

    // Empty here; a device fills the bones.
    virtual void InitializeSkeleton() {}

    // Each present bone's line runs to its parent; the lines' switches are kept.
    void UpdateSkeletonRender();
    void EnableRenderer();
    void DisableRenderer();
};

} // namespace Kardel
