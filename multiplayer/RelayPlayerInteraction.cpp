/*
 * Toggles a clicked attendee's interest group between 0 and the group it had before. Awake finds
 * the RelayPlayer on the same object when none is wired, then starts a coroutine that enables the
 * capsule collider after kClickableAfter seconds.
 */
#include "multiplayer/RelayPlayerInteraction.h"

#include "core/DoNotDestroyData.h"
#include "engine/physics/CapsuleCollider.h"
#include "multiplayer/RelayPlayer.h"

VQ_DEFINE_TYPE(RelayPlayerInteraction)

RelayPlayerInteraction::RelayPlayerInteraction(const RelayPlayerInteraction& other)
    : Behaviour(other), relayPlayer(other.relayPlayer), prevInterestGroupID(other.prevInterestGroupID) {}

void RelayPlayerInteraction::RemapReferences(const engine::ObjectRemap& remap) {
    Behaviour::RemapReferences(remap);
    remap(relayPlayer);
}

void RelayPlayerInteraction::Awake() {
    if (!relayPlayer) relayPlayer = GetComponent<RelayPlayer>();
    StartCoroutine(EnableClicks());
}

engine::Routine RelayPlayerInteraction::EnableClicks() {
    co_yield engine::WaitForSeconds(kClickableAfter);
    if (auto* capsule = GetComponent<engine::CapsuleCollider>()) capsule->SetEnabled(true);
}

void RelayPlayerInteraction::OnMouseDown() {
    DoNotDestroyData* data = DoNotDestroyData::Instance();
    if (!relayPlayer || !data || !data->IsExecutiveKeyDown2()) return;
    // Group 0 doubles as the mark of an override, so the old group has to be saved before it is
    // replaced. With group 3, a click saves 3 and asks for 0; a click made once the group reads 0
    // asks for 3 again.
    if (relayPlayer->interestGroupID != 0) {
        prevInterestGroupID = relayPlayer->interestGroupID;
        relayPlayer->OverrideInterestGroup(0);
    } else {
        relayPlayer->OverrideInterestGroup(prevInterestGroupID);
    }
}
