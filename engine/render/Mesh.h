#pragma once
// Triangle mesh data in the object's local space (metres). Shared between
// renderers through shared_ptr; a renderer that edits its mesh takes a copy.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class IndexFormat { UInt16, UInt32 };

// One blendshape with a single frame at full weight (100).
struct BlendShape {
    std::string name;
    std::vector<Vector3> deltaVertices;
    std::vector<Vector3> deltaNormals;
};

// The bones that move one vertex (indices into the renderer's bones) and
// their shares, which add up to 1; unused slots weigh 0.
struct BoneWeight {
    int boneIndex0 = 0, boneIndex1 = 0, boneIndex2 = 0, boneIndex3 = 0;
    float weight0 = 0.0f, weight1 = 0.0f, weight2 = 0.0f, weight3 = 0.0f;
};

class Mesh;
struct MeshGeometry;

struct CombineInstance {
    std::shared_ptr<const Mesh> mesh;
    int subMeshIndex = 0;
    Matrix4x4 transform = Matrix4x4::identity;
};

class Mesh : public Object {
    VQ_TYPE(Mesh, Object)

public:
    static constexpr int kMaxUInt16Vertices = 65535;

    Mesh() = default;
    explicit Mesh(std::string meshName) : name(std::move(meshName)) {}
    Mesh(const Mesh& other) = default;

    std::string name;
    std::string GetName() const override { return name; }

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<Vector3>& vertices() const { return vertices_; }
    // Refused with a log when the count does not fit the index format.
    bool SetVertices(std::vector<Vector3> vertices);
    const std::vector<Vector3>& normals() const { return normals_; }
    // Must match the vertex count (or be empty).
    bool SetNormals(std::vector<Vector3> normals);
    const std::vector<Vector2>& uv() const { return uv_; }
    bool SetUVs(std::vector<Vector2> uv);
    const std::vector<Color>& colors() const { return colors_; }
    bool SetColors(std::vector<Color> colors);

    IndexFormat indexFormat() const { return indexFormat_; }
    // Refused when the mesh already has more vertices than 16-bit indices reach.
    bool SetIndexFormat(IndexFormat format);

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void SetSubMeshCount(int count);
    // Every sub-mesh's triangles, in sub-mesh order.
    std::vector<int> triangles() const;
    // Replaces all sub-meshes with one.
    bool SetTriangles(const std::vector<int>& triangles);
    bool SetTriangles(const std::vector<int>& triangles, int subMesh);
    std::vector<int> GetTriangles(int subMesh) const;
    const std::vector<std::uint32_t>& indices(int subMesh) const { return subMeshes_.at(subMesh); }

    // Local-space box; recomputed from the vertices by RecalculateBounds and
    // by SetVertices.
    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; }
    void RecalculateBounds();
    // Area-weighted face normals summed per vertex (vertices are not welded).
    void RecalculateNormals();

    // Builds this mesh from the instances: with mergeSubMeshes every chosen
    // sub-mesh goes into sub-mesh 0, otherwise each instance becomes a
    // sub-mesh. False (mesh unchanged) when the result does not fit the index format.
    bool CombineMeshes(const std::vector<CombineInstance>& instances, bool mergeSubMeshes = true,
                       bool useMatrices = true);

    void Clear();

    // Its vertices and triangles for a mesh collider; the same copy until the
    // mesh changes.
    std::shared_ptr<const MeshGeometry> ColliderGeometry() const;
    // Changes whenever the vertices or triangles do; a copy of an unchanged
    // mesh keeps it, so equal stamps mean the same shape.
    std::uint64_t shapeStamp() const { return shapeStamp_; }

    int blendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
    const std::vector<BlendShape>& blendShapes() const { return blendShapes_; }
    // Empty for an index out of range.
    std::string GetBlendShapeName(int index) const;
    // -1 when no shape has that name.
    int GetBlendShapeIndex(std::string_view shapeName) const;
    bool AddBlendShape(BlendShape shape);

    std::vector<Matrix4x4> bindposes;
    // One per vertex for a skinned mesh, else empty (the mesh is drawn as it is).
    std::vector<BoneWeight> boneWeights;

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::vector<std::uint32_t>> subMeshes_{1};
    std::vector<BlendShape> blendShapes_;
    IndexFormat indexFormat_ = IndexFormat::UInt16;
    Bounds bounds_;
    mutable std::weak_ptr<const MeshGeometry> colliderGeometry_;
    std::uint64_t shapeStamp_ = 0;

    void Reshaped();
};

// The eight corners of a box transformed by m, enclosed again.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m);

} // namespace engine
