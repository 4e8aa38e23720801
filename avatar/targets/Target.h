#pragma once
// Base of every target component: a body part that something can drive (a
// tracking device, an animator, a pose, a script). The humanoid's body
// targets, the pawn's head and hands and the object tracker derive from it.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Kardel {

class Target : public engine::Behaviour {
    VQ_TYPE(Target, engine::Behaviour)

public:
    using ColliderList = std::vector<engine::Ref<engine::Collider>>;

    // Whether device models that feed this target are shown.
    virtual bool showRealObjects() const { return _showRealObjects; }
    virtual void SetShowRealObjects(bool value) { _showRealObjects = value; }
    virtual void InitComponent() {}
    virtual void StartTarget() = 0;
    virtual void InitSensors() = 0;
    virtual void StartSensors() {}
    virtual void UpdateSensors() {}
    virtual void StopSensors() {}
    // The target's work of one frame.
    virtual void UpdateTarget() = 0;

    // The rigid-body form when obj carries one; otherwise every solid
    // collider on obj and its active descendants becomes a trigger and is listed.
    static ColliderList SetColliderToTrigger(engine::GameObject* obj);
    // Every solid collider on rb's object and its active descendants that
    // belongs to rb or to no body; colliders of other bodies are left alone.
    static ColliderList SetColliderToTrigger(engine::Rigidbody* rb);
    // Every present collider of the list becomes solid again; null does nothing.
    static void UnsetColliderToTrigger(const ColliderList* colliders);
    // Only that collider, and only when the list holds it; the list is kept.
    static void UnsetColliderToTrigger(const ColliderList* colliders, engine::Collider* collider);

protected:
    bool _showRealObjects = true;
};

} // namespace Kardel
