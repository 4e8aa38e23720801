#pragma once
// A collider made of a mesh's triangles. Meshes belong to the rendering layer,
// which installs a reader that turns one into triangles; code that has the
// triangles already can hand them over directly.
#include <functional>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

struct MeshGeometry {
    std::vector<Vector3> vertices; // local to the object
    std::vector<int> triangles;    // three indices per triangle
};

enum class MeshColliderCookingOptions {
    None = 0,
    CookForFasterSimulation = 1,
    EnableMeshCleaning = 2,
    WeldColocatedVertices = 4,
    UseFastMidphase = 8,
    Default = 14,
};

class MeshCollider : public Collider {
    VQ_TYPE(MeshCollider, Collider)

public:
    using MeshReader = std::function<std::shared_ptr<const MeshGeometry>(const Object& mesh)>;
    static void SetMeshReader(MeshReader reader);

    MeshCollider() = default;
    MeshCollider(const MeshCollider& other) = default;

    Object* sharedMesh() const { return sharedMesh_.get(); }
    // Reads the mesh's triangles now; a later edit of the mesh needs another call.
    void SetSharedMesh(Object* mesh);
    void SetGeometry(std::shared_ptr<const MeshGeometry> geometry);
    const std::shared_ptr<const MeshGeometry>& geometry() const { return geometry_; }

    // A convex collider is the hull of the vertices. A dynamic body can only
    // carry convex mesh colliders; kinematic bodies and static ones take both.
    bool convex() const { return convex_; }
    void SetConvex(bool value);
    MeshColliderCookingOptions cookingOptions = MeshColliderCookingOptions::Default; // kept for the callers

    static void Register(TypeInfo& type);

private:
    Ref<Object> sharedMesh_;
    std::shared_ptr<const MeshGeometry> geometry_;
    bool convex_ = false;
};

} // namespace engine
