#pragma once
// Switches a held object's own network synchronisation off while a socket
// holds it and on again at release. Does nothing until the multiplayer
// library installs its switch.
#include <functional>

namespace engine {
class GameObject;
}

namespace Kardel {

class NetworkSyncSwitch {
public:
    // Called with the held object and whether its holder is a local avatar.
    using Call = std::function<void(engine::GameObject* obj, bool localHolder)>;
    struct Calls {
        Call disable;
        Call reenable;
    };

    static void Install(Calls calls);
    static void DisableNetworkSync(engine::GameObject* obj, bool localHolder);
    static void ReenableNetworkSync(engine::GameObject* obj, bool localHolder);
};

} // namespace Kardel
