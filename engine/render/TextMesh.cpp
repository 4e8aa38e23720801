/*
 * Measures and places a text block: tags are stripped first, the remaining lines are measured with
 * the font, and the anchor then shifts the block by its size. LineHeight scales both width and
 * height, so the results are in the object's units.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>

#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

namespace engine {

VQ_DEFINE_TYPE(TextMesh)

void TextMesh::Register(TypeInfo& type) {
    type.Requires<MeshRenderer>();
    type.Field("text", &TextMesh::text);
    type.Field("color", &TextMesh::color);
    type.Field("fontSize", &TextMesh::fontSize);
    type.Field("characterSize", &TextMesh::characterSize);
}

std::string TextMesh::PlainText() const {
    if (!richText) return text;
    static const char* kTags[] = {"b", "i", "size", "color", "material", "quad"};
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                if (!tag.empty() && tag[0] == '/') tag.erase(0, 1);
                // Reduces "/color" and "color=#ff0000" alike to "color". Without '=' find gives
                // npos and the whole tag stays.
                tag = tag.substr(0, tag.find('='));
                if (std::find(std::begin(kTags), std::end(kTags), tag) != std::end(kTags)) {
                    i = close;
                    continue;
                }
            }
        }
        // A '<' without a closing '>' or with an unlisted tag is kept as ordinary text.
        out += text[i];
    }
    return out;
}

float TextMesh::LineHeight() const {
    return 0.1f * characterSize * static_cast<float>(fontSize > 0 ? fontSize : 10) / 10.0f;
}

Vector2 TextMesh::LocalSize() const {
    std::string plain = PlainText();
    float widest = 0;
    int lines = 1;
    size_t start = 0;
    // Runs one step past the end so the last line is measured too; empty text still counts as one
    // line.
    for (size_t i = 0; i <= plain.size(); ++i)
        if (i == plain.size() || plain[i] == '\n') {
            widest = std::max(widest, detail::TextFont::Instance().LineWidth(plain.substr(start, i - start)));
            if (i < plain.size()) ++lines;
            start = i + 1;
        }
    float lh = LineHeight();
    return {widest * lh, lh + lh * lineSpacing * static_cast<float>(lines - 1)};
}

Vector2 TextMesh::AnchorOffset() const {
    Vector2 size = LocalSize();
    int a = static_cast<int>(anchor);
    float col = static_cast<float>(a % 3), row = static_cast<float>(a / 3); // row 0 = upper
    // UpperLeft (0) gives (0, -height), so the block hangs below the origin; MiddleCenter (4)
    // gives minus half of both sizes; LowerRight (8) gives (-width, 0).
    return {-size.x * col * 0.5f, -size.y * (1.0f - row * 0.5f)};
}

} // namespace engine
