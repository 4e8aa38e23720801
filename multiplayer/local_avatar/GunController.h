#pragma once
// A grabbable gun: grabbing it switches its pointer on; a shot flashes, sounds
// and pushes the body the pointer rests on.
#include "engine/core/Behaviour.h"
#include "interaction/HandInteraction.h"

namespace engine {
class AudioSource;
}
namespace Kardel {
class Counter;
class InteractionPointer;
} // namespace Kardel

class FlashLight;

class GunController : public engine::Behaviour, public Kardel::IHandGrabEvents {
    VQ_TYPE(GunController, engine::Behaviour)

public:
    // The push a shot gives the body in focus, along the pointer (N·s).
    static constexpr float kImpulse = 10.0f;

    GunController() = default;
    GunController(const GunController& other) = default;

    bool bulletLoaded = true;
    // A shot does not use up the loaded bullet.
    bool autoLoad = true;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<FlashLight> flashLight;
    engine::Ref<Kardel::InteractionPointer> interactionPointer;
    engine::Ref<Kardel::Counter> magazine;

    void OnHandGrabbed(Kardel::Humanoid::HandTarget* handTarget) override;
    void OnHandLetGo(Kardel::Humanoid::HandTarget* handTarget) override;
    void Shoot();
    void LoadBullet();
    void ReplaceMagazine();

    void RemapReferences(const engine::ObjectRemap& remap) override;
    static void Register(engine::TypeInfo& type);
};
