#pragma once
// A placement aid: the object shows transparent while it touches anything but
// the base terrain, other placement-aid objects, the active object and that
// object's direct children.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"

class SwapMaterialOnCollisions : public engine::Behaviour {
    VQ_TYPE(SwapMaterialOnCollisions, engine::Behaviour)

public:
    // Collisions with the terrain and with the other placement-aid objects are ignored.
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void ResetMaterial();

    std::shared_ptr<engine::Material> standardMat, transparentMat;
    engine::Ref<engine::Collider> baseTerrainCol;
    engine::Ref<engine::GameObject> activeObject;

    static void Register(engine::TypeInfo& type);

private:
    void Touch(const engine::Collision& collision);
    void Use(const std::shared_ptr<engine::Material>& material);
};
