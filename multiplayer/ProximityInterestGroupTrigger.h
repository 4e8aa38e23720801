#pragma once
// On the owner's presence object: the other attendees near enough to touch
// its proximity sphere, each showing the mute icon while in another voice group.
#include <vector>

#include "engine/core/Behaviour.h"

class RelayPlayer;

class ProximityInterestGroupTrigger : public engine::Behaviour {
    VQ_TYPE(ProximityInterestGroupTrigger, engine::Behaviour)

public:
    ProximityInterestGroupTrigger() = default;
    ProximityInterestGroupTrigger(const ProximityInterestGroupTrigger& other) : Behaviour(other) {}

    engine::Ref<RelayPlayer> relayPlayer;
    std::vector<engine::Ref<RelayPlayer>> humanoidsNearby;

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    // Shows or hides every listed attendee's mute icon by its group against ours.
    void CheckInterestGroupChange();

private:
    void ShowMute(RelayPlayer& other);
    bool Listed(const RelayPlayer* other) const;
};
