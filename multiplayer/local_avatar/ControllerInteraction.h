#pragma once
// A placeholder scene authors put on objects; it does nothing.
#include "engine/core/Behaviour.h"

class ControllerInteraction : public engine::Behaviour {
    VQ_TYPE(ControllerInteraction, engine::Behaviour)
};
