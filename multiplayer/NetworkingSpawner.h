#pragma once
// A scene's avatar spawner for the network: when the local networked player
// is instanced, it asks humanoidSpawner for one avatar, which the player then
// announces and poses like the attendee's own. It starts networking as
// any starter does.
#include "engine/core/Object.h"
#include "multiplayer/NetworkingStarter.h"

namespace Kardel::Humanoid {

class HumanoidControl;
class HumanoidSpawner;

class NetworkingSpawner : public ::NetworkingStarter {
    VQ_TYPE(NetworkingSpawner, ::NetworkingStarter)

public:
    // Scene data: "humanoidSpawner".
    static void Register(engine::TypeInfo& type);

    engine::Ref<HumanoidSpawner> humanoidSpawner;

    // One avatar from the spawner, or none (no spawner, or it has no room).
    HumanoidControl* OnNetworkingStarted();
};

} // namespace Kardel::Humanoid
