/*
 * Holds a mesh's vertices, optional per-vertex channels, sub-mesh index lists and blend shapes,
 * and hands triangle copies to mesh colliders. Channels, triangles and blend shapes are checked
 * against the current vertex count, so vertices must be set first. The setters check their input
 * before keeping it, and refuse it with a log and false. Edits to vertices or triangles call
 * Reshaped(), which renews the shape stamp and forgets the cached collider geometry. An empty
 * channel means the mesh has none.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/physics/MeshCollider.h"

namespace engine {

VQ_DEFINE_TYPE(Mesh)

namespace {
// Mesh colliders take their triangles from our meshes.
const bool kMeshReaderInstalled = [] {
    // Initialising the constant runs this lambda once, which installs the reader without an
    // explicit call. Objects that are not meshes yield null.
    MeshCollider::SetMeshReader([](const Object& object) -> std::shared_ptr<const MeshGeometry> {
        auto* mesh = dynamic_cast<const Mesh*>(&object);
        if (!mesh) return nullptr;
        return mesh->ColliderGeometry();
    });
    return true;
}();
} // namespace

namespace {
std::string Label(const Mesh& m) { return "Mesh '" + m.name + "'"; }
} // namespace

// The counter is shared by all meshes and only goes up, so a new stamp differs from those given
// before, whichever mesh had them. It is atomic, so meshes changed on different threads still draw
// different numbers. Resetting the weak pointer leaves geometry already handed out untouched; the
// next ColliderGeometry() call builds a fresh copy.
void Mesh::Reshaped() {
    static std::atomic<std::uint64_t> stamps{0};
    shapeStamp_ = ++stamps;
    colliderGeometry_.reset();
}

std::shared_ptr<const MeshGeometry> Mesh::ColliderGeometry() const {
    // Colliders of one unchanged mesh (a primitive shared by many objects)
    // share one copy of its triangles.
    if (auto cached = colliderGeometry_.lock()) return cached;
    auto g = std::make_shared<MeshGeometry>();
    g->vertices = vertices_;
    g->triangles = triangles();
    // The cache is weak: the geometry lives as long as some caller holds it, and is rebuilt on
    // request after the last one lets go.
    colliderGeometry_ = g;
    return g;
}

bool Mesh::SetVertices(std::vector<Vector3> vertices) {
    if (indexFormat_ == IndexFormat::UInt16 && vertices.size() > static_cast<size_t>(kMaxUInt16Vertices)) {
        Debug::LogError(Label(*this) + ": " + std::to_string(vertices.size()) +
                        " vertices do not fit 16-bit indices; use IndexFormat::UInt32");
        return false;
    }
    vertices_ = std::move(vertices);
    Reshaped();
    // A channel whose length no longer matches is dropped, since its entries are read by vertex
    // index. With an unchanged count the old normals, uv and colours stay, so a caller that moves
    // vertices must renew the normals itself.
    if (normals_.size() != vertices_.size()) normals_.clear();
    if (uv_.size() != vertices_.size()) uv_.clear();
    if (colors_.size() != vertices_.size()) colors_.clear();
    RecalculateBounds();
    return true;
}

template <class T>
static bool SetChannel(const Mesh& mesh, std::vector<T>& dst, std::vector<T> src, const char* what) {
    // An empty source is accepted and removes the channel; otherwise there must be exactly one
    // entry per vertex.
    if (!src.empty() && src.size() != static_cast<size_t>(mesh.vertexCount())) {
        Debug::LogError(Label(mesh) + ": " + std::to_string(src.size()) + " " + what + " for " +
                        std::to_string(mesh.vertexCount()) + " vertices");
        return false;
    }
    dst = std::move(src);
    return true;
}

bool Mesh::SetNormals(std::vector<Vector3> normals) {
    return SetChannel(*this, normals_, std::move(normals), "normals");
}
bool Mesh::SetUVs(std::vector<Vector2> uv) { return SetChannel(*this, uv_, std::move(uv), "uv entries"); }
bool Mesh::SetColors(std::vector<Color> colors) { return SetChannel(*this, colors_, std::move(colors), "colours"); }

// Indices are stored as 32-bit numbers under either format, so nothing is converted; the choice
// sets how many vertices SetVertices and CombineMeshes accept.
bool Mesh::SetIndexFormat(IndexFormat format) {
    if (format == IndexFormat::UInt16 && vertices_.size() > static_cast<size_t>(kMaxUInt16Vertices)) {
        Debug::LogError(Label(*this) + ": cannot use 16-bit indices with " + std::to_string(vertices_.size()) +
                        " vertices");
        return false;
    }
    indexFormat_ = format;
    return true;
}

void Mesh::SetSubMeshCount(int count) {
    // At least one sub-mesh remains, even for 0 or a negative count. Shrinking drops the last
    // lists with their triangles, and growing adds empty ones.
    subMeshes_.resize(static_cast<size_t>(std::max(1, count)));
    Reshaped();
}

// Joins the lists in sub-mesh order; the borders between them are lost.
std::vector<int> Mesh::triangles() const {
    std::vector<int> out;
    for (const auto& sub : subMeshes_) out.insert(out.end(), sub.begin(), sub.end());
    return out;
}

bool Mesh::SetTriangles(const std::vector<int>& triangles) {
    // The single empty list must be in place before the overload runs, as it checks sub-mesh 0
    // against the current count. The saved lists come back if it refuses the indices, so a failed
    // call keeps the old triangles.
    std::vector<std::vector<std::uint32_t>> saved = subMeshes_;
    Reshaped();
    subMeshes_.assign(1, {});
    if (!SetTriangles(triangles, 0)) {
        subMeshes_ = std::move(saved);
        return false;
    }
    return true;
}

bool Mesh::SetTriangles(const std::vector<int>& triangles, int subMesh) {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        Debug::LogError(Label(*this) + ": no sub-mesh " + std::to_string(subMesh));
        return false;
    }
    if (triangles.size() % 3 != 0) {
        Debug::LogError(Label(*this) + ": triangle index count " + std::to_string(triangles.size()) +
                        " is not a multiple of 3");
        return false;
    }
    // Each index is checked before anything is written, so a bad one leaves the sub-mesh as it
    // was. With 4 vertices, 0 to 3 pass and 4 is refused. The other methods then index vertices_
    // without checking.
    for (int i : triangles)
        if (i < 0 || i >= vertexCount()) {
            Debug::LogError(Label(*this) + ": triangle index " + std::to_string(i) + " out of range (" +
                            std::to_string(vertexCount()) + " vertices)");
            return false;
        }
    subMeshes_[static_cast<size_t>(subMesh)].assign(triangles.begin(), triangles.end());
    Reshaped();
    return true;
}

std::vector<int> Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) return {};
    const auto& sub = subMeshes_[static_cast<size_t>(subMesh)];
    return std::vector<int>(sub.begin(), sub.end());
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starts from a real vertex, not zero: x values 5 and 7 give 5 to 7, where a zero start would
    // give 0 to 7.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

// Sums the face normals at each vertex and normalises at the end. A cross product is as long as
// twice the triangle's area, so larger faces weigh more, and vertices shared between faces come
// out smooth. For a=(0,0,0), b=(0,1,0), c=(1,0,0) the face is (0,0,-1), towards a viewer looking
// along +z.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3::zero);
    for (const auto& sub : subMeshes_)
        for (size_t t = 0; t + 2 < sub.size(); t += 3) {
            const Vector3& a = vertices_[sub[t]];
            const Vector3& b = vertices_[sub[t + 1]];
            const Vector3& c = vertices_[sub[t + 2]];
            // Clockwise triangles face the viewer (left-handed), so b-a × c-a points out.
            Vector3 face = Vector3::Cross(b - a, c - a);
            for (int k = 0; k < 3; ++k) n[sub[t + k]] += face;
        }
    for (Vector3& v : n) v = v.normalized();
    normals_ = std::move(n);
}

// Builds everything in local vectors and moves them in at the end, so a refusal changes nothing
// and this mesh may itself be one of the instances. Instances without a mesh are skipped and add
// no sub-mesh, so unmerged sub-mesh numbers can differ from instance numbers.
bool Mesh::CombineMeshes(const std::vector<CombineInstance>& instances, bool mergeSubMeshes, bool useMatrices) {
    size_t total = 0;
    for (const auto& ci : instances)
        if (ci.mesh) total += ci.mesh->vertices_.size();
    if (indexFormat_ == IndexFormat::UInt16 && total > static_cast<size_t>(kMaxUInt16Vertices)) {
        Debug::LogError(Label(*this) + ": combined mesh has " + std::to_string(total) +
                        " vertices, more than 16-bit indices reach; use IndexFormat::UInt32");
        return false;
    }
    std::vector<Vector3> verts, norms;
    std::vector<Vector2> uvs;
    std::vector<Color> cols;
    std::vector<std::vector<std::uint32_t>> subs;
    if (mergeSubMeshes) subs.emplace_back();
    // A channel survives only if every source mesh has it in full; one mesh without normals drops
    // them for the whole result, keeping channel and vertex counts equal.
    bool allNormals = true, allUV = true, allColors = true;
    for (const auto& ci : instances)
        if (ci.mesh) {
            allNormals &= ci.mesh->normals_.size() == ci.mesh->vertices_.size();
            allUV &= ci.mesh->uv_.size() == ci.mesh->vertices_.size();
            allColors &= ci.mesh->colors_.size() == ci.mesh->vertices_.size();
        }
    for (const auto& ci : instances) {
        if (!ci.mesh) continue;
        const Mesh& m = *ci.mesh;
        // Indices of this instance shift by the vertices already copied: after a 4-vertex mesh,
        // index 2 becomes 6.
        auto base = static_cast<std::uint32_t>(verts.size());
        // Normals need the inverse transpose to stay perpendicular under uneven scale: with x
        // doubled, (1,1,0) turns to (0.5,1,0) before normalising.
        Matrix4x4 normalMatrix = Matrix4x4::Transpose(Matrix4x4::Inverse(ci.transform));
        for (size_t i = 0; i < m.vertices_.size(); ++i) {
            verts.push_back(useMatrices ? ci.transform.MultiplyPoint3x4(m.vertices_[i]) : m.vertices_[i]);
            if (allNormals)
                norms.push_back(useMatrices ? normalMatrix.MultiplyVector(m.normals_[i]).normalized() : m.normals_[i]);
            if (allUV) uvs.push_back(m.uv_[i]);
            if (allColors) cols.push_back(m.colors_[i]);
        }
        if (!mergeSubMeshes) subs.emplace_back();
        auto& dst = subs.back();
        // All of the mesh's vertices are copied, but just this sub-mesh's triangles. An index out
        // of range adds none, leaving an empty list when not merging.
        if (ci.subMeshIndex >= 0 && ci.subMeshIndex < m.subMeshCount())
            for (std::uint32_t idx : m.subMeshes_[static_cast<size_t>(ci.subMeshIndex)]) dst.push_back(base + idx);
    }
    if (subs.empty()) subs.emplace_back();
    vertices_ = std::move(verts);
    normals_ = allNormals ? std::move(norms) : std::vector<Vector3>{};
    uv_ = allUV ? std::move(uvs) : std::vector<Vector2>{};
    colors_ = allColors ? std::move(cols) : std::vector<Color>{};
    subMeshes_ = std::move(subs);
    Reshaped();
    // Blend shape deltas are stored per vertex and would not match the new vertices.
    blendShapes_.clear();
    RecalculateBounds();
    return true;
}

void Mesh::Clear() {
    Reshaped();
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    // One empty sub-mesh stays, so SetTriangles(..., 0) works right after Clear().
    subMeshes_.assign(1, {});
    blendShapes_.clear();
    bounds_ = Bounds();
}

std::string Mesh::GetBlendShapeName(int index) const {
    if (index < 0 || index >= blendShapeCount()) return {};
    return blendShapes_[static_cast<size_t>(index)].name;
}

int Mesh::GetBlendShapeIndex(std::string_view shapeName) const {
    for (size_t i = 0; i < blendShapes_.size(); ++i)
        if (blendShapes_[i].name == shapeName) return static_cast<int>(i);
    return -1;
}

bool Mesh::AddBlendShape(BlendShape shape) {
    // Position deltas must cover every vertex; normal deltas may be left out altogether.
    if (shape.deltaVertices.size() != vertices_.size() ||
        (!shape.deltaNormals.empty() && shape.deltaNormals.size() != vertices_.size())) {
        Debug::LogError(Label(*this) + ": blendshape '" + shape.name + "' does not match the vertex count");
        return false;
    }
    // Names must be unique because GetBlendShapeIndex returns the first match.
    if (GetBlendShapeIndex(shape.name) >= 0) {
        Debug::LogError(Label(*this) + ": blendshape '" + shape.name + "' already exists");
        return false;
    }
    blendShapes_.push_back(std::move(shape));
    return true;
}

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
    // The box around the moved box: its centre moved, each half extent the sum
    // of the turned and scaled axes' reach (what its eight corners span).
    Bounds out;
    out.center = m.MultiplyPoint3x4(local.center);
    const Vector3& e = local.extents;
    for (int r = 0; r < 3; ++r) {
        // Absolute values keep a turned axis from shrinking the box. A quarter turn about y takes
        // extents (1,2,3) to (3,2,1).
        const float reach = std::fabs(m(r, 0)) * e.x + std::fabs(m(r, 1)) * e.y + std::fabs(m(r, 2)) * e.z;
        (r == 0 ? out.extents.x : r == 1 ? out.extents.y : out.extents.z) = reach;
    }
    return out;
}

} // namespace engine
