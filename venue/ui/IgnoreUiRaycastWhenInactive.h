#pragma once
// A raycast filter: pointer hits on the object count only while it is active in the hierarchy.
#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"

class IgnoreUiRaycastWhenInactive : public engine::Behaviour, public engine::ICanvasRaycastFilter {
    VQ_TYPE(IgnoreUiRaycastWhenInactive, engine::Behaviour)

public:
    IgnoreUiRaycastWhenInactive() = default;
    IgnoreUiRaycastWhenInactive(const IgnoreUiRaycastWhenInactive& other) = default;

    bool IsRaycastLocationValid(const engine::Vector2&, engine::Camera*) override {
        return gameObject()->activeInHierarchy();
    }
    static void Register(engine::TypeInfo&) {}
};
