#pragma once
// A voice zone: the local attendee's presence inside it talks and listens in
// the zone's group (a booth's zone: 100 plus the booth number, with a visit
// reported on entry); others' presence objects inside it are marked with the
// group, so the mute icons follow.
#include <cstdint>

#include "core/services/MultiplayerServices.h"
#include "engine/core/Behaviour.h"

class InterestGroupTrigger : public engine::Behaviour, public IInterestGroupTrigger {
    VQ_TYPE(InterestGroupTrigger, engine::Behaviour)

public:
    static constexpr uint8_t kBoothGroupBase = 100;

    InterestGroupTrigger() = default;
    InterestGroupTrigger(const InterestGroupTrigger& other)
        : Behaviour(other), IInterestGroupTrigger(other), audioZoneID(other.audioZoneID), isBooth(other.isBooth) {}

    uint8_t audioZoneID = 1;
    engine::Ref<engine::GameObject> occupant; // the local presence object while inside
    bool isBooth = false;

    void Init(uint8_t zone, bool booth) override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};
