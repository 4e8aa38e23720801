#pragma once
// A finger-touch button's proximity or action zone: a trigger collider that
// reacts only to the index-finger tips of the avatar's hands.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

class HandButtonTriggerZone : public engine::Behaviour {
    VQ_TYPE(HandButtonTriggerZone, engine::Behaviour)

public:
    enum class TriggerZone : int32_t { PROXIMITY = 0, ACTION = 1 };
    using HandButtonTriggerZoneArgsEvent = engine::Event<HandButtonTriggerZone*>;

    // The finger-tip bones of the hand models; their children carry the colliders.
    static constexpr const char* kRightFingerTip = "Default_simple|Finger-2-3_R";
    static constexpr const char* kLeftFingerTip = "Default_simple|Finger-2-3_L";

    HandButtonTriggerZone() = default;
    HandButtonTriggerZone(const HandButtonTriggerZone& other)
        : engine::Behaviour(other), triggerZone(other.triggerZone) {}

    TriggerZone triggerZone = TriggerZone::PROXIMITY;
    HandButtonTriggerZoneArgsEvent onEnter;
    HandButtonTriggerZoneArgsEvent onExit;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    static bool IsFingerTip(engine::Collider* other);
    // A zone child of a button of that size: a trigger box reaching `depth`
    // from the button's face toward the viewer (the button's -z).
    static engine::GameObject* AddTo(engine::GameObject& button, const char* name, TriggerZone zone, float width,
                                     float height, float depth);
    static std::string ZoneName(TriggerZone zone);

    static void Register(engine::TypeInfo& type);
};
