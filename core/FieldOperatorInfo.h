#pragma once
// The field-operator information panel: once the game has started, it flips
// the field-operator menus on its object and stands in front of the avatar's
// chest at head height, turned only about the vertical.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

class FieldOperatorInfo : public engine::Behaviour {
    VQ_TYPE(FieldOperatorInfo, engine::Behaviour)

public:
    // Only while the game state is START_GAME; reached by name.
    void UpdateHUDLocation();

    engine::Ref<engine::Transform> chestTarget, headTarget;
    float distanceInFront = 0; // metres

    static void Register(engine::TypeInfo& type);
};
