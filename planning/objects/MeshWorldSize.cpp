#include "planning/objects/MeshWorldSize.h"

#include <optional>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace {

bool IsOne(const engine::Quaternion& q) { return q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1; }

// Where the world pose neither turns nor scales the mesh: the same sums of the
// mesh's half sizes as the world bounds take for that unit frame.
std::optional<engine::Vector3> UnturnedSize(engine::Renderer& renderer) {
    if (typeid(renderer) != typeid(engine::MeshRenderer)) return std::nullopt; // its own bounds rule
    const auto* filter = renderer.GetComponent<engine::MeshFilter>();
    if (!filter || !filter->sharedMesh()) return std::nullopt;
    const engine::Transform* t = renderer.transform();
    const engine::Vector3 scale = t->localScale();
    if (!IsOne(t->localRotation()) || scale.x != 1 || scale.y != 1 || scale.z != 1) return std::nullopt;
    if (const engine::Transform* parent = t->parent()) {
        const engine::Matrix4x4 m = parent->localToWorldMatrix();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                if (m(r, c) != (r == c ? 1.0f : 0.0f)) return std::nullopt;
    }
    const engine::Vector3& e = filter->sharedMesh()->bounds().extents;
    engine::Bounds world;
    world.extents = {1.0f * e.x + 0.0f * e.y + 0.0f * e.z, 0.0f * e.x + 1.0f * e.y + 0.0f * e.z,
                     0.0f * e.x + 0.0f * e.y + 1.0f * e.z};
    return world.size();
}

} // namespace

engine::Vector3 MeshWorldSize(engine::Renderer& renderer) {
    const std::optional<engine::Vector3> unturned = UnturnedSize(renderer);
    return unturned ? *unturned : renderer.bounds().size();
}
