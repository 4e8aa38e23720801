/*
 * Exposes the spawner reference as scene data and passes the request for an avatar on to it; null
 * without a spawner.
 */
#include "multiplayer/NetworkingSpawner.h"

#include "avatar/humanoid/HumanoidSpawner.h"

namespace Kardel::Humanoid {

VQ_DEFINE_TYPE(NetworkingSpawner)

void NetworkingSpawner::Register(engine::TypeInfo& type) {
    type.Field("humanoidSpawner", &NetworkingSpawner::humanoidSpawner);
}

HumanoidControl* NetworkingSpawner::OnNetworkingStarted() {
    return humanoidSpawner ? humanoidSpawner->SpawnHumanoid() : nullptr;
}

} // namespace Kardel::Humanoid
