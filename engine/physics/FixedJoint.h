#pragma once
#include "engine/physics/Joint.h"

namespace engine {

// Holds the two bodies in their relative pose.
class FixedJoint : public Joint {
    VQ_TYPE(FixedJoint, Joint)

public:
    FixedJoint() = default;
    FixedJoint(const FixedJoint& other) = default;
};

} // namespace engine
