#pragma once
// A pointer whose click makes its hand grab the rigid body in focus at any
// distance, or let go of what the hand holds. The scene binds the click list
// to GrabObject.
#include "interaction/pointers/InteractionPointer.h"

namespace Kardel {

class Telegrabber : public InteractionPointer {
    VQ_TYPE(Telegrabber, InteractionPointer)

public:
    static void Register(engine::TypeInfo& type);

    void Awake() override;
    void GrabObject();
};

} // namespace Kardel
