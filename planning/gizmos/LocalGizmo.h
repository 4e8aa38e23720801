#pragma once
// The gizmo that follows a target object, sized after its hierarchy box.
// Setting a target hides it; nothing shows it again.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "planning/objects/AbstractObjectLogic.h"

class LocalGizmo : public engine::Behaviour {
    VQ_TYPE(LocalGizmo, engine::Behaviour)

public:
    // The gizmo created last, or null.
    static LocalGizmo* Instance();

    void Awake() override;
    void Update() override;

    engine::Transform* target() const { return mTarget.get(); }
    // Hides the gizmo; a transform's logic is kept and the gizmo sized for it.
    void target(engine::Transform* value);
    AbstractObjectLogic* Logic() const { return mLogic.get(); }

    static void Register(engine::TypeInfo& type);

private:
    engine::Ref<engine::Transform> mTarget;
    engine::Ref<AbstractObjectLogic> mLogic;
};
