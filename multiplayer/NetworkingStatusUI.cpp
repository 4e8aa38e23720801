/*
 * Looks up the scene's starter and the text on its own object once, in Start.
 */
#include "multiplayer/NetworkingStatusUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "multiplayer/NetworkingStarter.h"

VQ_DEFINE_TYPE(NetworkingStatusUI)

void NetworkingStatusUI::Start() {
    networkingStarter = engine::FindObjectOfType<NetworkingStarter>();
    statusText = GetComponent<engine::Text>();
}
