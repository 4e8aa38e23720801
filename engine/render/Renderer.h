#pragma once
// Renderers draw an object's geometry with its materials. Materials and
// meshes are shared through shared_ptr, so a copied object (Instantiate)
// shares them as the template did; `material()` / `mesh()` make the
// renderer's own copy on first use.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

class Renderer : public Behaviour {
    VQ_TYPE(Renderer, Behaviour)

public:
    Renderer() : Behaviour(false) {}
    Renderer(const Renderer& other);

    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy of the first material (made on first use,
    // named "<name> (Instance)"); null without materials.
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    // Own copies of every material.
    std::vector<std::shared_ptr<Material>> materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials) { SetSharedMaterials(std::move(materials)); }

    // World-space box of what this renderer draws.
    virtual Bounds bounds() const = 0;

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    int sortingOrder = 0;

private:
    std::shared_ptr<Material> Instance(size_t index);
    bool Owned(size_t index) const;
    void SetOwned(size_t index, bool owned);
    void ClearOwned();
    std::vector<std::shared_ptr<Material>> materials_;
    // Whether materials_[i] is this renderer's own copy: the first 64 as bits,
    // so that a renderer of one material allocates nothing for them.
    uint64_t ownedFirst_ = 0;
    std::vector<bool> ownedRest_;
};

class MeshFilter : public Component {
    VQ_TYPE(MeshFilter, Component)

public:
    MeshFilter() = default;
    // The copy shares the mesh; its own `mesh()` makes a fresh copy.
    MeshFilter(const MeshFilter& other) : Component(other), sharedMesh_(other.sharedMesh_) {}

    const std::shared_ptr<Mesh>& sharedMesh() const { return sharedMesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // This filter's own copy of the mesh, made on first use; edits touch no other object.
    std::shared_ptr<Mesh> mesh();
    void SetMesh(std::shared_ptr<Mesh> mesh);

private:
    std::shared_ptr<Mesh> sharedMesh_;
    bool owned_ = false;
};

class MeshRenderer : public Renderer {
    VQ_TYPE(MeshRenderer, Renderer)

public:
    // The MeshFilter's mesh bounds in world space; a zero box at the
    // object's position without a mesh.
    Bounds bounds() const override;
};

class SkinnedMeshRenderer : public Renderer {
    VQ_TYPE(SkinnedMeshRenderer, Renderer)

public:
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer& other) = default;

    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;
    bool updateWhenOffscreen = false;

    // Weights are 0–100 (100 = the full shape); out-of-range indices are
    // refused with a log, values are clamped.
    float GetBlendShapeWeight(int index) const;
    bool SetBlendShapeWeight(int index, float weight);
    const std::vector<float>& blendShapeWeights() const { return weights_; }

    // Mesh vertices with the blendshapes applied, then moved by the bones
    // (bones × bind poses, by the mesh's bone weights), in this object's space.
    std::vector<Vector3> BakeVertices() const;
    // The mesh has a bone weight per vertex and there are bones to apply.
    bool skinned() const;

    Bounds bounds() const override;
    void RemapReferences(const ObjectRemap& remap) override;

private:
    std::shared_ptr<Mesh> mesh_;
    std::vector<float> weights_;
};

} // namespace engine
