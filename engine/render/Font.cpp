/*
 * Draws lines of text into a texture that is white throughout and carries the glyphs in its alpha,
 * using one TrueType font read with stb_truetype. Text is split at newlines, decoded to code
 * points and measured by advances and kerning; the glyph bitmaps are then merged into a top-down
 * buffer and flipped into the texture. Without a usable font, widths are estimated and the texture
 * stays transparent.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stb_truetype.h>
#include <vector>

#include "engine/core/Debug.h"

#ifndef VQ_TEXT_FONT
// The build can name another font by defining this macro.
#define VQ_TEXT_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace engine::detail {

// stb_truetype keeps a pointer to the font's bytes, not a copy, so data_ must stay unchanged while
// info is in use. The metrics are in unscaled font units, with descent normally negative.
struct TextFont::Impl {
    stbtt_fontinfo info;
    int ascent = 0, descent = 0, lineGap = 0;
};

namespace {
std::vector<std::string> Lines(const std::string& text) {
    // Starts with one line, so empty text still has one and lines.size() - 1 in Rasterize can't
    // wrap around. A trailing newline adds an empty line.
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == '\n')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// UTF-8 to code points; bad bytes become '?'.
std::vector<int> Decode(const std::string& s) {
    std::vector<int> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Stands unless a branch below matches, so a sequence cut short by the end of the string
        // gives one '?' for each of its bytes.
        int cp = '?', len = 1;
        // The lead byte's top bits tell the length, and each following byte adds six bits: E2 82
        // AC is 0x2000 | 0x80 | 0x2C, or 0x20AC, the euro sign.
        if (c < 0x80)
            cp = c;
        else if ((c >> 5) == 6 && i + 1 < s.size())
            cp = ((c & 0x1f) << 6) | (s[i + 1] & 0x3f), len = 2;
        else if ((c >> 4) == 14 && i + 2 < s.size())
            cp = ((c & 0x0f) << 12) | ((s[i + 1] & 0x3f) << 6) | (s[i + 2] & 0x3f), len = 3;
        else if ((c >> 3) == 30 && i + 3 < s.size())
            cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3f) << 12) | ((s[i + 2] & 0x3f) << 6) | (s[i + 3] & 0x3f), len = 4;
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}
} // namespace

TextFont& TextFont::Instance() {
    static TextFont font;
    return font;
}

TextFont::TextFont() : impl_(std::make_shared<Impl>()) {
    std::ifstream in(VQ_TEXT_FONT, std::ios::binary);
    if (!in) {
        Debug::LogWarning(std::string("3D text: font ") + VQ_TEXT_FONT + " not found; text is not drawn");
        return;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    data_ = ss.str();
    auto* bytes = reinterpret_cast<const unsigned char*>(data_.data());
    if (!stbtt_InitFont(&impl_->info, bytes, stbtt_GetFontOffsetForIndex(bytes, 0))) {
        Debug::LogWarning("3D text: font could not be read");
        return;
    }
    stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
    // Set last, once the metrics are in; LineWidth and Rasterize check it before they use the
    // font.
    loaded_ = true;
}

// The width is in line heights, so multiplying by a pixel height gives pixels. Without a font each
// code point counts 0.6, so five of them make 3.
float TextFont::LineWidth(const std::string& line) const {
    auto cps = Decode(line);
    if (!loaded_) return 0.6f * static_cast<float>(cps.size());
    float lineHeight = static_cast<float>(impl_->ascent - impl_->descent);
    float w = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&impl_->info, cps[i], &adv, &lsb);
        w += static_cast<float>(adv);
        if (i + 1 < cps.size())
            w += static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, cps[i], cps[i + 1]));
    }
    return w / lineHeight;
}

std::shared_ptr<Texture2D> TextFont::Rasterize(const std::string& text, int pixelHeight, int align,
                                               float lineSpacing) const {
    auto lines = Lines(text);
    float widest = 0;
    for (const auto& l : lines) widest = std::max(widest, LineWidth(l));
    // Rounded up so the widest line fits, and at least 1 so that empty text still gets a texture.
    int w = std::max(1, static_cast<int>(std::ceil(widest * static_cast<float>(pixelHeight))));
    int step = std::max(1, static_cast<int>(std::lround(static_cast<float>(pixelHeight) * lineSpacing)));
    // The first line takes the full pixel height and each further one adds a step: three lines at
    // 32 pixels and spacing 1.5 have a step of 48 and make 32 + 96 = 128.
    int h = std::max(1, pixelHeight + step * static_cast<int>(lines.size() - 1));
    auto tex = std::make_shared<Texture2D>(w, h, TextureFormat::RGBA32, false);
    std::vector<Color32> px(static_cast<size_t>(w * h), Color32(255, 255, 255, 0));
    if (loaded_) {
        // Makes the span from ascent to descent exactly pixelHeight, the same measure LineWidth
        // divides by.
        float scale = static_cast<float>(pixelHeight) / static_cast<float>(impl_->ascent - impl_->descent);
        int baseline = static_cast<int>(std::lround(static_cast<float>(impl_->ascent) * scale));
        std::vector<unsigned char> top(static_cast<size_t>(w * h), 0); // rows top to bottom
        for (size_t li = 0; li < lines.size(); ++li) {
            float lw = LineWidth(lines[li]) * static_cast<float>(pixelHeight);
            // 1 centres the line, 2 sets it to the right, and other values to the left.
            float x = align == 1 ? (static_cast<float>(w) - lw) * 0.5f : align == 2 ? static_cast<float>(w) - lw : 0.0f;
            int y0 = static_cast<int>(li) * step + baseline;
            auto cps = Decode(lines[li]);
            for (size_t i = 0; i < cps.size(); ++i) {
                int x0, y0b, x1, y1;
                // The box is relative to the pen on the baseline with y pointing down, so y0b is
                // negative for a glyph that rises above it.
                stbtt_GetCodepointBitmapBox(&impl_->info, cps[i], scale, scale, &x0, &y0b, &x1, &y1);
                // Only the drawn position is cut to whole pixels; x keeps its fraction, so the
                // error does not add up along the line.
                int gx = static_cast<int>(x) + x0, gy = y0 + y0b;
                int gw = x1 - x0, gh = y1 - y0b;
                // A space has an empty box: nothing is drawn, but the pen still advances below.
                if (gw > 0 && gh > 0) {
                    std::vector<unsigned char> glyph(static_cast<size_t>(gw * gh));
                    stbtt_MakeCodepointBitmap(&impl_->info, glyph.data(), gw, gh, gw, scale, scale, cps[i]);
                    for (int yy = 0; yy < gh; ++yy)
                        for (int xx = 0; xx < gw; ++xx) {
                            int tx = gx + xx, ty = gy + yy;
                            // Parts of a glyph that reach past the texture are cut off.
                            if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
                            auto& d = top[static_cast<size_t>(ty * w + tx)];
                            // The larger coverage stays, so the empty part of one glyph's box does
                            // not erase a neighbour it overlaps.
                            d = std::max(d, glyph[static_cast<size_t>(yy * gw + xx)]);
                        }
                }
                int adv = 0, lsb = 0;
                stbtt_GetCodepointHMetrics(&impl_->info, cps[i], &adv, &lsb);
                x += static_cast<float>(adv) * scale;
                if (i + 1 < cps.size())
                    x += static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, cps[i], cps[i + 1])) * scale;
            }
        }
        // Turns the rows over, bottom row first: in a texture 32 high, row 0 takes buffer row 31.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[static_cast<size_t>(y * w + x)].a = top[static_cast<size_t>((h - 1 - y) * w + x)];
    }
    tex->SetPixels32(px);
    return tex;
}

} // namespace engine::detail
