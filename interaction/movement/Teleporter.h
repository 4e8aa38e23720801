#pragma once
// A pointer whose press moves its avatar (or its own transform) to its focus
// point, at once or with a dash. It checks no room and needs nothing in
// focus: it goes wherever its focus point is.
#include "interaction/pointers/InteractionPointer.h"

namespace Kardel::Humanoid {
class HumanoidControl;
}

namespace Kardel {

namespace detail {
class TeleporterInterface : public ITeleporter {
public:
    int transportType() const override { return TransportTypeValue(); }

protected:
    virtual int TransportTypeValue() const = 0;
};
} // namespace detail

class Teleporter : public InteractionPointer, public detail::TeleporterInterface {
    VQ_TYPE(Teleporter, InteractionPointer)

public:
    enum class TransportType { Teleport = 0, Dash = 1 };

    Teleporter() = default;
    Teleporter(const Teleporter& other) = default;

    TransportType transportType = TransportType::Teleport;
    engine::Ref<engine::Transform> transformToTeleport;

    // "Teleporter" under the parent, with its focus point "Destination" and a Bezier ray.
    static Teleporter* Add(engine::Transform* parentTransform, PointerType pointerType = PointerType::Ray);

    void Awake() override;
    // A press teleports; a release does nothing. No UI event is sent.
    void Click(bool clicking) override;
    using InteractionPointer::Click;
    virtual void TeleportTransform();

    void SetTransportType(int value) override { transportType = static_cast<TransportType>(value); }
    Humanoid::HumanoidControl* avatar() const;

    void RemapReferences(const engine::ObjectRemap& remap) override;
    static void Register(engine::TypeInfo& type);

protected:
    engine::Ref<Humanoid::HumanoidControl> humanoid;
    int TransportTypeValue() const override { return static_cast<int>(transportType); }
};

} // namespace Kardel
