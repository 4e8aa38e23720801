#pragma once
// What the venue's gesture teleporter asks of the pointer and movement
// services of the interaction library.
#include <functional>

#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

// The pointer base: its ray (kind `rayType`, reaching `maxDistance`) places
// `focusPointObj` at the focus point every frame; `active` while switched on.
struct IInteractionPointer {
    enum class PointerType { FocusPoint = 0, Ray = 1 };

    virtual ~IInteractionPointer() = default;
    virtual int rayType() const = 0;
    virtual void SetRayType(int rayType) = 0;
    virtual float maxDistance() const = 0; // 10 at start
    virtual void SetMaxDistance(float metres) = 0;
    virtual engine::GameObject* focusPointObj() const = 0;
    virtual void SetFocusPointObj(engine::GameObject* focusPoint) = 0;
    virtual bool active() const = 0;
    // Switches the pointer on or off and raises its activation event.
    virtual void Activation(bool on) = 0;
    virtual void Click(bool down) = 0;
    virtual void ActivateClick() = 0;
};

// The plain teleporting pointer.
struct ITeleporter : virtual IInteractionPointer {
    virtual int transportType() const = 0;
    virtual void SetTransportType(int transportType) = 0;
};

// Adds the interaction library's pointers; that library installs the factory.
struct InteractionServices {
    using TeleporterFactory = std::function<ITeleporter*(engine::GameObject&)>;
    static void SetTeleporterFactory(TeleporterFactory factory);
    // A Teleporter added to the object; null (logged) while no interaction library is installed.
    static ITeleporter* AddTeleporter(engine::GameObject& object);
};

struct ITransformMovements {
    virtual ~ITransformMovements() = default;
    // World position set to the goal at once.
    virtual void Teleport(engine::Transform& transform, const engine::Vector3& goal) = 0;
    // Moves to the goal over frames, (distance - 0.5 m) / 50 m/s, at most 0.1 s,
    // ending exactly on it; the caller starts it on one of its own components.
    virtual engine::Routine DashCoroutine(engine::Transform& transform, engine::Vector3 goal) = 0;
};

// The movement helpers of the interaction library, installed by it.
struct TransformMovementsService {
    static void Set(ITransformMovements* movements);
    // Null (logged) while no interaction library is installed.
    static ITransformMovements* Get();
};
