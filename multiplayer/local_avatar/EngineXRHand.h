#pragma once
// A placeholder scene authors put on objects; it does nothing.
#include "engine/core/Behaviour.h"

class EngineXRHand : public engine::Behaviour {
    VQ_TYPE(EngineXRHand, engine::Behaviour)
};
