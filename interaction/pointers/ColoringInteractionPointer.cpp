/*
 * Recolours the pointer after the base update has settled what is in focus. Over an object the
 * whole pointer takes one of two materials, and with nothing in focus only the line changes.
 */
#include "interaction/pointers/ColoringInteractionPointer.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "interaction/movement/TeleportTarget.h"

namespace Kardel::Humanoid {

VQ_DEFINE_TYPE(ColoringInteractionPointer)

void ColoringInteractionPointer::Register(engine::TypeInfo& type) {
    type.Asset("validMaterial", &ColoringInteractionPointer::validMaterial);
    type.Asset("invalidMaterial", &ColoringInteractionPointer::invalidMaterial);
}

void ColoringInteractionPointer::Update() {
    InteractionPointer::Update();
    if (!active) return;
    engine::GameObject* focus = objectInFocus.get();
    if (!focus) {
        if (engine::LineRenderer* l = lineRenderer.get()) l->SetSharedMaterial(invalidMaterial);
        return;
    }
    // The teleport target must sit on the focused object itself, as its parents are not asked.
    const auto& material = focus->GetComponent<TeleportTarget>() ? validMaterial : invalidMaterial;
    for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>())
        r->SetSharedMaterial(material);
}

} // namespace Kardel::Humanoid
