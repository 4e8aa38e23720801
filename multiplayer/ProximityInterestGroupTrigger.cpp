/*
 * Lists the players whose colliders enter this object's trigger and sets their mute icons by
 * comparing voice groups. Entering and leaving update one player. A later change of group is not
 * noticed here: CheckInterestGroupChange has to be called to go through the list again.
 */
#include "multiplayer/ProximityInterestGroupTrigger.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "multiplayer/RelayPlayer.h"
#include "multiplayer/local_avatar/PointersController.h"

VQ_DEFINE_TYPE(ProximityInterestGroupTrigger)

void ProximityInterestGroupTrigger::Awake() { relayPlayer = GetComponent<RelayPlayer>(); }

bool ProximityInterestGroupTrigger::Listed(const RelayPlayer* other) const {
    return std::any_of(humanoidsNearby.begin(), humanoidsNearby.end(),
                       [other](const engine::Ref<RelayPlayer>& r) { return r.get() == other; });
}

void ProximityInterestGroupTrigger::ShowMute(RelayPlayer& other) {
    if (!other.pointersController) return;
    // Without an own relayPlayer nobody counts as the same group, so the icon is shown.
    bool sameGroup = relayPlayer && other.interestGroupID == relayPlayer->interestGroupID;
    if (sameGroup)
        other.pointersController->SetMuteIconActive(false, false);
    else
        other.pointersController->SetMuteIconActive(true, other.isInBooth);
}

void ProximityInterestGroupTrigger::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    auto* player = other->GetComponent<RelayPlayer>();
    // A listed player may enter again with another collider; it is still listed once.
    if (!player || player == relayPlayer.get() || Listed(player)) return;
    ShowMute(*player);
    humanoidsNearby.emplace_back(player);
}

void ProximityInterestGroupTrigger::OnTriggerExit(engine::Collider* other) {
    if (!other) return;
    auto* player = other->GetComponent<RelayPlayer>();
    if (!player || !Listed(player)) return;
    std::erase_if(humanoidsNearby, [player](const engine::Ref<RelayPlayer>& r) { return r.get() == player; });
    // Out of reach the icon is shown even for a player of the same group.
    if (player->pointersController) player->pointersController->SetMuteIconActive(true, player->isInBooth);
}

void ProximityInterestGroupTrigger::CheckInterestGroupChange() {
    // Emptied references go first, because the loop below dereferences each entry.
    std::erase_if(humanoidsNearby, [](const engine::Ref<RelayPlayer>& r) { return !r; });
    for (auto& other : humanoidsNearby) ShowMute(*other);
}
