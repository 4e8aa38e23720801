#pragma once
// Marks an object whose joints a release has just destroyed: destroyed
// components go only at the end of the frame, so an attach in the same frame
// must not count them. Removes itself at its first frame step.
#include "engine/core/Behaviour.h"

namespace Kardel {

class DestroyedJoints : public engine::Behaviour {
    VQ_TYPE(DestroyedJoints, engine::Behaviour)

public:
    void Update() override;
};

} // namespace Kardel
