#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

VQ_DEFINE_TYPE(Renderer)
VQ_DEFINE_TYPE(MeshFilter)
VQ_DEFINE_TYPE(MeshRenderer)
VQ_DEFINE_TYPE(SkinnedMeshRenderer)

Renderer::Renderer(const Renderer& other)
    : Behaviour(other), shadowCastingMode(other.shadowCastingMode), receiveShadows(other.receiveShadows),
      sortingOrder(other.sortingOrder), materials_(other.materials_), owned_(other.materials_.size(), false) {}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        owned_.push_back(false);
    } else {
        materials_[0] = std::move(material);
        owned_[0] = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::Instance(size_t index) {
    auto& m = materials_[index];
    if (!m) return nullptr;
    if (!owned_[index]) {
        auto copy = std::make_shared<Material>(*m);
        if (copy->name.find(" (Instance)") == std::string::npos) copy->name += " (Instance)";
        m = std::move(copy);
        owned_[index] = true;
    }
    return m;
}

std::shared_ptr<Material> Renderer::material() { return materials_.empty() ? nullptr : Instance(0); }

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i) Instance(i);
    return materials_;
}

// ---- MeshFilter ----

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    sharedMesh_ = std::move(mesh);
    owned_ = false;
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (!sharedMesh_) {
        sharedMesh_ = std::make_shared<Mesh>();
        owned_ = true;
    } else if (!owned_) {
        auto copy = std::make_shared<Mesh>(*sharedMesh_);
        if (copy->name.find(" Instance") == std::string::npos) copy->name += " Instance";
        sharedMesh_ = std::move(copy);
        owned_ = true;
    }
    return sharedMesh_;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
    sharedMesh_ = std::move(mesh);
    owned_ = true;
}

Bounds MeshRenderer::bounds() const {
    const Transform* t = transform();
    auto* filter = GetComponent<MeshFilter>();
    if (!t) return {};
    if (!filter || !filter->sharedMesh()) return Bounds(t->position(), Vector3::zero);
    return TransformBounds(filter->sharedMesh()->bounds(), t->localToWorldMatrix());
}

// ---- SkinnedMeshRenderer ----

void SkinnedMeshRenderer::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    weights_.assign(mesh_ ? static_cast<size_t>(mesh_->blendShapeCount()) : 0, 0.0f);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || index >= static_cast<int>(weights_.size())) return 0.0f;
    return weights_[static_cast<size_t>(index)];
}

bool SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (mesh_ && weights_.size() != static_cast<size_t>(mesh_->blendShapeCount()))
        weights_.resize(static_cast<size_t>(mesh_->blendShapeCount()), 0.0f);
    if (index < 0 || index >= static_cast<int>(weights_.size())) {
        Debug::LogError("SkinnedMeshRenderer: blendshape index " + std::to_string(index) + " out of range (" +
                        std::to_string(weights_.size()) + " shapes)");
        return false;
    }
    weights_[static_cast<size_t>(index)] = std::clamp(weight, 0.0f, 100.0f);
    return true;
}

std::vector<Vector3> SkinnedMeshRenderer::BakeVertices() const {
    if (!mesh_) return {};
    std::vector<Vector3> v = mesh_->vertices();
    for (size_t s = 0; s < weights_.size() && s < mesh_->blendShapes().size(); ++s) {
        float w = weights_[s] / 100.0f;
        if (w == 0.0f) continue;
        const auto& d = mesh_->blendShapes()[s].deltaVertices;
        for (size_t i = 0; i < v.size() && i < d.size(); ++i) v[i] += d[i] * w;
    }
    return v;
}

Bounds SkinnedMeshRenderer::bounds() const {
    const Transform* t = transform();
    if (!t) return {};
    if (!mesh_) return Bounds(t->position(), Vector3::zero);
    return TransformBounds(mesh_->bounds(), t->localToWorldMatrix());
}

void SkinnedMeshRenderer::RemapReferences(const ObjectRemap& remap) {
    for (auto& b : bones) remap(b);
    remap(rootBone);
}

} // namespace engine
