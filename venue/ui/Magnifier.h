#pragma once
// A magnifying quad shown where the attendee looks or drags on a surface
// tagged "Magnify".
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {
class BaseEventData;
}

class Magnifier : public engine::Behaviour {
    VQ_TYPE(Magnifier, engine::Behaviour)

public:
    static constexpr const char* kTag = "Magnify";
    static constexpr float kReach = 10.0f;
    // What FindWorldPosition returns when the ray meets no magnified surface.
    static constexpr engine::Vector3 kNowhere{999.0f, 999.0f, 999.0f};

    Magnifier() = default;
    Magnifier(const Magnifier& other) = default;

    engine::Ref<engine::GameObject> magnifyingContainer;
    engine::Ref<engine::Transform> renderQuad;

    void Awake() override;
    // The desktop mouse on the surface's collider: press shows, drag places, release hides.
    void OnMouseDown() override { Show(); }
    void OnMouseDrag() override;
    void OnMouseUp() override { DeActivate(); }
    void ActivateAndView(const engine::Vector3& position);
    void DeActivate();
    engine::Vector3 FindWorldPosition() const;

    void RemapReferences(const engine::ObjectRemap& remap) override { remap(magnifyingContainer), remap(renderQuad); }
    static void Register(engine::TypeInfo& type);

private:
    void Show();
    void PlaceQuad(const engine::Vector3& position);
    bool placedSinceShown_ = false;
};
