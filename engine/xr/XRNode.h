#pragma once
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class XRNode {
    LeftEye,
    RightEye,
    CenterEye,
    Head,
    LeftHand,
    RightHand,
    GameController,
    TrackingReference,
    HardwareTracker
};

// One tracked node as the device reports it this frame; poses are local to the
// tracking space.
struct XRNodeState {
    XRNode nodeType = XRNode::Head;
    bool tracked = false;
    std::uint64_t uniqueID = 0;
    Vector3 position;
    Quaternion rotation = Quaternion::identity;
    bool hasPosition = false, hasRotation = false;

    bool TryGetPosition(Vector3& out) const {
        if (hasPosition) out = position;
        return hasPosition;
    }
    bool TryGetRotation(Quaternion& out) const {
        if (hasRotation) out = rotation;
        return hasRotation;
    }
};

} // namespace engine
