#pragma once
// Decides whether its menu object starts shown or hidden.
#include "engine/core/Behaviour.h"

class DefaultMenuState : public engine::Behaviour {
    VQ_TYPE(DefaultMenuState, engine::Behaviour)

public:
    void Awake() override;

    bool isMenuOn = false;

    static void Register(engine::TypeInfo& type);
};
