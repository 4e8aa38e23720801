/*
 * Holds the triangles behind a mesh collider and reports each change of them to the base class
 * through ShapeChanged. A mesh is turned into triangles by one process-wide reader, which has to
 * be installed before SetSharedMesh is called.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

VQ_DEFINE_TYPE(MeshCollider)

namespace {
// Built on first use, so it exists however early a reader is installed.
MeshCollider::MeshReader& Reader() {
    static MeshCollider::MeshReader reader;
    return reader;
}
} // namespace

void MeshCollider::SetMeshReader(MeshReader reader) { Reader() = std::move(reader); }

void MeshCollider::Register(TypeInfo& type) {
    type.Property("convex", &MeshCollider::convex, &MeshCollider::SetConvex);
}

void MeshCollider::SetSharedMesh(Object* mesh) {
    sharedMesh_ = Ref<Object>(mesh);
    if (!mesh) {
        SetGeometry(nullptr);
        return;
    }
    if (!Reader()) {
        Debug::LogError("MeshCollider on '" + GetName() + "': no mesh reader is installed, the mesh has no triangles");
        SetGeometry(nullptr);
        return;
    }
    SetGeometry(Reader()(*mesh));
}

void MeshCollider::SetGeometry(std::shared_ptr<const MeshGeometry> geometry) {
    geometry_ = std::move(geometry);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool value) {
    if (convex_ == value) return;
    convex_ = value;
    ShapeChanged();
}

} // namespace engine
