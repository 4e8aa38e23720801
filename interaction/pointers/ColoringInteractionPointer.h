#pragma once
// A pointer whose line and marker show whether it aims at a teleport target.
#include <memory>

#include "interaction/pointers/InteractionPointer.h"

namespace engine {
class Material;
}

namespace Kardel::Humanoid {

class ColoringInteractionPointer : public InteractionPointer {
    VQ_TYPE(ColoringInteractionPointer, InteractionPointer)

public:
    ColoringInteractionPointer() = default;
    ColoringInteractionPointer(const ColoringInteractionPointer& other) = default;
    // Scene settings: the two materials by resource name.
    static void Register(engine::TypeInfo& type);

    std::shared_ptr<engine::Material> validMaterial;
    std::shared_ptr<engine::Material> invalidMaterial;

    void Update() override;
};

} // namespace Kardel::Humanoid
