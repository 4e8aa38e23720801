#pragma once
// A placeholder scene authors put on objects; it does nothing.
#include "engine/core/Behaviour.h"

class FootPhysics : public engine::Behaviour {
    VQ_TYPE(FootPhysics, engine::Behaviour)
};
