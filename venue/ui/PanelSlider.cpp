/*
 * Moves a panel sideways in timed steps: a button click calls Slide, which starts SlideRoutine in
 * the direction held by bSlideOut.
 */
#include "venue/ui/PanelSlider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

VQ_DEFINE_TYPE(PanelSlider)

void PanelSlider::Register(engine::TypeInfo& type) {
    type.Field("button", &PanelSlider::button)
        .Field("slideSpeed", &PanelSlider::slideSpeed)
        .Field("slideTime", &PanelSlider::slideTime)
        .Field("bSlideOut", &PanelSlider::bSlideOut)
        .Method("Slide", &PanelSlider::Slide);
}

void PanelSlider::Awake() {
    if (!button) return;
    engine::Ref<PanelSlider> self(this);
    button->onClick.AddListener([self] {
        if (self) self->Slide();
    });
}

void PanelSlider::Slide() {
    // The first click keeps the direction as set; later ones stop a running slide and flip it, so
    // two routines never move the panel together.
    if (co) {
        if (co.isRunning()) StopCoroutine(co);
        co = {};
        bSlideOut = !bSlideOut;
    }
    co = StartCoroutine(SlideRoutine(bSlideOut));
}

// The timer counts steps, not elapsed time.
engine::Routine PanelSlider::SlideRoutine(bool out) {
    co_yield nullptr;
    // A slideTime of 0.05 gives about five steps, each moving by slideSpeed.
    for (float timer = 0.0f; timer < slideTime; timer += kStep) {
        engine::Vector3 direction = out ? -transform()->right() : transform()->right();
        transform()->SetPosition(transform()->position() + direction * slideSpeed);
        co_yield engine::WaitForSeconds(kStep);
    }
}
