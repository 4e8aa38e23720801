#pragma once
// Names its object after the owner of the object's network view.
#include "engine/core/Behaviour.h"

class ChangeName : public engine::Behaviour {
    VQ_TYPE(ChangeName, engine::Behaviour)

public:
    void Start() override;
};
