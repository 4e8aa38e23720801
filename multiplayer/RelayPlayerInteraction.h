#pragma once
// A click on another attendee's presence object with the second executive key
// held puts that attendee on the announcer group, and a second click gives the
// group back. Only a moderator's override is taken by the peers.
#include <cstdint>

#include "engine/core/Behaviour.h"

class RelayPlayer;

class RelayPlayerInteraction : public engine::Behaviour {
    VQ_TYPE(RelayPlayerInteraction, engine::Behaviour)

public:
    static constexpr float kClickableAfter = 1.0f; // seconds

    RelayPlayerInteraction() = default;
    RelayPlayerInteraction(const RelayPlayerInteraction& other);

    engine::Ref<RelayPlayer> relayPlayer;
    uint8_t prevInterestGroupID = 0;

    void Awake() override;
    void OnMouseDown() override;
    void RemapReferences(const engine::ObjectRemap& remap) override;

private:
    engine::Routine EnableClicks();
};
