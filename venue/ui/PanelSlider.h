/*
 * Keeps the direction in bSlideOut and the current slide in co, so that a new click can stop and
 * reverse the old one.
 */
#pragma once
// A panel that slides out and back; each click reverses it, also mid-slide.
#include "engine/core/Behaviour.h"
#include "engine/ui/Selectable.h"

class PanelSlider : public engine::Behaviour {
    VQ_TYPE(PanelSlider, engine::Behaviour)

public:
    static constexpr float kStep = 0.01f;

    PanelSlider() = default;
    PanelSlider(const PanelSlider& other) = default;

    engine::Ref<engine::Button> button;
    // Distance moved per step of kStep, not per second.
    float slideSpeed = 1.0f;
    float slideTime = 1000.0f;
    bool bSlideOut = true;
    engine::Coroutine co;

    void Awake() override;
    void Slide();

    void RemapReferences(const engine::ObjectRemap& remap) override { remap(button); }
    static void Register(engine::TypeInfo& type);

private:
    engine::Routine SlideRoutine(bool out);
};
