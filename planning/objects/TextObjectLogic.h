#pragma once
// A piece of 3D text standing in the planning scene, a copy of the factory's
// text template; the text component sits on a child so the common colour step
// (which changes the logic object's own renderer) leaves it alone.
#include <memory>

#include "engine/render/TextMesh.h"
#include "planning/objects/BasicObjectLogic.h"
#include "planning/records/ShapeSettingsParameters.h"

class TextObjectLogic : public BasicObjectLogic {
    VQ_TYPE(TextObjectLogic, BasicObjectLogic)

public:
    void ApplySettings() override;
    // Unregisters the object; the text component stays with the kept tree.
    void ObjectDestroyed() override;

    // The length of the text last set, in 16-bit units.
    int CharLength() const { return mCharLength; }

    engine::Ref<engine::TextMesh> mText; // set in the template

private:
    int mCharLength = 0;
};
