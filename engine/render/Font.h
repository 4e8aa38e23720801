#pragma once
// The one font that 3D text uses (DejaVu Sans from fonts-dejavu-core),
// loaded on first use. Without the font file, text measures with a fixed
// advance and draws nothing.
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine::detail {

class TextFont {
public:
    static TextFont& Instance();
    bool loaded() const { return loaded_; }
    // Width of one line in units of the line height.
    float LineWidth(const std::string& line) const;
    // White text with coverage in alpha, `pixelHeight` pixels per line; each
    // line laid out by `align` (0 left, 1 centre, 2 right) within the widest.
    std::shared_ptr<Texture2D> Rasterize(const std::string& text, int pixelHeight, int align, float lineSpacing) const;

private:
    TextFont();
    bool loaded_ = false;
    std::string data_;
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

} // namespace engine::detail
