#pragma once
// Text in the scene, drawn by this object's MeshRenderer (so switching the
// renderer off hides it). One line is 0.1 m × characterSize × fontSize / 10
// high (fontSize 0 counts as 10); the text lies in the object's x/y plane,
// readable from behind the object's forward axis (from -z).
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/TextAnchor.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

class TextMesh : public Component {
    VQ_TYPE(TextMesh, Component)

public:
    static void Register(TypeInfo& type);

    std::string text;
    Color color = Color::white;
    int fontSize = 0;
    float characterSize = 1.0f;
    float lineSpacing = 1.0f;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    bool richText = true;

    // Size of the text block in the object's space (metres), from the font's advances.
    Vector2 LocalSize() const;
    // Line height in metres.
    float LineHeight() const;
    // Offset of the block's lower-left corner from the object's origin, by the anchor.
    Vector2 AnchorOffset() const;
    // The text without rich-text tags such as <b> or <color=#ff0000>.
    std::string PlainText() const;
};

} // namespace engine
