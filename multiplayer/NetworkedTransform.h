#pragma once
// Placeholders kept for scenes that name them; they do nothing.
#include "engine/core/Behaviour.h"

namespace Kardel {

class NetworkedTransform : public engine::Behaviour {
    VQ_TYPE(NetworkedTransform, engine::Behaviour)
};

} // namespace Kardel

class NetworkEvent {};
class NetworkObject {};

// The networking back end of that name is not built into this application.
struct HumanoidTarvo {
    static bool IsAvailable() { return false; }
};
