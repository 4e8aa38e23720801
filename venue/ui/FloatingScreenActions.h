#pragma once
// The floating menu's own actions: close it for good, or flip a screen.
#include "engine/core/Behaviour.h"

class FloatingScreenActions : public engine::Behaviour {
    VQ_TYPE(FloatingScreenActions, engine::Behaviour)

public:
    FloatingScreenActions() = default;
    FloatingScreenActions(const FloatingScreenActions& other) = default;

    engine::Ref<engine::GameObject> toggleScreenObj;

    void DeleteFloatingMenu();
    void ToggleScreen();
    void RemapReferences(const engine::ObjectRemap& remap) override { remap(toggleScreenObj); }
    static void Register(engine::TypeInfo& type);
};
