#pragma once
// A teleport pointer driven by a hand gesture: pointing switches the ray on,
// closing the hand teleports (or dashes) the avatar so its feet arrive at the
// ray's focus point. The pointer itself is the interaction library's teleport
// pointer, added next to this component and driven through its interface.
#include "core/services/InteractionServices.h"
#include "engine/core/Behaviour.h"

struct IHumanoidControl;

class IxoTeleporter : public engine::Behaviour {
    VQ_TYPE(IxoTeleporter, engine::Behaviour)

public:
    enum class TransportType { Teleport = 0, Dash = 1 };
    static constexpr float kLongest = 30.0f, kShortest = 10.0f, kStep = 5.0f;

    TransportType transportType = TransportType::Teleport;
    engine::Ref<engine::Transform> transformToTeleport;
    IHumanoidControl* humanoid = nullptr; // on this object or a parent; lives as long as it
    engine::Ref<engine::Component> pointerComponent;

    void Awake() override;
    void Update() override;
    void Click(bool down);
    void ActivateAndClick(bool on);
    void IncreaseTeleportDistance();
    void DecreaseTeleportDistance();
    virtual void TeleportTransform();

    // The interaction library's pointer; null when that library is not installed.
    ITeleporter* pointer() const;
    // "Teleporter" under parent with its focus point "Destination" (a line for a ray, a small sphere otherwise).
    static ITeleporter* Add(engine::Transform* parent, IInteractionPointer::PointerType pointerType);

    static void Register(engine::TypeInfo& type);
};
