#pragma once
// A crane model: the common apply (named and registered by its ID), then
// renamed CraneType and the ID; the registry keeps the ID as its key.
#include "planning/objects/BasicObjectLogic.h"

class CraneObjectLogic : public BasicObjectLogic {
    VQ_TYPE(CraneObjectLogic, BasicObjectLogic)

public:
    void ApplySettings() override;
};
