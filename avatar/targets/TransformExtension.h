#pragma once
#include <string_view>

#include "engine/core/Transform.h"

namespace Kardel::Humanoid {

struct TransformExtension {
    // None when parent is not active in the hierarchy; a direct child of that
    // name first; then each child's subtree in order (inactive subtrees are
    // skipped below the first level).
    static engine::Transform* FindDeepChild(engine::Transform* parent, std::string_view name);
};

} // namespace Kardel::Humanoid
