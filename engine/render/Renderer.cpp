/*
 * Keeps the materials and meshes that renderers draw with, and works out bounds and posed
 * vertices. Materials and meshes stay shared until a caller asks through material(), materials()
 * or mesh(): then a private copy takes the shared one's place and is flagged as owned, so later
 * calls return the same copy. Setting a shared one clears the flag. The skinned renderer adds
 * blend shape weights and bones, which BakeVertices applies in that order.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectStorage.h"

namespace engine {

VQ_DEFINE_TYPE(Renderer)
VQ_DEFINE_TYPE(MeshFilter)
VQ_DEFINE_TYPE(MeshRenderer)
VQ_DEFINE_TYPE(SkinnedMeshRenderer)

Renderer::Renderer(const Renderer& other)
    : Behaviour(other), shadowCastingMode(other.shadowCastingMode), receiveShadows(other.receiveShadows),
      sortingOrder(other.sortingOrder), materials_(other.materials_) {}

// The first 64 slots are bits of one word, later ones entries of a list: slot 70 is entry 6. A
// slot past the end of the list counts as not owned.
bool Renderer::Owned(size_t index) const {
    if (index < 64) return (ownedFirst_ >> index) & 1u;
    return index - 64 < ownedRest_.size() && ownedRest_[index - 64];
}

void Renderer::SetOwned(size_t index, bool owned) {
    if (index < 64) {
        const uint64_t bit = uint64_t{1} << index;
        ownedFirst_ = owned ? ownedFirst_ | bit : ownedFirst_ & ~bit;
        return;
    }
    if (index - 64 >= ownedRest_.size()) {
        if (!owned) return;
        ownedRest_.resize(index - 63, false);
    }
    ownedRest_[index - 64] = owned;
}

void Renderer::ClearOwned() {
    ownedFirst_ = 0;
    ownedRest_.clear();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_[0] = std::move(material);
    // Only slot 0 changes. If its flag stayed set, the next material() would hand out the shared
    // material itself and edits would reach its other users.
    SetOwned(0, false);
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    ClearOwned();
}

std::shared_ptr<Material> Renderer::Instance(size_t index) {
    // The index must be below the number of slots; both callers see to this. An empty slot stays
    // empty and is not flagged.
    auto& m = materials_[index];
    if (!m) return nullptr;
    if (!Owned(index)) {
        constexpr std::string_view kSuffix = " (Instance)";
        std::string name;
        // "Red" becomes "Red (Instance)"; a name that already has the suffix is kept, so copies of
        // copies do not pile it up.
        if (m->name.find(kSuffix) == std::string::npos) {
            name.reserve(m->name.size() + kSuffix.size());
            name.append(m->name).append(kSuffix);
        } else {
            name = m->name;
        }
        // Every renderer of a plan makes one: from a slot, with its count.
        m = std::allocate_shared<Material>(detail::ObjectStorageAllocator<Material>(), *m, std::move(name));
        SetOwned(index, true);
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
        // With no mesh set, the caller gets an empty one to fill, which is already this filter's
        // own.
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
    // Marked as owned, so mesh() returns this very mesh without copying it.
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
    // The mesh's shape count may have changed since SetSharedMesh sized the list; new shapes start
    // at 0.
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
        // Weights are percentages: 50 adds half of the shape's deltas.
        float w = weights_[s] / 100.0f;
        if (w == 0.0f) continue;
        const auto& d = mesh_->blendShapes()[s].deltaVertices;
        for (size_t i = 0; i < v.size() && i < d.size(); ++i) v[i] += d[i] * w;
    }
    if (!skinned()) return v;
    // Each bone's pose against its bind pose, in this object's space; a
    // missing bone leaves its vertices where the bind pose put them.
    const Matrix4x4 toSelf = transform() ? transform()->worldToLocalMatrix() : Matrix4x4::identity;
    // Read from right to left, the product takes a vertex from mesh space to the bone's bind
    // space, by the bone's present pose to the world, and back into this object's space.
    std::vector<Matrix4x4> skin(bones.size(), Matrix4x4::identity);
    for (size_t b = 0; b < bones.size(); ++b)
        if (bones[b] && b < mesh_->bindposes.size())
            skin[b] = toSelf * bones[b]->localToWorldMatrix() * mesh_->bindposes[b];
    const auto& weights = mesh_->boneWeights;
    for (size_t i = 0; i < v.size(); ++i) {
        const BoneWeight& bw = weights[i];
        const int index[4] = {bw.boneIndex0, bw.boneIndex1, bw.boneIndex2, bw.boneIndex3};
        const float share[4] = {bw.weight0, bw.weight1, bw.weight2, bw.weight3};
        Vector3 sum;
        float total = 0.0f;
        for (int k = 0; k < 4; ++k) {
            if (share[k] <= 0.0f || index[k] < 0 || index[k] >= static_cast<int>(skin.size())) continue;
            sum += skin[static_cast<size_t>(index[k])].MultiplyPoint3x4(v[i]) * share[k];
            total += share[k];
        }
        // Dividing by the total keeps the position right when shares are skipped or do not add up
        // to 1: with 0.6 used and 0.4 on an invalid bone, the sum is divided by 0.6. A vertex with
        // no usable share keeps its blended position.
        if (total > 0.0f) v[i] = sum / total;
    }
    return v;
}

bool SkinnedMeshRenderer::skinned() const {
    return mesh_ && !bones.empty() && mesh_->boneWeights.size() == mesh_->vertices().size();
}

Bounds SkinnedMeshRenderer::bounds() const {
    const Transform* t = transform();
    if (!t) return {};
    if (!mesh_) return Bounds(t->position(), Vector3::zero);
    if (!skinned()) return TransformBounds(mesh_->bounds(), t->localToWorldMatrix());
    // The posed vertices, so the bounds follow the bones.
    std::vector<Vector3> posed = BakeVertices();
    if (posed.empty()) return Bounds(t->position(), Vector3::zero);
    const Matrix4x4& toWorld = t->localToWorldMatrix();
    // Starting from the first vertex keeps the world origin out of the box unless the vertices
    // reach around it.
    Bounds b(toWorld.MultiplyPoint3x4(posed[0]), Vector3::zero);
    for (const Vector3& p : posed) b.Encapsulate(toWorld.MultiplyPoint3x4(p));
    return b;
}

// Bones and root bone go through the remap in place, so a new reference member needs a line here
// too.
void SkinnedMeshRenderer::RemapReferences(const ObjectRemap& remap) {
    for (auto& b : bones) remap(b);
    remap(rootBone);
}

} // namespace engine
