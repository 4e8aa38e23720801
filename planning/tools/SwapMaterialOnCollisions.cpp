/*
 * Swaps the object's mesh material while it collides with something foreign. Start tells physics
 * which pairs to ignore, Touch filters the enter and stay events that remain, and exit or
 * ResetMaterial brings the standard material back. Both materials go through Use, which leaves the
 * look unchanged if the mesh renderer or the material is absent.
 */
#include "planning/tools/SwapMaterialOnCollisions.h"

#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"

VQ_DEFINE_TYPE(SwapMaterialOnCollisions)

void SwapMaterialOnCollisions::Register(engine::TypeInfo& type) {
    type.Method("ResetMaterial", &SwapMaterialOnCollisions::ResetMaterial);
    type.Field("baseTerrainCol", &SwapMaterialOnCollisions::baseTerrainCol);
    type.Field("activeObject", &SwapMaterialOnCollisions::activeObject);
}

void SwapMaterialOnCollisions::Start() {
    auto* own = GetComponent<engine::Collider>();
    if (!own) return;
    if (baseTerrainCol) engine::Physics::IgnoreCollision(own, baseTerrainCol.get());
    // Finds only the objects present now; one that starts later pairs itself with these in its own
    // Start.
    for (SwapMaterialOnCollisions* other : engine::FindObjectsOfType<SwapMaterialOnCollisions>())
        if (other != this)
            if (auto* collider = other->GetComponent<engine::Collider>())
                engine::Physics::IgnoreCollision(own, collider);
}

void SwapMaterialOnCollisions::Touch(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other || other == gameObject()) return;
    if (engine::GameObject* active = activeObject.get()) {
        if (other == active) return;
        // Only the immediate parent is compared, so touching a grandchild of the active object
        // still counts as foreign.
        engine::Transform* parent = other->transform()->parent();
        if (parent && parent->gameObject() == active) return;
    }
    Use(transparentMat);
}

void SwapMaterialOnCollisions::OnCollisionEnter(const engine::Collision& collision) { Touch(collision); }
// Stay repeats the test: when one of two touching objects leaves, exit sets the standard material,
// and the next stay event from the other makes the object transparent again.
void SwapMaterialOnCollisions::OnCollisionStay(const engine::Collision& collision) { Touch(collision); }
void SwapMaterialOnCollisions::OnCollisionExit(const engine::Collision&) { Use(standardMat); }

void SwapMaterialOnCollisions::ResetMaterial() { Use(standardMat); }

void SwapMaterialOnCollisions::Use(const std::shared_ptr<engine::Material>& material) {
    if (auto* renderer = GetComponent<engine::MeshRenderer>(); renderer && material)
        renderer->SetSharedMaterial(material);
}
