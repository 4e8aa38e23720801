/*
 * Turns a shot into light, sound and a push on a physics body. Grabbing and letting go switch the
 * pointer's active flag, and Shoot reads that pointer's focus to choose the body. bulletLoaded
 * gates each shot, LoadBullet sets it from the magazine counter, and ReplaceMagazine refills the
 * counter without loading a bullet.
 */
#include "multiplayer/local_avatar/GunController.h"

#include "avatar/events/Counter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "interaction/pointers/InteractionPointer.h"
#include "multiplayer/local_avatar/FlashLight.h"

VQ_DEFINE_TYPE(GunController)

void GunController::Register(engine::TypeInfo& type) {
    type.Field("bulletLoaded", &GunController::bulletLoaded)
        .Field("autoLoad", &GunController::autoLoad)
        .Field("audioSource", &GunController::audioSource)
        .Field("flashLight", &GunController::flashLight)
        .Field("interactionPointer", &GunController::interactionPointer)
        .Field("magazine", &GunController::magazine)
        .Method("Shoot", &GunController::Shoot)
        .Method("LoadBullet", &GunController::LoadBullet)
        .Method("ReplaceMagazine", &GunController::ReplaceMagazine);
}

void GunController::RemapReferences(const engine::ObjectRemap& remap) {
    remap(audioSource), remap(flashLight), remap(interactionPointer), remap(magazine);
}

void GunController::OnHandGrabbed(Kardel::Humanoid::HandTarget*) {
    if (interactionPointer) interactionPointer->active = true;
}

void GunController::OnHandLetGo(Kardel::Humanoid::HandTarget*) {
    if (interactionPointer) interactionPointer->active = false;
}

void GunController::Shoot() {
    if (!bulletLoaded) return;
    // With autoLoad off, the next Shoot returns at once until LoadBullet sets the flag again.
    if (!autoLoad) bulletLoaded = false;
    if (flashLight) flashLight->Flash();
    if (audioSource) audioSource->Play();
    // The flash and sound have already been started, so a shot at nothing still gives both.
    if (!interactionPointer || !interactionPointer->objectInFocus) return;
    auto* body = interactionPointer->objectInFocus->GetComponent<engine::Rigidbody>();
    if (!body) return;
    engine::Transform* pointer = interactionPointer->transform();
    // Without a focus point object, the push acts at the pointer's own position.
    const engine::Vector3 at = interactionPointer->focusPointObj
                                   ? interactionPointer->focusPointObj->transform()->position()
                                   : pointer->position();
    body->AddForceAtPosition(pointer->forward() * kImpulse, at, engine::ForceMode::Impulse);
}

void GunController::LoadBullet() {
    if (!magazine) {
        bulletLoaded = true;
        return;
    }
    // Tested before the decrement so that the last bullet counts: at 1 the gun loads and the
    // counter is then decremented; at 0 bulletLoaded becomes false.
    bulletLoaded = magazine->value() > 0;
    magazine->Decrement();
}

void GunController::ReplaceMagazine() {
    if (magazine) magazine->SetValue(magazine->max);
}
