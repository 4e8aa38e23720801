#pragma once
// Draws an outline around its object's renderers while enabled. In occluder
// mode the object draws no outline of its own and hides the outlines of
// objects behind it.
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

class OutlineHighlighter : public Behaviour {
    VQ_TYPE(OutlineHighlighter, Behaviour)

public:
    OutlineHighlighter() : Behaviour(false) {}
    OutlineHighlighter(const OutlineHighlighter& other) = default;

    Color outlineColor = Color::yellow;
    float outlineWidth = 2.0f; // pixels
    bool occluder = false;
    void SetOccluder(bool value) { occluder = value; }
    // Enabled and not an occluder.
    bool drawsOutline() const { return enabled() && !occluder; }
};

} // namespace engine
