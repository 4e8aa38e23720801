#pragma once
// Makes the object's outline highlighter an occluder: it hides outlines behind it.
#include "engine/core/Behaviour.h"

class HighlightableOccluder : public engine::Behaviour {
    VQ_TYPE(HighlightableOccluder, engine::Behaviour)

public:
    HighlightableOccluder() = default;
    HighlightableOccluder(const HighlightableOccluder& other) = default;

    void Start() override;
    static void Register(engine::TypeInfo&) {}
};
