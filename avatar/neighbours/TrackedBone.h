#pragma once
// One bone of a tracked skeleton: a scene object that a device poses, with a
// white line from it to its parent bone.
#include <memory>
#include <string_view>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"

namespace Kardel {

class TrackedBone {
public:
    engine::Ref<engine::Transform> transform;
    float positionConfidence = 0.0f;
    float rotationConfidence = 0.0f;

    // A new empty object under parent at its origin, with its bone line.
    static std::shared_ptr<TrackedBone> Create(std::string_view name, engine::Transform* parent);
    // "BoneWhite" on "Standard", made on first use; shared by every bone line of the world.
    static const std::shared_ptr<engine::Material>& boneWhite();
};

} // namespace Kardel
