#pragma once
// A status line for the room connection: it finds the scene's starter and its
// own text when it starts, and shows nothing yet.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}
class NetworkingStarter;

class NetworkingStatusUI : public engine::Behaviour {
    VQ_TYPE(NetworkingStatusUI, engine::Behaviour)

public:
    engine::Ref<NetworkingStarter> networkingStarter;
    engine::Ref<engine::Text> statusText;

    void Start() override;
};
