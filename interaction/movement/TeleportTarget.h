#pragma once
// A place an avatar may be sent to by pointing at it (a floor area, a seat,
// the podium): a press on it sends the avatar that owns the pressing input
// module there, when the spot has room, optionally onto a fixed transform, in
// a fixed pose and with the body animators on or off. The local avatar's
// behaviours also seat the avatar on a seat's or the podium's target directly.
// After its own work a press runs the trigger's own pointer-down entries.
#include "engine/core/Event.h"
#include "engine/ui/EventTrigger.h"
#include "interaction/movement/MovementType.h"

namespace Kardel::Humanoid {
class HumanoidControl;
class Pose;
} // namespace Kardel::Humanoid

namespace Kardel {

class TeleportTarget : public engine::EventTrigger {
    VQ_TYPE(TeleportTarget, engine::EventTrigger)

public:
    enum class TargetPosRot { Pointer = 0, Transform = 1 };

    // The room test: a capsule of this radius from 0.1 m to 2.0 m above the spot.
    static constexpr float kRoomRadius = 0.2f;
    static constexpr float kRoomLow = 0.3f, kRoomHigh = 1.8f; // centres of its end spheres

    TeleportTarget() = default;
    TeleportTarget(const TeleportTarget& other) = default;

    bool teleportRoot = false;
    bool checkCollision = true;
    MovementType movementType = MovementType::Teleport;
    TargetPosRot targetPosRot = TargetPosRot::Pointer;
    engine::Ref<engine::Transform> targetTransform;
    engine::Ref<Humanoid::Pose> pose;
    bool enableAnimators = true;
    engine::Event<> engineEvents; // scene-configured; not invoked here

    void OnPointerDown(engine::PointerEventData& eventData) override;
    virtual void Teleport(engine::Transform& transform, engine::Vector3 position, engine::Quaternion rotation,
                          MovementType movementType, engine::Transform* newParent);
    virtual bool IsValid(const engine::Vector3& position) const;
    // Seats the avatar on the target transform (logged and nothing without one).
    void IxoTeleportToPosition(Humanoid::HumanoidControl* humanoid);
    void TeleportToHere(engine::Transform* transform);
    void TeleportToHere(Humanoid::HumanoidControl* humanoid);

    void RemapReferences(const engine::ObjectRemap& remap) override;
    static void Register(engine::TypeInfo& type);

private:
    void SetAnimators(Humanoid::HumanoidControl& humanoid) const;
    // The avatar's pose becomes ours; a set pose is shown and the tracking
    // space follows the head's change of height.
    void ApplyPose(Humanoid::HumanoidControl& humanoid) const;
};

} // namespace Kardel
