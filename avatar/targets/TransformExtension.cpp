/*
 * Finds a descendant by name, testing all direct children before descending, so a child named like
 * a grandchild wins, and even an inactive direct child can be returned.
 */
#include "avatar/targets/TransformExtension.h"

#include "engine/core/GameObject.h"

namespace Kardel::Humanoid {

engine::Transform* TransformExtension::FindDeepChild(engine::Transform* parent, std::string_view name) {
    if (!parent || !parent->gameObject()->activeInHierarchy()) return nullptr;
    for (engine::Transform* child : parent->children())
        if (child->gameObject()->name == name) return child;
    for (engine::Transform* child : parent->children())
        if (engine::Transform* hit = FindDeepChild(child, name)) return hit;
    return nullptr;
}

} // namespace Kardel::Humanoid
