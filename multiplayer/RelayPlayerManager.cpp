/*
 * Instantiates the player template at the origin through the room client, unless the avatar
 * manager already holds a local player; in that case isInit is left as it was.
 */
#include "multiplayer/RelayPlayerManager.h"

#include "engine/net/RoomClient.h"
#include "multiplayer/RelayPlayer.h"
#include "multiplayer/local_avatar/IxoHumanoidManger.h"

VQ_DEFINE_TYPE(RelayPlayerManager)

void RelayPlayerManager::Init() {
    IxoHumanoidManger* avatar = IxoHumanoidManger::Instance();
    if (avatar && avatar->GetLocalPlayer()) return;
    roomClient().Instantiate(RelayPlayer::kTemplateName, engine::Vector3::zero, engine::Quaternion::identity, 0);
    isInit = true;
}
